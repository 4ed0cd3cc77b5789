#include "toolkit/graph-layer/synth-editor/kessa_layers.h"

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/layer_view.h"

namespace {

// Marks the shape pressed on the part the press hit.
bool MarkPressedPart(GAGShape* shape, long code) {
    if (code == GAGShape::kHitArea) return shape->SetPressedArea(true);
    if (code == GAGShape::kHitOutline) return shape->SetPressedOutline(true);
    return false;
}

bool ClearPressedMarks(GAGShape* shape) {
    const bool changed = shape->SetPressedArea(false);
    return shape->SetPressedOutline(false) || changed;
}

}  // namespace

// ---- Keep selection ----

GAGLayer::HotSpot GAGLayerKessaKeepSelection::TakeMouse(PxPoint p) {
    const NmPoint n = XYPxToNm(p);
    GAGShape* winner = nullptr;
    HotSpot hotSpot{0, 0};
    for (GAGShape* shape : GetShapes()) {
        hotSpot = shape->TakeMouse(n);
        if (hotSpot.part == 0) continue;
        winner = shape;
        break;
    }
    if (!winner) return {0, 0};
    MarkPressedPart(winner, winner->HitTest(n, PressTolerance(), false));
    for (GAGShape* shape : GetShapes()) {
        if (shape == winner) continue;
        ClearPressedMarks(shape);
        if (GetSelectionMode() != 2) shape->SetSelected(false);
    }
    return hotSpot;
}

// ---- Top last ----

bool GAGLayerKessaTopLast::RefreshValues() {
    bool changed = false;
    for (GAGShape* shape : GetShapes())
        if (shape && shape->IsKind(GAGShape::kValueFamily)) changed = shape->UpdateFromAllParameters() || changed;
    return changed;
}

bool GAGLayerKessaTopLast::MouseOver(PxPoint p, long kind) {
    if (!GetView()) return false;
    const auto& shapes = GetShapes();
    bool changed = false;
    if (kind == kMouseLeft) {
        for (GAGShape* shape : shapes) changed = ClearHover(shape) || changed;
        return changed;
    }
    // The shape drawn last is on top, so it is the first to claim a part.
    const NmPoint n = XYPxToNm(p);
    bool partClaimed = false;
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) changed = HoverShape(*it, n, partClaimed) || changed;
    return changed;
}

GAGLayer::HotSpot GAGLayerKessaTopLast::TakeMouse(PxPoint p) {
    const NmPoint n = XYPxToNm(p);
    const auto& shapes = GetShapes();
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        const HotSpot h = (*it)->TakeMouse(n);
        if (h.part != 0) return h;
    }
    return {0, 0};
}

bool GAGLayerKessaTopLast::MouseDown(const HotSpot& hotSpot, PxPoint p) {
    if (hotSpot.part <= 0) return false;
    GAGShape* captured = GetShape(hotSpot.subPart);
    if (!captured) return false;
    const NmPoint n = XYPxToNm(p);
    const bool dropSelection = captured->IsSelectable() && GetSelectionMode() != 2;
    bool changed = false;
    const auto& shapes = GetShapes();
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        GAGShape* shape = *it;
        if (shape == captured) {
            changed = MarkPressedPart(shape, shape->HitTest(n, PressTolerance(), false)) || changed;
            shape->MouseDown(hotSpot, n);
            continue;
        }
        changed = ClearPressedMarks(shape) || changed;
        if (dropSelection) changed = shape->SetSelected(false) || changed;
    }
    return changed;
}

bool GAGLayerKessaTopLast::MouseUp(const HotSpot& hotSpot, bool inside) {
    bool result = false;
    const auto& shapes = GetShapes();
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        result = (*it)->MouseUp(hotSpot, inside) || result;
        ClearPressedMarks(*it);
    }
    return result;
}

bool GAGLayerKessaTopLast::OptionClick(PxPoint p, const GModifier& modifiers) {
    const NmPoint n = XYPxToNm(p);
    const auto& shapes = GetShapes();
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
        if ((*it)->OptionClick(n, modifiers)) return true;
    return false;
}

void GAGLayerKessaTopLast::Draw(GPort& port) {
    if (!GetView() || !IsVisible()) return;
    GPortSaver saver(&port);
    if (GetFrameStyle() != kNoFrame) DrawFrame(port);
    for (GAGShape* shape : GetShapes())
        if (shape->IsVisible()) shape->Draw(port);
}
