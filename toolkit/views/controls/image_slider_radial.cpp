#include "toolkit/views/controls/image_slider_radial.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Point = GGeoPoint<float>;

constexpr float kDegreesPerTurn = 360.0f;

}  // namespace

GImageSliderRadial::GImageSliderRadial(GView* parent, const TInfo& info, long senderId, const Point& centre,
                                       long radius, float startAngle, float endAngle, long direction)
    : GSliderRadial(parent, info, senderId, 1) {
    AddGeometrie(centre, static_cast<float>(radius), startAngle, startAngle, endAngle, direction, 0);
}

GImageSliderRadial::~GImageSliderRadial() { held_.Reset(); }

GControl::GHotSpot GImageSliderRadial::HitTestHotSpot(const Point& point) {
    const Point thumb = GetThumbPos(0);
    if (GetRadius(0) > 0) {
        const Point offset = GetThumbOffset(0);
        const Point inCap{point.x - (thumb.x - offset.x), point.y - (thumb.y - offset.y)};
        if (HitTest(inCap, kCapImage, CapColumn(), 0)) {
            SetDragOffset({point.x - thumb.x, point.y - thumb.y});
            return {kThumbPart, 0};
        }
    }
    return HitTestAroundCentre(point);
}

long GImageSliderRadial::CapColumn() const {
    const GRP<GImage> cap = GetImage(kCapImage);
    if (!cap) return 0;
    const long columns = cap->GetTileColumns();
    const long column = static_cast<long>(static_cast<float>(columns) * GetValueAngleWithOffset(0) / kDegreesPerTurn);
    return std::clamp(column, 0L, std::max(columns - 1, 0L));
}

bool GImageSliderRadial::HandleMouseMoved(const Point& point, long kind) {
    if (IsTracking()) return false;
    if (kind == kMouseInside) {
        Point local = point;
        RootToLocal(local);
        if (SetHoverHotSpot(HitTestHotSpot(local))) Invalidate();
        return true;
    }
    return GSliderRadial::HandleMouseMoved(point, kind);
}

void GImageSliderRadial::HandleStyleChanged(long style, long tag) {
    const std::string variant = std::to_string(tag);
    for (long id = kCapImage; id <= kBackgroundImage; ++id) RecolorImage(id, style, variant.c_str());
}

void GImageSliderRadial::ApplyScale(float factor) { ScaleImages(factor); }

void GImageSliderRadial::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GSliderRadial::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}
