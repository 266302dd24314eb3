/*
 * Synthesises each note from oscillators, noise and filters, and adds it to a stereo buffer. A
 * renderer sets up its own oscillators, filters and noise, then hands RenderFrames a lambda that
 * turns the time since the note's start into one left and right sample. That state lives only as
 * long as the call, so notes do not affect each other and can be rendered in any order. Drums,
 * pluck and boom have fixed durations; the other voices take theirs from the note's length at 140
 * beats per minute.
 */
#include "synth/instruments.h"

#include <algorithm>
#include <array>

#include "common/random.h"
#include "synth/dsp.h"

namespace {

// One beat is about 0.429 s, so a quarter-beat note lasts about 0.107 s.
double Seconds(double beats) { return beats * 60.0 / 140.0; }

// Calls `sample(t)` for each frame of `seconds` from the note's start; `sample` returns the frame.
template <typename Sample>
void RenderFrames(StereoBuffer& out, long start, double seconds, Sample sample) {
    const long frames = static_cast<long>(seconds * kSampleRate);
    // Clips the note at the end of the buffer. The subtraction is signed, so a start past the end
    // gives a negative count and the loop does not run.
    const long last = std::min<long>(frames, static_cast<long>(out.Frames()) - start);
    for (long i = 0; i < last; ++i) {
        // Called once per frame in rising order, which the lambdas rely on: every call moves their
        // phases, filters and noise on by one sample.
        const auto [left, right] = sample(static_cast<double>(i) / kSampleRate);
        out.Add(start + i, left, right);
    }
}

// Equal-power pan gains, -1 left .. 1 right.
struct Pan {
    explicit Pan(double pan) {
        // Maps -1..1 to a quarter turn, so the squares of the two gains add up to 1; centre gives
        // about 0.707 on both sides.
        const double angle = (pan + 1.0) * 0.25 * std::numbers::pi;
        left = std::cos(angle);
        right = std::sin(angle);
    }
    std::pair<double, double> operator()(double value) const { return {value * left, value * right}; }
    double left, right;
};

// A short fade at the end of a one-shot, so a cut tail never clicks.
double EndFade(double t, double seconds) { return std::clamp((seconds - t) / 0.01, 0.0, 1.0); }

Random NoteNoise(const NoteEvent& note, uint64_t instrument) {
    // The instrument number keeps drums that hit on the same frame from sharing one noise
    // sequence. Giving a new instrument a number already in use would make their noise identical
    // there.
    return Random(static_cast<uint64_t>(SampleAtBeat(note.beat)) * 0x100000001B3ull + instrument);
}

// The six square oscillators of an analogue cymbal, at inharmonic ratios.
struct MetalBank {
    std::array<Phase, 6> phases;
    double Next(double scale) {
        static constexpr std::array<double, 6> kHz{205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        double sum = 0.0;
        for (size_t i = 0; i < phases.size(); ++i) {
            // Scale moves the whole bank and keeps its ratios: at 1.9 the lowest square runs at
            // about 390 Hz and the highest at 1520 Hz.
            const double increment = kHz[i] * scale / kSampleRate;
            sum += PulseWave(phases[i].Advance(increment), increment, 0.5);
        }
        return sum / 6.0;
    }
};

}  // namespace

void RenderKick(const NoteEvent& note, StereoBuffer& out) {
    Random noise = NoteNoise(note, 1);
    Phase phase;
    StateVariableFilter clickFilter;
    constexpr double kSeconds = 0.5;
    RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
        // Two decays stack up: the pitch starts at 257 Hz, loses the 60 Hz part within a few
        // milliseconds, passes about 102 Hz at 30 ms and settles towards 47 Hz. Because it keeps
        // changing, the phase is accumulated frame by frame instead of being computed from t.
        const double hz = 47.0 + 150.0 * std::exp(-t / 0.03) + 60.0 * std::exp(-t / 0.004);
        const double body = std::sin(kTwoPi * phase.Advance(hz / kSampleRate)) * std::exp(-t / 0.17);
        const double click = clickFilter.HighPass(noise.Bipolar(), 2500.0) * std::exp(-t / 0.0025) * 0.3;
        // Velocity is applied after the tanh, so a softer hit is quieter but just as saturated.
        const double value = std::tanh(1.5 * (body + click)) * note.velocity * EndFade(t, kSeconds);
        return std::pair{value, value};
    });
}

