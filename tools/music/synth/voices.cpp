/*
 * Turns single notes into sound: each renderer adds one note to a stereo buffer, starting at the
 * note's beat. Oscillator phases and filters are locals of the call, so no note carries state into
 * the next. The per-frame function handed to RenderFrames advances them, so it has to run once per
 * frame and in order. RenderLead sends glass notes to RenderGlass and shapes the others from the
 * table in ShapeOf.
 */
#include "tools/music/synth/voices.h"

#include <array>

#include "tools/music/synth/note_rendering.h"

void RenderBass(const NoteEvent& note, StereoBuffer& out) {
  Phase saw, octave, sub;
  // Two low-passes in series give the steep cut. The sine is added after the high-pass, so its low
  // end is kept.
  StateVariableFilter first, second, lowCut;
  // Short notes roll above the sub, their bottom cut: the bass speaks there in its harmonics and
  // an octave above. Held notes, which have the low end to themselves, keep a sine on the note.
  const Adsr envelope{0.006, 0.07, 0.7, 0.012};
  // Letting go at 85% of the length leaves a gap that keeps repeated notes apart.
  const double gate = Seconds(note.length) * 0.85;
  const double subLevel = note.length >= 1.0 ? 0.45 : 0.0;
  const double increment = HzFromMidi(note.pitch) / kSampleRate;
  RenderFrames(out, SampleAtBeat(note.beat), gate + envelope.Tail(), [&](double t) {
    // The cutoff opens at 3.5 times its resting value and falls back with a 35 ms time constant.
    // Brightness 0.5 rests at 1050 Hz and starts at 3675 Hz.
    const double cutoff = (150.0 + 1800.0 * note.brightness) * (1.0 + 2.5 * std::exp(-t / 0.035));
    const double raw =
        SawWave(saw.Advance(increment), increment) + 0.5 * SawWave(octave.Advance(2.0 * increment), 2.0 * increment);
    const double filtered = lowCut.HighPass(second.LowPass(first.LowPass(raw, cutoff, 0.2), cutoff * 1.5), 100.0);
    const double body = subLevel * std::sin(kTwoPi * sub.Advance(increment));
    // Driven a little into saturation: the same weight with rounder peaks, which leave the kick
    // the loudest thing on the beat.
    const double value = 0.55 * std::tanh(1.45 * (0.8 * filtered + body)) * envelope.Level(t, gate) * note.velocity;
    return std::pair{value, value};
  });
}

void RenderSub(const NoteEvent& note, StereoBuffer& out) {
  Phase phase;
  const Adsr envelope{0.01, 0.2, 0.9, 0.03};
  // Ends the gate 0.03 s early to make room for the release, so a note must last longer than that
  // to have a positive gate.
  const double gate = Seconds(note.length) - 0.03;
  const double increment = HzFromMidi(note.pitch) / kSampleRate;
  RenderFrames(out, SampleAtBeat(note.beat), gate + envelope.Tail(), [&](double t) {
    const double value = std::sin(kTwoPi * phase.Advance(increment)) * envelope.Level(t, gate) * note.velocity;
    return std::pair{value, value};
  });
}

// The pluck rings for a fixed 0.9 s and takes no account of the note's length.
void RenderPluck(const NoteEvent& note, StereoBuffer& out) {
  Phase a, b, c;
  StateVariableFilter filter;
  const double hz = HzFromMidi(note.pitch);
  // The two saws sit about 5 cents above and below the pulse. At 440 Hz they are 2.64 Hz apart,
  // which is heard as a slow beating.
  const double incA = hz * 1.003 / kSampleRate, incB = hz * 0.997 / kSampleRate, incC = hz / kSampleRate;
  constexpr double kSeconds = 0.9;
  const Pan pan(note.pan);
  RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
    const double raw =
        SawWave(a.Advance(incA), incA) + SawWave(b.Advance(incB), incB) + 0.5 * PulseWave(c.Advance(incC), incC, 0.5);
    const double cutoff = 300.0 + 7500.0 * note.brightness * std::exp(-t / 0.1);
    // The decay alone still stands at 4% after 0.9 s, hence the extra fade against a click at the
    // cut.
    const double envelope = std::min(1.0, t / 0.001) * std::exp(-t / 0.28) * EndFade(t, kSeconds);
    return pan(0.35 * filter.LowPass(raw, cutoff, 0.25) * envelope * note.velocity);
  });
}

