#include "synth/score.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/note_names.h"
#include "tools/common/seeded_random.h"
#include "synth/harmony.h"

namespace {

constexpr double kBar = 4.0;
constexpr double kSixteenth = 0.25;

double Ramp(double from, double to, double progress) { return from + (to - from) * std::clamp(progress, 0.0, 1.0); }

NoteEvent Hit(double beat, double velocity, double pan = 0.0) {
    NoteEvent note;
    note.beat = beat;
    note.velocity = velocity;
    note.pan = pan;
    return note;
}

NoteEvent Span(double beat, double length, double velocity) {
    NoteEvent note = Hit(beat, velocity);
    note.length = length;
    return note;
}

NoteEvent Tone(double beat, double length, int pitch, double velocity, double brightness, double pan = 0.0) {
    return {beat, length, static_cast<double>(pitch), velocity, pan, brightness};
}

class Composer {
public:
    Score Compose() {
        Intro();
        Door();
        Figure();
        Groove();
        MelodicSection();
        Outro();
        Tail();
        for (const NoteEvent& kick : score_.kicks) score_.ducks.push_back({SampleAtBeat(kick.beat), 0.85 * kick.velocity});
        for (const NoteEvent& pulse : score_.softPulses) score_.ducks.push_back({SampleAtBeat(pulse.beat), 0.35});
        return score_;
    }

private:
    // Beats 0-16: pads open up over a soft pulse on every beat; the arpeggio creeps in.
    void Intro() {
        for (int bar = 0; bar < 4; ++bar) {
            const double progress = bar / 3.0;
            Pad(bar, 4.0, Ramp(0.55, 0.9, progress), Ramp(0.12, 0.4, progress));
            for (int beat = 0; beat < 4; ++beat) score_.softPulses.push_back(Hit(bar * kBar + beat, Ramp(0.35, 0.6, progress)));
            if (bar >= 2) Arpeggio(bar, 0.35, Ramp(0.08, 0.18, bar - 2.0), 1);
        }
        score_.swells.push_back(Span(14.0, 2.0, 0.22));
    }

    // Beats 16-28: the kick and the rolling bass come in, hats build, everything opens.
    void Door() {
        score_.crashes.push_back(Hit(16.0, 0.35));
        for (int bar = 4; bar < 7; ++bar) {
            const double progress = (bar - 4) / 2.0;
            Pad(bar, 4.0, 0.8, Ramp(0.4, 0.5, progress));
            Arpeggio(bar, 0.5, Ramp(0.2, 0.38, progress), 1);
            for (int beat = 0; beat < 4; ++beat) {
                const double at = bar * kBar + beat;
                score_.kicks.push_back(Hit(at, Ramp(0.75, 0.85, progress)));
                RollingBass(at, ChordOfBar(bar), Ramp(0.7, 0.85, progress), Ramp(0.08, 0.35, progress + beat / 8.0));
                ClosedHats(at, Ramp(0.45, 0.8, progress));
                if (bar >= 5) score_.openHats.push_back(Hit(at + 0.5, 0.35, -0.2));
                if (bar == 6 && beat % 2 == 1) score_.claps.push_back(Hit(at, 0.7));
            }
        }
        score_.swells.push_back(Span(26.0, 2.0, 0.3));
    }

    // Beats 28-40: tension on F, G and E; a riser, a snare roll, and two empty beats before the drop.
    void Figure() {
        score_.crashes.push_back(Hit(28.0, 0.45));
        score_.risers.push_back(Tone(28.0, 12.0, 40, 0.32, 0.0));
        for (int bar = 7; bar < 10; ++bar) {
            const double progress = (bar - 7) / 2.0;
            Pad(bar, 4.0, 0.85, Ramp(0.5, 0.75, progress));
            Arpeggio(bar, 0.55, Ramp(0.4, 0.65, progress), 1);
            for (int beat = 0; beat < 4; ++beat) {
                const double at = bar * kBar + beat;
                if (bar < 9) {
                    score_.kicks.push_back(Hit(at, 0.9));
                    RollingBass(at, ChordOfBar(bar), 0.7, Ramp(0.28, 0.45, progress + beat / 8.0));
                    if (beat % 2 == 1) score_.claps.push_back(Hit(at, 0.75));
                    score_.openHats.push_back(Hit(at + 0.5, 0.45, -0.2));
                } else if (beat < 2) {
                    for (int step = 0; step < 4; ++step) {
                        score_.bass.push_back(Tone(at + step * kSixteenth, kSixteenth, kE.bassRoot + (step % 2) * 12, 0.85, 0.6));
                    }
                }
                ClosedHats(at, bar < 9 ? 0.8 : 0.5);
            }
        }
        SnareRoll(36.0, 40.0, 0.25, 0.9);
    }

