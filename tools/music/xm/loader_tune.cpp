/*
 * Composes the tune as an XmModule, without touching files or bytes. Each section function starts
 * from an empty pattern of four bars and lets the writers fill it: drums, bass, chords and sparkle
 * are computed from a groove or a chord progression, melodies are parsed from text. The writers
 * share nothing but the pattern, where a later write to a cell replaces an earlier one, so their
 * order matters within a channel. Once the sections are built, a last pass releases held notes,
 * and the order list then repeats the patterns by index.
 */
#include "tools/music/xm/loader_tune.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tools/music/common/note_names.h"
#include "tools/music/xm/chip_samples.h"

namespace {

// Four bars of 16 rows, so a row is a sixteenth and a beat is 4 rows. The writers count on exactly
// four bars, one for each chord of a Progression.
constexpr int kRows = 64;
constexpr int kChannels = 10;
constexpr int kRowsPerBar = 16;

// Channels.
enum : int { kLead, kEcho, kBass, kChords, kCounter, kKick, kSnare, kHat, kBell, kSparkle };
constexpr uint8_t kCentre = 0x80, kEchoSide = 0xD8;
// Instruments, 1-based as the pattern data counts them.
enum : uint8_t { kPulseLead = 1, kSquare, kSaw, kTriangle, kKickDrum, kSnareDrum, kHatDrum, kBellTone };

struct Chord {
  int root;  // MIDI, bass register
  // Picks the third: 3 semitones above the root when set, otherwise 4.
  bool minor;
};
using Progression = std::array<Chord, 4>;

const Chord kC{36, false}, kAm{33, true}, kF{41, false}, kG{43, false}, kEm{40, true};
const Progression kVerseChords{kC, kAm, kF, kG};
const Progression kChorusChords{kF, kG, kC, kC};
const Progression kBridgeChords{kAm, kEm, kF, kG};

// The number after each colon is a length in rows. Every bar adds up to 16 and every melody to 64;
// a length changed alone shifts all the notes after it.
const char* const kMelodyA =
    "E5:2 G5:2 C6:4 B5:2 A5:2 G5:4 | A5:3 E5:3 C5:2 E5:2 A5:2 B5:2 C6:2 | "
    "A5:4 F5:2 A5:2 C6:4 D6:2 C6:2 | B5:4 G5:2 D5:2 G5:2 B5:2 D6:4";
const char* const kMelodyB =
    "C6:3 A5:3 F5:2 A5:2 C6:2 D6:2 C6:2 | B5:3 G5:3 D5:2 G5:2 B5:2 D6:2 B5:2 | "
    "C6:4 E6:4 D6:2 C6:2 B5:2 A5:2 | G5:8 E5:2 G5:2 C6:4";
const char* const kChorusCounter = "F4:8 A4:8 | G4:8 B4:8 | G4:8 C5:8 | E5:16";
const char* const kIntroBells = "C6:4 G5:4 E5:4 G5:4 | A5:4 E5:4 C5:4 E5:4 | F5:4 A5:4 C6:4 A5:4 | G5:4 B5:4 D6:8";
const char* const kBridgeBells = "E5:4 A5:4 C6:4 B5:4 | G5:8 B5:4 E5:4 | F5:4 A5:4 C6:6 A5:2 | B5:8 D6:8";
const char* const kBridgeCounter = "C5:16 | B4:16 | A4:16 | B4:8 D5:8";

void Set(XmPattern& pattern, int row, int channel, int midi, uint8_t instrument, int volume, uint8_t effect = 0,
         uint8_t param = 0) {
  // Replaces all five fields: without an effect argument, an effect already in the cell is
  // cleared.
  XmCell& cell = pattern.At(row, channel);
  cell.note = XmNoteFromMidi(midi);
  cell.instrument = instrument;
  cell.volume = XmVolume(volume);
  cell.effect = effect;
  cell.param = param;
}

void SetEffect(XmPattern& pattern, int row, int channel, uint8_t effect, uint8_t param) {
  // Leaves note, instrument and volume alone, so an effect can run under a note that is still
  // sounding.
  XmCell& cell = pattern.At(row, channel);
  cell.effect = effect;
  cell.param = param;
}

// A note whose end falls on the pattern's end is released on its last row instead: the next
// pattern may be any order's, and a key-off past row 63 is lost.
void KeyOff(XmPattern& pattern, int row, int channel) {
  row = std::min(row, kRows - 1);
  // A note already in the cell wins over the release. This matters on row 63, where a delayed note
  // may start just as its own key-off is clamped there.
  if (pattern.At(row, channel).note == 0) pattern.At(row, channel).note = kXmKeyOff;
}

// Holds only while the looping instruments stay together at the front of the enum.
bool Loops(uint8_t instrument) { return instrument >= kPulseLead && instrument <= kTriangle; }

// Nothing held leaves the pattern: a looping note still on at the end is released on row 63, or
// gives its place to the release when it starts there.
void ReleaseAtPatternEnd(XmPattern& pattern) {
  for (int channel = 0; channel < kChannels; ++channel) {
    uint8_t instrument = 0;
    int lastNote = -1;
    for (int row = 0; row < kRows; ++row) {
      const XmCell& cell = pattern.At(row, channel);
      // Remembered across rows, because a key-off cell names no instrument of its own.
      if (cell.instrument) instrument = cell.instrument;
      if (cell.note) lastNote = row;
    }
    // Skips channels that are empty, already released, or playing a one-shot, which ends by
    // itself. The bass, whose last eighth starts on row 62, does get a release on row 63.
    if (lastNote < 0 || pattern.At(lastNote, channel).note == kXmKeyOff || !Loops(instrument)) continue;
    XmCell& end = pattern.At(kRows - 1, channel);
    // The effect stays, so the chords keep their arpeggio on this row too.
    end.note = kXmKeyOff;
    end.instrument = 0;
    end.volume = 0;
  }
}

struct Voice {
  int channel;
  uint8_t instrument;
  int volume;
  int transpose = 0;
  int delayRows = 0;
  uint8_t panning = 0;   // 8xx on each note when set
  bool vibrato = false;  // 4xy on the held rows of long notes
};

void WriteMelody(XmPattern& pattern, const std::string& text, const Voice& voice) {
  for (const MelodyNote& note : ParseMelody(text)) {
    const int row = note.start + voice.delayRows;
    // An echo 3 rows late can fall off the end: a note from row 61 on would land on row 64 or
    // later and is dropped.
    if (note.midi < 0 || row >= kRows) continue;
    Set(pattern, row, voice.channel, note.midi + voice.transpose, voice.instrument, voice.volume,
        voice.panning ? kFxSetPanning : 0, voice.panning);
    // Vibrato waits for the third row of a note: a length of 2 gets none, a length of 4 gets it on
    // its last two rows.
    for (int held = 2; voice.vibrato && held < note.length && row + held < kRows; ++held) {
      SetEffect(pattern, row + held, voice.channel, kFxVibrato, 0x52);
    }
    // The next note of the melody is written later and overwrites this key-off when it starts on
    // the same row, so joined notes strike again without a release between them.
    KeyOff(pattern, row + note.length, voice.channel);
  }
}

// Octave-bouncing eighths on the root, the last bar walking up to the next pattern.
void WriteBass(XmPattern& pattern, const Progression& chords, bool halfTime) {
  for (int bar = 0; bar < 4; ++bar) {
    const int root = chords[bar].root;
    for (int step = 0; step < kRowsPerBar; step += halfTime ? 4 : 2) {
      // Steps 0, 4, 8 and 12 take the root, the eighths between them the octave, more softly: for
      // A minor 33, 45, 33, 45. In half time only the root's quarters remain.
      const bool up = !halfTime && (step / 2) % 2 == 1;
      Set(pattern, bar * kRowsPerBar + step, kBass, root + (up ? 12 : 0), kSaw, up ? 37 : 48);
    }
  }
}

// Chords as tracker arpeggios (0xy cycles root, +x, +y every tick), in a 3-3-4-2-4 rhythm.
void WriteChords(XmPattern& pattern, const Progression& chords, int volume) {
  static const int kHits[] = {0, 3, 6, 10, 12};
  for (int bar = 0; bar < 4; ++bar) {
    const uint8_t arpeggio = chords[bar].minor ? 0x37 : 0x47;
    // Roots above 38 go up one octave instead of two, which keeps the chords close together: C
    // gives 60, A minor 57, G 55, F 53 and E minor 52.
    const int note = chords[bar].root + 24 - (chords[bar].root > 38 ? 12 : 0);
    // An effect lasts only for its row, so every row needs the arpeggio or the chord would fall
    // back to its root between hits. The hits come second and repeat it, because Set replaces the
    // effect.
    for (int step = 0; step < kRowsPerBar; ++step)
      SetEffect(pattern, bar * kRowsPerBar + step, kChords, kFxArpeggio, arpeggio);
    for (int hit : kHits) Set(pattern, bar * kRowsPerBar + hit, kChords, note, kSquare, volume, kFxArpeggio, arpeggio);
  }
}

// Sixteenth broken chords high up, quietly, on the left.
void WriteSparkle(XmPattern& pattern, const Progression& chords) {
  for (int bar = 0; bar < 4; ++bar) {
    const int third = chords[bar].minor ? 3 : 4;
    // Up and down the chord in half a bar, played twice. A minor starts at 33 + 36 and gives 69,
    // 72, 76, 81, 76, 72, 69, 76.
    const int tones[] = {0, third, 7, 12, 7, third, 0, 7};
    for (int step = 0; step < kRowsPerBar; ++step) {
      const int midi = chords[bar].root + 36 + tones[step % 8] - (chords[bar].root > 38 ? 12 : 0);
      Set(pattern, bar * kRowsPerBar + step, kSparkle, midi, kSquare, step % 4 == 0 ? 14 : 9, kFxSetPanning, 0x28);
    }
  }
}

enum class Groove { Straight, Busy, HalfTime };

void WriteDrums(XmPattern& pattern, Groove groove, bool fillAtEnd) {
  constexpr int kC4 = 60;
  for (int bar = 0; bar < 4; ++bar) {
    const int base = bar * kRowsPerBar;
    const bool lastBarFill = fillAtEnd && bar == 3;
    if (groove == Groove::HalfTime) {
      Set(pattern, base, kKick, kC4, kKickDrum, 54);
      Set(pattern, base + 8, kSnare, kC4, kSnareDrum, 48);
    } else {
      for (int beat : {0, 8}) Set(pattern, base + beat, kKick, kC4, kKickDrum, 54);
      if (groove == Groove::Busy) Set(pattern, base + 10, kKick, kC4, kKickDrum, 40);
      for (int backbeat : {4, 12}) Set(pattern, base + backbeat, kSnare, kC4, kSnareDrum, 52);
    }
    const int hatStep = groove == Groove::Busy ? 1 : 2;
    for (int step = 0; step < kRowsPerBar; step += hatStep) {
      // The offbeat eighth is loudest at 34 and the beat itself gets 22; the 14 is for the odd
      // rows, which only the busy groove plays.
      const int volume = step % 4 == 2 ? 34 : (step % 2 ? 14 : 22);
      Set(pattern, base + step, kHat, kC4, kHatDrum, volume);
    }
    // Comes after the groove so that the roll replaces its snares: volume climbs from 24 on step 8
    // to 52 on step 15, and the backbeat on step 12 drops from 52 to 40 to fit the rise.
    if (lastBarFill) {
      for (int step = 8; step < kRowsPerBar; ++step)
        Set(pattern, base + step, kSnare, kC4, kSnareDrum, 24 + 4 * (step - 8));
    }
  }
}

// A diatonic third below in C major, for the lead's second voice.
int ThirdBelow(int midi) {
  static const int kScale[] = {0, 2, 4, 5, 7, 9, 11};
  const int octave = midi / 12, pitchClass = midi % 12;
  int degree = 0;
  while (degree < 6 && kScale[degree + 1] <= pitchClass) ++degree;
  // Two scale steps down, borrowing from the octave below when that passes C: E5 (76) gives C5
  // (72), while C6 (84) has degree 0 and wraps to A5 (81).
  const int lower = degree - 2;
  return lower >= 0 ? 12 * octave + kScale[lower] : 12 * (octave - 1) + kScale[lower + 7];
}

// Returns melody text again, so the second voice goes through WriteMelody like any other. Lengths
// are copied, which keeps it in step with the lead.
std::string HarmonyBelow(const std::string& melody) {
  std::string harmony;
  for (const MelodyNote& note : ParseMelody(melody)) {
    const int midi = ThirdBelow(note.midi);
    static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    harmony += std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1) + ":" + std::to_string(note.length) + " ";
  }
  return harmony;
}