void RenderPad(const NoteEvent& note, StereoBuffer& out) {
  // Four saws a few cents apart, two leaning left and two right: a wide, slowly beating chord.
  static constexpr std::array<double, 4> kCents{-13.0, -4.0, 5.0, 14.0};
  // The right side takes 1.15 minus each weight: 0.15, 0.85, 0.4 and 1.0. Every saw is therefore
  // heard on both sides, and the sides sum to nearly the same level, 2.2 and 2.4.
  static constexpr std::array<double, 4> kLeftWeight{1.0, 0.3, 0.75, 0.15};
  // The draws below come in a fixed order, four start phases and then the sweep's phase;
  // reordering them changes the sound of every pad.
  SeededRandom random = NoteNoise(note, static_cast<uint64_t>(note.pitch * 16.0));
  std::array<Phase, 4> phases;
  std::array<double, 4> increments;
  for (size_t i = 0; i < phases.size(); ++i) {
    phases[i].value = random.Uniform();
    increments[i] = HzFromMidi(note.pitch + kCents[i] / 100.0) / kSampleRate;
  }
  StateVariableFilter leftFilter, rightFilter;
  const Adsr envelope{0.4, 0.8, 0.85, 0.9};
  const double gate = Seconds(note.length);
  const double lfoPhase = random.Uniform() * kTwoPi;
  double cutoff = 0.0;
  // Starts at the threshold so that the first frame computes a cutoff; otherwise the filters would
  // run at 0 Hz until the count filled up.
  int sinceSweep = 64;
  RenderFrames(out, SampleAtBeat(note.beat), gate + envelope.Tail(), [&](double t) {
    double left = 0.0, right = 0.0;
    for (size_t i = 0; i < phases.size(); ++i) {
      const double saw = SawWave(phases[i].Advance(increments[i]), increments[i]);
      left += kLeftWeight[i] * saw;
      right += (1.15 - kLeftWeight[i]) * saw;
    }
    if (++sinceSweep >= 64) {  // the slow sweep needs no more than a control rate
      sinceSweep = 0;
      cutoff = (250.0 + 3200.0 * note.brightness) * (1.0 + 0.15 * std::sin(kTwoPi * 0.2 * t + lfoPhase));
    }
    const double level = 0.12 * envelope.Level(t, gate) * note.velocity;
    return std::pair{level * leftFilter.LowPass(left, cutoff, 0.1),
                     level * rightFilter.LowPass(right, cutoff * 1.04, 0.1)};
  });
}

namespace {

// ShapeOf fills this by position, so the order of the fields matters. A level of zero leaves that
// oscillator out, and a cutoffRange of zero bypasses the filters.
struct LeadShape {
  double sawLevel, pulseLevel, subLevel, triangleLevel;
  double detuneCents;
  double cutoffBase, cutoffRange;
  // Depth is in semitones, delay in seconds from the note's start.
  double vibratoDepth, vibratoDelay;
  Adsr envelope;
};

LeadShape ShapeOf(LeadTimbre timbre) {
  switch (timbre) {
    case LeadTimbre::Hook: return {0.6, 0.0, 0.15, 0.0, 9.0, 2200.0, 5500.0, 0.18, 0.18, {0.004, 0.2, 0.8, 0.07}};
    case LeadTimbre::Singing: return {0.35, 0.4, 0.0, 0.0, 6.0, 1100.0, 4000.0, 0.25, 0.22, {0.02, 0.3, 0.85, 0.15}};
    case LeadTimbre::Thin: return {0.0, 0.0, 0.0, 0.9, 0.0, 0.0, 0.0, 0.12, 0.3, {0.012, 0.4, 0.7, 0.25}};
    case LeadTimbre::Glass: break;
  }
  // Only Glass gets here, and RenderLead has returned before asking for its shape.
  return {};
}

}  // namespace