void RenderSoftPulse(const NoteEvent& note, StereoBuffer& out) {
    Phase phase;
    constexpr double kSeconds = 0.45;
    RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
        const double hz = 45.0 + 55.0 * std::exp(-t / 0.04);
        // The 8 ms rise replaces the kick's click, and the sweep starts at only 100 Hz, which
        // keeps the hit dull.
        const double envelope = std::min(1.0, t / 0.008) * std::exp(-t / 0.12);
        const double value = std::sin(kTwoPi * phase.Advance(hz / kSampleRate)) * envelope * note.velocity * EndFade(t, kSeconds);
        return std::pair{value, value};
    });
}

void RenderClap(const NoteEvent& note, StereoBuffer& out) {
    Random noise = NoteNoise(note, 2);
    StateVariableFilter bandLeft, bandRight;
    OnePole lowLeft, lowRight;
    lowLeft.SetCutoff(600.0);
    lowRight.SetCutoff(600.0);
    constexpr double kSeconds = 0.5, kBurstGap = 0.0095;
    RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
        // Three quick bursts, then the room: hands that do not quite meet at once.
        double envelope = 0.0;
        for (int burst = 0; burst < 3; ++burst) {
            // The bursts start at 0, 9.5 and 19 ms, and the longer tail joins at 28.5 ms. Each
            // adds to what is left of the earlier ones.
            const double since = t - burst * kBurstGap;
            if (since >= 0.0) envelope += std::exp(-since / 0.004);
        }
        const double tailStart = 3 * kBurstGap;
        if (t >= tailStart) envelope += 0.8 * std::exp(-(t - tailStart) / 0.11);
        // The shared noise holds the clap in the centre while the separate draws widen it. Left
        // draws before right, so reordering these lines changes the rendered sound.
        const double common = noise.Bipolar();
        const double left = bandLeft.BandPass(0.7 * common + 0.3 * noise.Bipolar(), 1150.0, 0.35);
        const double right = bandRight.BandPass(0.7 * common + 0.3 * noise.Bipolar(), 1250.0, 0.35);
        const double gain = envelope * note.velocity * 2.9 * EndFade(t, kSeconds);
        return std::pair{gain * lowLeft.HighPass(left), gain * lowRight.HighPass(right)};
    });
}

void RenderSnare(const NoteEvent& note, StereoBuffer& out) {
    Random noise = NoteNoise(note, 3);
    StateVariableFilter hiss;
    Phase phase;
    constexpr double kSeconds = 0.4;
    const Pan pan(note.pan);
    RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
        const double hz = 180.0 + 60.0 * std::exp(-t / 0.015);
        const double body = std::sin(kTwoPi * phase.Advance(hz / kSampleRate)) * std::exp(-t / 0.06);
        // The noise decays about half as fast as the drum body, so the end of the hit is mostly
        // hiss.
        const double snares = hiss.HighPass(noise.Bipolar(), 1800.0, 0.1) * std::exp(-t / 0.13);
        const double value = (0.55 * body + 0.7 * snares) * note.velocity * EndFade(t, kSeconds);
        return pan(value);
    });
}

namespace {

// Closed and open hats differ only in decay, duration and noise seed. At its cut the open hat
// still has exp(-3.5), about 3%, of its level, which EndFade takes to zero.
void RenderHat(const NoteEvent& note, StereoBuffer& out, double decay, double seconds, uint64_t id) {
    Random noise = NoteNoise(note, id);
    MetalBank metal;
    StateVariableFilter band, high;
    const Pan pan(note.pan);
    RenderFrames(out, SampleAtBeat(note.beat), seconds, [&](double t) {
        const double source = 0.6 * noise.Bipolar() + 0.8 * metal.Next(1.9);
        const double bright = high.HighPass(band.BandPass(source, 10000.0, 0.2), 7000.0);
        const double envelope = std::min(1.0, t / 0.0008) * std::exp(-t / decay);
        return pan(2.2 * bright * envelope * note.velocity * EndFade(t, seconds));
    });
}

}  // namespace

