#pragma once
// The fuzz stage: the drive stage with an asymmetric quadratic shaper, hard
// at -1 below and flattening at +1 above.

#include <algorithm>

#include "dsp/shaped_tone_stage.h"

struct TFuzzCurve {
    // -1 for u <= -1, else min(1, (u + 1)^2 - 1).
    static float Shape(float u) {
        if (u < -1.0f) return -1.0f;
        const float v = u + 1.0f;
        return std::min(1.0f, v * v - 1.0f);
    }
};

class CFuzzDistortion : public CShapedToneStage<TFuzzCurve> {
public:
    using CShapedToneStage::CShapedToneStage;

    static float Shape(float u) { return TFuzzCurve::Shape(u); }
    // The output level is this stage's "level".
    float GetLevelGain() const { return GetOutputGain(); }
};
