#pragma once
// The overdrive stage: the drive stage with a soft cubic clipper,
// 1.5 x - 0.5 x^3, flat at +-1 beyond.

#include "dsp/branchless_min_max.h"
#include "dsp/shaped_tone_stage.h"

struct TOverdriveCurve {
    // The cubic meets +-1 at x = +-1 with zero slope, so clamping its input
    // there gives the flat ends without a branch that noisy signals would
    // keep mispredicting (hence MinOf/MaxOf: std::min/std::max may still be
    // compiled to jumps). NaN clamps to -1.
    static float Shape(float x) {
        const float c = MinOf(1.0f, MaxOf(-1.0f, x));
        return 1.5f * c - 0.5f * c * c * c;
    }
#if defined(__SSE2__)
    static __m128 ShapeLanes(__m128 x) {
        auto all = [](float v) { return _mm_set1_ps(v); };
        const __m128 c = MinOf(all(1.0f), MaxOf(all(-1.0f), x));
        const __m128 cube = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(all(0.5f), c), c), c);
        return _mm_sub_ps(_mm_mul_ps(all(1.5f), c), cube);
    }
#endif
};

class COverdriveDSP : public CShapedToneStage<TOverdriveCurve> {
public:
    using CShapedToneStage::CShapedToneStage;

    static float Shape(float x) { return TOverdriveCurve::Shape(x); }
};
