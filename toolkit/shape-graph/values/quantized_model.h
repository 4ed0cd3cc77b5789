#pragma once
// A rational model whose writes move the bound control value in whole
// steps from where it stands: a drag of a tap's transposition moves it by
// whole semitones and keeps its cents. Shift alone gives the fine steps.
// Reading is linear over 0..1, as the plain rational model reads.

#include "toolkit/shape-graph/values/value_model.h"

class ZUZVmQuantized : public ZUZVmRationalLinear {
public:
    // A step of 0 or less becomes 1.
    static GRP<ZUZVmQuantized> Create(GControl* control, long step);

    long GetStep() const { return step_; }
    float GetNormValue(const ZUZValue* value) const override;

private:
    ZUZVmQuantized(GControl* control, long step) : ZUZVmRationalLinear(control, 0, 1), step_(step < 1 ? 1 : step) {}

    long step_;
};
