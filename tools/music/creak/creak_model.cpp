#include "creak/creak_model.h"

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
constexpr double kDamping = 2.0 * 0.02 * std::sqrt(kStiffness * kMass);

// The five pushes: how fast the door is moved at the swell's top, and how hard the hinge binds.
// Faster and looser means a higher creak.
struct Push {
    double speed;
    double pressure;
};
constexpr std::array<Push, kCreakPushes> kPushes{{{0.9, 1.0}, {1.25, 0.85}, {0.75, 1.15}, {1.5, 0.95}, {1.0, 1.05}}};

// Wooden body modes: frequency, quality factor, gain.
struct Mode {
    double hz, q, gain;
};
constexpr std::array<Mode, 7> kModes{{{118.0, 4.0, 0.8},
                                      {292.0, 12.0, 1.0},
                                      {517.0, 18.0, 0.9},
                                      {843.0, 22.0, 0.7},
                                      {1268.0, 25.0, 0.55},
                                      {1795.0, 28.0, 0.4},
                                      {2610.0, 30.0, 0.3}}};

// Two-pole band-pass (a resonator with unity gain at its centre).
class Resonator {
public:
    Resonator(double hz, double q) {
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

// How far into its push the door is, 0..1 over the push, as a smooth swell that starts and ends
// at rest, with a short pause between pushes.
double Swell(double phaseInFifth) {
    const double phase = (phaseInFifth - 0.06) / 0.86;
    if (phase <= 0.0 || phase >= 1.0) return 0.0;
    return std::pow(std::sin(std::numbers::pi * phase), 1.5);
}

struct Contact {
    double driver = 0.0;  // where the door drags the spring's far end
    double position = 0.0;
    double velocity = 0.0;
    bool stuck = true;

    // One step; returns the friction force, whose jumps are what the wood hears.
    double Step(double driverSpeed, double normalForce) {
        driver += driverSpeed * kStep;
        const double spring = kStiffness * (driver - position) - kDamping * velocity;
        if (stuck) {
            if (std::fabs(spring) <= kStaticFriction * normalForce) return spring;
            stuck = false;
        }
        const double direction = velocity != 0.0 ? std::copysign(1.0, velocity) : std::copysign(1.0, spring);
        const double coefficient =
            kKineticFriction + (kStaticFriction - kKineticFriction) * std::exp(-std::fabs(velocity) / kStribeckVelocity);
        const double friction = -direction * coefficient * normalForce;
        const double newVelocity = velocity + (spring + friction) / kMass * kStep;
        if (velocity != 0.0 && newVelocity * velocity <= 0.0) {  // came to rest: it sticks again
            velocity = 0.0;
            stuck = true;
            return spring;
        }
        velocity = newVelocity;
        position += velocity * kStep;
        return -friction;
    }
};

}  // namespace

// Three one-pole low-passes before keeping every eighth step: the slips' edges stay out of the
// 8 kHz file's mirror band.
std::vector<double> DownsampleToCreakRate(const std::vector<double>& simulated) {
    double low1 = 0.0, low2 = 0.0, low3 = 0.0;
    const double lowCoefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * 3000.0 / kSimulationRate);
    std::vector<double> output(simulated.size() / kCreakOversampling, 0.0);
    for (size_t i = 0; i < output.size() * kCreakOversampling; ++i) {
        low1 += lowCoefficient * (simulated[i] - low1);
        low2 += lowCoefficient * (low1 - low2);
        low3 += lowCoefficient * (low2 - low3);
        if (i % kCreakOversampling == 0) output[i / kCreakOversampling] = low3;
    }
    return output;
}

std::vector<float> SynthesizeCreak() {
    const size_t frames = static_cast<size_t>(std::lround(kCreakSeconds * kCreakRate));
    const size_t steps = frames * kCreakOversampling;
    const double fifth = static_cast<double>(steps) / kCreakPushes;

    Contact contact;
    std::vector<Resonator> body;
    for (const Mode& mode : kModes) body.emplace_back(mode.hz, mode.q);
    SeededRandom roughness(0xD00A);
    double grain = 0.0, previousForce = 0.0;

    std::vector<double> simulated(steps, 0.0);
    for (size_t i = 0; i < steps; ++i) {
        const size_t push = std::min<size_t>(static_cast<size_t>(i / fifth), kCreakPushes - 1);
        const double phase = (static_cast<double>(i) - push * fifth) / fifth;
        const double swell = Swell(phase);
        // The wood's grain makes the binding wander a little, slowly.
        grain += 0.0004 * (roughness.Bipolar() - grain);
        const double pressure = kPushes[push].pressure * (1.0 + 0.25 * std::sin(std::numbers::pi * phase) + 6.0 * grain);
        const double force = contact.Step(kPushes[push].speed * swell, pressure);

        // The body is struck by the changes of the friction force; the swell also opens the door's
        // gap, so more of the sound gets out while it moves.
        const double strike = (force - previousForce) * (0.35 + 0.65 * swell);
        previousForce = force;
        double sound = 0.0;
        for (size_t m = 0; m < body.size(); ++m) sound += kModes[m].gain * body[m].Process(strike);
        simulated[i] = sound;
    }
    const std::vector<double> output = DownsampleToCreakRate(simulated);

    double peak = 0.0;
    for (double value : output) peak = std::max(peak, std::fabs(value));
    const double gain = peak > 0.0 ? 0.708 / peak : 0.0;
    std::vector<float> creak(frames);
    std::transform(output.begin(), output.end(), creak.begin(), [gain](double value) { return static_cast<float>(value * gain); });
    return creak;
}
