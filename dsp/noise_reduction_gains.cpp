#include "dsp/noise_reduction_gains.h"

#include <algorithm>

void NoiseReductionBinGains(const float* power, const float* threshold, float floorGain, float transition,
                            float* gains, long bins) {
    for (long m = 0; m < bins; ++m) {
        const float p = power[m], t = threshold[m];
        // Written as a comparison first: an infinite power times a transition
        // of 0 would otherwise make NaN out of an open bin.
        if (p >= t || transition == 0.0f) {
            gains[m] = 1.0f;
            continue;
        }
        const float slope = (p - t) / t * transition + 1.0f;
        gains[m] = slope > floorGain ? std::min(1.0f, slope) : floorGain;
    }
}

void NoiseReductionSmoothAcrossBins(float* gains, long bins, float floorGain, float step) {
    float ramp = floorGain;
    for (long m = 0; m < bins; ++m) {
        if (gains[m] == 1.0f) {
            ramp = 1.0f - step;
            continue;
        }
        gains[m] = ramp;
        ramp = std::max(floorGain, ramp - step);
    }
    // Downwards the ramp from above is laid over the one from below; it
    // carries on from where the upward pass ended. Bin 0 keeps its gain.
    ramp = std::max(floorGain, ramp - step);
    for (long m = bins - 1; m >= 1; --m) {
        if (gains[m] == 1.0f) {
            ramp = 1.0f - step;
            continue;
        }
        if (ramp > gains[m]) gains[m] = ramp;
        ramp = std::max(floorGain, ramp - step);
    }
}

void NoiseReductionSmoothOverTime(const float* gains, float* smoothed, long bins, float coefficient) {
    for (long m = 0; m < bins; ++m) {
        if (gains[m] > smoothed[m]) smoothed[m] = gains[m];
        else smoothed[m] += (gains[m] - smoothed[m]) * coefficient;
    }
}
