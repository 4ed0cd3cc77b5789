#include "toolkit/graph-layer/synth-editor/kessa_points.h"

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/graph-layer/values/value_mapper.h"
#include "toolkit/views/drawing/path.h"

namespace {

bool OptionAlone(const GModifier& modifiers) { return modifiers.GetBits() == GModifier::kOption; }

}  // namespace

// ---- A ----

void GAGVsKessaPointA::DrawHandle(GPort& port) {
    if (IsPressed() || IsSelected()) {
        GAGVsImagePoint::DrawHandle(port);
        return;
    }
    // The state's own colours: this diamond does not light up on hover.
    GPath path;
    StylePath(path);
    DrawDiamond(port, path);
}

// ---- Relative sideways drag ----

template <class Base, bool xIsDistance>
bool GAGKessaRelativXDrag<Base, xIsDistance>::SetPressValue(float value) {
    if (value == pressValue_) return false;
    pressValue_ = value;
    return true;
}

template <class Base, bool xIsDistance>
GAGShape::HotSpot GAGKessaRelativXDrag<Base, xIsDistance>::TakeMouse(NmPoint p) {
    const HotSpot h = Base::TakeMouse(p);
    if (h.part == 0) return h;
    pressPoint_ = p;
    GAGLayerView* view = this->GetView();
    const long idX = this->GetIdX();
    pressValue_ = idX >= 0 && view ? view->GetNormValue(idX) : 0.0f;
    return h;
}

template <class Base, bool xIsDistance>
bool GAGKessaRelativXDrag<Base, xIsDistance>::MouseDrag(const HotSpot& hotSpot, NmPoint p) {
    if (!this->IsAttached() || hotSpot.subPart != this->GetId()) return false;
    return SetValueXY({p.x - pressPoint_.x, p.y - this->GetGrabOffset().y}, false);
}

template <class Base, bool xIsDistance>
bool GAGKessaRelativXDrag<Base, xIsDistance>::MoveAxis(GAGValue& value, double target, double& delta,
                                                       bool allowed, bool fromParameter, bool& result) {
    if (!allowed || delta == 0.0) {
        delta = 0.0;
        return false;
    }
    GAGLayerView* view = this->GetView();
    if (!fromParameter && view->GetValuesViaControl() && value.GetId() >= 0) {
        result = value.SendToControl(target) || result;
        delta = 0.0;
        return false;
    }
    const double before = value.GetValue();
    value.SetValue(target);
    delta = value.GetValue() - before;
    result = true;
    return true;
}

template <class Base, bool xIsDistance>
bool GAGKessaRelativXDrag<Base, xIsDistance>::SetValueXY(const NmPoint& position, bool fromParameter) {
    GAGLayer* layer = this->GetLayer();
    if (this->GetMoveGuard() || !layer || !layer->GetView()) return false;
    const NmPoint current = this->GetValueXY();
    // A drag hands on a distance; a parameter hands on a position, whose
    // move is worked out like any other point's.
    double dx = xIsDistance && !fromParameter ? position.x : position.x - current.x;
    double dy = position.y - current.y;
    if (dx == 0.0 && dy == 0.0) return false;
    bool result = false;
    bool moved = MoveAxis(this->MutableValueX(), position.x, dx, this->CanMoveX(), fromParameter, result);
    moved = MoveAxis(this->MutableValueY(), position.y, dy, this->CanMoveY(), fromParameter, result) || moved;
    if (!moved) return result;
    // Dependants hear the move the point really made.
    this->SetMoveGuard(true);
    for (GAGPointUser* user : this->GetDependants()) user->OnPointMoved(this, dx, dy);
    this->SetMoveGuard(false);
    return result;
}

template class GAGKessaRelativXDrag<GAGVsKessaPointA, false>;
template class GAGKessaRelativXDrag<GAGVsPointDiamond, true>;

