// How the dual knob looks: for each ring in turn, the lit part of its arc
// from its start angle to its value, then its thumb, composed on a copy of
// what lies under the control and put into the port in one go.

#include "toolkit/editors/knobs/arc_mask.h"
#include "toolkit/editors/knobs/fx_radial_slider.h"
#include "toolkit/editors/knobs/thumb_tile.h"
#include "toolkit/views/controls/control_look.h"

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);
constexpr int32_t kPieSegments = 6;
constexpr float kDegreesPerTurn = 360.0f;
constexpr long kFirstArcImage = 2;

}  // namespace

bool GFXRadialSlider::DrawRing(const GRP<GImage>& canvas, long ring) {
    const long arcImage = kFirstArcImage + ring;
    if (GetImage(arcImage)) {
        if (IsFullCircle(ring)) {
            DrawImage(canvas, {0, 0}, arcImage);
        } else {
            SetImageMode(arcImage, kOver);
            GRP<GImage> arc;
            if (!DrawImageInto(arc, arcImage) || !arc) return false;
            if (GFXHideArcPie(arc, GetCenter(ring), GetValueAngle(ring), GetStartAngle(ring), GetDirection(ring),
                              kPieSegments)) {
                arc->SetFillMode(GMode());
                arc->SetPosition({0, 0});
                arc->DrawInto(canvas);
            }
        }
    }
    SetImageMode(ring, kOver);
    const Point at = GetThumbPos(ring), offset = GetThumbOffset(ring);
    const long column = GFXThumbColumn(PeekImage(ring), GetValueAngleWithOffset(ring) / kDegreesPerTurn);
    DrawImageFrame(canvas, {at.x - offset.x, at.y - offset.y}, ring, column, 0);
    return true;
}

void GFXRadialSlider::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    for (long ring = 0; ring < kRingCount; ++ring)
        if (!DrawRing(canvas, ring)) return;
    GControlDrawCanvas(port, canvas);
}
