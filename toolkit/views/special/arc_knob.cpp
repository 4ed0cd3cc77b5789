#include "toolkit/views/special/arc_knob.h"

#include "toolkit/drawing/port.h"
#include "toolkit/views/special/arc_pie_mask.h"

namespace {
constexpr float kPixelsPerRange = 96.0f;
}

float GArcKnobMouseScale(long range, float pixelsPerRange) {
    const float r = static_cast<float>(range);
    return r > pixelsPerRange ? pixelsPerRange / r / 3.0f : 1.0f;
}

GArcKnob::GArcKnob(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre, float radius,
                   float startAngle, float endAngle, long direction)
    : GSliderRadial(parent, info, senderId, 1) {
    AddGeometrie(centre, radius, startAngle, startAngle, endAngle, direction, 0);
}

GRP<GArcKnob> GArcKnob::Create(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre,
                               float radius, float startAngle, float endAngle, long direction) {
    return GRP<GArcKnob>(new GArcKnob(parent, info, senderId, centre, radius, startAngle, endAngle, direction));
}

GControl::GHotSpot GArcKnob::HitTestHotSpot(const Point& point) {
    const GGeoPoint<float> centre = GetCenter(0);
    SetDragOffset({point.x - centre.x, point.y - centre.y});
    return {kVerticalPart, 0};
}

float GArcKnob::GetMouseScale(long id, long mode) {
    if (mode == -1) return GControl::GetMouseScale(id, mode);
    return GArcKnobMouseScale(GetValueRange(id), kPixelsPerRange);
}

void GArcKnob::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (port == nullptr || !canvas) return;
    DrawImage(canvas, {0, 0}, 1);
    if (IsFullCircle(0)) {
        DrawImage(canvas, GImageArrayMixin::GetImageOffset(2), 2);
    } else if (const GRP<GImage> arc = GetImage(2)) {
        const GGeoPoint<float> at = GImageArrayMixin::GetImageOffset(2), centre = GetCenter(0);
        const GRP<GImage> cut =
            GClearPie(arc, {centre.x - at.x, centre.y - at.y}, GetValueAngle(0), GetStartAngle(0), GetDirection(0));
        if (cut) {
            cut->SetPosition(at);
            cut->DrawInto(canvas);
        }
    }
    const GGeoPoint<float> thumb = GetThumbPos(0), offset = GetThumbOffset(0);
    DrawImage(canvas, {thumb.x - offset.x, thumb.y - offset.y}, 0);
    canvas->SetPosition(0, 0);
    canvas->DrawInPort(port);
}
