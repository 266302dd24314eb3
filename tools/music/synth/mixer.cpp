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
  RenderAll(score.rides, RenderRide, buses.percussion);
  RenderAll(score.crashes, RenderCrash, buses.percussion);
  RenderAll(score.risers, RenderRiser, buses.effects);
  RenderAll(score.swells, RenderSwell, buses.effects);
  RenderAll(score.bass, RenderBass, buses.bass);
  RenderAll(score.subs, RenderSub, buses.bass);
  RenderAll(score.pads, RenderPad, buses.pads);
  ClearLowEnd(buses.pads, 180.0);
  RenderAll(score.plucks, RenderPluck, buses.plucks);
  for (const LeadPart& part : score.leads) RenderLeadPart(part, buses.leads);
}

// Levels and sends of each bus, set by ear and by the loudness meter.
struct Channel {
  double level, delaySend, reverbSend, duckAmount;
};
constexpr Channel kDrums{0.75, 0.0, 0.0, 0.0};
constexpr Channel kPercussion{0.65, 0.0, 0.22, 0.0};
constexpr Channel kEffects{1.0, 0.0, 0.4, 0.0};
constexpr Channel kBass{1.55, 0.0, 0.0, 1.0};
constexpr Channel kPads{1.35, 0.0, 0.5, 0.5};
constexpr Channel kPlucks{1.5, 0.45, 0.25, 0.35};
constexpr Channel kLeads{2.8, 0.3, 0.3, 0.2};
constexpr double kDelayReturn = 0.85, kDelayIntoReverb = 0.25, kReverbReturn = 1.4;

// The master's tone: everything under 120 Hz in the middle, the side lifted above 2.5 kHz so
// the top opens out wide; the low mids eased and the presence and air lifted, so the mix leans
// from its low end down towards its top instead of sitting flat and boxy.
class MasterTone {
 public:
  std::pair<double, double> Process(double left, double right) {
    const double mid = 0.5 * (left + right);
    double side = 0.5 * (left - right);
    side = sideAir_.Process(sideLowCut2_.Process(sideLowCut_.Process(side)));
    return {Tone(left_, mid + side), Tone(right_, mid - side)};
  }

 private:
  struct Strip {
    Biquad body = Biquad::Bell(170.0, 0.9, 5.0), lowMids = Biquad::Bell(650.0, 0.7, -4.0),
           presence = Biquad::Shelf(3000.0, 5.5, true);
  };
  static double Tone(Strip& strip, double value) {
    return strip.presence.Process(strip.lowMids.Process(strip.body.Process(value)));
  }

  Biquad sideLowCut_ = Biquad::HighPass(160.0, 0.54), sideLowCut2_ = Biquad::HighPass(160.0, 1.31);
  Biquad sideAir_ = Biquad::Shelf(2500.0, 3.0, true);
  Strip left_, right_;
};

// The mix in two parts: the kick's bus alone, and everything else (the band) with the echo and
// the reverb; both through the master's tone, gain and level. Only the buses `heard` lets
// through are summed, their sends included.
struct MixParts {
  explicit MixParts(size_t frames) : kick(frames), band(frames) {}
  StereoBuffer kick, band;
};

