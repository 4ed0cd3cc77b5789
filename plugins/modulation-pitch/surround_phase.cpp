#include "plugins/modulation-pitch/surround_phase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/random.h"

namespace {

constexpr long kMostChannels = 8;

float PlaneAngle(float angle) { return angle > 360.0f ? 0.0f : angle; }

}  // namespace

void SeededChannelValues(uint32_t seed, long channels, float* values) {
    const float factor = CRandom(1.0f).factor;
    uint32_t x = seed;
    for (long c = 0; c < channels; ++c) {
        x = x * 1664525u + 1013904223u;
        values[c] = static_cast<float>(static_cast<int32_t>(x)) * factor;
    }
}

void SurroundPhaseOffsets(long mode, float phase, const float* angles, const float* random, long channels,
                          float halfCycle, float* offsets) {
    channels = std::clamp(channels, 0L, kMostChannels);
    if (mode == static_cast<long>(SurroundPhaseMode::kCircular)) {
        for (long c = 0; c < channels; ++c) offsets[c] = PlaneAngle(angles[c]) / 180.0f * (phase / 180.0f) * halfCycle;
    } else if (mode == static_cast<long>(SurroundPhaseMode::kRandom)) {
        for (long c = 0; c < channels; ++c) offsets[c] = phase / 180.0f * random[c] * halfCycle;
    } else if (mode == static_cast<long>(SurroundPhaseMode::kLeftRight) ||
               mode == static_cast<long>(SurroundPhaseMode::kFrontRear)) {
        float shape[kMostChannels] = {};
        float highest = 0.0f, lowest = 0.0f;
        for (long c = 0; c < channels; ++c) {
            const float radians = PlaneAngle(angles[c]) * std::numbers::pi_v<float> / 180.0f;
            shape[c] = mode == static_cast<long>(SurroundPhaseMode::kLeftRight) ? std::sin(radians) : std::cos(radians);
            highest = std::max(highest, shape[c]);
            lowest = std::min(lowest, shape[c]);
        }
        // Largest positive to 1, most negative to -1, each side on its own.
        for (long c = 0; c < channels; ++c) {
            float n = shape[c];
            if (n > 0.0f && highest > 0.0f) n /= highest;
            else if (n < 0.0f && lowest < 0.0f) n /= -lowest;
            offsets[c] = n * phase / 360.0f * halfCycle;
        }
    }
}
