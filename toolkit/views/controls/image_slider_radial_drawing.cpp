// How the image knob looks, on a copy of what lies under it: the
// background in its enabled or disabled column, the lit part of the value
// ring, and the cap in the tile of the value angle (left out when the knob
// is disabled); then the copy goes to the port in one go.

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/image_slider_radial.h"
#include "toolkit/views/controls/ring_mask.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);
constexpr int32_t kArcPoints = 36;

}  // namespace

void GImageSliderRadial::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    if (const GRP<GImage> background = GetImage(kBackgroundImage)) {
        const long column = IsEnabled() ? 0 : std::max(background->GetTileColumns() - 1, 0);
        DrawImageFrame(canvas, GSliderRadial::GetImageOffset(0), kBackgroundImage, column, 0);
    }
    if (GetImage(kRingImage))
        DrawRingImage(canvas);
    else
        DrawRingArc(canvas);
    if (IsEnabled()) {
        SetImageMode(kCapImage, kOver);
        const Point thumb = GetThumbPos(0), offset = GetThumbOffset(0);
        DrawImageFrame(canvas, {thumb.x - offset.x, thumb.y - offset.y}, kCapImage, CapColumn(), 0);
    }
    GControlDrawCanvas(port, canvas);
}

// The ring image shows where the knob is lit: a pie over the rest of the
// turn clears a copy of it before it goes onto the canvas.
void GImageSliderRadial::DrawRingImage(const GRP<GImage>& canvas) {
    const Point ringAt = GSliderRadial::GetImageOffset2(0);
    if (IsFullCircle(0)) {
        DrawImage(canvas, ringAt, kRingImage);
        return;
    }
    float from = 0, to = 0;
    if (!GKnobLitArc(*this, from, to)) return;
    SetImageMode(kRingImage, kOver);
    GRP<GImage> ring;
    if (!ExtractTile(ring, kRingImage, 0, 0) || !ring) return;
    GDrawLitRing(*this, ring, ringAt, from, to, canvas);
}

void GImageSliderRadial::DrawRingArc(const GRP<GImage>& canvas) {
    const float radius2 = GetRadius2(0);
    if (radius2 <= 0) return;
    const bool shown = IsFullCircle(0) || GetAuxValue(0) != 0 || GetValue(0) > GetMinValue(0);
    float from = 0, to = 0;
    // Equal angles would make a whole circle of nothing lit.
    if (!shown || !GKnobLitArc(*this, from, to) || from == to) return;
    GILine style = GetLineInfoConst(0, GControlHotSpotState(*this));
    if (style.GetLineWidth() <= 0) return;
    style.SetColor(GControlDimmedColour(*this, style.GetLineColor()));
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return;
    GPath arc;
    if (!arc.AddArc(GetCenter(0), radius2, from, to, kArcPoints, static_cast<int32_t>(GetDirection(0)))) return;
    arc.GILine::Assign(style);
    arc.GIFill::SetNoFill();
    arc.Draw(port);
}
