/*
 * Synthesises drum hits and transition effects sample by sample. A renderer keeps its oscillators,
 * filters and noise as locals and gives RenderFrames a lambda that turns the time t, in seconds,
 * into a left and right value. The lambda advances that captured state at each call, so it needs
 * one call per frame, in time order. The renderers that use noise each pass NoteNoise a different
 * number; keep a new one distinct. Changing the order or count of noise draws changes the sound of
 * a hit.
 */
#include "tools/music/synth/drums.h"

#include <array>

#include "tools/music/synth/note_rendering.h"

namespace {

// The six square oscillators of an analogue cymbal, at inharmonic ratios.
struct MetalBank {
  std::array<Phase, 6> phases;
  // The mean of six pulse waves. Scale multiplies all the frequencies alike, so their ratios hold:
  // at 1.9 the 800 Hz oscillator runs at 1520 Hz. The phases carry over between calls, so call it
  // once per frame.
  double Next(double scale) {
    static constexpr std::array<double, 6> kHz{205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double sum = 0.0;
    for (size_t i = 0; i < phases.size(); ++i) {
      const double increment = kHz[i] * scale / kSampleRate;
      sum += PulseWave(phases[i].Advance(increment), increment, 0.5);
    }
    return sum / 6.0;
  }
};

}  // namespace

// The kick's body settles on A1, the key's root, so it does not beat against the bass.
constexpr double kKickHz = 55.0;

// Its body is short: the bass, not the kick, carries the chord's root under the beat.
void RenderKick(const NoteEvent& note, StereoBuffer& out) {
  SeededRandom noise = NoteNoise(note, 1);
  Phase phase;
  StateVariableFilter clickFilter;
  constexpr double kSeconds = 0.35;
  RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
    // The pitch drops from 265 Hz at t = 0 towards 55 Hz. The 60 Hz part is gone after about 20 ms
    // and gives the attack its snap; the 150 Hz part takes over 100 ms.
    const double hz = kKickHz + 150.0 * std::exp(-t / 0.025) + 60.0 * std::exp(-t / 0.004);
    const double body = std::sin(kTwoPi * phase.Advance(hz / kSampleRate)) * std::exp(-t / 0.065);
    const double click = clickFilter.HighPass(noise.Bipolar(), 2500.0) * std::exp(-t / 0.0025) * 0.3;
    // Velocity is applied after tanh, so a softer hit is quieter but just as saturated.
    const double value = std::tanh(1.5 * (body + click)) * note.velocity * EndFade(t, kSeconds);
    return std::pair{value, value};
  });
}

void RenderSoftPulse(const NoteEvent& note, StereoBuffer& out) {
  Phase phase;
  constexpr double kSeconds = 0.45;
  const double settle = HzFromMidi(note.pitch);
  RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
    // Starts 45 Hz above the note's pitch and is within 1 Hz of it after about 50 ms.
    const double hz = settle + 45.0 * std::exp(-t / 0.012);
    // The 8 ms ramp starts the sine from silence, so there is no hard click at the front.
    const double envelope = std::min(1.0, t / 0.008) * std::exp(-t / 0.12);
    const double value =
        std::sin(kTwoPi * phase.Advance(hz / kSampleRate)) * envelope * note.velocity * EndFade(t, kSeconds);
    return std::pair{value, value};
  });
}

void RenderClap(const NoteEvent& note, StereoBuffer& out) {
  SeededRandom noise = NoteNoise(note, 2);
  // Filters hold state, so each side needs its own pair.
  StateVariableFilter bandLeft, bandRight;
  OnePole lowLeft, lowRight;
  lowLeft.SetCutoff(600.0);
  lowRight.SetCutoff(600.0);
  constexpr double kSeconds = 0.5, kBurstGap = 0.0095;
  RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
    // Three quick bursts, then the room: hands that do not quite meet at once.
    double envelope = 0.0;
    // Bursts start at 0, 9.5 and 19 ms and the tail at 28.5 ms. With a 4 ms decay, a burst is down
    // to about 9 % when the next begins, so they stay separate.
    for (int burst = 0; burst < 3; ++burst) {
      const double since = t - burst * kBurstGap;
      if (since >= 0.0) envelope += std::exp(-since / 0.004);
    }
    const double tailStart = 3 * kBurstGap;
    if (t >= tailStart) envelope += 0.8 * std::exp(-(t - tailStart) / 0.11);
    // Both sides share 70 % of the noise and draw the rest separately, which widens the clap while
    // keeping it centred.
    const double common = noise.Bipolar();
    const double left = bandLeft.BandPass(0.7 * common + 0.3 * noise.Bipolar(), 1500.0, 0.35);
    const double right = bandRight.BandPass(0.7 * common + 0.3 * noise.Bipolar(), 1700.0, 0.35);
    const double gain = envelope * note.velocity * 2.9 * EndFade(t, kSeconds);
    return std::pair{gain * lowLeft.HighPass(left), gain * lowRight.HighPass(right)};
  });
}

