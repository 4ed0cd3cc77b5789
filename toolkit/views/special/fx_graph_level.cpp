#include "toolkit/views/special/fx_graph_level.h"

#include "toolkit/views/special/fx_graph_level_drag.h"

GFXGraphLevel::GFXGraphLevel(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 4) {
    SetGraphRect(GetBounds());
}

void GFXGraphLevel::SetGraphRect(const Rect& r) { graphRect_ = GetBounds() & r; }

void GFXGraphLevel::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    if (!GTrackLevelDrag(*this, hotSpot, graphRect_)) return;
    if (GPort* port = GetTrackingPort()) Draw(port);
}
