#pragma once
// Writes a tool makes into its values. A value answers the area of the
// objects that show it, which is empty for a value only a tool shows: the
// tools judge a write by the value itself as well.

#include "toolkit/shape-graph/core/value.h"

namespace ZUZ {

// True when the value moved or the write asked for a redraw.
inline bool WriteValue(ZUZValue& value, double v, bool send, bool forced, bool sync) {
    const double before = value.GetValue();
    const bool redraw = !value.SetValue(v, send, forced, sync).IsEmpty();
    return redraw || value.GetValue() != before;
}

// True when the on state changed or the write asked for a redraw.
inline bool WriteOn(ZUZValue& value, bool on, bool send, bool forced, bool sync) {
    const bool before = value.IsOn();
    const bool redraw = !value.SetOn(on, send, forced, sync).IsEmpty();
    return redraw || value.IsOn() != before;
}

// True when the reset moved the value or asked for a redraw.
inline bool ResetValue(ZUZValue& value) {
    const double before = value.GetValue();
    const bool wasOn = value.IsOn();
    const bool redraw = !value.ResetToDefault().IsEmpty();
    return redraw || value.GetValue() != before || value.IsOn() != wasOn;
}

}  // namespace ZUZ