bool GAGVsKessaPointSquareRelativX::OptionClick(NmPoint p, const GModifier& modifiers) {
    GAGLayerView* view = GetView();
    if (!view || HitTest(p, view->GetPressTolerance(), true) <= 2 || !OptionAlone(modifiers)) return false;
    if (GetIdY() < 0) return false;
    view->SendResetRequest(GetIdY());
    return true;
}

// ---- C ----

GAGVsKessaPointC::GAGVsKessaPointC(GAGLayer* layer, long id, const Binding& binding, float radius, double x,
                                   double y, uint8_t moveMask, uint8_t guideMask)
    : GAGVsImagePoint(layer, id, binding, radius, x, y, moveMask, guideMask) {
    MutableValueY().SetEnabled(false);
}

GAGVsPoint* GAGVsKessaPointC::SelectedCurvePoint() const {
    GAGLayerView* view = GetView();
    GAGValueMapper* mapper = GetValueX().GetMapper();
    GAGPointUser* curve = mapper ? mapper->GetCurve() : nullptr;
    if (!view || !GetLayer() || !curve) return nullptr;
    const long key = view->GetValue(GetIdX());
    if (key < 0) return nullptr;
    GAGValueShape* point = curve->GetPoint(uint32_t(key));
    if (!point || !point->IsKind(GAGShape::kValuePointKind)) return nullptr;
    return static_cast<GAGVsPoint*>(point);
}

bool GAGVsKessaPointC::FollowSelectedPoint() {
    GAGVsPoint* point = SelectedCurvePoint();
    if (!point) return false;
    const bool relinked = SetIdY(point->GetIdY());
    // The marker follows the point it names rather than being dragged there.
    return SetValueXY(point->GetValueXY(), true) || relinked;
}

bool GAGVsKessaPointC::PlaceHandleImage(bool& stop) {
    GAGLayer* layer = GetLayer();
    if (!layer) return false;
    const GAGVsPoint* selected = SelectedCurvePoint();
    const double y = selected ? selected->GetValueXY().y : GetValueXY().y;
    const GRP<GImage> current = GetImage(kHandleImage);
    if (!current) {
        stop = true;
        return false;
    }
    const bool tiled = current->GetTileColumns() > 0 && current->GetTileWidth() > 0;
    const float w = float(tiled ? current->GetTileWidth() : current->GetWidth());
    const float h = float(tiled ? current->GetTileHeight() : current->GetHeight());
    const double hn = layer->DYPxToNm(h);
    const double lo = layer->GetNmMin().y, hi = layer->GetNmMax().y;
    const bool below = (y < 0 && y - hn >= lo) || y + hn > hi;
    const long chosen = below ? kImageBelow : kImageAbove;
    const GGeoPoint<float> offset = below ? GGeoPoint<float>{w * 0.5f, -GetRadius()}
                                          : GGeoPoint<float>{w * 0.5f, h + GetRadius()};
    bool changed = SetHandleOffset(offset);
    const GRP<GImage> wanted = GetImage(chosen);
    if (wanted && wanted.Get() != current.Get()) {
        SetImage(kHandleImage, wanted, 0);
        changed = true;
    }
    return changed;
}

bool GAGVsKessaPointC::UpdateFromParameter(long id) {
    if (!GetView()) return false;
    bool changed = false;
    if (id == GetIdX()) {
        if (!GetLayer() || !GetValueX().GetMapper() || !GetValueX().GetMapper()->GetCurve()) return false;
        changed = FollowSelectedPoint();
    } else if (id == GetIdY()) {
        bool stop = false;
        changed = PlaceHandleImage(stop);
        if (stop) return false;
    }
    return GAGVsImagePoint::UpdateFromParameter(id) || changed;
}

// ---- D ----

GAGVsKessaPointD::GAGVsKessaPointD(GAGLayer* layer, long id, const Binding& binding, float radius, double x,
                                   double y, uint8_t moveMask, uint8_t guideMask)
    : GAGVsPointDiamond(layer, id, binding, radius, x, y, moveMask, guideMask) {
    MutableValueX().SetEnabled(false);
}
