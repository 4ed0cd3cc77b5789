#pragma once
// The fuzz stage: the drive stage with an asymmetric quadratic shaper, hard
// at -1 below and flattening at +1 above.

#include "dsp/branchless_min_max.h"
#include "dsp/shaped_tone_stage.h"

struct TFuzzCurve {
    // -1 for u <= -1, else min(1, (u + 1)^2 - 1). Flooring u + 1 at 0 gives
    // the hard -1 below without a branch that noisy signals would keep
    // mispredicting; u + 1 is exact near -1, so the corner stays where it is.
    // NaN still comes out as 1.
    static float Shape(float u) {
        const float v = MaxOf(u + 1.0f, 0.0f);
        return MinOf(1.0f, v * v - 1.0f);
    }
#if defined(__SSE2__)
    static __m128 ShapeLanes(__m128 u) {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 v = MaxOf(_mm_add_ps(u, one), _mm_setzero_ps());
        return MinOf(one, _mm_sub_ps(_mm_mul_ps(v, v), one));
    }
#endif
};

class CFuzzDistortion : public CShapedToneStage<TFuzzCurve> {
public:
    using CShapedToneStage::CShapedToneStage;

    static float Shape(float u) { return TFuzzCurve::Shape(u); }
    // The output level is this stage's "level".
    float GetLevelGain() const { return GetOutputGain(); }
};