void RenderClosedHat(const NoteEvent& note, StereoBuffer& out) { RenderHat(note, out, 0.032, 0.15, 4); }
void RenderOpenHat(const NoteEvent& note, StereoBuffer& out) { RenderHat(note, out, 0.2, 0.7, 5); }

void RenderCrash(const NoteEvent& note, StereoBuffer& out) {
    Random noise = NoteNoise(note, 6);
    MetalBank metal;
    StateVariableFilter highLeft, highRight, lowLeft, lowRight;
    constexpr double kSeconds = 3.2;
    RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
        const double ring = 0.5 * metal.Next(2.7);
        const double envelope = 0.5 * std::min(1.0, t / 0.002) * std::exp(-t / 0.7) * note.velocity * EndFade(t, kSeconds);
        // Both sides share the metallic ring but draw their own noise, and their high-pass cutoffs
        // differ slightly, so the crash sounds wide around a common centre.
        const double left = lowLeft.LowPass(highLeft.HighPass(noise.Bipolar() + ring, 3200.0), 13000.0);
        const double right = lowRight.LowPass(highRight.HighPass(noise.Bipolar() + ring, 3400.0), 13000.0);
        return std::pair{envelope * left, envelope * right};
    });
}

void RenderRiser(const NoteEvent& note, StereoBuffer& out) {
    Random noise = NoteNoise(note, 7);
    StateVariableFilter left, right, tone;
    Phase phase;
    const double seconds = Seconds(note.length);
    RenderFrames(out, SampleAtBeat(note.beat), seconds, [&](double t) {
        // A zero length does not divide by zero here, since RenderFrames then has no frames to
        // render.
        const double progress = t / seconds;
        // Rises by equal ratios, not equal steps: halfway through, the cutoff is about 1549 Hz,
        // the geometric mean of 300 and 8000.
        const double cutoff = 300.0 * std::pow(8000.0 / 300.0, progress);
        const double level = progress * progress * note.velocity * EndFade(t, seconds);
        // The saw climbs 24 semitones, two octaves, over the note.
        const double increment = HzFromMidi(note.pitch + 24.0 * progress) / kSampleRate;
        const double saw = tone.LowPass(SawWave(phase.Advance(increment), increment), cutoff, 0.3) * 0.25;
        // Braced initialisers are evaluated left to right, so the left channel always draws its
        // noise first and the result stays repeatable. The saw is computed once above, as a second
        // call would advance its phase twice per frame.
        return std::pair{level * (left.BandPass(noise.Bipolar(), cutoff, 0.55) + saw),
                         level * (right.BandPass(noise.Bipolar(), cutoff * 1.07, 0.55) + saw)};
    });
}

void RenderSwell(const NoteEvent& note, StereoBuffer& out) {
    Random noise = NoteNoise(note, 8);
    StateVariableFilter left, right;
    const double seconds = Seconds(note.length);
    RenderFrames(out, SampleAtBeat(note.beat), seconds, [&](double t) {
        const double progress = t / seconds;
        const double cutoff = 1500.0 + 9000.0 * progress;
        // The cube holds the level back, at one eighth halfway through. The fade takes 4 ms
        // instead of EndFade's 10, so the swell peaks closer to the note's end.
        const double level = progress * progress * progress * note.velocity * std::clamp((seconds - t) / 0.004, 0.0, 1.0);
        return std::pair{level * left.HighPass(noise.Bipolar(), cutoff), level * right.HighPass(noise.Bipolar(), cutoff)};
    });
}

void RenderBoom(const NoteEvent& note, StereoBuffer& out) {
    Phase phase;
    constexpr double kSeconds = 2.2;
    RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
        // Falls from 64 Hz towards 34 Hz, much more slowly than the kick's sweep.
        const double hz = 34.0 + 30.0 * std::exp(-t / 0.25);
        const double envelope = std::min(1.0, t / 0.004) * std::exp(-t / 0.35) * EndFade(t, kSeconds);
        const double value = std::sin(kTwoPi * phase.Advance(hz / kSampleRate)) * envelope * note.velocity;
        return std::pair{value, value};
    });
}