const Voice kLeadVoice{kLead, kPulseLead, 46, 0, 0, 0x70, true};
// The lead's own notes 3 rows later, at about a third of its volume and off to one side.
const Voice kEchoVoice{kEcho, kPulseLead, 16, 0, 3, kEchoSide, false};

XmPattern Intro() {
  XmPattern pattern(kRows, kChannels);
  WriteDrums(pattern, Groove::Straight, false);
  WriteBass(pattern, kVerseChords, false);
  WriteChords(pattern, kVerseChords, 22);
  WriteMelody(pattern, kIntroBells, {kBell, kBellTone, 44});
  WriteMelody(pattern, kIntroBells, {kEcho, kBellTone, 14, 0, 3, kEchoSide});
  return pattern;
}

XmPattern Verse() {
  XmPattern pattern(kRows, kChannels);
  WriteDrums(pattern, Groove::Straight, false);
  WriteBass(pattern, kVerseChords, false);
  WriteChords(pattern, kVerseChords, 19);
  WriteMelody(pattern, kMelodyA, kLeadVoice);
  WriteMelody(pattern, kMelodyA, kEchoVoice);
  return pattern;
}

XmPattern Chorus() {
  XmPattern pattern(kRows, kChannels);
  WriteDrums(pattern, Groove::Busy, true);
  WriteBass(pattern, kChorusChords, false);
  WriteChords(pattern, kChorusChords, 19);
  WriteMelody(pattern, kMelodyB, kLeadVoice);
  WriteMelody(pattern, kMelodyB, kEchoVoice);
  WriteMelody(pattern, kChorusCounter, {kCounter, kTriangle, 34});
  WriteSparkle(pattern, kChorusChords);
  return pattern;
}