void RenderSnare(const NoteEvent& note, StereoBuffer& out) {
  SeededRandom noise = NoteNoise(note, 3);
  StateVariableFilter hiss;
  Phase phase;
  constexpr double kSeconds = 0.4;
  const Pan pan(note.pan);
  RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
    // Falls from 240 to 180 Hz. The drum's body dies away with a 60 ms time constant, the noise
    // over it with 130 ms, so the hit ends as hiss.
    const double hz = 180.0 + 60.0 * std::exp(-t / 0.015);
    const double body = std::sin(kTwoPi * phase.Advance(hz / kSampleRate)) * std::exp(-t / 0.06);
    const double snares = hiss.HighPass(noise.Bipolar(), 1800.0, 0.1) * std::exp(-t / 0.13);
    const double value = (0.55 * body + 0.7 * snares) * note.velocity * EndFade(t, kSeconds);
    return pan(value);
  });
}

void RenderRim(const NoteEvent& note, StereoBuffer& out) {
  SeededRandom noise = NoteNoise(note, 9);
  StateVariableFilter body, click;
  constexpr double kSeconds = 0.12;
  const Pan pan(note.pan);
  RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
    // A 1 ms pulse, about 44 samples, strikes the band-pass. At resonance 0.9 its damping k is
    // only 0.2, so it rings on at 1700 Hz after the pulse is over.
    const double excitation = (t < 0.001 ? 1.0 : 0.0) + 0.3 * noise.Bipolar() * std::exp(-t / 0.003);
    const double ring = body.BandPass(excitation, 1700.0, 0.9) * std::exp(-t / 0.035);
    const double tick = click.BandPass(noise.Bipolar(), 4200.0, 0.4) * std::exp(-t / 0.004);
    return pan((1.6 * ring + 0.5 * tick) * note.velocity * EndFade(t, kSeconds));
  });
}

namespace {

// Shared by both hats: decay is the envelope's time constant and seconds the rendered length. The
// open hat's envelope is still at about 3 % after 0.7 s, so raise seconds along with decay.
void RenderHat(const NoteEvent& note, StereoBuffer& out, double decay, double seconds, uint64_t id) {
  SeededRandom noise = NoteNoise(note, id);
  MetalBank metal;
  StateVariableFilter band, high;
  const Pan pan(note.pan);
  RenderFrames(out, SampleAtBeat(note.beat), seconds, [&](double t) {
    const double source = 0.6 * noise.Bipolar() + 0.8 * metal.Next(1.9);
    const double bright = high.HighPass(band.BandPass(source, 8000.0, 0.2), 5000.0);
    const double envelope = std::min(1.0, t / 0.0008) * std::exp(-t / decay);
    return pan(1.8 * bright * envelope * note.velocity * EndFade(t, seconds));
  });
}

}  // namespace

void RenderClosedHat(const NoteEvent& note, StereoBuffer& out) { RenderHat(note, out, 0.032, 0.15, 4); }
void RenderOpenHat(const NoteEvent& note, StereoBuffer& out) { RenderHat(note, out, 0.2, 0.7, 5); }

