#pragma once
// The vertical drag the level-showing graphs share: the graph rectangle's
// top edge is the maximum of the value, its bottom edge the minimum.

#include "toolkit/views/controls/control.h"

// Sets value 0 or 1 (hot-spot part 1 or 2) from the tracked mouse point as
// a mouse edit; true when the value changed. Other parts do nothing.
bool GTrackLevelDrag(GControl& control, const GControl::GHotSpot& hotSpot, const GGeoRect<float>& graphRect);
