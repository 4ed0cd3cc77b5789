#pragma once
// Up to eight filterbank cascades in one register of eight lanes, for the
// loops that run them: the filterbank's own, and the onset detector's, which
// follows the bands' envelopes in the same loop. Written with the compiler's
// vector types so that both compilers build it; the callers compile it for
// AVX alone (no fused multiply-add) and run it only where the processor has
// AVX. Every lane does the plain transposed single-precision form's
// operations in its order, so the samples and states equal that form's.

#include <cstring>

#include "dsp/float_vectors.h"
#include "dsp/section_cascade.h"

namespace dsp::lanes8 {

using V8 = float_vectors::TFloat8;

constexpr float kGuard = 1e-10f;

template <int Count>
struct TBank {
    V8 b0[Count], b1[Count], b2[Count], a1[Count], a2[Count], d[Count], s1[Count], s2[Count];
};

// Cascade l's sections are sections[l x Count + i], its states s1/s2 at the
// same places. Lanes from `lanes` on run a neutral section from zero states;
// their results are never read.
template <int Count>
[[gnu::always_inline]] inline void Load(TBank<Count>& b, const tSectionCoefficients* sections, int lanes,
                                        const float* s1, const float* s2) {
    alignas(32) float lanesOf[8][Count][8];
    for (int lane = 0; lane < 8; ++lane) {
        for (int i = 0; i < Count; ++i) {
            const bool real = lane < lanes;
            const tSectionCoefficients c = real ? sections[lane * Count + i]
                                                : tSectionCoefficients{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
            const float fields[8] = {c.b0, c.b1, c.b2, c.a1, c.a2, c.direct,
                                     real ? s1[lane * Count + i] : 0.0f, real ? s2[lane * Count + i] : 0.0f};
            for (int f = 0; f < 8; ++f) lanesOf[f][i][lane] = fields[f];
        }
    }
    for (int i = 0; i < Count; ++i) {
        V8* fields[8] = {&b.b0[i], &b.b1[i], &b.b2[i], &b.a1[i], &b.a2[i], &b.d[i], &b.s1[i], &b.s2[i]};
        for (int f = 0; f < 8; ++f) std::memcpy(fields[f], lanesOf[f][i], sizeof(V8));
    }
}

template <int Count>
[[gnu::always_inline]] inline void StoreStates(const TBank<Count>& b, int lanes, float* s1, float* s2) {
    alignas(32) float state1[Count][8], state2[Count][8];
    for (int i = 0; i < Count; ++i) {
        std::memcpy(state1[i], &b.s1[i], sizeof(V8));
        std::memcpy(state2[i], &b.s2[i], sizeof(V8));
    }
    for (int lane = 0; lane < lanes; ++lane) {
        for (int i = 0; i < Count; ++i) {
            s1[lane * Count + i] = state1[i][lane];
            s2[lane * Count + i] = state2[i][lane];
        }
    }
}

// One frame through every lane's cascade; the vectors go by reference, as
// eight-lane values must not cross a call outside the AVX code.
template <int Count>
[[gnu::always_inline]] inline void Step(TBank<Count>& b, float frame, V8& out) {
    V8 x = {frame, frame, frame, frame, frame, frame, frame, frame};
    for (int i = 0; i < Count; ++i) {
        const V8 in = x + kGuard;
        const V8 y = b.b0[i] * in + b.s1[i];
        b.s1[i] = b.b1[i] * in + b.s2[i] - b.a1[i] * y;
        b.s2[i] = b.b2[i] * in - b.a2[i] * y;
        x = y + b.d[i] * in;
    }
    out = x;
}

}  // namespace dsp::lanes8
