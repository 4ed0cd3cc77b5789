// How a knob looks, composed on a copy of what lies under it: the lit part
// of the value arc, then the thumb in its tile; the copy then goes to the
// port in one go, so the screen never shows half a knob.

#include <cstring>

#include "toolkit/drawing/port.h"
#include "toolkit/editors/knobs/arc_mask.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/thumb_tile.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/knob_angles.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/controls/ring_mask.h"  // GKnobLitArc

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);
constexpr int32_t kPieSegments = 7;

}  // namespace

bool GFXKnob::DrawArcAndThumb(const GRP<GImage>& canvas, float thumbTile) {
    if (GetImage(kArcImage)) {
        if (IsFullCircle(0)) {
            DrawImage(canvas, {0, 0}, kArcImage);
        } else {
            float litFrom = 0, litTo = 0;
            // An aux point on the value lights nothing.
            if (GKnobLitArc(*this, litFrom, litTo)) {
                SetImageMode(kArcImage, kOver);
                GRP<GImage> arc = TakeArcCopy();
                if (!DrawImageInto(arc, kArcImage) || !arc) return false;
                // Without a port on the copy the arc is left out; the thumb
                // still shows.
                if (GFXHideArcPie(arc, GetCenter(0), litTo, litFrom, GetDirection(0), kPieSegments)) {
                    arc->SetFillMode(GMode());
                    arc->SetPosition({0, 0});
                    arc->DrawInto(canvas);
                }
            }
        }
    }
    SetImageMode(kThumbImage, kOver);
    const Point at = GetThumbPos(0), offset = GetThumbOffset(0);
    const long column = GFXThumbColumn(GetImage(kThumbImage), thumbTile);
    DrawImageFrame(canvas, {at.x - offset.x, at.y - offset.y}, kThumbImage, column, 0);
    DrawPointerLine(canvas);
    return true;
}

GRP<GImage> GFXKnob::TakeArcCopy() {
    const GRP<GImage> picture = GetImage(kArcImage);
    // Only colour pixels are cut in place: other copies go through a port.
    if (!picture || picture->GetFormat() != kPixelFormatARGB) return {};
    // A copy still held elsewhere, or of another size, is not reused.
    if (!arcCopy_ || arcCopy_->GetRefCount() != 1 || arcCopy_->GetWidth() != picture->GetWidth() ||
        arcCopy_->GetHeight() != picture->GetHeight() || arcCopy_->GetData() == nullptr) {
        arcCopy_ = GImage::CreateLike(picture);
        return arcCopy_;
    }
    // The arc is blended over it: it must be as transparent as a new one.
    std::memset(arcCopy_->GetData(), 0, static_cast<size_t>(arcCopy_->GetBufferLength()));
    arcCopy_->ClipToImage(GGeoRect<long>(0, 0, arcCopy_->GetWidth(), arcCopy_->GetHeight()));
    return arcCopy_;
}

// Drawn over the thumb, so a pointer line always shows where the knob points.
void GFXKnob::DrawPointerLine(const GRP<GImage>& canvas) {
    GILine style = GetLineInfoConst(0, GControlHotSpotState(*this));
    if (style.GetLineWidth() <= 0) return;
    const float length = GetRadius2(0) > 0 ? GetRadius2(0) : GetRadius(0);
    if (length <= 0) return;
    style.SetColor(GControlDimmedColour(*this, style.GetLineColor()));
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return;
    const Point centre = GetCenter(0);
    GPath line;
    line.AddMoveTo(centre);
    line.AddLineTo(GPointAtAngle(centre, length, GetValueAngle(0)));
    line.GILine::Assign(style);
    line.GIFill::SetNoFill();
    line.Draw(port);
}

void GFXKnob::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    if (DrawArcAndThumb(canvas, AngleTile())) GControlDrawCanvas(port, canvas);
}
