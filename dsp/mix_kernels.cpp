#include "dsp/mix_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dsp {

#if defined(__SSE2__)

namespace {

using Gains = const float (*)[kMaxMixInputs];

// Moving: the gains follow their ramps; otherwise they stay at start.
template <int Outputs, int Count, bool Moving>
void MixFixed(float* const* out, float a, const float* const* in, Gains start, Gains increment, long frames) {
    const __m128 av = _mm_set1_ps(a), four = _mm_set1_ps(4.0f);
    __m128 s[Outputs][Count], inc[Outputs][Count];
    for (int o = 0; o < Outputs; ++o) {
        for (int i = 0; i < Count; ++i) {
            s[o][i] = _mm_set1_ps(start[o][i]);
            inc[o][i] = _mm_set1_ps(increment[o][i]);
        }
    }
    __m128 position = _mm_setr_ps(1.0f, 2.0f, 3.0f, 4.0f);
    long f = 0;
    const float* src[Count];
    float* dst[Outputs];
    for (int i = 0; i < Count; ++i) src[i] = in[i];
    for (int o = 0; o < Outputs; ++o) dst[o] = out[o];
    for (; f + 4 <= frames; f += 4) {
        __m128 x[Count];
#pragma GCC unroll 4
        for (int i = 0; i < Count; ++i) x[i] = _mm_loadu_ps(src[i] + f);
#pragma GCC unroll 2
        for (int o = 0; o < Outputs; ++o) {
            __m128 mixed = _mm_mul_ps(_mm_loadu_ps(dst[o] + f), av);
#pragma GCC unroll 4
            for (int i = 0; i < Count; ++i) {
                const __m128 gain = Moving ? _mm_add_ps(s[o][i], _mm_mul_ps(position, inc[o][i])) : s[o][i];
                mixed = _mm_add_ps(mixed, _mm_mul_ps(gain, x[i]));
            }
            _mm_storeu_ps(dst[o] + f, mixed);
        }
        if (Moving) position = _mm_add_ps(position, four);
    }
    for (; f < frames; ++f) {
        for (int o = 0; o < Outputs; ++o) {
            float mixed = out[o][f] * a;
            for (int i = 0; i < Count; ++i) {
                const float gain = Moving ? start[o][i] + float(f + 1) * increment[o][i] : start[o][i];
                mixed += gain * in[i][f];
            }
            out[o][f] = mixed;
        }
    }
}

template <int Outputs, int Count>
void MixFixed(float* const* out, float a, const float* const* in, Gains start, Gains increment, long frames) {
    bool moving = false;
    for (int o = 0; o < Outputs; ++o) {
        for (int i = 0; i < Count; ++i) moving = moving || increment[o][i] != 0.0f;
    }
    if (moving) {
        MixFixed<Outputs, Count, true>(out, a, in, start, increment, frames);
    } else {
        MixFixed<Outputs, Count, false>(out, a, in, start, increment, frames);
    }
}

template <int Outputs>
void MixOutputs(float* const* out, float a, const float* const* in, int count, Gains start, Gains increment,
                long frames) {
    switch (count) {
        case 1: MixFixed<Outputs, 1>(out, a, in, start, increment, frames); break;
        case 2: MixFixed<Outputs, 2>(out, a, in, start, increment, frames); break;
        case 3: MixFixed<Outputs, 3>(out, a, in, start, increment, frames); break;
        case 4: MixFixed<Outputs, 4>(out, a, in, start, increment, frames); break;
        default: break;
    }
}

}  // namespace

bool MixKernelsAvailable() { return true; }

void MixRamped(float* const* out, int outputs, float a, const float* const* in, int count, Gains start,
               Gains increment, long frames) {
    if (outputs == 2) {
        MixOutputs<2>(out, a, in, count, start, increment, frames);
    } else if (outputs == 1) {
        MixOutputs<1>(out, a, in, count, start, increment, frames);
    }
}

#else

bool MixKernelsAvailable() { return false; }
void MixRamped(float* const*, int, float, const float* const*, int, const float (*)[kMaxMixInputs],
               const float (*)[kMaxMixInputs], long) {}

#endif

}  // namespace dsp