XmPattern Bridge() {
  XmPattern pattern(kRows, kChannels);
  WriteDrums(pattern, Groove::HalfTime, true);
  WriteBass(pattern, kBridgeChords, true);
  WriteChords(pattern, kBridgeChords, 17);
  WriteMelody(pattern, kBridgeBells, {kBell, kBellTone, 48});
  WriteMelody(pattern, kBridgeBells, {kEcho, kBellTone, 16, 0, 3, kEchoSide});
  WriteMelody(pattern, kBridgeCounter, {kCounter, kTriangle, 30});
  return pattern;
}

XmPattern Finale() {
  XmPattern pattern(kRows, kChannels);
  WriteDrums(pattern, Groove::Busy, true);
  WriteBass(pattern, kVerseChords, false);
  WriteChords(pattern, kVerseChords, 18);
  WriteMelody(pattern, kMelodyA, kLeadVoice);
  WriteMelody(pattern, HarmonyBelow(kMelodyA), {kCounter, kTriangle, 34});
  // The intro's bells fit here because both sections use the verse chords; they return an octave
  // higher and quieter.
  WriteMelody(pattern, kIntroBells, {kBell, kBellTone, 26, 12});
  WriteSparkle(pattern, kVerseChords);
  return pattern;
}

XmInstrument Looped(const char* name, std::vector<int16_t> cycle, XmEnvelope envelope, uint16_t fadeout,
                    uint8_t panning) {
  XmInstrument instrument{name, {name, std::move(cycle)}, std::move(envelope), fadeout};
  instrument.sample.panning = panning;
  // The loop covers the whole cycle, so its length must equal the frames that the cycle functions
  // return.
  instrument.sample.loopLength = kCycleFrames;
  instrument.sample.relativeNote = kChipRelativeNote;
  instrument.sample.finetune = kChipFinetune;
  return instrument;
}