template <typename Heard>
MixParts Mix(const Score& score, const Buses& buses, const MixSettings& settings, Heard heard) {
  const size_t frames = buses.drums.Frames();
  const std::vector<float> duck = SidechainGain(frames, score.ducks, 0.09);

  // Dotted-eighth echoes: three sixteenths.
  PingPongDelay delay(3 * kSamplesPerBeat / 4, 0.38);
  Freeverb reverb(0.82, 0.45);
  struct Master {
    Master() {
      dcLeft.SetCutoff(22.0);
      dcRight.SetCutoff(22.0);
    }
    void Out(double left, double right, double gain, StereoBuffer& part, size_t i) {
      const auto [toneLeft, toneRight] = tone.Process(dcLeft.HighPass(left), dcRight.HighPass(right));
      part.left[i] = static_cast<float>(gain * toneLeft);
      part.right[i] = static_cast<float>(gain * toneRight);
    }
    OnePole dcLeft, dcRight;
    MasterTone tone;
  } kickMaster, bandMaster;
  MixParts parts(frames);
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

    const double gain = settings.masterGain * MasterLevelAt(score.masterLevel, BeatAtSample(static_cast<long>(i)));
    bandMaster.Out(left, right, gain, parts.band, i);
    const bool kickHeard = heard(buses.drums);
    kickMaster.Out(kickHeard ? kDrums.level * buses.drums.left[i] : 0.0,
                   kickHeard ? kDrums.level * buses.drums.right[i] : 0.0, gain, parts.kick, i);
  }
  return parts;
}

// Where the score asks for it, the band is held under its own ceiling, so that the kick stands
// above it on every beat; elsewhere only the master limiter holds it. This gain comes from the
// whole band and applies to each of its stems alike.
std::vector<float> BandGain(const Score& score, const MixParts& whole, const MixSettings& settings) {
  const long from = SampleAtBeat(score.kickOnTopFrom), to = SampleAtBeat(score.kickOnTopTo);
  return PeakLimiterGain(
      whole.band.left, whole.band.right,
      [&](size_t i) {
        const long frame = static_cast<long>(i);
        return frame >= from && frame < to ? settings.bandCeiling : settings.ceiling;
      },
      0.003, 0.06);
}

StereoBuffer Combined(const MixParts& parts, const std::vector<float>& bandGain) {
  StereoBuffer sum(parts.kick.Frames());
  for (size_t i = 0; i < sum.Frames(); ++i) {
    sum.left[i] = parts.kick.left[i] + bandGain[i] * parts.band.left[i];
    sum.right[i] = parts.kick.right[i] + bandGain[i] * parts.band.right[i];
  }
  return sum;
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

// The whole mix, and the master limiter's gain it needs.
struct Mastered {
  StereoBuffer master;
  std::vector<float> bandGain, masterGain;
};

Mastered Master(const Score& score, const Buses& buses, const MixSettings& settings) {
  const MixParts parts = Mix(score, buses, settings, [](const StereoBuffer&) { return true; });
  std::vector<float> bandGain = BandGain(score, parts, settings);
  StereoBuffer master = Combined(parts, bandGain);
  std::vector<float> masterGain = TruePeakLimiterGain(master.left, master.right, settings.ceiling, 0.002, 0.12);
  for (size_t i = 0; i < master.Frames(); ++i) {
    master.left[i] *= masterGain[i];
    master.right[i] *= masterGain[i];
  }
  return {std::move(master), std::move(bandGain), std::move(masterGain)};
}

}  // namespace

StereoBuffer RenderMainMusic(const Score& score, const MixSettings& settings) {
  Buses buses(static_cast<size_t>(SampleAtBeat(kPieceBeats)));
  RenderBuses(score, buses);
  return Master(score, buses, settings).master;
}

std::vector<StereoBuffer> RenderStems(const Score& score, const std::vector<Stem>& stems, const MixSettings& settings) {
  Buses buses(static_cast<size_t>(SampleAtBeat(kPieceBeats)));
  RenderBuses(score, buses);
  const Mastered whole = Master(score, buses, settings);
  std::vector<StereoBuffer> rendered;
  for (Stem stem : stems) {
    const StereoBuffer* solo = &BusOf(buses, stem);
    StereoBuffer part =
        Combined(Mix(score, buses, settings, [solo](const StereoBuffer& bus) { return &bus == solo; }), whole.bandGain);
    for (size_t i = 0; i < part.Frames(); ++i) {
      part.left[i] *= whole.masterGain[i];
      part.right[i] *= whole.masterGain[i];
    }
    rendered.push_back(std::move(part));
  }
  return rendered;
}
