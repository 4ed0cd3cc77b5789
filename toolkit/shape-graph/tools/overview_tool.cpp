#include "toolkit/shape-graph/tools/overview_tool.h"

#include <cmath>
#include <limits>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/images/resample.h"
#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/core/coord_system.h"
#include "toolkit/shape-graph/core/graph_host.h"
#include "toolkit/shape-graph/core/object.h"
#include "toolkit/shape-graph/core/value.h"
#include "toolkit/shape-graph/tools/value_write.h"
#include "toolkit/shape-graph/values/control_binding.h"

namespace {

constexpr long kValueStart = 1, kValueZoomX = 2, kValueZoomY = 3, kValueScrollX = 4, kValueScrollY = 5;
constexpr float kNever = std::numeric_limits<float>::max();
// The thumbnail's resampling filter (Mitchell).
constexpr unsigned kThumbnailFilter = 6;
// Fill styles: the strip outside the selection, the zone under the mouse.
constexpr long kFillShade = 2, kFillHighlight = 3;

bool Inside(const GGeoRect<float>& r, const ZUZPxPoint& p) {
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

bool InBand(float v, float from, float to) { return from <= v && v < to; }

bool Degenerate(const GGeoRect<float>& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

ZUZToOverview::ZUZToOverview(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& start,
                             const GRP<ZUZValue>& zoomX, const GRP<ZUZValue>& zoomY, const GRP<ZUZValue>& scrollX,
                             const GRP<ZUZValue>& scrollY)
    : ZUZTool(name, owner) {
    const GRP<ZUZValue> values[] = {start, zoomX, zoomY, scrollX, scrollY};
    for (long key = kValueStart; key <= kValueScrollY; ++key) {
        if (values[key - kValueStart]) SetValue(key, values[key - kValueStart]);
    }
    SetPartInfo(kPartStrip, {1, 1, 0});
    for (long part : {kPartStrip, kPartBody, kPartLeft, kPartTop, kPartRight, kPartBottom, kPartTopLeft,
                      kPartTopRight, kPartBottomLeft, kPartBottomRight})
        behaviors_[part] = TBehavior{0, 0, kNever, kNever};
}

GRP<ZUZToOverview> ZUZToOverview::Create(const std::string& name, ZUZObject* owner, const GRP<ZUZValue>& start,
                                         const GRP<ZUZValue>& zoomX, const GRP<ZUZValue>& zoomY,
                                         const GRP<ZUZValue>& scrollX, const GRP<ZUZValue>& scrollY) {
    return GRP<ZUZToOverview>(new ZUZToOverview(name, owner, start, zoomX, zoomY, scrollX, scrollY));
}

bool ZUZToOverview::SetBehavior(long part, unsigned long onMoveX, unsigned long onMoveY, float unlockX,
                                float unlockY) {
    TBehavior& b = behaviors_[part];
    const bool changed = b.onMoveX != onMoveX || b.onMoveY != onMoveY;
    b = TBehavior{onMoveX, onMoveY, unlockX, unlockY};
    return changed;
}

ZUZToOverview::TBehavior ZUZToOverview::GetBehavior(long part) const {
    const auto found = behaviors_.find(part);
    return found == behaviors_.end() ? TBehavior{} : found->second;
}

bool ZUZToOverview::SetPxRectArea(const GGeoRect<float>& area) {
    if (!ZUZ::SetAttribute(geometry_.area, area)) return false;
    geometry_.selection = Clamped(geometry_.selection);
    return true;
}

bool ZUZToOverview::SetCornerSize(float size) { return ZUZ::SetAttribute(geometry_.cornerSize, size); }

GGeoRect<float> ZUZToOverview::Clamped(GGeoRect<float> r) const {
    const GGeoRect<float>& a = geometry_.area;
    const auto shift = [&r](float dx, float dy) { r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; };
    if (r.left < a.left) shift(a.left - r.left, 0);
    if (r.top < a.top) shift(0, a.top - r.top);
    if (r.right > a.right) shift(a.right - r.right, 0);
    if (r.bottom > a.bottom) shift(0, a.bottom - r.bottom);
    return {std::max(r.left, a.left), std::max(r.top, a.top), std::min(r.right, a.right),
            std::min(r.bottom, a.bottom)};
}

bool ZUZToOverview::SetPxRectSelection(const GGeoRect<float>& selection) {
    return ZUZ::SetAttribute(geometry_.selection, Clamped(selection));
}

GGeoRect<float> ZUZToOverview::Moved(const GGeoRect<float>& r) const {
    const ZUZPxPoint at = GetPxOffset();
    return {r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y};
}

GGeoRect<float> ZUZToOverview::GetPxRect() const { return Moved(geometry_.area); }

ZUZCoPointXY ZUZToOverview::GetZoom() const {
    const GRP<ZUZValue> x = GetValue(kValueZoomX), y = GetValue(kValueZoomY);
    return {x ? x->GetValue() : 1.0, y ? y->GetValue() : 1.0};
}

bool ZUZToOverview::SetZoom(const ZUZCoPointXY& zoom) {
    bool changed = false;
    if (const GRP<ZUZValue> x = GetValue(kValueZoomX)) changed |= ZUZ::WriteValue(*x, zoom.x, true, true, true);
    if (const GRP<ZUZValue> y = GetValue(kValueZoomY)) changed |= ZUZ::WriteValue(*y, zoom.y, true, true, true);
    return changed;
}

bool ZUZToOverview::SetAxisEnabled(bool x, bool y) {
    const bool changed = axisEnabledX_ != x || axisEnabledY_ != y;
    axisEnabledX_ = x;
    axisEnabledY_ = y;
    return changed;
}

bool ZUZToOverview::IsAvailable(long part) const {
    const TBehavior b = GetBehavior(part);
    const auto has = [this](long key) { return static_cast<bool>(GetValue(key)); };
    if ((b.onMoveX & kMoveLeftEdge) && !(has(kValueZoomX) && has(kValueScrollX))) return false;
    if ((b.onMoveX & kMoveRightEdge) && !has(kValueZoomX)) return false;
    if ((b.onMoveX & kScrollX) && !has(kValueScrollX)) return false;
    if ((b.onMoveY & kMoveTopEdge) && !(has(kValueZoomY) && has(kValueScrollY))) return false;
    if ((b.onMoveY & kMoveBottomEdge) && !has(kValueZoomY)) return false;
    if ((b.onMoveY & kScrollY) && !has(kValueScrollY)) return false;
    return true;
}

ZUZTool::Pair ZUZToOverview::Available(long part) const {
    return IsAvailable(part) ? Pair{part, 0} : Pair{};
}

ZUZTool::Pair ZUZToOverview::HitTest(const ZUZPxPoint& point) {
    const ZUZPxPoint at = GetPxOffset();
    const ZUZPxPoint p(point.x - at.x, point.y - at.y);
    if (!Inside(geometry_.area, p)) return {};
    const GGeoRect<float>& s = geometry_.selection;
    if (s.left >= s.right || s.top >= s.bottom) return Available(kPartStrip);
    const float c = geometry_.cornerSize;
    GGeoRect<float> outer = s, inner = s;
    if (IsAvailable(kPartLeft)) outer.left -= c, inner.left += c;
    if (IsAvailable(kPartTop)) outer.top -= c, inner.top += c;
    if (IsAvailable(kPartRight)) outer.right += c, inner.right -= c;
    if (IsAvailable(kPartBottom)) outer.bottom += c, inner.bottom -= c;
    const bool innerX = InBand(p.x, inner.left, inner.right), innerY = InBand(p.y, inner.top, inner.bottom);
    const bool left = InBand(p.x, outer.left, inner.left), right = InBand(p.x, inner.right, outer.right);
    const bool top = InBand(p.y, outer.top, inner.top), bottom = InBand(p.y, inner.bottom, outer.bottom);
    if (innerX && innerY) return Available(kPartBody);
    if (left && innerY) return Available(kPartLeft);
    if (top && innerX) return Available(kPartTop);
    if (right && innerY) return Available(kPartRight);
    if (bottom && innerX) return Available(kPartBottom);
    if (top && left) return Available(kPartTopLeft);
    if (top && right) return Available(kPartTopRight);
    if (bottom && left) return Available(kPartBottomLeft);
    if (bottom && right) return Available(kPartBottomRight);
    return Available(kPartStrip);
}

GGeoRect<float> ZUZToOverview::OnZUZTouch(const Pair& hit, const ZUZPxPoint& p, long mode) {
    GGeoRect<float> area = ZUZTool::OnZUZTouch(hit, p, mode);
    ZUZObject* owner = GetOwner();
    ZUZGraphHost* control = owner ? owner->GetControl() : nullptr;
    if (control && control->GetHoverHotSpot().part != hit.part) area |= GetPxInvalidRect();
    return area;
}

GGeoRect<float> ZUZToOverview::OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& p) {
    GGeoRect<float> area = ZUZTool::OnZUZActionBegin(hit, p);
    ZUZObject* owner = GetOwner();
    if (owner && owner->GetControl()) {
        if (const GRP<ZUZValue> start = GetValue(kValueStart)) start->SetValue(0, true, true, true);
        SetAxisEnabled(false, false);
        pressZoom_ = GetZoom();
        pressSelection_ = geometry_.selection;
        // Drags then arrive as the offset from the press.
        SetControlDragOffset(p);
    }
    area |= GetPxRect();
    return area;
}

void ZUZToOverview::Unlock(const TBehavior& b, const ZUZPxPoint& offset) {
    const bool x = axisEnabledX_ || (std::fabs(offset.x) > kUnlockDistance && !axisEnabledY_) ||
                   std::fabs(offset.x) > b.unlockX;
    const bool y = axisEnabledY_ || (std::fabs(offset.y) > kUnlockDistance && !x) || std::fabs(offset.y) > b.unlockY;
    SetAxisEnabled(x, y);
}

bool ZUZToOverview::Step(unsigned long code, float delta, GGeoRect<float>& s) {
    const GGeoRect<float>& a = geometry_.area;
    const GGeoRect<float>& p = pressSelection_;
    switch (code) {
        case kZoomX: return SetZoom({(1 + kZoomPerPixel * delta) * pressZoom_.x, pressZoom_.y});
        case kZoomY: return SetZoom({pressZoom_.x, (1 + kZoomPerPixel * delta) * pressZoom_.y});
        case kScrollX:
            s.left = p.left + delta, s.right = p.right + delta;
            s = Clamped(s);
            return ApplySelection(s, code);
        case kScrollY:
            s.top = p.top + delta, s.bottom = p.bottom + delta;
            s = Clamped(s);
            return ApplySelection(s, code);
        case kMoveLeftEdge: s.left = std::max(p.left + delta, a.left); break;
        case kMoveRightEdge: s.right = std::min(p.right + delta, a.right); break;
        case kMoveTopEdge: s.top = std::max(p.top + delta, a.top); break;
        case kMoveBottomEdge: s.bottom = std::min(p.bottom + delta, a.bottom); break;
        default: return false;
    }
    s = Clamped(s);
    const bool changed = ApplySelection(s, code);
    pressZoom_ = GetZoom();
    return changed;
}

// The offset is measured from the press for the whole drag, so the pixels
// moved while an axis was still locked count once it unlocks.
// The listeners hear of the step once it is applied, so that they see the
// window it made.
GGeoRect<float> ZUZToOverview::OnZUZAction(const Pair& hit, const ZUZPxPoint& p, bool inside, bool wasInside) {
    GGeoRect<float> area;
    const TBehavior b = GetBehavior(hit.part);
    Unlock(b, p);
    const float dx = axisEnabledX_ ? p.x : 0, dy = axisEnabledY_ ? p.y : 0;
    // Both steps move one selection, each along its own axis, from where
    // it was at the press.
    GGeoRect<float> s = pressSelection_;
    bool changed = Step(b.onMoveX, dx, s);
    changed |= Step(b.onMoveY, dy, s);
    if (changed) area |= GetPxRect();
    area |= ZUZTool::OnZUZAction(hit, p, inside, wasInside);
    return area;
}

bool ZUZToOverview::ApplySelection(GGeoRect<float> s, unsigned long code) {
    if (code == 0 || s.left >= s.right || s.top >= s.bottom || GetObjects().empty()) return false;
    const GRP<ZUZCoordSystem> system = GetObjects().front()->GetActiveCoordSystem();
    if (!system) return false;
    const GGeoRect<float>& a = geometry_.area;
    const ZUZCoRectXY& range = system->GetRangeRect();
    const double unitX = static_cast<float>((range.x2 - range.x1) / a.Width());
    const double unitY = static_cast<float>((range.y1 - range.y2) / a.Height());
    const GRP<ZUZValue> zoomXValue = GetValue(kValueZoomX), zoomYValue = GetValue(kValueZoomY);
    double zoomX = a.Width() / s.Width();
    double zoomY = a.Height() / s.Height();
    // The selection never gets narrower than the largest zoom shows.
    if ((code & kMoveLeftEdge) && zoomXValue && zoomXValue->GetMax() < zoomX) {
        s.left = static_cast<float>(s.right - a.Width() / zoomXValue->GetMax());
        zoomX = a.Width() / s.Width();
    }
    if ((code & kMoveTopEdge) && zoomYValue && zoomYValue->GetMax() < zoomY) {
        s.top = static_cast<float>(s.bottom - a.Height() / zoomYValue->GetMax());
        zoomY = a.Height() / s.Height();
    }
    const double scrollX = range.x1 + s.left * unitX;
    const double scrollY = range.y1 - s.top * unitY;
    bool changed = false;
    const auto set = [&changed, this](long key, double v) {
        if (const GRP<ZUZValue> value = GetValue(key)) changed |= ZUZ::WriteValue(*value, v, true, true, true);
    };
    set(kValueZoomX, zoomX);
    set(kValueZoomY, zoomY);
    set(kValueScrollX, scrollX);
    set(kValueScrollY, scrollY);
    return changed;
}

bool ZUZToOverview::UpdateSelection() {
    if (GetObjects().empty()) return false;
    const GRP<ZUZCoordSystem> system = GetObjects().front()->GetActiveCoordSystem();
    if (!system) return false;
    const GGeoRect<float>& a = geometry_.area;
    const ZUZCoRectXY& range = system->GetRangeRect();
    const ZUZCoPointXY origin = system->GetOrigin();
    const ZUZCoPointXY z = GetZoom();
    const double x0 = std::fabs(origin.x - range.x1) * a.Width() / (range.x2 - range.x1);
    const double y0 = std::fabs(origin.y - range.y1) * a.Height() / std::fabs(range.y2 - range.y1);
    const GGeoRect<float> s(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + a.Width() / z.x),
                            static_cast<float>(y0 + a.Height() / z.y));
    return SetPxRectSelection(s);
}

GGeoRect<float> ZUZToOverview::OnValueChanged(bool force, long valueId) {
    GGeoRect<float> area = ZUZTool::OnValueChanged(force, valueId);
    if (area.IsEmpty()) return area;
    const GGeoRect<float> before = geometry_.selection;
    if (UpdateSelection()) {
        area |= Moved(before);
        area |= Moved(geometry_.selection);
    }
    return area;
}

GGeoRect<float> ZUZToOverview::OnZUZOptionClick(const Pair&, const ZUZPxPoint&, const GModifier& modifiers) {
    if (!ZUZ::IsOptionAlone(modifiers)) return ZUZ::PxRectEmpty;
    GGeoRect<float> area;
    for (long key = kValueZoomX; key <= kValueScrollY; ++key) {
        if (const GRP<ZUZValue> value = GetValue(key)) value->ResetToDefault();
    }
    area |= GetPxRect();
    return area;
}

bool ZUZToOverview::SetMouseShape(const Pair& hit, const GModifier&, bool buttonDown) {
    const TBehavior b = GetBehavior(hit.part);
    const std::pair<unsigned long, unsigned long> key{buttonDown && !axisEnabledX_ ? 0 : b.onMoveX,
                                                      buttonDown && !axisEnabledY_ ? 0 : b.onMoveY};
    const TMouseShape* shape = GetMouseShape(key);
    ZUZObject* owner = GetOwner();
    ZUZGraphHost* control = owner ? owner->GetControl() : nullptr;
    return shape && control && control->ShowMouseShape(shape->image, shape->hotSpot);
}

bool ZUZToOverview::SetImage(const GRP<GImage>& image) {
    if (!image) return false;
    const GGeoRect<float>& a = geometry_.area;
    const long width = static_cast<long>(a.Width()), height = static_cast<long>(a.Height());
    if (width <= 0 || height <= 0) return false;
    if (!image_ || image_->GetWidth() != width || image_->GetHeight() != height)
        image_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!image_) return false;
    return GResample(*image, *image_, GResizeFilterFor(kThumbnailFilter), GMode());
}

