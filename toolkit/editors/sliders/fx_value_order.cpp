#include "toolkit/editors/sliders/fx_value_order.h"

void GFXKeepValuesOrdered(GControl& control, long id, GFXValueOrder order, bool notify, bool force) {
    const bool descending = order == GFXValueOrder::kDescending;
    for (long other : control.GetValueIds()) {
        if (other == id) continue;
        const long mine = control.GetValue(id);
        const long theirs = control.GetValue(other);
        // Below the changed id, a descending slider's values lie above it.
        const bool below = other < id;
        const bool misplaced = below == descending ? theirs < mine : theirs > mine;
        if (misplaced) control.SetValue(mine, false, notify, force, other, GControl::kMouseEdit);
    }
}