    // Beats 40-128: the groove on Am-F-C-G. Kick on every beat, claps on 2 and 4, open hats on
    // the off-beats; the hook arrives at beat 56, rests for a breather at 88 and returns at 104.
    void Groove() {
        score_.crashes.push_back(Hit(40.0, 0.8));
        score_.booms.push_back(Hit(40.0, 0.4));
        for (double at : {56.0, 88.0, 104.0}) score_.crashes.push_back(Hit(at, 0.55));
        for (int bar = 10; bar < 32; ++bar) {
            const bool breather = bar >= 22 && bar < 26;
            Pad(bar, 4.0, breather ? 0.85 : 0.65, breather ? 0.5 : 0.35);
            Arpeggio(bar, 0.6, breather ? 0.65 : 0.45, 1);
            FullDrumBar(bar, !(breather && bar < 24));
            for (int beat = 0; beat < 4; ++beat) RollingBass(bar * kBar + beat, ChordOfBar(bar), 0.9, breather ? 0.42 : 0.52);
        }
        SnareRoll(55.0, 56.0, 0.25, 0.6);  // the hook's entrance
        SnareRoll(87.0, 88.0, 0.3, 0.7);
        SnareRoll(126.0, 128.0, 0.3, 0.85);
        score_.swells.push_back(Span(126.0, 2.0, 0.3));

        Lead(LeadTimbre::Hook, false, kHook, 56.0, 1.0, Voicing::Melody, 0.85, 0.6, 0.0);
        Lead(LeadTimbre::Hook, false, kHook, 72.0, 1.0, Voicing::Melody, 0.85, 0.7, 0.0);
        Lead(LeadTimbre::Hook, false, kHook, 104.0, 1.0, Voicing::Melody, 0.85, 0.7, 0.0);
        Lead(LeadTimbre::Hook, false, kHook, 104.0, 1.0, Voicing::SecondVoice, 0.5, 0.55, 0.35);
        Lead(LeadTimbre::Hook, false, kHookFirstHalf, 120.0, 1.0, Voicing::Melody, 0.85, 0.75, 0.0);
    }

    // Beats 128-184: Dm-Am-F-E, a singing lead over lighter drums, full again from beat 160.
    void MelodicSection() {
        score_.crashes.push_back(Hit(128.0, 0.7));
        score_.crashes.push_back(Hit(160.0, 0.6));
        for (int bar = 32; bar < 46; ++bar) {
            const bool full = bar >= 40;
            Pad(bar, 4.0, 0.75, full ? 0.45 : 0.55);
            Arpeggio(bar, full ? 0.55 : 0.45, 0.4, full ? 1 : 2);
            if (full) {
                FullDrumBar(bar, true);
                for (int beat = 0; beat < 4; ++beat) RollingBass(bar * kBar + beat, ChordOfBar(bar), 0.9, 0.52);
            } else {
                LightDrumBar(bar);
                DottedBass(bar);
            }
        }
        SnareRoll(156.0, 160.0, 0.2, 0.8);
        score_.swells.push_back(Span(158.0, 2.0, 0.25));
        SnareRoll(183.0, 184.0, 0.3, 0.7);
        score_.swells.push_back(Span(182.0, 2.0, 0.3));

        Lead(LeadTimbre::Singing, true, kSong, 128.0, 1.0, Voicing::Melody, 0.8, 0.55, 0.0);
        Lead(LeadTimbre::Singing, true, kSongAnswer, 144.0, 1.0, Voicing::Melody, 0.8, 0.6, 0.0);
        Lead(LeadTimbre::Singing, true, kSong, 160.0, 1.0, Voicing::Melody, 0.85, 0.65, 0.0);
        Lead(LeadTimbre::Singing, true, kSong, 160.0, 1.0, Voicing::SecondVoice, 0.5, 0.5, -0.35);
        Lead(LeadTimbre::Singing, true, kSongEnding, 176.0, 1.0, Voicing::Melody, 0.85, 0.65, 0.0);
    }

