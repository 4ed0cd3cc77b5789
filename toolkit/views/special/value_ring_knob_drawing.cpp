// How the value-ring knob looks, on a copy of what lies under it: the
// background of value 1, the lit ring, the reflection of the angle within
// its 45 degrees, the face at the value's angle and the value's text; a
// disabled knob shows only the reflection and the dimmed text.

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/ring_mask.h"
#include "toolkit/views/special/value_ring_knob.h"

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);
const Point kReflectionFromCentre{65, 65};
constexpr float kReflectionPeriod = 45;

}  // namespace

void GQdrRingKnob::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    const bool enabled = IsEnabled();
    const float angle = GetValueAngleWithOffset(0);
    if (enabled) {
        const long background = GetValue(1) == GetMaxValue(1) ? kFullBackground : kBackground;
        DrawImage(canvas, GImageArrayMixin::GetImageOffset(background), background);
        DrawRing(canvas);
    }
    SetImageMode(kReflectionImage, kOver);
    const float reflection = (kReflectionPeriod - std::fmod(angle, kReflectionPeriod)) / kReflectionPeriod;
    const Point centre = GetCenter(0);
    DrawImageFrame(canvas, {centre.x - kReflectionFromCentre.x, centre.y - kReflectionFromCentre.y},
                   kReflectionImage, Column(GetImage(kReflectionImage), reflection), 0);
    if (enabled) {
        const Point thumb = GetThumbPos(0), offset = GetThumbOffset(0);
        const Point faceAt = GImageArrayMixin::GetImageOffset(kFaceImage);
        DrawImageFrame(canvas, {thumb.x - offset.x - faceAt.x, thumb.y - offset.y - faceAt.y}, kFaceImage,
                       Column(GetImage(kFaceImage), angle / 360.0f), 0);
    }
    DrawValueText(canvas);
    GControlDrawCanvas(port, canvas);
}

void GQdrRingKnob::DrawRing(const GRP<GImage>& canvas) {
    if (!GetImage(kRingImage)) return;
    float from = 0, to = 0;
    if (!GKnobLitArc(*this, from, to)) return;
    GRP<GImage> ring;
    if (!ExtractTile(ring, kRingImage, 0, 0) || !ring) return;
    GDrawLitRing(*this, ring, GImageArrayMixin::GetImageOffset(kRingImage), from, to, canvas);
}

void GQdrRingKnob::DrawValueText(const GRP<GImage>& canvas) {
    const std::string text = GetValueDisplayText(0);
    if (text.empty() || valueArea_.IsEmpty()) return;
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return;
    GIText style = GetTextInfoConst(0, GControlHotSpotState(*this));
    style.SetColor(GControlDimmedColour(*this, style.GetTextColor()));
    port->GIText::Assign(style);
    port->GIFill::SetColor(style.GetTextColor());
    port->DrawText(valueArea_, {0, 0}, text);
}