XmInstrument OneShot(const char* name, std::vector<int16_t> frames, int8_t finetune, uint8_t panning) {
  XmInstrument instrument{name, {name, std::move(frames)}, {}, 0};
  instrument.sample.panning = panning;
  instrument.sample.relativeNote = kChipRelativeNote;
  instrument.sample.finetune = finetune;
  return instrument;
}

// The position in this list is the instrument's number less one, so it must keep the order of the
// instrument enum.
std::vector<XmInstrument> Instruments() {
  // Sustain points hold a note until its key-off; the fadeout then ends it quickly. Each
  // instrument sits where its channel does, in the wide stereo of the trackers; the lead, the
  // echo and the sparkle move theirs with 8xx.
  return {
      Looped("pulse lead", PulseCycle(0.25, 6), {{{0, 64}, {6, 50}, {40, 40}, {160, 30}}, 3}, 4096, kCentre),
      Looped("square chords", PulseCycle(0.5, 9), {{{0, 52}, {10, 38}, {40, 26}, {120, 18}}, -1}, 4096, 0xC0),
      Looped("saw bass", SawCycle(), {{{0, 64}, {6, 44}, {20, 36}}, 2}, 4096, kCentre),
      Looped("triangle", TriangleCycle(), {{{0, 60}, {12, 52}, {80, 42}}, 2}, 4096, 0x48),
      OneShot("kick", KickSample(), 0, kCentre),
      OneShot("snare", SnareSample(), 0, 0x70),
      OneShot("hat", HatSample(), 0, 0xC8),
      OneShot("bell", BellSample(), kChipFinetune, 0x40),
  };
}

}  // namespace

XmModule ComposeLoaderTune() {
  XmModule module;
  module.name = "Trov loader";
  module.channels = kChannels;
  // A tick lasts 2.5 / 125 s = 20 ms, so a row of 6 ticks takes 120 ms, a beat 480 ms and a
  // pattern 7.68 s.
  module.initialSpeed = 6;
  module.initialBpm = 125;
  module.patterns = {Intro(), Verse(), Chorus(), Bridge(), Finale()};
  // Needs the finished patterns, since it looks for each channel's last note.
  for (XmPattern& pattern : module.patterns) ReleaseAtPatternEnd(pattern);
  // Indices into the list above: intro, verse, chorus, bridge, finale, chorus, verse, finale.
  module.orders = {0, 1, 2, 3, 4, 2, 1, 4};
  module.instruments = Instruments();
  return module;
}