    // Beats 184-216: the hook again at half speed on a thin voice while the drums drop away.
    void Outro() {
        score_.crashes.push_back(Hit(184.0, 0.65));
        for (int bar = 46; bar < 54; ++bar) {
            const double progress = (bar - 46) / 7.0;
            if ((bar - 46) % 2 == 0) Pad(bar, 8.0, Ramp(0.85, 0.7, progress), Ramp(0.42, 0.25, progress));
            Arpeggio(bar, Ramp(0.55, 0.35, progress), Ramp(0.45, 0.2, progress), bar < 50 ? 1 : 2);
            if (bar < 50) {
                FullDrumBar(bar, true);
                for (int beat = 0; beat < 4; ++beat) RollingBass(bar * kBar + beat, ChordOfBar(bar), 0.85, 0.45);
            } else {
                for (int beat = 0; beat < 4; ++beat) {
                    const double at = bar * kBar + beat;
                    ClosedHats(at, Ramp(0.8, 0.3, (bar - 50) / 3.0 + beat / 16.0));
                    if (bar < 52) {
                        score_.kicks.push_back(Hit(at, 0.75));
                        score_.openHats.push_back(Hit(at + 0.5, 0.35, -0.2));
                    }
                }
                if (bar < 52) score_.bass.push_back(Tone(bar * kBar, 3.5, ChordOfBar(bar).bassRoot + 12, 0.7, 0.25));
            }
        }
        Lead(LeadTimbre::Thin, true, kHook, 184.0, 2.0, Voicing::Melody, 0.75, 0.0, 0.0);
    }

    // Beat 216: the last A minor chord rings out, and everything fades by beat 250.
    void Tail() {
        constexpr double kEnd = 216.0;
        score_.crashes.push_back(Hit(kEnd, 0.45));
        for (int pitch : ChordTones(kAm, 52, 4)) score_.pads.push_back(Tone(kEnd, 14.0, pitch, 0.9, 0.3));
        score_.pads.push_back(Tone(kEnd, 14.0, 45, 0.7, 0.2));
        score_.bass.push_back(Tone(kEnd, 6.0, kAm.bassRoot, 0.6, 0.15));
        const std::vector<int> tones = ChordTones(kAm, 57, 5);
        for (size_t i = 0; i < tones.size(); ++i) {
            score_.plucks.push_back(Tone(kEnd + i * kSixteenth, kSixteenth, tones[i], 0.55, 0.35, i % 2 ? 0.35 : -0.35));
        }
        score_.fadeStart = 228.0;
        score_.fadeEnd = 250.0;
    }

    void Pad(int bar, double length, double velocity, double brightness) {
        for (int pitch : ChordTones(ChordOfBar(bar), 52, 4)) score_.pads.push_back(Tone(bar * kBar, length, pitch, velocity, brightness));
    }

    // Sixteenths through six chord tones, every `stride`-th step played.
    void Arpeggio(int bar, double velocity, double brightness, int stride) {
        static constexpr std::array<int, 16> kPattern{0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 5, 4, 3, 2};
        const std::vector<int> tones = ChordTones(ChordOfBar(bar), 57, 6);
        for (int step = 0; step < 16; step += stride) {
            const double accent = step % 4 == 0 ? 1.0 : 0.8;
            score_.plucks.push_back(Tone(bar * kBar + step * kSixteenth, kSixteenth, tones[kPattern[step]], velocity * accent,
                                         brightness, step % 2 ? 0.35 : -0.35));
        }
    }

    // The three sixteenths after each kick: root, octave, root.
    void RollingBass(double beat, const Chord& chord, double velocity, double brightness) {
        static constexpr std::array<int, 3> kOctave{0, 12, 0};
        for (int step = 1; step < 4; ++step) {
            score_.bass.push_back(Tone(beat + step * kSixteenth, kSixteenth, chord.bassRoot + kOctave[step - 1], velocity, brightness));
        }
    }

    void DottedBass(int bar) {
        const int root = ChordOfBar(bar).bassRoot + 12;
        const double at = bar * kBar;
        score_.bass.push_back(Tone(at, 1.5, root, 0.8, 0.25));
        score_.bass.push_back(Tone(at + 1.5, 0.5, root, 0.7, 0.25));
        score_.bass.push_back(Tone(at + 2.0, 2.0, root - 12, 0.8, 0.22));
    }