// Two-operator FM with a ratio of 2 (harmonic, so it stays in tune with the chords), bright at the
// strike and mellowing, over a sine an octave up: a glass bell that rings out. The left side
// sounds a few cents under the right, so it shimmers wide.
void RenderGlass(const NoteEvent& note, StereoBuffer& out) {
  struct Side {
    Phase carrier, modulator, octave;
    // The index is a phase swing in radians. With the modulator at twice the carrier, the
    // sidebands fall on odd multiples of the carrier, and the separate octave sine supplies the
    // even one.
    double Next(double increment, double index) {
      const double fm = std::sin(kTwoPi * modulator.Advance(2.0 * increment));
      return std::sin(kTwoPi * carrier.Advance(increment) + index * fm);
    }
  } left, right;
  // One octave phase serves both sides, so this partial stays centred while the detuned carriers
  // drift apart.
  Phase octave;
  const double increment = HzFromMidi(note.pitch) / kSampleRate, spread = std::exp2(1.5 / 1200.0);
  const double seconds = Seconds(note.length) + 1.2;
  const Pan pan(note.pan);
  RenderFrames(out, SampleAtBeat(note.beat), seconds, [&](double t) {
    const double index = (0.6 + 2.4 * note.brightness) * std::exp(-t / 0.25) + 0.4;
    const double shine = 0.3 * std::sin(kTwoPi * octave.Advance(2.0 * increment)) * std::exp(-t / 0.4);
    const double level = 0.25 * std::min(1.0, t / 0.002) * std::exp(-t / 0.9) * EndFade(t, seconds) * note.velocity;
    return std::pair{pan.left * level * (left.Next(increment / spread, index) + shine),
                     pan.right * level * (right.Next(increment * spread, index) + shine)};
  });
}

void RenderLead(const NoteEvent& note, LeadTimbre timbre, double glideFrom, StereoBuffer& out) {
  if (timbre == LeadTimbre::Glass) {
    RenderGlass(note, out);
    return;
  }
  const LeadShape shape = ShapeOf(timbre);
  Phase sawUp, sawDown, pulse, sub, triangle;
  StateVariableFilter filter, filterRight;
  const double gate = Seconds(note.length) * 0.92;
  // Applied once upwards and once downwards: Hook's 9 cents put its saws 18 cents apart.
  const double detune = std::exp2(shape.detuneCents / 1200.0);
  const Pan pan(note.pan);
  RenderFrames(out, SampleAtBeat(note.beat), gate + shape.envelope.Tail(), [&](double t) {
    // Vibrato waits out the delay, then grows over 0.25 s; Hook's begins at 0.18 s and is full at
    // 0.43 s.
    const double vibratoRamp = std::clamp((t - shape.vibratoDelay) / 0.25, 0.0, 1.0);
    double pitch = note.pitch + shape.vibratoDepth * vibratoRamp * std::sin(kTwoPi * 5.3 * t);
    // The slide is an offset that dies away. Going from 69 to 72 starts 3 semitones low, is 1.1
    // low after 20 ms and 0.15 low after 60 ms.
    if (glideFrom > 0.0) pitch += (glideFrom - note.pitch) * std::exp(-t / 0.02);
    const double increment = HzFromMidi(pitch) / kSampleRate;
    double raw = 0.0, up = 0.0, down = 0.0;
    if (shape.sawLevel > 0.0) {
      up = shape.sawLevel * SawWave(sawUp.Advance(increment * detune), increment * detune);
      down = shape.sawLevel * SawWave(sawDown.Advance(increment / detune), increment / detune);
    }
    if (shape.pulseLevel > 0.0) raw += shape.pulseLevel * PulseWave(pulse.Advance(increment), increment, 0.35);
    if (shape.subLevel > 0.0) raw += shape.subLevel * PulseWave(sub.Advance(increment / 2), increment / 2, 0.5);
    if (shape.triangleLevel > 0.0) {
      const double phase = triangle.Advance(increment);
      // The overtone is taken from the triangle's own phase, so it stays locked to it through
      // glide and vibrato.
      raw += shape.triangleLevel * (TriangleWave(phase) + 0.2 * std::sin(2.0 * kTwoPi * phase));
    }
    const double level = 0.3 * shape.envelope.Level(t, gate) * note.velocity;
    // Thin leaves here unfiltered. For the others the cutoff settles to 55% of its range: Hook at
    // brightness 1 falls from 7700 to 5225 Hz.
    if (shape.cutoffRange == 0.0) return pan(level * raw);
    // The two detuned saws lean apart, so the lead is wide while its core stays in the middle.
    const double cutoff = shape.cutoffBase + shape.cutoffRange * note.brightness * (0.55 + 0.45 * std::exp(-t / 0.15));
    const double left = filter.LowPass(raw + up + 0.1 * down, cutoff, 0.25);
    const double right = filterRight.LowPass(raw + down + 0.1 * up, cutoff, 0.25);
    const auto [panLeft, panRight] = pan(level);
    return std::pair{panLeft * left, panRight * right};
  });
}
