#include "tools/music/synth/score.h"

#include <algorithm>
#include <array>
#include <string>

#include "tools/common/seeded_random.h"
#include "tools/music/common/note_names.h"
#include "tools/music/synth/harmony.h"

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

// A light swing: the hats on the off-beats come a little late.
constexpr double kSwing = 0.03;  // beats: 13 ms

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
      Pad(bar, 4.0, Ramp(0.45, 0.7, progress), Ramp(0.12, 0.4, progress));
      for (int beat = 0; beat < 4; ++beat)
        score_.softPulses.push_back(Hit(bar * kBar + beat, Ramp(0.25, 0.45, progress)));
      if (bar >= 2) Arpeggio(bar, 0.35, Ramp(0.08, 0.18, bar - 2.0), 1, 0);
    }
    score_.swells.push_back(Span(14.0, 2.0, 0.22));
  }

  // Beats 16-28: the rhythm enters light: the intro's soft pulse goes on under a rim on every
  // beat and a shaker; a clap where it turns. The bass waits for the drop.
  void Door() {
    score_.crashes.push_back(Hit(16.0, 0.35));
    for (int bar = 4; bar < 7; ++bar) {
      const double progress = (bar - 4) / 2.0;
      Pad(bar, 4.0, 0.8, Ramp(0.4, 0.55, progress));
      Arpeggio(bar, 0.45, Ramp(0.2, 0.38, progress), 2, 0);
      for (int beat = 0; beat < 4; ++beat) {
        const double at = bar * kBar + beat;
        score_.softPulses.push_back(Hit(at, Ramp(0.8, 0.6, progress)));
        score_.rims.push_back(Hit(at, beat % 2 ? 0.45 : 0.6, 0.25));
        Shaker(at, Ramp(0.35, 0.6, progress + beat / 12.0));
      }
      if (bar == 6) {
        score_.claps.push_back(Hit(bar * kBar + 3.0, 0.7));
        score_.claps.push_back(Hit(bar * kBar + 3.5, 0.55));
      }
    }
    score_.swells.push_back(Span(26.0, 2.0, 0.3));
  }

  // Beats 28-40: tension on F, G and E while the low end drains away: open hats, a thin
  // sixteenth line that climbs and opens, a riser, and a snare roll into the drop.
  void Figure() {
    score_.crashes.push_back(Hit(28.0, 0.45));
    score_.risers.push_back(Tone(28.0, 12.0, 40, 0.4, 0.0));
    for (int bar = 7; bar < 10; ++bar) {
      const double progress = (bar - 7) / 2.0;
      Pad(bar, 4.0, 0.85, Ramp(0.55, 0.85, progress));
      Arpeggio(bar, 0.5, Ramp(0.4, 0.6, progress), 2, 1);
      for (int beat = 0; beat < 4; ++beat) {
        const double at = bar * kBar + beat;
        for (int step = 0; step < 4; ++step) {
          const int pitch = ChordOfBar(bar).bassRoot + 24 + (step % 2) * 12 + (step == 3 && beat % 2 == 1 ? 7 : 0);
          const double opening = Ramp(0.2, 0.9, progress * 0.66 + (beat * 4 + step) / 48.0);
          score_.bass.push_back(Tone(at + step * kSixteenth, kSixteenth, pitch, Ramp(0.3, 0.5, progress), opening));
        }
        if (bar < 9) score_.softPulses.push_back(Hit(at, Ramp(0.4, 0.1, (at - 28.0) / 8.0)));
        score_.openHats.push_back(Hit(at + 0.5 + kSwing, 0.4, -0.2));
      }
    }
    SnareRoll(38.0, 40.0, 0.25, 0.9);
  }

  // Beats 40-128: the groove on Am-F-C-G, and the hook at once. Kick on every beat, claps on 2
  // and 4, swung open hats on the off-beats; a fill ends every fourth bar. Beats 96-104 break
  // down to the kick, the pads and a lone echoing pluck, then build into the hook's return.
  void Groove() {
    score_.crashes.push_back(Hit(40.0, 0.8));
    score_.booms.push_back(Hit(40.0, 0.4));
    for (double at : {56.0, 72.0, 104.0}) score_.crashes.push_back(Hit(at, 0.55));
    for (int bar = 10; bar < 32; ++bar) {
      const int inPhrase = (bar - 10) % 4;
      if (bar == 24 || bar == 25) {
        BreakdownBar(bar);
        continue;
      }
      const int variant = ((bar - 10) / 8) % 2 == 0 ? 0 : 1;
      Pad(bar, 4.0, 0.65, 0.4);
      Arpeggio(bar, 0.6, 0.5, 1, inPhrase == 3 ? 3 : variant);
      GrooveDrumBar(bar, inPhrase);
      GrooveBassBar(bar, inPhrase, variant, 0.9, 0.6);
    }
    score_.risers.push_back(Tone(96.0, 8.0, 45, 0.22, 0.0));
    SnareRoll(102.0, 104.0, 0.3, 0.85);
    SnareRoll(126.0, 128.0, 0.3, 0.85);
    score_.swells.push_back(Span(126.0, 2.0, 0.3));

    Lead(LeadTimbre::Hook, false, kHook, 40.0, 1.0, Voicing::Melody, 0.85, 0.65, 0.0);
    Lead(LeadTimbre::Hook, false, kHookAnswer, 56.0, 1.0, Voicing::Melody, 0.85, 0.7, 0.0);
    Lead(LeadTimbre::Hook, false, kHook, 72.0, 1.0, Voicing::Melody, 0.85, 0.7, 0.0);
    Lead(LeadTimbre::Hook, false, kHook, 72.0, 1.0, Voicing::SecondVoice, 0.45, 0.55, 0.0);
    Lead(LeadTimbre::Hook, false, kHookTurn, 88.0, 1.0, Voicing::Melody, 0.8, 0.65, 0.0);
    Lead(LeadTimbre::Hook, false, kHook, 104.0, 1.0, Voicing::Melody, 0.85, 0.75, 0.0);
    Lead(LeadTimbre::Hook, false, kHook, 104.0, 1.0, Voicing::SecondVoice, 0.5, 0.6, 0.0);
    Lead(LeadTimbre::Hook, false, kHookFirstHalf, 120.0, 1.0, Voicing::Melody, 0.85, 0.75, 0.0);
  }

  // The kick alone under the pads, with a lone echoing pluck; then the arpeggio and the hats
  // come back, rising.
  void BreakdownBar(int bar) {
    const bool rising = bar == 25;
    Pad(bar, 4.0, 0.95, rising ? 0.55 : 0.3);
    for (int beat = 0; beat < 4; ++beat) score_.kicks.push_back(Hit(bar * kBar + beat, 0.75));
    if (rising) {
      Arpeggio(bar, 0.5, 0.5, 1, 2);
      for (int beat = 0; beat < 4; ++beat) ClosedHats(bar * kBar + beat, Ramp(0.3, 0.7, beat / 3.0), 0);
    } else {
      score_.plucks.push_back(Tone(bar * kBar + 0.75, 1.0, 69, 0.6, 0.45, -0.6));
      score_.plucks.push_back(Tone(bar * kBar + 2.75, 1.0, 72, 0.6, 0.45, 0.6));
    }
  }

  // Beats 128-184: Dm-Am-F-E, a singing lead over a light beat: no kick, a rim on every beat,
  // soft claps, held bass. The kick comes back at 152, the hats at 160, the full groove for
  // the last two bars.
  void MelodicSection() {
    score_.crashes.push_back(Hit(128.0, 0.7));
    score_.crashes.push_back(Hit(176.0, 0.5));
    for (int bar = 32; bar < 46; ++bar) {
      const int inPhrase = (bar - 32) % 4;
      Pad(bar, 4.0, 0.9, bar < 44 ? 0.6 : 0.45);
      if (bar < 44) {
        Arpeggio(bar, 0.5, 0.45, 2, inPhrase == 3 ? 3 : 1);
        LightDrumBar(bar, inPhrase, bar >= 38, bar >= 40);
        if (bar < 40) {
          HeldBass(bar, inPhrase);
        } else {
          GrooveBassBar(bar, inPhrase, 0, 0.8, 0.45);
        }
      } else {
        Arpeggio(bar, 0.55, 0.45, 1, inPhrase == 3 ? 3 : 2);
        GrooveDrumBar(bar, inPhrase);
        GrooveBassBar(bar, inPhrase, 1, 0.9, 0.6);
      }
    }
    SnareRoll(174.0, 176.0, 0.2, 0.8);
    score_.swells.push_back(Span(174.0, 2.0, 0.25));
    score_.swells.push_back(Span(182.0, 2.0, 0.3));

    Lead(LeadTimbre::Singing, true, kSong, 128.0, 1.0, Voicing::Melody, 0.85, 0.55, 0.0);
    Lead(LeadTimbre::Singing, true, kSongAnswer, 144.0, 1.0, Voicing::Melody, 0.85, 0.6, 0.0);
    Lead(LeadTimbre::Singing, true, kSong, 160.0, 1.0, Voicing::Melody, 0.85, 0.65, 0.0);
    Lead(LeadTimbre::Singing, true, kSong, 160.0, 1.0, Voicing::SecondVoice, 0.5, 0.5, 0.0);
    Lead(LeadTimbre::Singing, true, kSongEnding, 176.0, 1.0, Voicing::Melody, 0.85, 0.65, 0.0);
  }

  // Beats 184-216: the hook again at half speed on a thin voice while the band leaves at once:
  // no claps, the bass held, the kick muffled to the intro's soft pulse; it fades with the hats.
  void Outro() {
    score_.crashes.push_back(Hit(184.0, 0.65));
    for (int bar = 46; bar < 54; ++bar) {
      const double progress = (bar - 46) / 7.0;
      if ((bar - 46) % 2 == 0) Pad(bar, 8.0, Ramp(0.95, 0.8, progress), Ramp(0.5, 0.3, progress));
      Arpeggio(bar, Ramp(0.5, 0.35, progress), Ramp(0.45, 0.25, progress), 2, bar % 2 ? 2 : 0);
      for (int beat = 0; beat < 4; ++beat) {
        ClosedHats(bar * kBar + beat, Ramp(0.6, 0.3, progress + beat / 32.0), (bar - 46) % 4 == 3 && beat == 3 ? 0 : 1);
        score_.softPulses.push_back(Hit(bar * kBar + beat, Ramp(0.7, 0.25, progress + beat / 32.0)));
      }
      if ((bar - 46) % 2 == 0) score_.bass.push_back(Tone(bar * kBar, 7.5, ChordOfBar(bar).bassRoot, 0.8, 0.2));
    }
    Lead(LeadTimbre::Thin, true, kHook, 184.0, 2.0, Voicing::Melody, 0.8, 0.0, 0.0);
  }

  // Beat 216: the last A minor chord, deep and wide, left to ring; everything fades by beat 250.
  void Tail() {
    constexpr double kEnd = 216.0;
    score_.booms.push_back(Hit(kEnd, 0.45));
    for (int pitch : ChordTones(kAm, 52, 4)) score_.pads.push_back(Tone(kEnd, 14.0, pitch, 0.95, 0.4));
    score_.pads.push_back(Tone(kEnd, 14.0, 45, 0.7, 0.25));
    score_.bass.push_back(Tone(kEnd, 6.0, kAm.bassRoot, 0.8, 0.25));
    const std::vector<int> tones = ChordTones(kAm, 57, 5);
    for (size_t i = 0; i < tones.size(); ++i) {
      score_.plucks.push_back(Tone(kEnd + i * kSixteenth, kSixteenth, tones[i], 0.6, 0.4, i % 2 ? 0.6 : -0.6));
    }
    score_.leads.push_back({LeadTimbre::Singing, false, {Tone(kEnd, 6.0, 81, 0.7, 0.5)}});
    score_.fadeStart = 228.0;
    score_.fadeEnd = 250.0;
  }

  void Pad(int bar, double length, double velocity, double brightness) {
    for (int pitch : ChordTones(ChordOfBar(bar), 52, 4))
      score_.pads.push_back(Tone(bar * kBar, length, pitch, velocity, brightness));
  }

  // Sixteenths through six chord tones, every `stride`-th step played, in one of four figures:
  // the wave, the climb, the leap, and the run that ends a phrase.
  void Arpeggio(int bar, double velocity, double brightness, int stride, int figure) {
    static constexpr std::array<std::array<int, 16>, 4> kFigures{{{0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 5, 4, 3, 2},
                                                                  {0, 2, 1, 3, 2, 4, 3, 5, 0, 2, 1, 3, 2, 4, 3, 1},
                                                                  {0, 3, 5, 3, 1, 4, 5, 4, 0, 3, 5, 3, 2, 4, 5, 2},
                                                                  {0, 1, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 4, 5, 5, 5}}};
    const std::vector<int> tones = ChordTones(ChordOfBar(bar), 57, 6);
    for (int step = 0; step < 16; step += stride) {
      const double accent = step % 4 == 0 ? 1.0 : 0.8;
      score_.plucks.push_back(Tone(bar * kBar + step * kSixteenth, kSixteenth, tones[kFigures[figure][step]],
                                   velocity * accent, brightness, step % 2 ? 0.6 : -0.6));
    }
  }

  // The three sixteenths after each kick, in a figure that changes through the phrase; the
  // phrase's last bar walks to the next chord.
  void GrooveBassBar(int bar, int inPhrase, int variant, double velocity, double brightness) {
    static constexpr std::array<std::array<int, 3>, 3> kFigures{{{0, 12, 0}, {0, 0, 12}, {12, 0, 7}}};
    const Chord& chord = ChordOfBar(bar);
    for (int beat = 0; beat < 4; ++beat) {
      const double at = bar * kBar + beat;
      const auto& figure = kFigures[static_cast<size_t>((inPhrase + variant) % 2 == 0 ? 0 : (beat % 2 ? 2 : 1))];
      for (int step = 1; step < 4; ++step) {
        int pitch = chord.bassRoot + figure[static_cast<size_t>(step - 1)];
        if (inPhrase == 3 && beat == 3) {
          // The turnaround: up the scale into the next bar's root.
          const int next = ChordOfBar(bar + 1).bassRoot;
          pitch = next + std::array<int, 3>{-5, -3, -1}[static_cast<size_t>(step - 1)];
        }
        score_.bass.push_back(Tone(at + step * kSixteenth, kSixteenth, pitch, velocity, brightness));
      }
    }
  }

  // The melodic section's bass: held notes that leave room for the singing lead, with a fifth
  // leading into the next phrase.
  void HeldBass(int bar, int inPhrase) {
    const int root = ChordOfBar(bar).bassRoot;
    const double at = bar * kBar;
    score_.bass.push_back(Tone(at, inPhrase == 3 ? 3.0 : 4.0, root, 0.85, 0.3));
    if (inPhrase == 3) score_.bass.push_back(Tone(at + 3.0, 1.0, root + 7, 0.75, 0.35));
  }

  // A drummer's hand is never quite even: each hit varies a little around its accent. The
  // off-beat sixteenth swings.
  void ClosedHats(double beat, double velocity, int figure) {
    static constexpr std::array<std::array<double, 4>, 2> kAccents{{{0.35, 0.55, 0.25, 0.55}, {0.3, 0.0, 0.5, 0.2}}};
    for (int step = 0; step < 4; ++step) {
      const double accent = kAccents[static_cast<size_t>(figure)][static_cast<size_t>(step)];
      if (accent == 0.0) continue;
      const double human = 1.0 + 0.12 * hand_.Bipolar();
      const double swing = step == 2 ? kSwing : 0.0;
      score_.closedHats.push_back(Hit(beat + step * kSixteenth + swing, velocity * accent * human, 0.45));
    }
  }

  // Eighths of a soft shaker, for the door's lighter rhythm.
  void Shaker(double beat, double velocity) {
    for (int step = 0; step < 4; ++step) {
      const double human = 1.0 + 0.1 * hand_.Bipolar();
      score_.closedHats.push_back(Hit(beat + step * kSixteenth + (step == 2 ? kSwing : 0.0),
                                      velocity * (step % 2 ? 0.22 : 0.35) * human, -0.3));
    }
  }

  // Four on the floor, claps on 2 and 4, swung open hats; the second bar of a phrase answers
  // with a ghost clap, the third drops an open hat, the fourth ends in a fill.
  void GrooveDrumBar(int bar, int inPhrase) {
    for (int beat = 0; beat < 4; ++beat) {
      const double at = bar * kBar + beat;
      score_.kicks.push_back(Hit(at, 1.0));
      if (beat % 2 == 1) score_.claps.push_back(Hit(at, 0.85));
      const bool fillBeat = inPhrase == 3 && beat == 3;
      if (!(inPhrase == 2 && beat == 3) && !fillBeat) score_.openHats.push_back(Hit(at + 0.5 + kSwing, 0.5, -0.45));
      if (!fillBeat) ClosedHats(at, 0.7, 0);
    }
    const double end = bar * kBar + 3.0;
    if (inPhrase == 1) score_.claps.push_back(Hit(end + 0.75, 0.4));
    if (inPhrase == 3) {
      const bool eightBarEnd = (bar - 10) % 8 == 7;
      for (int step = 0; step < 4; ++step)
        score_.snares.push_back(Hit(end + step * kSixteenth, 0.45 + 0.12 * step, 0.2 * (step - 1.5)));
      if (eightBarEnd) score_.snares.push_back(Hit(end - 0.5, 0.4, -0.3));
    }
  }

  // The light beat: a rim on every beat, soft claps on two and four, a shaker; from `kick` on
  // a soft kick on every beat, from `hats` the hats.
  void LightDrumBar(int bar, int inPhrase, bool kick, bool hats) {
    for (int beat = 0; beat < 4; ++beat) {
      const double at = bar * kBar + beat;
      score_.rims.push_back(Hit(at, beat == 0 ? 0.7 : 0.5, 0.25));
      if (beat % 2 == 1) score_.claps.push_back(Hit(at, 0.45));
      if (kick) score_.kicks.push_back(Hit(at, 0.75));
      if (hats) ClosedHats(at, 0.45, 1);
      Shaker(at, 0.3);
    }
    if (inPhrase == 3) score_.rims.push_back(Hit(bar * kBar + 3.75, 0.4, -0.25));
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

  // The hook: four bars over Am-F-C-G, each with its own rhythm; the answer ends higher; the
  // turn is what the lead plays into the breakdown.
  static inline const std::string kHook =
      "E5:3 A5:3 C6:2 B5:2 A5:2 E5:4 | F5:2 A5:2 C6:4 A5:2 G5:2 F5:4 | "
      "G5:3 E5:3 G5:2 C6:6 D6:2 | B5:2 C6:2 B5:2 G5:2 D5:6 -:2";
  static inline const std::string kHookAnswer =
      "E5:3 A5:3 C6:2 B5:2 A5:2 E5:4 | F5:2 A5:2 C6:4 A5:2 G5:2 F5:4 | "
      "E6:3 D6:3 C6:2 B5:4 G5:4 | A5:4 G5:4 E5:8";
  static inline const std::string kHookFirstHalf = "E5:3 A5:3 C6:2 B5:2 A5:2 E5:4 | F5:2 A5:2 C6:4 A5:2 G5:2 F5:4";
  static inline const std::string kHookTurn = "A5:6 C6:2 E6:8 | F6:4 E6:4 C6:4 A5:4";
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
