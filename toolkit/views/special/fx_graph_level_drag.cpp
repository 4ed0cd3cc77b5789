#include "toolkit/views/special/fx_graph_level_drag.h"

#include <cmath>

bool GTrackLevelDrag(GControl& control, const GControl::GHotSpot& hotSpot, const GGeoRect<float>& graphRect) {
    if (hotSpot.part != 1 && hotSpot.part != 2) return false;
    const long id = hotSpot.part - 1;
    const float height = graphRect.bottom - graphRect.top;
    if (height <= 0) return false;  // a graph without height has no place to drag in
    const float y = GControl::GetCurrentMousePoint().y - control.GetDragOffset().y;
    const double f = (y - graphRect.top) / height;
    const double min = control.GetMinValue(id), max = control.GetMaxValue(id);
    const long value = static_cast<long>(std::floor(max + f * (min - max) + 0.5));
    return control.SetValue(value, false, true, false, id, GControl::kMouseEdit);
}
