#include "tools/music/creak/creak_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/common/seeded_random.h"

namespace {

constexpr double kSimulationRate = kCreakRate * kCreakOversampling;
constexpr double kStep = 1.0 / kSimulationRate;

// Friction in arbitrary units: a normal force near 1, the contact a light mass on a stiff spring
// (it rings at about 2 kHz when it slips).
constexpr double kStaticFriction = 0.6;
constexpr double kKineticFriction = 0.35;
constexpr double kStribeckVelocity = 0.02;
constexpr double kStiffness = 100.0;
constexpr double kMass = kStiffness / (2.0 * std::numbers::pi * 2000.0) / (2.0 * std::numbers::pi * 2000.0);
const double kDamping = 2.0 * 0.02 * std::sqrt(kStiffness * kMass);  // std::sqrt is constexpr in GCC only

// The five pushes, each its own: how fast the door is moved at the swell's top (the slips come
// as separate ticks, faster as the door speeds up) and how hard the hinge binds; where in its
// fifth the swell peaks and how steeply it rises and falls; how much the binding chatters; the
// hinge's ring, which glides over the push from one tone of A minor to another (MIDI notes), for
// the pads of A minor that follow; and how much of the wood's upper ring the door's angle lets out.
struct Push {
  double speed, pressure;
  double peakAt, rise, fall;
  double chatter;
  double fromNote, toNote;
  double woodTop;
};
constexpr std::array<Push, kCreakPushes> kPushes{{
    {0.52, 1.0, 0.40, 0.7, 1.8, 0.15, 64, 69, 0.5},   // E4 up to A4: a slow first groan
    {0.5, 0.85, 0.62, 2.2, 0.6, 0.05, 74, 69, 1.0},   // D5 down to A4, a long rise cut off
    {0.52, 1.15, 0.45, 1.0, 1.2, 0.6, 59, 64, 0.25},  // B3 up to E4: stiff, chattering
    {0.55, 0.95, 0.36, 0.5, 2.0, 0.2, 71, 76, 0.7},   // B4 up to E5: a quick shove
    {0.56, 1.05, 0.55, 1.4, 0.9, 0.35, 57, 52, 0.1},  // A3 down to E3: the last, heavy and low
}};

// Wooden body modes: frequency, quality factor, gain.
struct Mode {
  double hz, q, gain;
};
// Old, dry wood: the panel's low modes are damped, the hinge's plate and the frame's edges carry
// a short knock under the hinge's own ring. The modes from the fifth up are the upper ring.
constexpr std::array<Mode, 8> kModes{{{118.0, 4.0, 0.06},
                                      {292.0, 8.0, 0.08},
                                      {561.0, 10.0, 0.1},
                                      {843.0, 14.0, 0.12},
                                      {1268.0, 16.0, 0.1},
                                      {1795.0, 18.0, 0.08},
                                      {2610.0, 20.0, 0.04},
                                      {3310.0, 22.0, 0.02}}};
constexpr size_t kUpperModes = 4;

// The hinge's ring: its pin and leaf, loaded by the door's weight, sound a pitch with two
// overtones; as the door swings out the load shifts and the pitch glides.
constexpr std::array<double, 3> kRingOvertoneGains{1.0, 0.22, 0.1};
constexpr double kRingQ = 50.0;

// Two-pole band-pass (a resonator with unity gain at its centre), retunable while it rings.
class Resonator {
 public:
  Resonator(double hz, double q) { Tune(hz, q); }
  void Tune(double hz, double q) {
    const double w = 2.0 * std::numbers::pi * hz / kSimulationRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0_ = alpha / a0;
    a1_ = -2.0 * std::cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double Process(double input) {
    const double output = b0_ * (input - x2_) - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = input;
    y2_ = y1_;
    y1_ = output;
    return output;
  }

 private:
  double b0_, a1_, a2_;
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// The ring's pitch over a push, in MIDI, by how far the door has swung in it (0..1): it rests on
// its first tone through the first fifth of the swing and on its last through the last fifth,
// and glides smoothly between.
double RingNote(const Push& push, double swung) {
  const double progress = std::clamp((swung - 0.2) / 0.6, 0.0, 1.0);
  const double glide = progress * progress * (3.0 - 2.0 * progress);
  return push.fromNote + (push.toNote - push.fromNote) * glide;
}

// How fast the door moves through its push, 0..1: a swell that starts and ends at rest, peaking
// at `peakAt` with its own steepness on each side, and a short pause between pushes.
double Swell(double phaseInFifth, const Push& push) {
  const double phase = (phaseInFifth - 0.05) / 0.88;
  if (phase <= 0.0 || phase >= 1.0) return 0.0;
  const double side = phase < push.peakAt ? phase / push.peakAt : (1.0 - phase) / (1.0 - push.peakAt);
  return std::pow(std::sin(0.5 * std::numbers::pi * side), phase < push.peakAt ? push.rise : push.fall);
}

// How far the door has swung through each push, 0..1 over its fifth: the swell's running sum, in
// `steps` steps of the fifth.
std::vector<double> Swung(const Push& push, size_t steps) {
  std::vector<double> swung(steps + 1, 0.0);
  for (size_t i = 1; i <= steps; ++i) swung[i] = swung[i - 1] + Swell(static_cast<double>(i) / steps, push);
  for (double& value : swung) value /= swung.back();
  return swung;
}

// The binding over a push: the slow wander of the grain and the chatter of a hinge that grips
// and lets go every few milliseconds; both make the ticks come unevenly.
class Binding {
 public:
  explicit Binding(uint64_t seed) : random_(seed) {}
  double Pressure(const Push& push, double phase) {
    grain_ += 0.0004 * (random_.Bipolar() - grain_);
    if (--untilToggle_ <= 0) {
      gripping_ = !gripping_;
      untilToggle_ = static_cast<int>(random_.Range(0.01, 0.06) * kSimulationRate);
    }
    const double pressure = push.pressure * (1.0 + 0.25 * std::sin(std::numbers::pi * phase) + 6.0 * grain_);
    return pressure * (1.0 + push.chatter * (gripping_ ? 0.25 : -0.15));
  }

 private:
  SeededRandom random_;
  double grain_ = 0.0;
  bool gripping_ = true;
  int untilToggle_ = 0;
};

// The contact grips anew each time it comes to rest, on a spot of the pin a little rougher or
// smoother than the last: how hard it holds varies from grip to grip, so the ticks come
// unevenly, as a hinge's do, and the ring they strike is heard at its own pitch.
class Contact {
 public:
  explicit Contact(uint64_t seed) : roughness_(seed) {}

  // One step; returns the friction force, whose jumps are what the wood hears.
  double Step(double driverSpeed, double normalForce) {
    driver_ += driverSpeed * kStep;
    const double spring = kStiffness * (driver_ - position_) - kDamping * velocity_;
    if (stuck_) {
      if (std::fabs(spring) <= grip_ * kStaticFriction * normalForce) return spring;
      stuck_ = false;
    }
    const double direction = velocity_ != 0.0 ? std::copysign(1.0, velocity_) : std::copysign(1.0, spring);
    const double coefficient =
        kKineticFriction + (kStaticFriction - kKineticFriction) * std::exp(-std::fabs(velocity_) / kStribeckVelocity);
    const double friction = -direction * coefficient * normalForce;
    const double newVelocity = velocity_ + (spring + friction) / kMass * kStep;
    if (velocity_ != 0.0 && newVelocity * velocity_ <= 0.0) {  // came to rest: it sticks again
      velocity_ = 0.0;
      stuck_ = true;
      grip_ = 1.0 + 0.18 * roughness_.Bipolar();
      return spring;
    }
    velocity_ = newVelocity;
    position_ += velocity_ * kStep;
    return -friction;
  }

 private:
  SeededRandom roughness_;
  double driver_ = 0.0;  // where the door drags the spring's far end
  double position_ = 0.0;
  double velocity_ = 0.0;
  bool stuck_ = true;
  double grip_ = 1.0;
};

}  // namespace

// A windowed-sinc low-pass (Blackman-Harris window) that keeps the band below 3.5 kHz and stops
// what would fold back from above 4 kHz, evaluated only at the kept steps.
std::vector<double> DownsampleToCreakRate(const std::vector<double>& simulated) {
  constexpr int kTaps = 511;
  constexpr double kCutoffHz = 3650.0;
  std::vector<double> taps(kTaps);
  double sum = 0.0;
  for (int i = 0; i < kTaps; ++i) {
    const double x = i - (kTaps - 1) / 2.0;
    const double sinc =
        x == 0.0 ? 1.0 : std::sin(2.0 * std::numbers::pi * kCutoffHz / kSimulationRate * x) / (std::numbers::pi * x);
    const double w = 2.0 * std::numbers::pi * i / (kTaps - 1);
    const double window = 0.35875 - 0.48829 * std::cos(w) + 0.14128 * std::cos(2 * w) - 0.01168 * std::cos(3 * w);
    taps[static_cast<size_t>(i)] = (x == 0.0 ? 2.0 * kCutoffHz / kSimulationRate : sinc) * window;
    sum += taps[static_cast<size_t>(i)];
  }
  for (double& tap : taps) tap /= sum;
  std::vector<double> output(simulated.size() / kCreakOversampling, 0.0);
  const long half = (kTaps - 1) / 2;
  for (size_t k = 0; k < output.size(); ++k) {
    const long centre = static_cast<long>(k * kCreakOversampling);
    double value = 0.0;
    for (long i = 0; i < kTaps; ++i) {
      const long at = centre + half - i;
      if (at >= 0 && at < static_cast<long>(simulated.size()))
        value += taps[static_cast<size_t>(i)] * simulated[static_cast<size_t>(at)];
    }
    output[k] = value;
  }
  return output;
}

namespace {

// The hall the door opens into, at the file's rate: four damped combs and two allpasses
// (Schroeder's design), short and dark, so the creak hangs in the air a moment after each push.
class Room {
 public:
  Room() {
    for (size_t i = 0; i < kCombs.size(); ++i) combs_[i].assign(kCombs[i], 0.0);
    for (size_t i = 0; i < kAllpasses.size(); ++i) allpasses_[i].assign(kAllpasses[i], 0.0);
  }
  double Process(double input) {
    double sum = 0.0;
    for (size_t i = 0; i < combs_.size(); ++i) {
      double& slot = combs_[i][position_ % combs_[i].size()];
      damped_[i] += 0.35 * (slot - damped_[i]);
      sum += slot;
      slot = input + 0.65 * damped_[i];
    }
    for (size_t i = 0; i < allpasses_.size(); ++i) {
      double& slot = allpasses_[i][position_ % allpasses_[i].size()];
      const double delayed = slot;
      slot = sum + 0.5 * delayed;
      sum = delayed - 0.5 * slot;
    }
    ++position_;
    return 0.25 * sum;
  }

