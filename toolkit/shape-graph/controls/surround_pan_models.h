#pragma once
// The models of the panner's spread thumbs. Each spread thumb's value
// holds the thumb's absolute direction and is stored in the spread control
// value relative to the source angle: the direction is compared with the
// angle across the 0/360 seam, and a spread that runs out of its range
// turns the source half a turn instead of stopping the thumb.
//
// They reach their panner through a checked cast: on any other control a
// spread that runs over is not turned but left to the value's clamping.

#include "toolkit/shape-graph/values/relative_models.h"
#include "toolkit/shape-graph/values/value_model.h"

class ZUZCtSurroundPan;

class ZUZVmSrndPan : public ZUZVmRelativ {
public:
    static GRP<ZUZVmRational> Create(GControl* control, double offset, double scale);

    float GetNormValue(const ZUZValue* value) const override;
    // The value the control's position stands for, as the relative model
    // reads it.
    double ReadValue(const ZUZValue* value) const { return GetValue(value); }

private:
    ZUZVmSrndPan(GControl* control, double offset, double scale) : ZUZVmRelativ(control, offset, scale) {}
};

// The same on a linear model: not clamped to 0..1.
class ZUZVmSrndPanLinear : public ZUZVmRationalLinear {
public:
    static GRP<ZUZVmRational> Create(GControl* control, double offset, double scale);

    float GetNormValue(const ZUZValue* value) const override;
    double ReadValue(const ZUZValue* value) const { return GetValue(value); }

private:
    using ZUZVmRationalLinear::ZUZVmRationalLinear;
};

namespace ZUZ {
// The panner a model serves; null on any other control.
ZUZCtSurroundPan* PannerOf(GControl* control);
}  // namespace ZUZ
