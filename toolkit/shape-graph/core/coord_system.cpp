#include "toolkit/shape-graph/core/coord_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/shape-graph/core/attributes.h"
#include "toolkit/shape-graph/core/constants.h"

namespace {

// 2^-1024: a limit of 0 stands for "no limit" without letting a scale reach 0.
const double kSmallestScale = std::ldexp(1.0, -1024);
constexpr double kLargestScale = 10000;
constexpr double kFloatLimit = std::numeric_limits<float>::max();

// A value far outside the pixel range lands on the largest float instead of
// converting out of range.
float SaturatedFloat(double v) {
    if (std::isnan(v)) return static_cast<float>(v);
    return static_cast<float>(std::clamp(v, -kFloatLimit, kFloatLimit));
}

double WithSignOf(double magnitude, double model) { return model < 0 ? -magnitude : magnitude; }

double ClampMagnitude(double requested, double low, double high) {
    return std::min(std::max(std::abs(requested), low), high);
}

double LimitOrSmallest(double limit) { return std::abs(limit == 0 ? kSmallestScale : limit); }

// A single-precision root of a double sum, as hit tests measure.
double Distance(const ZUZCoPointXY& a, const ZUZCoPointXY& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

double PixelsPerUnit(float pixels, double units) { return units == 0 ? 0 : pixels / units; }

}  // namespace

ZUZCoordSystem::ZUZCoordSystem(const std::string& name, const ZUZCoPointXY& origin, const ZUZPxPoint& pxSize,
                               const ZUZCoPointXY& scale)
    : name_(name),
      scale_(scale),
      minScale_(kSmallestScale, kSmallestScale),
      maxScale_(kLargestScale, kLargestScale),
      zoomReference_(scale),
      homeScale_(scale),
      alternateScale_(scale),
      origin_(origin),
      homeOrigin_(origin),
      alternateOrigin_(origin),
      pxSize_(pxSize),
      rangeRect_(-kFloatLimit, kFloatLimit, kFloatLimit, -kFloatLimit) {}

GRP<ZUZCoordSystem> ZUZCoordSystem::Create(const std::string& name, const ZUZCoPointXY& origin,
                                           const ZUZPxPoint& pxSize, const ZUZCoPointXY& scale, AxisFlags flags) {
    GRP<ZUZCoordSystem> system(new ZUZCoordSystem(name, origin, pxSize, scale));
    system->SetAxisSigns(flags);
    system->homeScale_ = system->alternateScale_ = system->scale_;
    system->homeOrigin_ = system->alternateOrigin_ = system->origin_;
    return system;
}

GRP<ZUZCoordSystem> ZUZCoordSystem::CreateFromRects(const std::string& name, const GGeoRect<float>& pxFrame,
                                                    const GGeoRect<float>& pxArea, const ZUZCoRectXY& coRect,
                                                    AxisFlags flags) {
    const ZUZPxPoint pxSize(pxFrame.right - pxFrame.left, pxFrame.bottom - pxFrame.top);
    const ZUZCoPointXY coSize = coRect.GetSize();
    const double sx = PixelsPerUnit(pxArea.right - pxArea.left, coSize.x);
    const double sy = PixelsPerUnit(pxArea.bottom - pxArea.top, coSize.y);
    // An axis without a scale has its area's first value at every pixel.
    const auto originOf = [](double frameStart, double areaStart, double scale, double firstValue) {
        return scale == 0 ? firstValue : (frameStart - areaStart) / scale + firstValue;
    };
    const ZUZCoPointXY origin(originOf(pxFrame.left, pxArea.left, flags.reverseX ? -sx : sx, coRect.x1),
                              originOf(pxFrame.top, pxArea.top, flags.reverseY ? -sy : sy, coRect.y1));
    return Create(name, origin, pxSize, {sx, sy}, flags);
}

float ZUZCoordSystem::MapCoToPx(double v, double scale, double origin) const {
    return SaturatedFloat((v - origin) * scale);
}

double ZUZCoordSystem::MapPxToCo(float p, double scale, double origin) const {
    return scale == 0 ? origin : p / scale + origin;
}

float ZUZCoordSystem::MapDCoToPx(double d, double scale) const { return SaturatedFloat(d * scale); }

double ZUZCoordSystem::MapDPxToCo(float p, double scale) const { return scale == 0 ? 0 : p / scale; }

GGeoRect<float> ZUZCoordSystem::CoToPx(const ZUZCoRectXY& r) const {
    return {XCoToPx(r.x1), YCoToPx(r.y1), XCoToPx(r.x2), YCoToPx(r.y2)};
}

ZUZCoRectXY ZUZCoordSystem::PxToCo(const GGeoRect<float>& r) const {
    return {XPxToCo(r.left), YPxToCo(r.top), XPxToCo(r.right), YPxToCo(r.bottom)};
}

GGeoRect<float> ZUZCoordSystem::DCoToPx(const ZUZCoRectXY& r) const {
    return {DXCoToPx(r.x1), DYCoToPx(r.y1), DXCoToPx(r.x2), DYCoToPx(r.y2)};
}

ZUZCoRectXY ZUZCoordSystem::DPxToCo(const GGeoRect<float>& r) const {
    return {DXPxToCo(r.left), DYPxToCo(r.top), DXPxToCo(r.right), DYPxToCo(r.bottom)};
}

ZUZCoRectXY ZUZCoordSystem::GetCoRect() const { return {origin_, origin_ + DPxToCo(pxSize_)}; }

ZUZCoRectXY ZUZCoordSystem::GetViewCoRect() const {
    return {origin_.x, origin_.y, origin_.x + MapDPxToCo(pxSize_.x, scale_.x),
            origin_.y + MapDPxToCo(pxSize_.y, scale_.y)};
}

ZUZCoPointXY ZUZCoordSystem::GetScaleToFit(const ZUZCoRectXY& r) const {
    return {PixelsPerUnit(pxSize_.x, r.x2 - r.x1), PixelsPerUnit(pxSize_.y, std::abs(r.y2 - r.y1))};
}

bool ZUZCoordSystem::SetScale(const ZUZCoPointXY& requested) {
    const ZUZCoPointXY limited(WithSignOf(ClampMagnitude(requested.x, minScale_.x, maxScale_.x), scale_.x),
                               WithSignOf(ClampMagnitude(requested.y, minScale_.y, maxScale_.y), scale_.y));
    if (!ZUZ::SetAttribute(scale_, limited)) return false;
    // A zoom is a magnification whichever way its axis runs: a signed
    // factor would fall below the zoom value's range and come back as 1x.
    if (zoomXValue_) zoomXValue_->SetValue(std::abs(scale_.x / zoomReference_.x), true, true, true);
    if (zoomYValue_) zoomYValue_->SetValue(std::abs(scale_.y / zoomReference_.y), true, true, true);
    // Zooming out may show past the range's far side: the view comes back
    // inside, and the scroll values with it.
    SetOrigin(origin_);
    return true;
}

bool ZUZCoordSystem::SetMinScale(const ZUZCoPointXY& s) {
    return ZUZ::SetAttribute(minScale_, ZUZCoPointXY(LimitOrSmallest(s.x), LimitOrSmallest(s.y)));
}

bool ZUZCoordSystem::SetMaxScale(const ZUZCoPointXY& s) {
    return ZUZ::SetAttribute(maxScale_, ZUZCoPointXY(LimitOrSmallest(s.x), LimitOrSmallest(s.y)));
}

bool ZUZCoordSystem::SetZoomReference(const ZUZCoPointXY& s) {
    return ZUZ::SetAttribute(zoomReference_, ZUZCoPointXY(LimitOrSmallest(s.x), LimitOrSmallest(s.y)));
}

bool ZUZCoordSystem::SetHomeScale(const ZUZCoPointXY& s) { return ZUZ::SetAttribute(homeScale_, s); }
bool ZUZCoordSystem::SetAlternateScale(const ZUZCoPointXY& s) { return ZUZ::SetAttribute(alternateScale_, s); }
bool ZUZCoordSystem::SetHomeOrigin(const ZUZCoPointXY& o) { return ZUZ::SetAttribute(homeOrigin_, o); }
bool ZUZCoordSystem::SetAlternateOrigin(const ZUZCoPointXY& o) { return ZUZ::SetAttribute(alternateOrigin_, o); }

bool ZUZCoordSystem::SetAxisSigns(AxisFlags flags) {
    bool negated = false;
    if ((scale_.x < 0) != flags.reverseX) {
        scale_.x = -scale_.x;
        negated = true;
    }
    if ((scale_.y < 0) != flags.reverseY) {
        scale_.y = -scale_.y;
        negated = true;
    }
    if (negated) alternateScale_ = scale_;
    return negated;
}

bool ZUZCoordSystem::SetOrigin(const ZUZCoPointXY& requested) {
    const ZUZCoRectXY visible = GetCoRect().Offset(requested - origin_);
    ZUZCoPointXY o = requested;
    // The far sides first, then the near sides against the request: a view
    // larger than the range lines up with the range's far sides.
    if (visible.x2 > rangeRect_.x2) o.x = requested.x - (visible.x2 - rangeRect_.x2);
    if (rangeRect_.y2 > visible.y2) o.y = requested.y + (rangeRect_.y2 - visible.y2);
    if (requested.x < rangeRect_.x1) o.x = rangeRect_.x1;
    if (requested.y > rangeRect_.y1) o.y = rangeRect_.y1;
    if (!ZUZ::SetAttribute(origin_, o)) return false;
    if (scrollXValue_) scrollXValue_->SetValue(origin_.x, true, true, true);
    if (scrollYValue_) scrollYValue_->SetValue(origin_.y, true, true, true);
    return true;
}

bool ZUZCoordSystem::SetRangeRect(const ZUZCoRectXY& range) {
    if (!ZUZ::SetAttribute(rangeRect_, range)) return false;
    SetOrigin(origin_);
    return true;
}

bool ZUZCoordSystem::SetPxSize(const ZUZPxPoint& size) {
    ZUZCoRectXY visible(origin_, origin_ + DPxToCo(size));
    const ZUZCoPointXY shown = visible.GetSize(), whole = rangeRect_.GetSize();
    if (shown.x > whole.x) visible.x2 += (visible.x2 > visible.x1 ? -1 : 1) * (shown.x - whole.x);
    if (shown.y > whole.y) visible.y2 += (visible.y2 > visible.y1 ? -1 : 1) * (shown.y - whole.y);
    const bool sizeChanged = ZUZ::SetAttribute(pxSize_, DCoToPx(ZUZCoPointXY(visible.x2 - visible.x1,
                                                                            visible.y2 - visible.y1)));
    const ZUZCoPointXY moved(origin_.x - std::max(0.0, visible.x2 - rangeRect_.x2),
                             origin_.y - std::min(0.0, visible.y2 - rangeRect_.y2));
    const bool originChanged = SetOrigin(moved);
    return sizeChanged || originChanged;
}

bool ZUZCoordSystem::SwapScale() {
    const ZUZCoPointXY other = alternateScale_;
    alternateScale_ = scale_;
    return SetScale(other);
}

bool ZUZCoordSystem::SwapOrigin() {
    const ZUZCoPointXY other = alternateOrigin_;
    alternateOrigin_ = origin_;
    return SetOrigin(other);
}

bool ZUZCoordSystem::BindScrollValues(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y) {
    bool changed = false;
    if (x) {
        changed |= ZUZ::SetAttribute(scrollXValue_, x);
        changed |= SetOrigin({x->GetValue(), origin_.y});
        changed |= SetRangeRect({x->GetMin(), rangeRect_.y1, x->GetMax(), rangeRect_.y2});
    }
    if (y) {
        changed |= ZUZ::SetAttribute(scrollYValue_, y);
        changed |= SetOrigin({origin_.x, y->GetValue()});
        changed |= SetRangeRect({rangeRect_.x1, y->GetMax(), rangeRect_.x2, y->GetMin()});
    }
    return changed;
}

bool ZUZCoordSystem::BindZoomValues(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y) {
    bool changed = false;
    if (x) {
        changed |= ZUZ::SetAttribute(zoomXValue_, x);
        changed |= SetScale({x->GetValue() * zoomReference_.x, scale_.y});
        changed |= SetMinScale({x->GetMin() * zoomReference_.x, minScale_.y});
        changed |= SetMaxScale({x->GetMax() * zoomReference_.x, maxScale_.y});
    }
    if (y) {
        changed |= ZUZ::SetAttribute(zoomYValue_, y);
        changed |= SetScale({scale_.x, y->GetValue() * zoomReference_.y});
        changed |= SetMinScale({minScale_.x, y->GetMin() * zoomReference_.y});
        changed |= SetMaxScale({maxScale_.x, y->GetMax() * zoomReference_.y});
    }
    return changed;
}

bool ZUZCoordSystem::HasValueID(long id) const {
    for (const GRP<ZUZValue>* bound : {&scrollXValue_, &scrollYValue_, &zoomXValue_, &zoomYValue_}) {
        if (*bound && (*bound)->GetID() == id) return true;
    }
    return false;
}

bool ZUZCoordSystem::SyncValues() {
    bool changed = false;
    for (GRP<ZUZValue>* bound : {&scrollXValue_, &scrollYValue_, &zoomXValue_, &zoomYValue_}) {
        // Held while it runs: a value may rebind this system.
        const GRP<ZUZValue> value = *bound;
        if (value) changed |= value->Attach();
    }
    return changed;
}

bool ZUZCoordSystem::OnValueChanged(long id) {
    bool changed = false;
    // Snapshots, so that a write back into a bound value cannot free the one
    // being read.
    const GRP<ZUZValue> scrollX = scrollXValue_, scrollY = scrollYValue_, zoomX = zoomXValue_, zoomY = zoomYValue_;
    if (scrollX && scrollX->GetID() == id) {
        changed |= !scrollX->UpdateFromControl(false).IsEmpty();
        changed |= SetOrigin({scrollX->GetValue(), origin_.y});
    }
    if (scrollY && scrollY->GetID() == id) {
        changed |= !scrollY->UpdateFromControl(false).IsEmpty();
        changed |= SetOrigin({origin_.x, scrollY->GetValue()});
    }
    if (zoomX && zoomX->GetID() == id) {
        changed |= !zoomX->UpdateFromControl(false).IsEmpty();
        changed |= SetScale({zoomX->GetValue() * zoomReference_.x, scale_.y});
    }
    if (zoomY && zoomY->GetID() == id) {
        changed |= !zoomY->UpdateFromControl(false).IsEmpty();
        changed |= SetScale({scale_.x, zoomY->GetValue() * zoomReference_.y});
    }
    return changed;
}

ZUZCoPointXY ZUZCoordSystem::GetCoDistance(const ZUZCoPointXY& p, const ZUZCoLineXY& segment) const {
    ZUZCoPointXY foot;
    if (segment.p2.x == segment.p1.x) foot = {segment.p1.x, p.y};
    else if (segment.p2.y == segment.p1.y) foot = {p.x, segment.p1.y};
    else foot = segment.GetPerpendicularFoot(p);
    const double length = Distance(segment.p1, segment.p2);
    if (Distance(foot, segment.p1) > length) foot = segment.p2;
    else if (Distance(foot, segment.p2) > length) foot = segment.p1;
    return foot - p;
}

ZUZCoPointXY ZUZCoordSystem::GetCoDistance(const ZUZCoPointXY& p, const ZUZCoRectXY& r, bool insideIsZero) const {
    if (insideIsZero && r.Contains(p.x, p.y)) return ZUZ::CoPointZero;
    const ZUZCoLineXY edges[] = {
        {{r.x1, r.y1}, {r.x2, r.y1}},  // top
        {{r.x2, r.y1}, {r.x2, r.y2}},  // right
        {{r.x2, r.y2}, {r.x1, r.y2}},  // bottom
        {{r.x1, r.y2}, {r.x1, r.y1}},  // left
    };
    constexpr double kFar = std::numeric_limits<double>::max();
    ZUZCoPointXY best(kFar, kFar);
    double bestLength = kFar;
    for (const ZUZCoLineXY& edge : edges) {
        const ZUZCoPointXY toEdge = GetCoDistance(p, edge);
        const double length = toEdge.GetLength();
        if (length < bestLength) {
            best = toEdge;
            bestLength = length;
        }
    }
    return best;
}