 private:
  static constexpr std::array<size_t, 4> kCombs{241, 283, 317, 359};
  static constexpr std::array<size_t, 2> kAllpasses{43, 17};
  std::array<std::vector<double>, 4> combs_;
  std::array<double, 4> damped_{};
  std::array<std::vector<double>, 2> allpasses_;
  size_t position_ = 0;
};

}  // namespace

std::vector<float> SynthesizeCreak() {
  const size_t frames = static_cast<size_t>(std::lround(kCreakSeconds * kCreakRate));
  const size_t steps = frames * kCreakOversampling;
  const double fifth = static_cast<double>(steps) / kCreakPushes;

  Contact contact(0x41E6);
  std::vector<Resonator> body, ring;
  for (const Mode& mode : kModes) body.emplace_back(mode.hz, mode.q);
  for (size_t overtone = 0; overtone < kRingOvertoneGains.size(); ++overtone) ring.emplace_back(440.0, kRingQ);
  Binding binding(0xD00A);
  double previousForce = 0.0, ringHz = 440.0;
  constexpr size_t kSwungSteps = 1024;
  std::array<std::vector<double>, kCreakPushes> swung;
  for (size_t push = 0; push < kCreakPushes; ++push) swung[push] = Swung(kPushes[push], kSwungSteps);

  std::vector<double> simulated(steps, 0.0);
  for (size_t i = 0; i < steps; ++i) {
    const size_t index = std::min<size_t>(static_cast<size_t>(i / fifth), kCreakPushes - 1);
    const Push& push = kPushes[index];
    const double phase = (static_cast<double>(i) - index * fifth) / fifth;
    const double swell = Swell(phase, push);
    const double force = contact.Step(push.speed * swell, binding.Pressure(push, phase));

    // The wood and the hinge are struck by the changes of the friction force; the swell also
    // opens the door's gap, so more of the sound gets out while it moves.
    const double strike = (force - previousForce) * (0.2 + 0.8 * swell);
    previousForce = force;
    double sound = 0.0;
    for (size_t m = 0; m < body.size(); ++m)
      sound += kModes[m].gain * (m >= kUpperModes ? push.woodTop : 1.0) * body[m].Process(strike);
    if (i % 16 == 0) {  // the glide is slow: retuning every quarter millisecond is smooth
      const double door = swung[index][static_cast<size_t>(std::min(phase, 1.0) * kSwungSteps)];
      ringHz = 440.0 * std::exp2((RingNote(push, door) - 69.0) / 12.0);
      for (size_t overtone = 0; overtone < ring.size(); ++overtone)
        ring[overtone].Tune(ringHz * (overtone + 1.0), kRingQ);
    }
    // The strike's force steps carry less the lower the pitch: a low ring is driven a little harder.
    for (size_t overtone = 0; overtone < ring.size(); ++overtone)
      sound += kRingOvertoneGains[overtone] * ring[overtone].Process(strike * std::sqrt(440.0 / ringHz));
    simulated[i] = sound;
  }
  std::vector<double> output = DownsampleToCreakRate(simulated);
  Room room;
  for (double& value : output) value += 0.3 * room.Process(value);

  double peak = 0.0;
  for (double value : output) peak = std::max(peak, std::fabs(value));
  const double gain = peak > 0.0 ? 0.708 / peak : 0.0;
  // The still air of an old house: a faint, dark hiss under everything, never digital silence.
  SeededRandom air(0xA1E);
  double hiss = 0.0;
  std::vector<float> creak(frames);
  for (size_t i = 0; i < frames; ++i) {
    hiss += 0.3 * (air.Bipolar() - hiss);
    creak[i] = static_cast<float>(output[i] * gain + 0.004 * hiss);
  }
  return creak;
}
