#include "plugins/delay/multitap/editor/multi_tap_delay_knob.h"

#include "toolkit/editors/knobs/thumb_tile.h"
#include "toolkit/views/controls/control_look.h"

namespace {

const GMode kOver(kModeSrcOver, 255);

}  // namespace

GMultiTapDelayKnob::GMultiTapDelayKnob(GView* parent, const TInfo& info, unsigned long id,
                                       const GGeoPoint<float>& centre, float radius, float startAngle,
                                       float endAngle, long direction)
    : GFXKnob(parent, info, id, centre, radius, startAngle, endAngle, direction) {}

GMultiTapDelayKnob::~GMultiTapDelayKnob() = default;

long GMultiTapDelayKnob::FaceColumn() const { return GFXThumbColumn(PeekImage(kThumbImage), GetNormValue(0)); }

GControl::GHotSpot GMultiTapDelayKnob::HitTestHotSpot(const Point& point) {
    const Point corner = GetThumbOffset(0);
    if (PeekImage(kThumbImage) && HitTest({point.x - corner.x, point.y - corner.y}, kThumbImage, FaceColumn(), 0)) {
        const Point thumb = GetThumbPos(0);
        SetDragOffset({point.x - thumb.x, point.y - thumb.y});
        return {kThumbPart, 0};
    }
    return HitTestAroundCentre(point);
}

void GMultiTapDelayKnob::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    const Point corner = GetThumbOffset(0);
    if (PeekImage(kBodyImage)) {
        SetImageMode(kBodyImage, kOver);
        DrawImage(canvas, corner, kBodyImage);
    }
    if (PeekImage(kThumbImage)) {
        SetImageMode(kThumbImage, kOver);
        DrawImageFrame(canvas, corner, kThumbImage, FaceColumn(), 0);
    }
    DrawPointerLine(canvas);
    GControlDrawCanvas(port, canvas);
}
