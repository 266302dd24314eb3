#include "tools/music/synth/score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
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
constexpr double kShowEnd = 216.0;

class Composer {
 public:
  Score Compose() {
    Intro();
    Door();
    Figure();
    Groove();
    Greetings();
    Credits();
    Coda();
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
      for (int beat = 0; beat < 4; ++beat) SoftPulse(bar * kBar + beat, Ramp(0.25, 0.45, progress));
      if (bar >= 2) Arpeggio(bar, 0.35, Ramp(0.08, 0.18, bar - 2.0), 1, 0);
    }
  }

  // Beats 16-28: the rhythm and the low end enter with the door, and the arpeggio gives way: a
  // round bass in a 3-3-2 pulse, a rim on every beat and a shaker over the soft pulse, dark pads;
  // a clap where it turns.
  void Door() {
    score_.crashes.push_back(Hit(16.0, 0.35));
    for (int bar = 4; bar < 7; ++bar) {
      const double progress = (bar - 4) / 2.0;
      Pad(bar, 4.0, 0.45, 0.25);
      const int root = ChordOfBar(bar).bassRoot;
      for (double step : {0.0, 1.5, 3.0})
        score_.bass.push_back(Tone(bar * kBar + step, step < 3.0 ? 1.25 : 0.75, root, 0.6, 0.2));
      for (int beat = 0; beat < 4; ++beat) {
        const double at = bar * kBar + beat;
        SoftPulse(at, Ramp(0.8, 0.6, progress));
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

  // Beats 28-40: tension on F, G and E with the low end gone: bright pads, open hats, a thin
  // sixteenth line that climbs and opens, a riser, and a snare roll that stops a sixteenth short
  // of the drop.
  void Figure() {
    score_.crashes.push_back(Hit(28.0, 0.45));
    score_.risers.push_back(Tone(28.0, 12.0 - kSixteenth, 40, 0.22, 0.0));
    for (int bar = 7; bar < 10; ++bar) {
      const double progress = (bar - 7) / 2.0;
      Pad(bar, 4.0, 0.5, Ramp(0.7, 0.9, progress));
      Arpeggio(bar, 0.4, Ramp(0.4, 0.6, progress), 2, 1);
      for (int beat = 0; beat < 4; ++beat) {
        const double at = bar * kBar + beat;
        for (int step = 0; step < 4; ++step) {
          const int pitch = ChordOfBar(bar).bassRoot + 24 + (step % 2) * 12 + (step == 3 && beat % 2 == 1 ? 7 : 0);
          const double opening = Ramp(0.2, 0.9, progress * 0.66 + (beat * 4 + step) / 48.0);
          score_.bass.push_back(Tone(at + step * kSixteenth, kSixteenth, pitch, Ramp(0.25, 0.4, progress), opening));
        }
        score_.openHats.push_back(Hit(at + 0.5 + kSwing, 0.4, -0.2));
      }
    }
    SnareRoll(38.0, 40.0 - kSixteenth, 0.25, 0.9);  // a breath before the drop
  }

  // Beats 40-128: the groove on Am-F-C-G, and the hook at once. Kick on every beat, claps on 2
  // and 4, swung open hats on the off-beats; a fill ends every fourth bar. The arpeggio joins
  // at 56, a second voice under the hook at 72. Beats 96-104 thin out
  // to the kick, the pads and a lone echoing pluck (the pole scene's balls still swing on every
  // beat), then build into the hook's return.
  void Groove() {
    score_.kickOnTopFrom = 39.0;  // from the last beat of the roll, so the first kick lifts the level too
    score_.kickOnTopTo = 128.0;
    score_.crashes.push_back(Hit(40.0, 0.8));
    score_.booms.push_back(Hit(40.0, 0.4));
    for (double at : {56.0, 72.0, 104.0}) score_.crashes.push_back(Hit(at, 0.55));
    for (int bar = 10; bar < 32; ++bar) {
      const int inPhrase = (bar - 10) % 4;
      if (bar == 24 || bar == 25) {
        ThinBar(bar);
        continue;
      }
      const int variant = ((bar - 10) / 8) % 2 == 0 ? 0 : 1;
      Pad(bar, 4.0, 0.65, 0.4);
      if (bar >= 14) Arpeggio(bar, 0.6, 0.45, 1, inPhrase == 3 ? 3 : variant);
      GrooveDrumBar(bar, inPhrase);
      GrooveBassBar(bar, inPhrase, variant, 0.9, 0.45);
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
  void ThinBar(int bar) {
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

  // Beats 128-184 on Dm-Am-F-E: the breakdown and the climax. Four bars of pads, a sparse
  // arpeggio and the song sung softly, without kick or bass; the held bass and a light beat
  // come back at 144; at 152 the bass leaves the hats and a riser to climb alone; at 160 the kick,
  // the bass and the full groove return with the song doubled an octave up on a glassy bell and a
  // ride on the off-beats: the loudest part of the piece.
  void Greetings() {
    score_.crashes.push_back(Hit(128.0, 0.5));
    for (int bar = 32; bar < 46; ++bar) {
      const int inPhrase = (bar - 32) % 4;
      if (bar < 36) {
        Pad(bar, 4.0, 0.3, 0.4);
        Arpeggio(bar, 0.18, 0.35, 2, inPhrase == 3 ? 3 : 1);
        if (bar >= 34)
          for (int beat = 0; beat < 4; ++beat)
            Shaker(bar * kBar + beat, Ramp(0.15, 0.35, (bar - 34 + beat / 4.0) / 2.0));
      } else if (bar < 40) {
        Pad(bar, 4.0, 0.55, Ramp(0.5, 0.7, (bar - 36) / 3.0));
        Arpeggio(bar, 0.4, 0.45, 2, inPhrase == 3 ? 3 : 1);
        LightDrumBar(bar, inPhrase, false, bar >= 38);
        if (bar < 38) HeldBass(bar, inPhrase);
      } else {
        Pad(bar, 4.0, 0.8, 0.55);
        Arpeggio(bar, 0.6, 0.5, 1, inPhrase == 3 ? 3 : 2);
        GrooveDrumBar(bar, inPhrase);
        GrooveBassBar(bar, inPhrase, 1, 0.95, 0.5);
        for (int beat = 0; beat < 4; ++beat) score_.rides.push_back(Hit(bar * kBar + beat + 0.5 + kSwing, 0.5, 0.35));
      }
    }
    score_.risers.push_back(Tone(152.0, 8.0, 45, 0.3, 0.0));
    SnareRoll(158.0, 160.0, 0.3, 0.95);
    score_.swells.push_back(Span(158.0, 2.0, 0.35));
    score_.crashes.push_back(Hit(160.0, 0.85));
    score_.booms.push_back(Hit(160.0, 0.45));
    score_.crashes.push_back(Hit(176.0, 0.55));
    score_.swells.push_back(Span(182.0, 2.0, 0.3));

    Lead(LeadTimbre::Singing, true, kSong, 128.0, 1.0, Voicing::Melody, 0.3, 0.45, 0.0);
    Lead(LeadTimbre::Singing, true, kSongAnswer, 144.0, 1.0, Voicing::Melody, 0.5, 0.55, 0.0);
    Lead(LeadTimbre::Singing, true, kSong, 160.0, 1.0, Voicing::Melody, 0.9, 0.7, 0.0);
    Lead(LeadTimbre::Singing, true, kSong, 160.0, 1.0, Voicing::SecondVoice, 0.5, 0.55, 0.0);
    Lead(LeadTimbre::Glass, false, kSong, 160.0, 1.0, Voicing::OctaveUp, 0.6, 0.6, 0.0);
    Lead(LeadTimbre::Singing, true, kSongEnding, 176.0, 1.0, Voicing::Melody, 0.9, 0.7, 0.0);
    Lead(LeadTimbre::Glass, false, kSongEnding, 176.0, 1.0, Voicing::OctaveUp, 0.6, 0.6, 0.0);
  }

  // Beats 184-216, the credits: the hook at half speed on a thin voice while the band leaves:
  // no claps, held bass, the kick muffled to the intro's soft pulse, hats that fade. Dm and E
  // close on A minor at beat 208, which rings and has died away by the show's end at 216.
  void Credits() {
    score_.crashes.push_back(Hit(184.0, 0.65));
    for (int bar = 46; bar < 52; ++bar) {
      const double progress = (bar - 46) / 5.0;
      if (bar % 2 == 0 || bar >= 50) {
        const double length = bar >= 50 ? 4.0 : 8.0;
        Pad(bar, length, Ramp(0.6, 0.5, progress), Ramp(0.5, 0.35, progress));
        score_.bass.push_back(Tone(bar * kBar, length - 0.5, ChordOfBar(bar).bassRoot, 0.45, 0.2));
      }
      Arpeggio(bar, Ramp(0.4, 0.28, progress), Ramp(0.45, 0.25, progress), 2, bar % 2 ? 2 : 0);
      for (int beat = 0; beat < 4; ++beat) {
        ClosedHats(bar * kBar + beat, Ramp(0.6, 0.3, progress + beat / 24.0), (bar - 46) % 4 == 3 && beat == 3 ? 0 : 1);
        SoftPulse(bar * kBar + beat, Ramp(0.7, 0.35, progress + beat / 24.0));
      }
    }
    Lead(LeadTimbre::Thin, true, kHookFirstHalf, 184.0, 2.0, Voicing::Melody, 0.45, 0.0, 0.0);
    Lead(LeadTimbre::Thin, true, kCadence, 200.0, 1.0, Voicing::Melody, 0.45, 0.0, 0.0);

    // The last chord: A minor, deep and wide, let go after a bar; the master closes behind it.
    constexpr double kResolution = 208.0;
    for (int pitch : ChordTones(kAm, 52, 4)) score_.pads.push_back(Tone(kResolution, 3.0, pitch, 0.55, 0.35));
    score_.bass.push_back(Tone(kResolution, 3.0, kAm.bassRoot, 0.45, 0.2));
    SoftPulse(kResolution, 0.5);
    const std::vector<int> tones = ChordTones(kAm, 57, 5);
    for (size_t i = 0; i < tones.size(); ++i)
      score_.plucks.push_back(Tone(kResolution + i * kSixteenth, kSixteenth, tones[i], 0.35, 0.35, i % 2 ? 0.6 : -0.6));
    score_.masterLevel = {{kResolution + 2.0, 1.0}, {kShowEnd - 0.5, 0.0}};
  }

  // Beats 220-250, heard only when the file plays on after the show: the hook once more on the
  // glassy bell over soft pads, and the last A minor left to ring out.
  void Coda() {
    constexpr double kStart = 220.0, kLast = 236.0;
    score_.masterLevel.push_back({kStart, 0.0});
    score_.masterLevel.push_back({kStart, 1.0});
    for (int bar = 55; bar < 59; ++bar) Pad(bar, 4.0, 0.4, 0.3);
    Lead(LeadTimbre::Glass, false, kHook, kStart, 1.0, Voicing::Melody, 0.22, 0.5, 0.0);
    score_.booms.push_back(Hit(kLast, 0.25));
    for (int pitch : ChordTones(kAm, 52, 4)) score_.pads.push_back(Tone(kLast, 10.0, pitch, 0.45, 0.35));
    score_.pads.push_back(Tone(kLast, 10.0, 45, 0.4, 0.25));
    score_.bass.push_back(Tone(kLast, 6.0, kAm.bassRoot, 0.5, 0.2));
    const std::vector<int> tones = ChordTones(kAm, 57, 5);
    for (size_t i = 0; i < tones.size(); ++i)
      score_.plucks.push_back(Tone(kLast + i * kSixteenth, kSixteenth, tones[i], 0.35, 0.4, i % 2 ? 0.6 : -0.6));
    score_.leads.push_back({LeadTimbre::Glass, false, {Tone(kLast, 6.0, 81, 0.3, 0.5)}});
    score_.masterLevel.push_back({242.0, 1.0});
    score_.masterLevel.push_back({250.0, 0.0});
  }

  // The intro's muffled kick, its body on the bar's root so it never beats against the chords.
  void SoftPulse(double beat, double velocity) {
    NoteEvent pulse = Hit(beat, velocity);
    pulse.pitch = ChordOfBar(static_cast<int>(beat / kBar)).bassRoot;
    score_.softPulses.push_back(pulse);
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
    const std::vector<int> tones = ChordTones(ChordOfBar(bar), 50, 6);  // from D3: under the hook
    for (int step = 0; step < 16; step += stride) {
      const double accent = step % 4 == 0 ? 1.0 : 0.8;
      score_.plucks.push_back(Tone(bar * kBar + step * kSixteenth, kSixteenth, tones[kFigures[figure][step]],
                                   velocity * accent, brightness, step % 2 ? 0.6 : -0.6));
    }
  }

  // The three sixteenths after each kick, in a figure that changes through the phrase, over a
  // sub held on the root; the phrase's last bar walks to the next chord.
  void GrooveBassBar(int bar, int inPhrase, int variant, double velocity, double brightness) {
    static constexpr std::array<std::array<int, 3>, 3> kFigures{{{0, 12, 0}, {0, 0, 12}, {12, 0, 7}}};
    const Chord& chord = ChordOfBar(bar);
    score_.subs.push_back(Tone(bar * kBar, inPhrase == 3 ? 3.0 : 4.0, chord.bassRoot, 0.3 * velocity, 0.0));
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
        // The last sixteenth is clipped short, leaving the kick a breath of silence to land in.
        const double length = step == 3 ? 0.55 * kSixteenth : kSixteenth;
        score_.bass.push_back(Tone(at + step * kSixteenth, length, pitch, velocity, brightness));
      }
    }
  }

  // The melodic section's bass: held notes that leave room for the singing lead, with a fifth
  // leading into the next phrase.
  void HeldBass(int bar, int inPhrase) {
    const int root = ChordOfBar(bar).bassRoot;
    const double at = bar * kBar;
    score_.bass.push_back(Tone(at, inPhrase == 3 ? 3.0 : 4.0, root, 0.5, 0.3));
    if (inPhrase == 3) score_.bass.push_back(Tone(at + 3.0, 1.0, root + 7, 0.45, 0.35));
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
  // each note, the nearest tone of the bar's chord at least a minor third lower; an octave up,
  // each note twelve semitones higher.
  enum class Voicing { Melody, SecondVoice, OctaveUp };
  void Lead(LeadTimbre timbre, bool glide, const std::string& melody, double startBeat, double stretch, Voicing voicing,
            double velocity, double brightness, double pan) {
    LeadPart part{timbre, glide, {}};
    for (const MelodyNote& note : ParseMelody(melody)) {
      if (note.midi < 0) continue;
      const double beat = startBeat + note.start * kSixteenth * stretch;
      int pitch = voicing == Voicing::OctaveUp ? note.midi + 12 : note.midi;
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
  // The credits' close: over Dm and E into the A of beat 208.
  static inline const std::string kCadence = "D6:8 C6:4 A5:4 | B5:8 G#5:4 B5:4 | A5:16";

  Score score_;
  SeededRandom hand_{0x4A7D};
};

}  // namespace

double MasterLevelAt(const std::vector<Score::LevelPoint>& points, double beat) {
  if (points.empty()) return 1.0;
  if (beat < points.front().beat) return points.front().gain;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Score::LevelPoint &from = points[i], &to = points[i + 1];
    if (beat >= from.beat && beat < to.beat) {
      const double progress = (beat - from.beat) / (to.beat - from.beat);
      return from.gain + (to.gain - from.gain) * (0.5 - 0.5 * std::cos(std::numbers::pi * progress));
    }
  }
  return points.back().gain;
}

Score ComposeMainMusic() { return Composer().Compose(); }
