#include "dsp/noise_reduction_gains.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void NoiseReductionBinGains(const float* power, const float* threshold, float floorGain, float transition,
                            float* gains, long bins) {
    // An infinite power times a transition of 0 would make NaN out of an
    // open bin.
    if (transition == 0.0f) {
        std::fill_n(gains, bins, 1.0f);
        return;
    }
    // Selections rather than branches: noise sits on both sides of the
    // threshold at random. The vector path makes the same selections with
    // the same operations, so both give the same gains.
    long m = 0;
#if defined(__SSE2__)
    const __m128 one = _mm_set1_ps(1.0f), floor = _mm_set1_ps(floorGain), scale = _mm_set1_ps(transition);
    for (; m + 4 <= bins; m += 4) {
        const __m128 p = _mm_loadu_ps(power + m), t = _mm_loadu_ps(threshold + m);
        const __m128 slope = _mm_add_ps(_mm_mul_ps(_mm_div_ps(_mm_sub_ps(p, t), t), scale), one);
        const __m128 aboveFloor = _mm_cmpgt_ps(slope, floor);
        const __m128 limited = _mm_or_ps(_mm_and_ps(aboveFloor, _mm_min_ps(slope, one)), _mm_andnot_ps(aboveFloor, floor));
        const __m128 open = _mm_cmpge_ps(p, t);
        _mm_storeu_ps(gains + m, _mm_or_ps(_mm_and_ps(open, one), _mm_andnot_ps(open, limited)));
    }
#endif
    for (; m < bins; ++m) {
        const float p = power[m], t = threshold[m];
        const float slope = (p - t) / t * transition + 1.0f;
        const float limited = slope > floorGain ? (slope < 1.0f ? slope : 1.0f) : floorGain;
        gains[m] = p >= t ? 1.0f : limited;
    }
}

namespace {

// The running value of the ramps: r = 1 - step beside an open bin, then
// r = max(floor, r - step) per bin further away.
void SmoothAcrossBinsStepByStep(float* gains, long bins, float floorGain, float step) {
    float ramp = floorGain;
    for (long m = 0; m < bins; ++m) {
        if (gains[m] == 1.0f) {
            ramp = 1.0f - step;
            continue;
        }
        gains[m] = ramp;
        ramp = std::max(floorGain, ramp - step);
    }
    // Downwards it carries on from where the upward pass ended.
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

// gains[from .. to) = value, four at a time where the vector unit serves.
void FillGains(float* gains, long from, long to, float value) {
    long m = from;
#if defined(__SSE2__)
    const __m128 v = _mm_set1_ps(value);
    for (; m + 4 <= to; m += 4) _mm_storeu_ps(gains + m, v);
#endif
    for (; m < to; ++m) gains[m] = value;
}

// The first open bin at or after `from`, or `bins`.
long NextOpenBin(const float* gains, long from, long bins) {
    long m = from;
#if defined(__SSE2__)
    const __m128 one = _mm_set1_ps(1.0f);
    for (; m + 4 <= bins; m += 4) {
        const int open = _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(gains + m), one));
        if (open != 0) return m + __builtin_ctz(unsigned(open));
    }
#endif
    while (m < bins && gains[m] != 1.0f) ++m;
    return m;
}

constexpr long kRampCapacity = 1024;

// value[k] is the running value k bins away from an open bin; from `last`
// on it is the floor.
struct TRamp {
    float value[kRampCapacity];
    long last;
};

// One run of bins that are not open, [start, end) of `bins`: the ramp from
// the open bin below it (if any), raised to the ramp from the open bin above
// it, or, above the highest open bin, to what the running value carries
// down from the top. Bin 0 is only ever given the upward ramp.
void SmoothRun(float* gains, long start, long end, long bins, const TRamp& ramp, float floorGain, float step) {
    long m = start;
    if (start > 0)
        for (long k = 1; m < end && k < ramp.last; ++m, ++k) gains[m] = ramp.value[k];
    FillGains(gains, m, end, floorGain);
    const long lowest = std::max(start, 1L);
    // Only the bin just above an open bin can lie below the floor (when the
    // ramp starts there); every other bin is at least the floor already.
    auto liftFirstToFloor = [&] {
        if (start >= lowest) gains[start] = std::max(gains[start], floorGain);
    };
    if (end < bins) {
        long k = 1;
        for (m = end - 1; m >= lowest && k < ramp.last; --m, ++k) gains[m] = std::max(gains[m], ramp.value[k]);
        if (m >= lowest) liftFirstToFloor();
        return;
    }
    float carry = std::max(floorGain, gains[bins - 1] - step);
    carry = std::max(floorGain, carry - step);
    for (m = end - 1; m >= lowest; --m) {
        if (carry == floorGain) {
            liftFirstToFloor();
            return;
        }
        if (carry > gains[m]) gains[m] = carry;
        carry = std::max(floorGain, carry - step);
    }
}

}  // namespace

void NoiseReductionSmoothAcrossBins(float* gains, long bins, float floorGain, float step) {
    // The same running value, taken from a table by the distance to the
    // nearest open bin: it reaches the floor after a few bins and stays
    // there, so each run of lowered bins costs a few ramp steps at its ends
    // and a fill in between.
    TRamp ramp;
    ramp.value[1] = 1.0f - step;
    ramp.last = 1;
    while (!(ramp.last >= 2 && ramp.value[ramp.last] == floorGain)) {
        if (ramp.last + 1 >= kRampCapacity) {
            SmoothAcrossBinsStepByStep(gains, bins, floorGain, step);
            return;
        }
        ramp.value[ramp.last + 1] = std::max(floorGain, ramp.value[ramp.last] - step);
        ++ramp.last;
    }
    long start = 0;
    while (start < bins) {
        if (gains[start] == 1.0f) {
            ++start;
            continue;
        }
        const long end = NextOpenBin(gains, start + 1, bins);
        SmoothRun(gains, start, end, bins, ramp, floorGain, step);
        start = end;
    }
}

void NoiseReductionSmoothOverTime(const float* gains, float* smoothed, long bins, float coefficient) {
    long m = 0;
#if defined(__SSE2__)
    const __m128 a = _mm_set1_ps(coefficient);
    for (; m + 4 <= bins; m += 4) {
        const __m128 g = _mm_loadu_ps(gains + m), s = _mm_loadu_ps(smoothed + m);
        const __m128 opening = _mm_cmpgt_ps(g, s);
        const __m128 closing = _mm_add_ps(s, _mm_mul_ps(_mm_sub_ps(g, s), a));
        _mm_storeu_ps(smoothed + m, _mm_or_ps(_mm_and_ps(opening, g), _mm_andnot_ps(opening, closing)));
    }
#endif
    for (; m < bins; ++m) {
        const float g = gains[m], s = smoothed[m];
        smoothed[m] = g > s ? g : s + (g - s) * coefficient;
    }
}
