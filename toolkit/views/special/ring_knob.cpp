#include "toolkit/views/special/ring_knob.h"

#include <cmath>
#include <string>

#include "toolkit/drawing/port.h"
#include "toolkit/views/special/recolour_images.h"

GMPL5RingKnob::GMPL5RingKnob(GView* parent, const TInfo& info, long senderId)
    : GSliderRadial(parent, info, senderId, 1) {}

GRP<GMPL5RingKnob> GMPL5RingKnob::Create(GView* parent, const TInfo& info, long senderId) {
    return GRP<GMPL5RingKnob>(new GMPL5RingKnob(parent, info, senderId));
}

GControl::GHotSpot GMPL5RingKnob::HitTestHotSpot(const Point& point) {
    SetToolTipOffset(static_cast<long>(GetFrame().Width()) + 1, 0);
    const GGeoPoint<float> centre = GetCenter(0);
    const float d = std::hypot(point.x - centre.x, point.y - centre.y);
    if (d <= GetInnerRadius(0)) {
        SetDragOffset({point.x - centre.x, point.y - centre.y});
        return {kVerticalPart, 0};
    }
    if (d > GetRadius(0) && d <= GetOuterRadius(0)) return {kRingPart, 0};
    return {0, -1};
}

void GMPL5RingKnob::Draw(GPort* port) {
    if (port == nullptr) return;
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    const GRP<GImage> ring = GetImage(2);
    if (ring && ring->GetTilingKind() == kTilingTiled) DrawImageFrame(canvas, GImageArrayMixin::GetImageOffset(2), 2, GetValue(0), 0);
    const GGeoPoint<float> centre = GetCenter(0), offset = GetThumbOffset(0);
    DrawImageFrameNorm(canvas, {centre.x - offset.x, centre.y - offset.y}, 0, GetValueAngleWithOffset(0) / 360.0f,
                       0);
    canvas->SetPosition(0, 0);
    canvas->DrawInPort(port);
}

void GMPL5RingKnob::HandleStyleChanged(long style, long tag) { RecolourImages(*this, 0, 3, style, tag); }
