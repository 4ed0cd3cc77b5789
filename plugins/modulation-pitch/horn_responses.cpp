#include "plugins/modulation-pitch/horn_responses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A decaying resonance: the horn's throat and mouth ring at a few hundred
// hertz apart for a millisecond or two.
struct Mode {
    float hz;
    float decayMs;
    float level;
};

// The horn alone: a driver band-limited to roughly 800 Hz .. 7 kHz.
constexpr Mode kHornModes[] = {{1350.0f, 1.6f, 1.0f}, {2900.0f, 0.9f, 0.55f}, {5200.0f, 0.5f, 0.3f}};

// Cabinet reflections: delay in samples, level (the sign is the wall's).
struct Reflection {
    int32_t delay;
    float level;
};
constexpr Reflection kReflections[] = {{0, 0.35f}, {37, 0.8f}, {83, -0.55f}, {151, 0.4f}, {229, -0.3f}, {317, 0.2f}};

void AddHorn(float* out, int32_t from, float level) {
    const double tau = 2.0 * std::numbers::pi / kHornResponseRate;
    for (const Mode& m : kHornModes) {
        const double decay = std::exp(-1000.0 / (m.decayMs * kHornResponseRate));
        double envelope = m.level * level;
        for (int32_t n = from; n < kHornResponseLength; ++n) {
            out[n] += static_cast<float>(envelope * std::sin(tau * m.hz * (n - from)));
            envelope *= decay;
        }
    }
}

// Walls and air take the top off the reflected sound.
void Soften(float* out, float coefficient) {
    float state = 0.0f;
    for (int32_t n = 0; n < kHornResponseLength; ++n) {
        state += (out[n] - state) * coefficient;
        out[n] = state;
    }
}

// Peak 1, so that the stored gains alone set the level.
void NormalisePeak(float* out) {
    float peak = 0.0f;
    for (int32_t n = 0; n < kHornResponseLength; ++n) peak = std::max(peak, std::fabs(out[n]));
    if (peak > 0.0f)
        for (int32_t n = 0; n < kHornResponseLength; ++n) out[n] /= peak;
}

// The last 64 taps fade out, so that the cut at 512 does not click.
void FadeTail(float* out) {
    for (int32_t k = 0; k < 64; ++k) out[kHornResponseLength - 1 - k] *= static_cast<float>(k) / 64.0f;
}

}  // namespace

void SynthesiseHornResponse(HornResponse which, float* out) {
    std::fill_n(out, kHornResponseLength, 0.0f);
    if (which == HornResponse::kDirect) {
        AddHorn(out, 0, 1.0f);
    } else {
        for (const Reflection& r : kReflections) AddHorn(out, r.delay, r.level);
        Soften(out, 0.45f);
    }
    FadeTail(out);
    NormalisePeak(out);
}
