#pragma once
// A bare toolkit control without a window to hold the control values that
// graph values write, and a linear model over it.

#include "toolkit/shape-graph/values/value_model.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/core/events.h"

class ValueControl : public GControl {
public:
    ValueControl() : GControl(nullptr, 1, {0, 0, 100, 100}, 7, 0, 0, 0, 0) {}
};

inline GModifier Keys(bool option, bool shift = false) {
    return GModifier(platform::appkit::Modifiers{false, option, false, shift});
}

// A control value over [min, max] under id, with a reset value.
inline void AddControlValue(GControl& control, long id, long min, long max, long reset = 0) {
    control.SetValueObject(GValue::Create("", "", 0, min, max, 1), id);
    control.SetResetValue(reset, id);
}
