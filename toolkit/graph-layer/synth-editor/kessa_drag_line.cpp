#include "toolkit/graph-layer/synth-editor/kessa_drag_line.h"

#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"

namespace {

bool OptionAlone(const GModifier& modifiers) { return modifiers.GetBits() == GModifier::kOption; }

}  // namespace

GAGVsKessaLineVirtualDrag::GAGVsKessaLineVirtualDrag(GAGLayer* layer, long id, long valueIdX,
                                                     GAGValueMapper* mapperX)
    : GAGValueShape(layer, id, kKind), GAGAsLine(layer, id, kKind) {
    const double minX = layer ? layer->GetNmMin().x : 0.0;
    const double maxX = layer ? layer->GetNmMax().x : 1.0;
    InitValues(valueIdX, mapperX, minX, maxX);
}

GAGVsKessaLineVirtualDrag::GAGVsKessaLineVirtualDrag()
    : GAGValueShape(nullptr, -1, kKind), GAGAsLine(nullptr, -1, kKind) {
    InitValues(-1, nullptr, 0.0, 80000.0);
}

void GAGVsKessaLineVirtualDrag::InitValues(long valueIdX, GAGValueMapper* mapperX, double minX, double maxX) {
    x_.SetMin(minX);
    x_.SetMax(maxX);
    x_.SetOwner(this);
    x_.SetValue(0.0);
    x_.SetId(valueIdX);
    x_.SetFlags(false);
    x_.SetMapper(mapperX);
    y_.SetMin(0.0);
    y_.SetMax(0.0);
    y_.SetOwner(this);
    y_.SetValue(0.0);
    y_.SetId(-1);
    y_.SetFlags(false);
}

bool GAGVsKessaLineVirtualDrag::SetMode(uint8_t mode) {
    if (mode == mode_) return false;
    mode_ = mode;
    return true;
}

bool GAGVsKessaLineVirtualDrag::SetPressX(double x) {
    if (x == pressX_) return false;
    pressX_ = x;
    return true;
}

bool GAGVsKessaLineVirtualDrag::SetPressValue(float value) {
    if (value == pressValue_) return false;
    pressValue_ = value;
    return true;
}

bool GAGVsKessaLineVirtualDrag::SetValueX(double v, bool direct) {
    if (v == x_.GetValue()) return false;
    if (direct || x_.GetId() < 0) return x_.SetValue(v);
    x_.SendToControl(v);
    return false;
}

GAGShape::HotSpot GAGVsKessaLineVirtualDrag::TakeMouse(NmPoint p) {
    GAGLayerView* view = View();
    if (!GAGAsLine::IsAttached() || !view) return {0, 0};
    const long code = GAGAsLine::HitTest(p, view->GetPressTolerance(), false);
    if (code != kHitArea && code != kHitOutline) return {0, 0};
    SetPressValue(view->GetNormValue(x_.GetId()));
    SetPressX(p.x);
    return {1, GAGAsLine::GetId()};
}

bool GAGVsKessaLineVirtualDrag::MouseDrag(const HotSpot& hotSpot, NmPoint p) {
    if (hotSpot.subPart != GAGAsLine::GetId() || !GAGAsLine::IsAttached()) return false;
    if (hotSpot.part == 1) SetValueX(p.x - pressX_, false);
    // The line itself never moves: the redraw follows the value's change.
    return false;
}

bool GAGVsKessaLineVirtualDrag::MouseUp(const HotSpot& hotSpot, bool inside) {
    // The layer tells every shape of every release; only the end of this
    // line's own drag has a value to hand on.
    GAGLayerView* view = View();
    const bool ownDrag = hotSpot.part == 1 && hotSpot.subPart == GAGAsLine::GetId();
    if (view && ownDrag && x_.GetId() >= 0) {
        view->BroadcastValue(true, x_.GetId());
        view->OnValueChanged(x_.GetId(), true);
    }
    return GAGAsLine::MouseUp(hotSpot, inside);
}

bool GAGVsKessaLineVirtualDrag::OptionClick(NmPoint p, const GModifier& modifiers) {
    const HotSpot h = TakeMouse(p);
    if (h.part == 0 || h.subPart != GAGAsLine::GetId()) return false;
    GAGLayerView* view = View();
    if (!view || !OptionAlone(modifiers) || x_.GetId() < 0) return false;
    const long id = x_.GetId();
    view->SetValue(view->GetResetValue(id), false, true, true, id, GControl::kDiscreteEdit);
    view->EndEdit(GControl::kDiscreteEdit);
    return true;
}
