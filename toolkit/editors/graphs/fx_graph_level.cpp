#include "toolkit/editors/graphs/fx_graph_level.h"

#include "toolkit/drawing/port.h"
#include "toolkit/editors/graphs/fx_graph_composition.h"
#include "toolkit/views/special/fx_graph_gradient_background.h"
#include "toolkit/views/special/fx_graph_level_drag.h"

namespace {

// The level field is paler at its top left than the graphs' backgrounds.
constexpr GRGB kPaleBlue(255, 200, 200, 255);

}  // namespace

GFXGraphLevel::GFXGraphLevel(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 4) {
    SetGraphRect(GetBounds());
}

void GFXGraphLevel::SetGraphRect(const Rect& r) { graphRect_ = GetBounds() & r; }

void GFXGraphLevel::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    if (!GTrackLevelDrag(*this, hotSpot, graphRect_)) return;
    if (GPort* port = GetTrackingPort()) Draw(port);
}

// A fresh picture on every drawing: the graph keeps nothing between them.
void GFXGraphLevel::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    const GRP<GImage> composition = GCreateGraphComposition(GetBounds());
    if (!composition) return;
    if (const GRP<GPort> compositionPort = GPort::CreateForImage(composition)) GFillGraphGradient(compositionPort, GetBounds(), kPaleBlue);
    DrawImage(composition, {0, 0}, 0);
    GPresentGraphComposition(composition, port);
}
