#pragma once
// The ordering rule of the multi-value sliders, run whenever one of their
// values changed: every other value that lies on the wrong side of the
// changed one is set to it, so that one thumb pushes the others along
// instead of passing them. The pushed values change like the first one
// (not redrawn, with its notify and force flags), which runs the rule
// again from each of them.

#include "toolkit/views/controls/control.h"

enum class GFXValueOrder {
    kDescending,  // value 0 >= value 1 >= value 2
    kAscending,   // value 0 <= value 1
};

void GFXKeepValuesOrdered(GControl& control, long id, GFXValueOrder order, bool notify, bool force);