bool ZUZToOverview::Draw(GPort& port, const GGeoRect<float>&) {
    ZUZObject* owner = GetOwner();
    ZUZGraphHost* control = owner ? owner->GetControl() : nullptr;
    if (!control || Degenerate(geometry_.area)) return false;
    GPortSaver saver(&port);
    const GGeoRect<float> a = Moved(geometry_.area);
    const GIFill stripFill = GetPartFillInfo(kPartStrip);
    const GILine stripLine = GetPartLineInfo(kPartStrip);
    if (stripFill.IsFillOn() && stripFill.GetFillColor().a != 0) {
        port.GIFill::Assign(stripFill);
        port.FillRect(a);
    }
    const GGeoRect<float> s = Moved(geometry_.selection);
    const bool hasSelection = !Degenerate(geometry_.selection);
    if (hasSelection) {
        const TBehavior b = GetBehavior(control->GetHoverHotSpot().part);
        const unsigned long bits = b.onMoveX | b.onMoveY;
        const float c = geometry_.cornerSize;
        const std::pair<unsigned long, GGeoRect<float>> zones[] = {
            {kMoveLeftEdge, {s.left - c, s.top, s.left + c, s.bottom}},
            {kMoveRightEdge, {s.right - c, s.top, s.right + c, s.bottom}},
            {kMoveTopEdge, {s.left, s.top - c, s.right, s.top + c}},
            {kMoveBottomEdge, {s.left, s.bottom - c, s.right, s.bottom + c}},
            {kScrollX, {s.left - c, s.top, s.right + c, s.bottom}},
            {kScrollY, {s.left, s.top - c, s.right, s.bottom + c}}};
        port.GIFill::Assign(GetFillInfoConst(kFillHighlight, ZUZAppeareance::kKeyPlain));
        for (const auto& [code, zone] : zones) {
            if ((bits & code) == code) port.FillRect(zone);
        }
    }
    if (image_) {
        image_->SetPosition({a.left, a.top});
        image_->DrawInPort(&port);
    }
    if (!(geometry_.selection == geometry_.area)) {
        port.GIFill::Assign(GetFillInfoConst(kFillShade, ZUZAppeareance::kKeyEnabled));
        if (!hasSelection) {
            port.FillRect(a);
        } else {
            port.FillRect({a.left, a.top, a.right, s.top});
            port.FillRect({a.left, s.bottom, a.right, a.bottom});
            port.FillRect({a.left, s.top, s.left, s.bottom});
            port.FillRect({s.right, s.top, a.right, s.bottom});
        }
    }
    if (stripLine.GetLineWidth() > 0 && stripLine.GetLineColor().a != 0) {
        port.GILine::Assign(stripLine);
        port.FrameRect(a);
    }
    return true;
}