void RenderBass(const NoteEvent& note, StereoBuffer& out) {
    Phase saw, sub;
    StateVariableFilter first, second;
    const Adsr envelope{0.002, 0.07, 0.7, 0.012};
    // Closing the gate at 85% of the length separates repeated notes; the envelope's tail is
    // rendered after it.
    const double gate = Seconds(note.length) * 0.85;
    const double increment = HzFromMidi(note.pitch) / kSampleRate;
    RenderFrames(out, SampleAtBeat(note.beat), gate + envelope.Tail(), [&](double t) {
        // Opens at 3.5 times its resting value and falls back within some tens of milliseconds: at
        // brightness 0.5, from 2310 Hz to 660 Hz.
        const double cutoff = (110.0 + 1100.0 * note.brightness) * (1.0 + 2.5 * std::exp(-t / 0.035));
        const double raw = SawWave(saw.Advance(increment), increment);
        const double filtered = second.LowPass(first.LowPass(raw, cutoff, 0.2), cutoff * 1.5);
        // A sine at the saw's own pitch, not an octave lower. It bypasses the filters, so a dark
        // note keeps its fundamental.
        const double body = std::sin(kTwoPi * sub.Advance(increment));
        const double value = (0.8 * filtered + 0.35 * body) * envelope.Level(t, gate) * note.velocity;
        return std::pair{value, value};
    });
}

void RenderPluck(const NoteEvent& note, StereoBuffer& out) {
    Phase a, b, c;
    StateVariableFilter filter;
    const double hz = HzFromMidi(note.pitch);
    // The saws sit 0.3% above and below the pitch: at 440 Hz they are about 2.6 Hz apart and beat
    // at that rate, while the pulse stays on pitch.
    const double incA = hz * 1.003 / kSampleRate, incB = hz * 0.997 / kSampleRate, incC = hz / kSampleRate;
    constexpr double kSeconds = 0.9;
    const Pan pan(note.pan);
    RenderFrames(out, SampleAtBeat(note.beat), kSeconds, [&](double t) {
        const double raw = SawWave(a.Advance(incA), incA) + SawWave(b.Advance(incB), incB) +
                           0.5 * PulseWave(c.Advance(incC), incC, 0.5);
        // At brightness 0.5 the filter starts at 4050 Hz and closes towards 300 Hz, faster than
        // the level fades, so the tail is duller than the attack.
        const double cutoff = 300.0 + 7500.0 * note.brightness * std::exp(-t / 0.07);
        const double envelope = std::min(1.0, t / 0.001) * std::exp(-t / 0.28) * EndFade(t, kSeconds);
        return pan(0.35 * filter.LowPass(raw, cutoff, 0.25) * envelope * note.velocity);
    });
}

void RenderPad(const NoteEvent& note, StereoBuffer& out) {
    // Four saws a few cents apart, two leaning left and two right: a wide, slowly beating chord.
    static constexpr std::array<double, 4> kCents{-13.0, -4.0, 5.0, 14.0};
    // The right weight is 1.15 minus the left one, so -13 and 5 cents lean left while -4 and 14
    // lean right.
    static constexpr std::array<double, 4> kLeftWeight{1.0, 0.3, 0.75, 0.15};
    // Seeding by pitch gives the notes of a chord that start together different phases and sweeps.
    Random random = NoteNoise(note, static_cast<uint64_t>(note.pitch * 16.0));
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
    // Starts at the limit so that the first frame computes the cutoff; from 0, the filters would
    // run with a cutoff of 0 for the first 63 frames.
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
            // One sweep takes 5 s and moves the cutoff 15% either way, around 1850 Hz at
            // brightness 0.5.
            cutoff = (250.0 + 3200.0 * note.brightness) * (1.0 + 0.15 * std::sin(kTwoPi * 0.2 * t + lfoPhase));
        }
        const double level = 0.12 * envelope.Level(t, gate) * note.velocity;
        return std::pair{level * leftFilter.LowPass(left, cutoff, 0.1), level * rightFilter.LowPass(right, cutoff * 1.04, 0.1)};
    });
}

