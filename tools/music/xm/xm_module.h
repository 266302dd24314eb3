#pragma once
// A FastTracker 2 extended module (XM 1.04) in memory, and its serialisation.
// One sample per instrument is all our tunes need.

#include <cstdint>
#include <string>
#include <vector>

// XM effect numbers (the letters shown by trackers in brackets).
enum XmEffect : uint8_t {
  kFxArpeggio = 0x0,           // 0xy
  kFxPortaUp = 0x1,            // 1xx
  kFxPortaDown = 0x2,          // 2xx
  kFxTonePorta = 0x3,          // 3xx
  kFxVibrato = 0x4,            // 4xy
  kFxVolumeSlide = 0xA,        // Axy
  kFxPositionJump = 0xB,       // Bxx
  kFxSetVolume = 0xC,          // Cxx
  kFxPatternBreak = 0xD,       // Dxx
  kFxSetPanning = 0x8,         // 8xx
  kFxExtended = 0xE,           // Exy
  kFxSpeedTempo = 0xF,         // Fxx
  kFxGlobalVolume = 0x10,      // Gxx
  kFxGlobalVolumeSlide = 0x11  // Hxy
};

constexpr uint8_t kXmKeyOff = 97;

// XM note numbers count from C-0 = 1; MIDI's middle C (60) is XM's C-4 (49).
constexpr uint8_t XmNoteFromMidi(int midi) { return static_cast<uint8_t>(midi - 11); }

// Volume column: 0 = empty, 0x10 + v sets volume v (0..64).
constexpr uint8_t XmVolume(int volume) { return static_cast<uint8_t>(0x10 + volume); }

struct XmCell {
  uint8_t note = 0;        // 0 = none, 1..96, kXmKeyOff
  uint8_t instrument = 0;  // 0 = none, 1-based
  uint8_t volume = 0;      // volume column byte
  uint8_t effect = 0;
  uint8_t param = 0;

  bool Empty() const { return note == 0 && instrument == 0 && volume == 0 && effect == 0 && param == 0; }
};

struct XmPattern {
  XmPattern(int rowCount, int channelCount)
      : rows(rowCount), channels(channelCount), cells(static_cast<size_t>(rowCount * channelCount)) {}
  XmCell& At(int row, int channel) { return cells[static_cast<size_t>(row * channels + channel)]; }
  const XmCell& At(int row, int channel) const { return cells[static_cast<size_t>(row * channels + channel)]; }

  int rows;
  int channels;
  std::vector<XmCell> cells;
};

struct XmEnvelopePoint {
  uint16_t tick;
  uint16_t value;  // 0..64
};

struct XmEnvelope {
  std::vector<XmEnvelopePoint> points;  // at most 12; empty = envelope off
  int sustainPoint = -1;                // -1 = none
};

struct XmSample {
  std::string name;
  std::vector<int16_t> data;  // written as 16-bit, delta-encoded
  uint32_t loopStart = 0;     // in sample frames
  uint32_t loopLength = 0;    // 0 = no loop
  uint8_t volume = 64;
  int8_t finetune = 0;  // 1/128 semitone
  uint8_t panning = 128;
  int8_t relativeNote = 0;
};

struct XmInstrument {
  std::string name;
  XmSample sample;
  XmEnvelope volumeEnvelope;
  uint16_t fadeout = 0;
};

struct XmModule {
  std::string name;
  std::string trackerName = "Vorklan xm writer";
  int channels = 0;
  int initialSpeed = 6;
  int initialBpm = 125;
  bool linearFrequencies = true;
  int restartPosition = 0;
  std::vector<uint8_t> orders;
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

// The module as an .xm file: packed patterns, 16-bit delta-encoded samples.
std::vector<uint8_t> SerializeXm(const XmModule& module);
