#pragma once
// Knickel's modulator, the state-variable low pass
//   high = x - d band - low + 1e-10,  band' = band + f high,  low' = low + f band',  y = g low',
// in the form the stage takes where the processor fuses multiply-adds: the
// same filter stepped in its expanded form
//   band' = (1 - f d) band - f low + f x'
//   low'  = (1 - f f) low + f (1 - f d) band + f f x'      with x' = x + 1e-10,
// both states worked out from the previous pair by fused multiply-adds. From
// one sample's states to the next the chain is then two multiply-adds
// instead of five dependent operations, and that chain bounds the filter's
// speed. The rounding differs from the shared filter's step, which its other
// users keep unchanged; this form lives here for Knickel alone.

#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// The filter's states between blocks.
struct TLowPassState {
    float band = 0.0f, low = 0.0f;
};

inline float FusedMultiplyAdd(float a, float b, float c) { return std::fma(a, b, c); }

#if defined(__SSE2__)
// Four lanes as a plain vector type, which, unlike __m128, may be a template
// argument.
using TFloat4 = float __attribute__((vector_size(16)));

// Not always inlined: its callers are inlined into functions that target the
// instruction, where it then inlines.
[[gnu::target("avx,fma")]] inline TFloat4 FusedMultiplyAdd(TFloat4 a, TFloat4 b, TFloat4 c) {
    return _mm_fmadd_ps(a, b, c);
}
#endif

// The expanded step's coefficients: T is float, or a vector with the same
// value in every lane (one filter per lane).
template <typename T>
struct TFusedLowPass {
    T bandFromBand, bandFromLow, bandFromInput;
    T lowFromLow, lowFromBand, lowFromInput;
    T gain;

    // The coefficients of frequency f, damping d and output gain g, each
    // rounded as it is worked out here; lanes take these floats.
    static TFusedLowPass For(float f, float d, float g) {
        const float bandFromBand = 1.0f - f * d;
        return {T{} + bandFromBand, T{} - f, T{} + f, T{} + (1.0f - f * f), T{} + f * bandFromBand, T{} + f * f,
                T{} + g};
    }

    template <typename U>
    TFusedLowPass<U> As() const {
        return {U{} + bandFromBand, U{} + bandFromLow, U{} + bandFromInput, U{} + lowFromLow, U{} + lowFromBand,
                U{} + lowFromInput, U{} + gain};
    }

    // One sample: the output, and the states moved on. Vector lanes do the
    // float step's operations in its order, so each lane gives its bits.
    [[gnu::always_inline]] inline T Step(T x, T& band, T& low) const {
        const T offset = Offset(x);
        Advance(bandFromInput * offset, lowFromInput * offset, band, low);
        return gain * low;
    }

    static T Offset(T x) { return x + 1e-10f; }

    // The states moved on by one sample whose input terms bx x' and lx x'
    // are given: the part of the step on the chain from sample to sample.
    [[gnu::always_inline]] inline void Advance(T bandInput, T lowInput, T& band, T& low) const {
        const T nextBand = FusedMultiplyAdd(bandFromBand, band, FusedMultiplyAdd(bandFromLow, low, bandInput));
        low = FusedMultiplyAdd(lowFromLow, low, FusedMultiplyAdd(lowFromBand, band, lowInput));
        band = nextBand;
    }
};
