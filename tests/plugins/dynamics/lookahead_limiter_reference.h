#pragma once
// The lookahead limiter's plain per-frame loop, straight from its
// definition: every channel into the delay ring, one peak envelope and one
// gain for all channels, the output level and the ceiling. The tests and
// the bench check the limiter against it, bit for bit.

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/time_constant.h"

struct ReferenceLimiter {
    static constexpr float kCeiling = 0.9999989867f;
    float inputGain, outputLevel, attack, release, envelopeRelease;
    bool softKnee;
    long wrap;
    std::vector<std::vector<float>> ring;
    float envelope = 0.0f, gain = 1.0f, smallest = 1.0f;
    long index = 0;

    ReferenceLimiter(float rate, long channels, float gainDb, float lookaheadMs, bool soft, float releaseMs,
                     float levelDb)
        : inputGain(std::pow(10.0f, gainDb / 20.0f)),
          outputLevel(std::pow(10.0f, levelDb / 20.0f)),
          attack(TimeConstant(lookaheadMs * 0.5f, rate)),
          release(TimeConstant(releaseMs, rate)),
          envelopeRelease(TimeConstant(160.0f, rate)),
          softKnee(soft),
          wrap(std::max(1L, static_cast<long>(lookaheadMs * rate * 0.001f))),
          ring(channels, std::vector<float>(8192, 0.0f)) {}

    // One frame of every channel, in place.
    void Frame(std::vector<float*> x) {
        if (index >= wrap) index = 0;
        float level = 0.0f;
        std::vector<float> delayed(x.size());
        for (size_t c = 0; c < x.size(); ++c) {
            float v = *x[c];
            if (!std::isfinite(v)) v = 0.0f;
            // The ring holds finite values only: a product past the float
            // range is taken at its largest value.
            const float s = std::clamp(inputGain * v + 1e-10f, -3.40282347e38f, 3.40282347e38f);
            level = std::max(level, std::fabs(s));
            delayed[c] = ring[c][index];
            ring[c][index] = s;
        }
        ++index;
        if (level > envelope) envelope = level;
        else envelope += (level - envelope) * envelopeRelease;
        float target = envelope < 1.0f ? 1.0f : 1.0f / envelope;
        if (softKnee) {
            const float m = envelope * 1.58f;
            const float u = m < 1.0f ? 0.0f : 1.0f - 1.0f / m;
            target = std::min(target, 1.0f - u * u);
        }
        gain += (target - gain) * (gain > target ? attack : release);
        smallest = std::min(smallest, gain);
        for (size_t c = 0; c < x.size(); ++c) *x[c] = std::clamp(delayed[c] * (gain * outputLevel), -kCeiling, kCeiling);
    }
};