    // A drummer's hand is never quite even: each hit varies a little around its accent.
    void ClosedHats(double beat, double velocity) {
        static constexpr std::array<double, 4> kAccent{0.35, 0.55, 0.25, 0.55};
        for (int step = 0; step < 4; ++step) {
            const double human = 1.0 + 0.12 * hand_.Bipolar();
            score_.closedHats.push_back(Hit(beat + step * kSixteenth, velocity * kAccent[step] * human, 0.25));
        }
    }

    void FullDrumBar(int bar, bool openHats) {
        for (int beat = 0; beat < 4; ++beat) {
            const double at = bar * kBar + beat;
            score_.kicks.push_back(Hit(at, 1.0));
            if (beat % 2 == 1) score_.claps.push_back(Hit(at, 0.85));
            if (openHats) score_.openHats.push_back(Hit(at + 0.5, 0.5, -0.2));
            ClosedHats(at, 0.75);
        }
    }

    // Half-time feel: a kick on one and the and of three, a soft clap on three.
    void LightDrumBar(int bar) {
        const double at = bar * kBar;
        score_.kicks.push_back(Hit(at, 0.8));
        score_.kicks.push_back(Hit(at + 2.5, 0.6));
        score_.claps.push_back(Hit(at + 2.0, 0.5));
        for (int beat = 0; beat < 4; ++beat) ClosedHats(at + beat, 0.5);
    }

    // Sixteenths from `from` to `to` beats, the last beat in thirty-seconds, getting louder.
    void SnareRoll(double from, double to, double startVelocity, double endVelocity) {
        for (double at = from; at < to - 1e-9;) {
            const double step = to - at <= 1.0 ? kSixteenth / 2 : kSixteenth;
            const double progress = (at - from) / (to - from);
            score_.snares.push_back(Hit(at, Ramp(startVelocity, endVelocity, progress), (progress - 0.5) * 0.5));
            at += step;
        }
    }

    // A melody written in sixteenths, stretched by `stretch`. As a second voice it plays, under
    // each note, the nearest tone of the bar's chord at least a minor third lower.
    enum class Voicing { Melody, SecondVoice };
    void Lead(LeadTimbre timbre, bool glide, const std::string& melody, double startBeat, double stretch, Voicing voicing,
              double velocity, double brightness, double pan) {
        LeadPart part{timbre, glide, {}};
        for (const MelodyNote& note : ParseMelody(melody)) {
            if (note.midi < 0) continue;
            const double beat = startBeat + note.start * kSixteenth * stretch;
            int pitch = note.midi;
            if (voicing == Voicing::SecondVoice) {
                const std::vector<int> below = ChordTones(ChordOfBar(static_cast<int>(beat / kBar)), note.midi - 15, 5);
                pitch = *std::find_if(below.rbegin(), below.rend(), [&](int tone) { return tone <= note.midi - 3; });
            }
            part.notes.push_back(Tone(beat, note.length * kSixteenth * stretch, pitch, velocity, brightness, pan));
        }
        score_.leads.push_back(part);
    }

    static inline const std::string kHook =
        "E5:3 A5:3 G5:2 E5:2 D5:2 E5:4 | C5:3 F5:3 E5:2 C5:2 A4:2 C5:4 | "
        "G5:3 E5:3 G5:2 C6:2 B5:2 G5:4 | B5:3 A5:3 G5:2 D5:2 E5:2 G5:4";
    static inline const std::string kHookFirstHalf =
        "E5:3 A5:3 G5:2 E5:2 D5:2 E5:4 | C5:3 F5:3 E5:2 C5:2 A4:2 C5:4";
    static inline const std::string kSong =
        "F5:6 E5:2 D5:4 A5:4 | E5:6 C5:2 A4:4 E5:4 | F5:6 G5:2 A5:4 C6:4 | B5:6 G#5:2 E5:8";
    static inline const std::string kSongAnswer =
        "A5:6 G5:2 F5:4 D6:4 | C6:6 B5:2 A5:4 E5:4 | F5:6 G5:2 A5:4 C6:4 | B5:4 C6:2 B5:2 G#5:4 E5:4";
    static inline const std::string kSongEnding = "C6:8 A5:8 | B5:8 G#5:4 B5:4";

    Score score_;
    SeededRandom hand_{0x4A7D};
};

}  // namespace

Score ComposeMainMusic() { return Composer().Compose(); }
