#include "toolkit/graph-layer/values/vs_point.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/core/layer_view.h"
#include "toolkit/views/drawing/path.h"

namespace {

// Pixel positions are compared as whole pixels, as they are drawn.
float TruncatedDistance(GGeoPoint<float> a, GGeoPoint<float> b) {
    const float dx = GAGWholePixel(a.x) - GAGWholePixel(b.x);
    const float dy = GAGWholePixel(a.y) - GAGWholePixel(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

bool OptionAlone(const GModifier& modifiers) { return modifiers.GetBits() == GModifier::kOption; }

}  // namespace

GAGVsPoint::GAGVsPoint(GAGLayer* layer, long id, const Binding& binding, float radius, double x, double y,
                       uint8_t moveMask, uint8_t guideMask)
    : GAGValueShape(layer, id, kValuePointKind), radius_(radius), guideMask_(guideMask) {
    SetMoveMask(moveMask);
    InitValues(binding, x, y);
}

GAGVsPoint::GAGVsPoint() { SetKind(long(kValuePointKind)); }

void GAGVsPoint::InitValues(const Binding& binding, double x, double y) {
    if (GAGLayer* layer = GetLayer()) {
        x_.SetMin(layer->GetNmMin().x);
        x_.SetMax(layer->GetNmMax().x);
        y_.SetMin(layer->GetNmMin().y);
        y_.SetMax(layer->GetNmMax().y);
    }
    GAGValue* values[] = {&x_, &y_, &z_};
    const long ids[] = {binding.idX, binding.idY, binding.idZ};
    GAGValueMapper* mappers[] = {binding.mapperX, binding.mapperY, binding.mapperZ};
    const double starts[] = {x, y, 0.0};
    for (int i = 0; i < 3; ++i) {
        values[i]->SetOwner(this);
        values[i]->SetValue(starts[i]);
        values[i]->SetId(ids[i]);
        values[i]->SetMapper(mappers[i]);
        values[i]->SetFlags(false);
    }
}

GAGVsPoint* GAGVsPoint::Create(GAGLayer* layer, long id, const Binding& binding, float radius, double x, double y,
                               uint8_t moveMask, uint8_t guideMask) {
    if (!layer) return nullptr;
    const NmPoint start = layer->SetInRangeXY({x, y});
    auto* point = new GAGVsPoint(layer, id, binding, radius, start.x, start.y, moveMask, guideMask);
    point->SetMinXY(layer->GetNmMin());
    layer->AddShape(point);
    return point;
}

bool GAGVsPoint::SetRadius(float radius) {
    if (radius == radius_) return false;
    radius_ = radius;
    return true;
}

float GAGVsPoint::GetRadiusNm() const {
    const GAGLayer* layer = GetLayer();
    if (!layer) return 0.0f;
    const NmPoint zoom = layer->GetNmZoom();
    const double length = std::hypot(zoom.x, zoom.y);
    return length == 0.0 ? 0.0f : float(layer->DXYPxToNm(radius_) / length);
}

GGeoPoint<float> GAGVsPoint::GetPointPx() const {
    const GAGLayer* layer = GetLayer();
    return layer ? layer->XYNmToPxF(GetValueXY()) : GGeoPoint<float>();
}

// ---- Moves ----

bool GAGVsPoint::MoveAxis(GAGValue& value, double target, bool allowed, double& delta, bool fromParameter,
                          bool& result) {
    if (!allowed || delta == 0.0) {
        delta = 0.0;
        return false;
    }
    GAGLayerView* view = GetView();
    if (!fromParameter && view && view->GetValuesViaControl() && value.GetId() >= 0) {
        result = value.SendToControl(target) || result;
        delta = 0.0;
        return false;
    }
    value.SetValue(target);
    result = true;
    return true;
}

bool GAGVsPoint::SetValueXY(const NmPoint& position, bool fromParameter) {
    GAGLayer* layer = GetLayer();
    if (GetMoveGuard() || !layer) return false;
    const NmPoint target = layer->SetInRangeXY(position);
    double dx = target.x - x_.GetValue();
    double dy = target.y - y_.GetValue();
    if (dx == 0.0 && dy == 0.0) return false;
    bool result = false;
    if (fromParameter)
        for (GAGPointUser* user : GetDependants()) result = user->OnPointMoving(this, dx, dy) || result;
    bool direct = MoveAxis(x_, target.x, CanMoveX(), dx, fromParameter, result);
    direct = MoveAxis(y_, target.y, CanMoveY(), dy, fromParameter, result) || direct;
    if (!direct) return result;
    SetMoveGuard(true);
    for (GAGPointUser* user : GetDependants()) user->OnPointMoved(this, dx, dy);
    SetMoveGuard(false);
    return result;
}

bool GAGVsPoint::MoveByXY(const NmPoint& delta) {
    return SetValueXY({x_.GetValue() + delta.x, y_.GetValue() + delta.y}, false);
}

bool GAGVsPoint::SetPointPx(const GGeoPoint<float>& pixel) {
    GAGLayer* layer = GetLayer();
    if (!layer) return false;
    const NmPoint n = layer->XYPxToNm(pixel);
    return layer->IsInRangeXY(n) && SetValueXY(n, false);
}

bool GAGVsPoint::MoveByPx(const GGeoPoint<float>& delta) {
    const GGeoPoint<float> p = GetPointPx();
    return SetPointPx({p.x + delta.x, p.y + delta.y});
}

bool GAGVsPoint::SetMinXY(NmPoint min) {
    GAGLayer* layer = GetLayer();
    if (!layer) return false;
    const NmPoint clamped = layer->SetInRangeXY(min);
    const bool changed = x_.SetMin(clamped.x);
    return y_.SetMin(clamped.y) || changed;
}

bool GAGVsPoint::SetMaxXY(NmPoint max) {
    GAGLayer* layer = GetLayer();
    if (!layer) return false;
    const NmPoint clamped = layer->SetInRangeXY(max);
    const bool changed = x_.SetMax(clamped.x);
    return y_.SetMax(clamped.y) || changed;
}

bool GAGVsPoint::SetValueZ(double z, bool fromParameter) {
    if (z == z_.GetValue()) return false;
    if (!fromParameter && z_.GetId() >= 0) {
        z_.SendToControl(z);
        return false;
    }
    const bool changed = z_.SetValue(z);
    GAGShape::SetSelected(z > 0);
    return changed;
}

bool GAGVsPoint::SendChangedToControl() {
    GAGLayerView* view = GetView();
    if (!IsAttached() || !view) return false;
    bool changed = false;
    for (GAGValue* value : {&x_, &y_, &z_}) {
        if (!value->HasChanges()) continue;
        const float lo = float(value->GetMin()), hi = float(value->GetMax());
        const float n = hi == lo ? 0.0f : (float(value->GetValue()) - lo) / (hi - lo);
        changed = view->SetNormValue(n, value->GetId()) || changed;
    }
    return changed;
}

// ---- Shape ----

double GAGVsPoint::GetDistance(NmPoint p) {
    if (!IsAttached()) return std::numeric_limits<float>::max();
    const float dx = float(p.x - x_.GetValue()), dy = float(p.y - y_.GetValue());
    return std::sqrt(dx * dx + dy * dy);
}

bool GAGVsPoint::IsAttached() const {
    return GAGShape::IsAttached() && GetLayer()->IsInRangeXY(GetValueXY());
}

bool GAGVsPoint::SetEnabled(bool on) {
    const bool changed = GAGShape::SetEnabled(on);
    return SetVisible(on) || changed;
}

bool GAGVsPoint::SetSelected(bool on) {
    if (!GAGShape::SetSelected(on)) return false;
    return SetValueZ(on ? 1.0 : 0.0, false);
}

bool GAGVsPoint::HasParameter(long id) const { return id == GetIdX() || id == GetIdY() || id == GetIdZ(); }

bool GAGVsPoint::UpdateFromAllParameters() {
    bool changed = UpdateFromParameter(GetIdX());
    changed = UpdateFromParameter(GetIdY()) || changed;
    return UpdateFromParameter(GetIdZ()) || changed;
}

bool GAGVsPoint::UpdateFromParameter(long id) {
    if (id < 0 || !GetView()) return false;
    bool result = false;
    if (id == GetIdX()) result = SetValueXY({x_.GetMappedValue(), y_.GetValue()}, true);
    else if (id == GetIdY()) result = SetValueXY({x_.GetValue(), y_.GetMappedValue()}, true);
    if (id == GetIdZ()) result = SetValueZ(z_.GetMappedValue() > 0 ? 1.0 : 0.0, true) || result;
    return result;
}

long GAGVsPoint::HitTest(NmPoint p, float tolerance, bool ignoreState) {
    if (!IsAttached()) return kMiss;
    if (!ignoreState && (!IsVisible() || !IsEditable() || radius_ == 0.0f)) return kMiss;
    const GAGLayer* layer = GetLayer();
    const float d = TruncatedDistance(layer->XYNmToPxF(p), GetPointPx());
    if (std::fabs(d - radius_) <= tolerance) return kHitOutline;
    return d <= tolerance + radius_ ? kHitArea : kMiss;
}

GAGShape::HotSpot GAGVsPoint::TakeMouse(NmPoint p) {
    if (!IsAttached() || !IsVisible() || radius_ == 0.0f) return {0, 0};
    if (HitTest(p, GetView()->GetPressTolerance(), false) <= 2) return {0, 0};
    SetGrabOffset(p.x - x_.GetValue(), p.y - y_.GetValue());
    return {1, GetId()};
}

bool GAGVsPoint::MouseDrag(const HotSpot& hotSpot, NmPoint p) {
    if (!IsAttached() || hotSpot.subPart != GetId()) return false;
    return SetValueXY({p.x - GetGrabOffset().x, p.y - GetGrabOffset().y}, false);
}

bool GAGVsPoint::MouseUp(const HotSpot& hotSpot, bool inside) {
    GAGLayerView* view = GetView();
    if (!IsAttached() || !view) return false;
    bool result = false;
    if (hotSpot.subPart == GetId()) {
        for (long id : {GetIdX(), GetIdY()}) {
            if (id < 0) continue;
            view->BroadcastValue(true, id);
            view->OnValueChanged(id, true);
            result = true;
        }
    }
    result = GAGShape::MouseUp(hotSpot, inside) || result;
    SetPressedOutline(false);
    SetPressedArea(false);
    return result;
}

bool GAGVsPoint::OptionClick(NmPoint p, const GModifier& modifiers) {
    GAGLayerView* view = GetView();
    if (!view || HitTest(p, view->GetPressTolerance(), true) <= 2 || !OptionAlone(modifiers)) return false;
    bool sent = false;
    for (long id : {GetIdX(), GetIdY()}) {
        if (id < 0) continue;
        view->SendResetRequest(id);
        sent = true;
    }
    return sent;
}

