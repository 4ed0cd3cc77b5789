#pragma once
// The feedback marker's value on a tap graph: its time is not stored a
// second time but looked up among the taps in use. The control value of the
// marker names an entry of the used taps ordered by time; the marker stands
// at that tap's time, or at its own stored time when there is no such
// entry. The marker never writes a time back: its control value is the
// "Feedback Tap" menu, which only the menu sets.

#include "toolkit/shape-graph/values/relative_models.h"

class ZUZVmRelativMultiTapDelay : public ZUZVmRelativ {
public:
    static GRP<ZUZVmRelativMultiTapDelay> Create(GControl* control, double offset);

    // The marker never moves the menu.
    float GetNormValue(const ZUZValue*) const override { return 0; }
    double GetValue(const ZUZValue* value) const override;

private:
    ZUZVmRelativMultiTapDelay(GControl* control, double offset) : ZUZVmRelativ(control, offset, 1) {}
};
