#pragma once
// The onset detector's band sections in fused form: transposed direct form
// II with every product that feeds a sum fused into one multiply-add, so
// that from one frame's state to the next the chain is two multiply-adds
// (y = b0 in + s1, then s1' = s1'' - a1 y) instead of an add, a multiply
// and a subtract. Only the detector's fused form uses this; the biquad
// chain and its other users keep their separately rounded step. The plain
// step and the eight-lane step do the same fused operations in the same
// order, so their samples and states are equal; both are built with fused
// multiply-add in reach (std::fma is a library call otherwise) and run only
// where the processor has it.

#include <cmath>

#include "dsp/section_cascade.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace dsp::fused_sections {

constexpr float kGuard = 1e-10f;

// One sample through one section; s1, s2 are its states.
[[gnu::always_inline]] inline float Step(const tSectionCoefficients& c, float& s1, float& s2, float x) {
    const float in = x + kGuard;
    const float y = std::fma(c.b0, in, s1);
    s1 = std::fma(-c.a1, y, std::fma(c.b1, in, s2));
    s2 = std::fma(-c.a2, y, c.b2 * in);
    return std::fma(c.direct, in, y);
}

// `frames` samples of src through `count` sections in cascade into dst.
[[gnu::always_inline]] inline void RunCascade(const tSectionCoefficients* sections, int count, float* s1, float* s2,
                                              const float* src, float* dst, long frames) {
    for (long n = 0; n < frames; ++n) {
        float x = src[n];
        for (int i = 0; i < count; ++i) x = Step(sections[i], s1[i], s2[i], x);
        dst[n] = x;
    }
}

#if defined(__SSE2__)

// Eight cascades (one a lane) of Count sections on one shared input, laid
// out as dsp::lanes8::TBank; the lanes do Step's operations. Band-passes
// have no b1 and no direct path: with Pure (every lane's b1 and d zero) the
// two multiply-adds that would add 0 x in are left out. With finite input
// (the detector tames its own) adding a zero product changes no value but,
// at most, the sign of a zero, which no later step can tell (the next
// section adds the guard to it, the followers take its magnitude), so both
// give the same samples. This form takes the first section's input with
// the guard already added (every lane the same), so that a caller may add
// it to several frames in one operation.
template <class Bank, int Count, bool Pure = false>
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256 StepEightGuarded(Bank& b, __m256 guarded) {
    const __m256 guard = _mm256_set1_ps(kGuard);
    __m256 x;
    for (int i = 0; i < Count; ++i) {
        const __m256 in = i == 0 ? guarded : _mm256_add_ps(x, guard);
        const __m256 y = _mm256_fmadd_ps(__m256(b.b0[i]), in, __m256(b.s1[i]));
        const __m256 s2 = __m256(b.s2[i]);
        b.s1[i] = _mm256_fnmadd_ps(__m256(b.a1[i]), y, Pure ? s2 : _mm256_fmadd_ps(__m256(b.b1[i]), in, s2));
        b.s2[i] = _mm256_fnmadd_ps(__m256(b.a2[i]), y, _mm256_mul_ps(__m256(b.b2[i]), in));
        x = Pure ? y : _mm256_fmadd_ps(__m256(b.d[i]), in, y);
    }
    return x;
}

// The same from the frame's input itself.
template <class Bank, int Count, bool Pure = false>
[[gnu::target("avx2,fma"), gnu::always_inline]] inline __m256 StepEight(Bank& b, float frame) {
    return StepEightGuarded<Bank, Count, Pure>(b, _mm256_add_ps(_mm256_set1_ps(frame), _mm256_set1_ps(kGuard)));
}

// Whether every lane of the bank's sections has b1 and d zero.
template <class Bank, int Count>
[[gnu::target("avx2,fma")]] inline bool IsPure(const Bank& b) {
    const __m256 zero = _mm256_setzero_ps();
    for (int i = 0; i < Count; ++i) {
        const __m256 nonzero = _mm256_or_ps(_mm256_cmp_ps(__m256(b.b1[i]), zero, _CMP_NEQ_UQ),
                                            _mm256_cmp_ps(__m256(b.d[i]), zero, _CMP_NEQ_UQ));
        if (_mm256_movemask_ps(nonzero) != 0) return false;
    }
    return true;
}

#endif

}  // namespace dsp::fused_sections