void RenderRide(const NoteEvent& note, StereoBuffer& out) {
  SeededRandom noise = NoteNoise(note, 10);
  MetalBank metal;
  StateVariableFilter band, high;
  Phase ping;
  constexpr double kSeconds = 0.8;
  const Pan pan(note.pan);
  RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
    // The bank an octave and a half above the hats, with the ping of the bell on top.
    const double source = 0.4 * noise.Bipolar() + metal.Next(5.2);
    const double wash = high.HighPass(band.BandPass(source, 9500.0, 0.3), 6000.0) * std::exp(-t / 0.25);
    // The bell is a plain sine outside the bank and its filters, and it fades twice as fast as the
    // wash, so it marks the stroke and leaves the wash behind.
    const double bell = 0.25 * std::sin(kTwoPi * ping.Advance(5230.0 / kSampleRate)) * std::exp(-t / 0.12);
    const double envelope = std::min(1.0, t / 0.0005) * note.velocity * EndFade(t, kSeconds);
    return pan(1.4 * (wash + bell) * envelope);
  });
}

void RenderCrash(const NoteEvent& note, StereoBuffer& out) {
  SeededRandom noise = NoteNoise(note, 6);
  MetalBank metal;
  StateVariableFilter highLeft, highRight, lowLeft, lowRight;
  constexpr double kSeconds = 3.2;
  RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
    // Drawn once per frame and fed to both sides, so the metal sits in the centre while separate
    // noise draws spread around it. Calling Next once per side would double its pitch.
    const double ring = 0.5 * metal.Next(2.7);
    const double envelope = 0.5 * std::min(1.0, t / 0.002) * std::exp(-t / 0.7) * note.velocity * EndFade(t, kSeconds);
    const double left = lowLeft.LowPass(highLeft.HighPass(noise.Bipolar() + ring, 3200.0), 13000.0);
    const double right = lowRight.LowPass(highRight.HighPass(noise.Bipolar() + ring, 3400.0), 13000.0);
    return std::pair{envelope * left, envelope * right};
  });
}

void RenderRiser(const NoteEvent& note, StereoBuffer& out) {
  SeededRandom noise = NoteNoise(note, 7);
  StateVariableFilter left, right, tone;
  Phase phase;
  const double seconds = Seconds(note.length);
  RenderFrames(out, SampleAtBeat(note.beat), seconds, [&](double t) {
    const double progress = t / seconds;
    // The sweep is exponential, so it rises by equal musical intervals in equal times: 300 Hz at
    // the start, about 1549 Hz halfway, 8000 Hz at the end.
    const double cutoff = 300.0 * std::pow(8000.0 / 300.0, progress);
    const double level = progress * progress * note.velocity * EndFade(t, seconds);
    // The saw climbs 24 semitones, two octaves, over the note.
    const double increment = HzFromMidi(note.pitch + 24.0 * progress) / kSampleRate;
    const double saw = tone.LowPass(SawWave(phase.Advance(increment), increment), cutoff, 0.3) * 0.25;
    return std::pair{level * (left.BandPass(noise.Bipolar(), cutoff, 0.55) + saw),
                     level * (right.BandPass(noise.Bipolar(), cutoff * 1.07, 0.55) + saw)};
  });
}

void RenderSwell(const NoteEvent& note, StereoBuffer& out) {
  SeededRandom noise = NoteNoise(note, 8);
  StateVariableFilter left, right;
  const double seconds = Seconds(note.length);
  RenderFrames(out, SampleAtBeat(note.beat), seconds, [&](double t) {
    const double progress = t / seconds;
    const double cutoff = 1500.0 + 9000.0 * progress;
    // The cube holds the swell back: an eighth of full level halfway, about 73 % at nine tenths.
    // The last 4 ms ramp down to zero, so the peak comes right before the note's end.
    const double level = progress * progress * progress * note.velocity * std::clamp((seconds - t) / 0.004, 0.0, 1.0);
    return std::pair{level * left.HighPass(noise.Bipolar(), cutoff), level * right.HighPass(noise.Bipolar(), cutoff)};
  });
}

void RenderBoom(const NoteEvent& note, StereoBuffer& out) {
  Phase phase;
  constexpr double kSeconds = 2.2;
  RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
    // Sinks from 64 to 34 Hz whatever the note's pitch, which is not read here; the length is
    // fixed too.
    const double hz = 34.0 + 30.0 * std::exp(-t / 0.25);
    const double envelope = std::min(1.0, t / 0.004) * std::exp(-t / 0.35) * EndFade(t, kSeconds);
    const double value = std::sin(kTwoPi * phase.Advance(hz / kSampleRate)) * envelope * note.velocity;
    return std::pair{value, value};
  });
}
