#pragma once
// The plain per-sample reading of a level-meter channel's mean-square
// follower and of its peak, straight from their definitions, in float like
// the meter: the mean square is kept unscaled between blocks and scaled by
// 1e7 within one. The tests and the bench check the meter against it.

#include <cmath>

#include "dsp/fast_log.h"

struct ReferenceChannel {
    float attack, release;
    float meanSquare = 0.0f;
    float peak = 0.0f;

    void RunBlock(const float* x, long frames) {
        float h = meanSquare * 1e7f;
        for (long n = 0; n < frames; ++n) {
            const float v = x[n];
            float l = v * (v * 1e7f);
            // A square past 1e30 is held there, a NaN leaves the state alone.
            if (!(l <= 1e30f)) l = std::isnan(l) ? h : 1e30f;
            const float c = attack == release ? attack : (l >= h ? attack : release);
            h = h + (l - h) * c + 1e-10f;
            if (!std::isnan(v) && std::fabs(v) > peak) peak = std::fabs(v);
        }
        meanSquare = h * 1e-7f;
    }
    float LevelDb() const { return FastLog2Bits(meanSquare) * 6.0206003f * 0.5f; }
    float PeakDb() const { return FastLog2Bits(peak) * 6.0206003f; }
};