namespace {

struct LeadShape {
    double sawLevel, pulseLevel, subLevel, triangleLevel;
    double detuneCents;
    double cutoffBase, cutoffRange;
    double vibratoDepth, vibratoDelay;
    Adsr envelope;
};

// The values follow the field order of LeadShape, so the two must change together. A level of 0
// switches that oscillator off, and a cutoffRange of 0 bypasses the filter, as Thin does.
LeadShape ShapeOf(LeadTimbre timbre) {
    switch (timbre) {
        case LeadTimbre::Hook: return {0.55, 0.0, 0.35, 0.0, 7.0, 900.0, 4200.0, 0.18, 0.18, {0.004, 0.2, 0.8, 0.07}};
        case LeadTimbre::Singing: return {0.3, 0.45, 0.0, 0.0, 4.0, 700.0, 2800.0, 0.25, 0.22, {0.02, 0.3, 0.85, 0.15}};
        case LeadTimbre::Thin: return {0.0, 0.0, 0.0, 0.9, 0.0, 0.0, 0.0, 0.12, 0.3, {0.012, 0.4, 0.7, 0.25}};
    }
    return {};
}

}  // namespace

void RenderLead(const NoteEvent& note, LeadTimbre timbre, double glideFrom, StereoBuffer& out) {
    const LeadShape shape = ShapeOf(timbre);
    Phase sawUp, sawDown, pulse, sub, triangle;
    StateVariableFilter filter;
    const double gate = Seconds(note.length) * 0.92;
    // The saws are moved apart by this ratio in opposite directions, so Hook's 7 cents put them 14
    // cents apart with the note in the middle.
    const double detune = std::exp2(shape.detuneCents / 1200.0);
    const Pan pan(note.pan);
    RenderFrames(out, SampleAtBeat(note.beat), gate + shape.envelope.Tail(), [&](double t) {
        // Vibrato waits for the delay, then deepens over 0.25 s; for Hook it starts at 0.18 s and
        // is full at 0.43 s.
        const double vibratoRamp = std::clamp((t - shape.vibratoDelay) / 0.25, 0.0, 1.0);
        double pitch = note.pitch + shape.vibratoDepth * vibratoRamp * std::sin(kTwoPi * 5.3 * t);
        // The offset shrinks to 1/e every 20 ms. Sliding from 57 to 60 starts at 57 and has
        // reached about 58.9 after 20 ms.
        if (glideFrom > 0.0) pitch += (glideFrom - note.pitch) * std::exp(-t / 0.02);
        const double increment = HzFromMidi(pitch) / kSampleRate;
        double raw = 0.0;
        if (shape.sawLevel > 0.0) {
            raw += shape.sawLevel * (SawWave(sawUp.Advance(increment * detune), increment * detune) +
                                     SawWave(sawDown.Advance(increment / detune), increment / detune));
        }
        if (shape.pulseLevel > 0.0) raw += shape.pulseLevel * PulseWave(pulse.Advance(increment), increment, 0.35);
        if (shape.subLevel > 0.0) raw += shape.subLevel * PulseWave(sub.Advance(increment / 2), increment / 2, 0.5);
        if (shape.triangleLevel > 0.0) {
            const double phase = triangle.Advance(increment);
            // The added sine is an octave up and uses the triangle's own phase, so the two cannot
            // drift apart.
            raw += shape.triangleLevel * (TriangleWave(phase) + 0.2 * std::sin(2.0 * kTwoPi * phase));
        }
        if (shape.cutoffRange > 0.0) {
            // For Hook at brightness 1 the cutoff falls from 5100 Hz to 3210 Hz, as 45% of the
            // range decays away.
            const double cutoff = shape.cutoffBase + shape.cutoffRange * note.brightness * (0.55 + 0.45 * std::exp(-t / 0.15));
            raw = filter.LowPass(raw, cutoff, 0.25);
        }
        return pan(0.3 * raw * shape.envelope.Level(t, gate) * note.velocity);
    });
}
