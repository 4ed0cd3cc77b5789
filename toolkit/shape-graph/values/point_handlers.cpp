#include "toolkit/shape-graph/values/point_handlers.h"

template <typename Call>
GGeoRect<float> ZUZVhPosition2D::ForEachValue(Call call) const {
    GGeoRect<float> redraw;
    if (first_) redraw |= call(*first_);
    if (second_) redraw |= call(*second_);
    return redraw;
}

bool ZUZVhPosition2D::SetBeginActionPoint(const ZUZCoPointXY& p) {
    beginActionPoint_ = p - GetPoint();
    return true;
}

bool ZUZVhPosition2D::HasValueId(long id) const {
    return (first_ && first_->GetID() == id) || (second_ && second_->GetID() == id);
}

GRP<ZUZValue> ZUZVhPosition2D::GetValue(long index) const {
    if (index == 0) return first_;
    if (index == 1) return second_;
    return {};
}

bool ZUZVhPosition2D::GetValueRP(GRP<ZUZValue>& out, long index) const {
    out = GetValue(index);
    return index >= 0 && index < 2;
}

GGeoRect<float> ZUZVhPosition2D::ResetToDefault() {
    return ForEachValue([](ZUZValue& value) { return value.ResetToDefault(); });
}

GGeoRect<float> ZUZVhPosition2D::ReadFromControl() {
    return ForEachValue([](ZUZValue& value) { return value.ReadFromControl(); });
}

bool ZUZVhPosition2D::Synchronize() {
    const bool first = first_ && first_->Attach();
    const bool second = second_ && second_->Attach();
    return first || second;
}

GGeoRect<float> ZUZVhPosition2D::BeginActionPoint(const ZUZCoPointXY& p) {
    SetBeginActionPoint(p);
    return {};
}

GGeoRect<float> ZUZVhPosition2D::ActionPoint(const ZUZCoPointXY& p) {
    return SetPoint(GetActionPoint(p), true, false, true);
}

GGeoRect<float> ZUZVhPosition2D::EndActionPoint(const ZUZCoPointXY& p) {
    return SetPoint(GetActionPoint(p), true, true, true);
}

GGeoRect<float> ZUZVhPosition2D::HandleOptionClick(const GModifier& modifiers) {
    return ForEachValue([&modifiers](ZUZValue& value) { return value.HandleOptionClick(modifiers); });
}

GGeoRect<float> ZUZVhPosition2D::UpdateValue(bool force, long id) {
    return ForEachValue([force, id](ZUZValue& value) {
        return value.GetID() == id ? value.UpdateFromControl(force) : GGeoRect<float>();
    });
}

GGeoRect<float> ZUZVhPosition2D::SetSelected(bool selected) {
    return ForEachValue([selected](ZUZValue& value) { return value.SetSelected(selected); });
}

GRP<ZUZValueHandler> ZUZVhPosition2D_XY::Create(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y) {
    if (!x && !y) return {};
    return GRP<ZUZValueHandler>(new ZUZVhPosition2D_XY(x, y));
}

ZUZCoPointXY ZUZVhPosition2D_XY::GetPoint() const {
    return {First() ? First()->GetValue() : 0, Second() ? Second()->GetValue() : 0};
}

GGeoRect<float> ZUZVhPosition2D_XY::SetPoint(const ZUZCoPointXY& p, bool send, bool forced, bool sync) {
    GGeoRect<float> redraw;
    if (First()) redraw |= First()->SetValue(p.x, send, forced, sync);
    if (Second()) redraw |= Second()->SetValue(p.y, send, forced, sync);
    return redraw;
}

GRP<ZUZValueHandler> ZUZVhPosition2D_RA::Create(const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle) {
    if (!radius && !angle) return {};
    return GRP<ZUZValueHandler>(new ZUZVhPosition2D_RA(radius, angle));
}

ZUZCoPointXY ZUZVhPosition2D_RA::GetPoint() const {
    ZUZCoPointXY point;
    if (First() && Second()) point.SetPolar(First()->GetValue(), Second()->GetValue());
    return point;
}

GGeoRect<float> ZUZVhPosition2D_RA::SetPoint(const ZUZCoPointXY& p, bool send, bool forced, bool sync) {
    GGeoRect<float> redraw;
    if (First()) redraw |= First()->SetValue(p.GetLength(), send, forced, sync);
    if (Second()) redraw |= Second()->SetValue(p.GetAngle(), send, forced, sync);
    return redraw;
}
