#include "tools/music/synth/mixer.h"

#include <cmath>

#include "tools/music/synth/dsp.h"
#include "tools/music/synth/effects.h"

namespace {

using RenderNote = void (*)(const NoteEvent&, StereoBuffer&);

void RenderAll(const std::vector<NoteEvent>& notes, RenderNote render, StereoBuffer& bus) {
  for (const NoteEvent& note : notes) render(note, bus);
}

// Legato notes of a gliding part slide from the note before.
void RenderLeadPart(const LeadPart& part, StereoBuffer& bus) {
  const NoteEvent* previous = nullptr;
  for (const NoteEvent& note : part.notes) {
    const bool legato = previous && std::fabs(previous->beat + previous->length - note.beat) < 1e-9;
    RenderLead(note, part.timbre, part.glide && legato ? previous->pitch : 0.0, bus);
    previous = &note;
  }
}

// The bass and the kick own the low end; pads only muddy it.
void ClearLowEnd(StereoBuffer& bus, double cutoffHz) {
  StateVariableFilter left, right;
  for (size_t i = 0; i < bus.Frames(); ++i) {
    bus.left[i] = static_cast<float>(left.HighPass(bus.left[i], cutoffHz));
    bus.right[i] = static_cast<float>(right.HighPass(bus.right[i], cutoffHz));
  }
}

struct Buses {
  explicit Buses(size_t frames)
      : drums(frames), percussion(frames), effects(frames), bass(frames), pads(frames), plucks(frames), leads(frames) {}
  StereoBuffer drums;       // kick, soft pulse, boom: dry, never ducked
  StereoBuffer percussion;  // claps, snares, hats, crashes
  StereoBuffer effects;     // risers and swells
  StereoBuffer bass, pads, plucks, leads;
};

void RenderBuses(const Score& score, Buses& buses) {
  RenderAll(score.kicks, RenderKick, buses.drums);
  RenderAll(score.softPulses, RenderSoftPulse, buses.drums);
  RenderAll(score.booms, RenderBoom, buses.drums);
  RenderAll(score.claps, RenderClap, buses.percussion);
  RenderAll(score.snares, RenderSnare, buses.percussion);
  RenderAll(score.rims, RenderRim, buses.percussion);
  RenderAll(score.closedHats, RenderClosedHat, buses.percussion);
  RenderAll(score.openHats, RenderOpenHat, buses.percussion);
  RenderAll(score.crashes, RenderCrash, buses.percussion);
  RenderAll(score.risers, RenderRiser, buses.effects);
  RenderAll(score.swells, RenderSwell, buses.effects);
  RenderAll(score.bass, RenderBass, buses.bass);
  RenderAll(score.pads, RenderPad, buses.pads);
  ClearLowEnd(buses.pads, 180.0);
  RenderAll(score.plucks, RenderPluck, buses.plucks);
  for (const LeadPart& part : score.leads) RenderLeadPart(part, buses.leads);
}

// Levels and sends of each bus, set by ear and by the loudness meter.
struct Channel {
  double level, delaySend, reverbSend, duckAmount;
};
constexpr Channel kDrums{1.0, 0.0, 0.0, 0.0};
constexpr Channel kPercussion{0.65, 0.0, 0.22, 0.0};
constexpr Channel kEffects{1.0, 0.0, 0.4, 0.0};
constexpr Channel kBass{0.95, 0.0, 0.0, 1.0};
constexpr Channel kPads{1.55, 0.0, 0.5, 0.5};
constexpr Channel kPlucks{1.5, 0.45, 0.25, 0.35};
constexpr Channel kLeads{2.4, 0.3, 0.3, 0.2};
constexpr double kDelayReturn = 0.85, kDelayIntoReverb = 0.25, kReverbReturn = 1.4;

double FadeGain(const Score& score, long frame) {
  const double beat = BeatAtSample(frame);
  if (score.fadeEnd <= score.fadeStart || beat <= score.fadeStart) return 1.0;
  if (beat >= score.fadeEnd) return 0.0;
  const double progress = (beat - score.fadeStart) / (score.fadeEnd - score.fadeStart);
  return 0.5 + 0.5 * std::cos(std::numbers::pi * progress);
}

// The buses through the channel strips, echo and reverb into the master's gain and fade; only
// the buses `heard` lets through are summed, their sends included.
template <typename Heard>
StereoBuffer Mix(const Score& score, const Buses& buses, const MixSettings& settings, Heard heard) {
  const size_t frames = buses.drums.Frames();
  const std::vector<float> duck = SidechainGain(frames, score.ducks, 0.09);

  // Dotted-eighth echoes: three sixteenths.
  PingPongDelay delay(3 * kSamplesPerBeat / 4, 0.38);
  Freeverb reverb(0.82, 0.45);
  OnePole dcLeft, dcRight;
  dcLeft.SetCutoff(22.0);
  dcRight.SetCutoff(22.0);
  StereoBuffer master(frames);
  for (size_t i = 0; i < frames; ++i) {
    double left = 0.0, right = 0.0, delayInput = 0.0, reverbInput = 0.0;
    const auto add = [&](const StereoBuffer& bus, const Channel& channel) {
      if (!heard(bus)) return;
      const double gain = channel.level * (1.0 - channel.duckAmount * (1.0 - duck[i]));
      const double busLeft = gain * bus.left[i], busRight = gain * bus.right[i];
      left += busLeft;
      right += busRight;
      delayInput += channel.delaySend * 0.5 * (busLeft + busRight);
      reverbInput += channel.reverbSend * 0.5 * (busLeft + busRight);
    };
    add(buses.drums, kDrums);
    add(buses.percussion, kPercussion);
    add(buses.effects, kEffects);
    add(buses.bass, kBass);
    add(buses.pads, kPads);
    add(buses.plucks, kPlucks);
    add(buses.leads, kLeads);
    const auto [echoLeft, echoRight] = delay.Process(delayInput);
    reverbInput += kDelayIntoReverb * 0.5 * (echoLeft + echoRight);
    const auto [roomLeft, roomRight] = reverb.Process(reverbInput);
    left += kDelayReturn * echoLeft + kReverbReturn * roomLeft;
    right += kDelayReturn * echoRight + kReverbReturn * roomRight;

    const double gain = settings.masterGain * FadeGain(score, static_cast<long>(i));
    master.left[i] = static_cast<float>(gain * dcLeft.HighPass(left));
    master.right[i] = static_cast<float>(gain * dcRight.HighPass(right));
  }
  return master;
}

const StereoBuffer& BusOf(const Buses& buses, Stem stem) {
  switch (stem) {
    case Stem::Kick: return buses.drums;
    case Stem::Percussion: return buses.percussion;
    case Stem::Effects: return buses.effects;
    case Stem::Bass: return buses.bass;
    case Stem::Pads: return buses.pads;
    case Stem::Plucks: return buses.plucks;
    case Stem::Leads: return buses.leads;
  }
  return buses.drums;
}

}  // namespace

StereoBuffer RenderMainMusic(const Score& score, const MixSettings& settings) {
  Buses buses(static_cast<size_t>(SampleAtBeat(kPieceBeats)));
  RenderBuses(score, buses);
  StereoBuffer master = Mix(score, buses, settings, [](const StereoBuffer&) { return true; });
  LimitPeaks(master.left, master.right, settings.ceiling, 0.002, 0.12);
  return master;
}

std::vector<StereoBuffer> RenderStems(const Score& score, const std::vector<Stem>& stems, const MixSettings& settings) {
  Buses buses(static_cast<size_t>(SampleAtBeat(kPieceBeats)));
  RenderBuses(score, buses);
  std::vector<StereoBuffer> rendered;
  for (Stem stem : stems) {
    const StereoBuffer* solo = &BusOf(buses, stem);
    rendered.push_back(Mix(score, buses, settings, [solo](const StereoBuffer& bus) { return &bus == solo; }));
  }
  return rendered;
}
