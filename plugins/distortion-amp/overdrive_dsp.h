#pragma once
// The overdrive stage: the drive stage with a soft cubic clipper,
// 1.5 x - 0.5 x^3, flat at +-1 beyond.

#include <algorithm>

#include "dsp/shaped_tone_stage.h"

struct TOverdriveCurve {
    // The cubic meets +-1 at x = +-1 with zero slope, so clamping its input
    // there gives the flat ends without a branch that noisy signals would
    // keep mispredicting. NaN clamps to -1.
    static float Shape(float x) {
        const float c = std::min(1.0f, std::max(-1.0f, x));
        return 1.5f * c - 0.5f * c * c * c;
    }
};

class COverdriveDSP : public CShapedToneStage<TOverdriveCurve> {
public:
    using CShapedToneStage::CShapedToneStage;

    static float Shape(float x) { return TOverdriveCurve::Shape(x); }
};
