// How the vocoder-family knob draws itself: body, value arc, pointer, the
// text of value 1 and the cover, all on a copy of what lies under it.

#include <cmath>
#include <numbers>
#include <string>

#include "toolkit/drawing/port.h"
#include "toolkit/foundation/numbers.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/special/arc_knob2.h"
#include "toolkit/views/special/arc_pie_mask.h"

namespace {

constexpr GRGB kPointerLight(200, 255, 255, 255), kPointerShade(200, 32, 32, 64);
constexpr GRGB kTextWhileOn(255, 0, 98, 127), kTextWhileOff(255, 0, 255, 0);
constexpr long kPointerStyle = 17;
constexpr float kTextSize = 9;
constexpr long kTextAlignment = 4;

}  // namespace

std::string GPartOfJoinedText(const std::string& text, bool first) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return text;
    return first ? text.substr(0, dash) : text.substr(dash + 1);
}

void GArcKnob2::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (port == nullptr || !canvas) return;
    DrawBody(canvas);
    DrawArc(canvas);
    if (GRP<GPort> onCanvas = GPort::CreateForImage(canvas)) {
        DrawPointer(*onCanvas);
        if (auxValue_ != 0) DrawSecondValueText(*onCanvas);
    }
    if (animator_.IsRunning() || coverA_.x == 0) DrawCover(canvas);
    canvas->SetPosition(0, 0);
    canvas->DrawInPort(port);
}

void GArcKnob2::DrawBody(const GRP<GImage>& canvas) {
    const GRP<GImage> body = GetImage(0);
    if (!body || body->GetTilingKind() != kTilingTiled) return;
    const long value = GetValue(0);
    const long column = value <= auxValue_ ? value : body->GetTileColumns() - 1;
    DrawImageFrame(canvas, GImageArrayMixin::GetImageOffset(0), 0, column, 0);
}

// The arc runs from the origin angle (where the value's arc starts) to the
// value angle, on whichever side of the origin the value lies: the rest of
// the ring, the pie from the far end of the arc round to its near end, is
// cleared.
void GArcKnob2::DrawArc(const GRP<GImage>& canvas) {
    const GRP<GImage> arc = GetImage(1);
    if (!arc) return;
    const GGeoPoint<float> at = GImageArrayMixin::GetImageOffset(1);
    if (IsFullCircle(0)) {
        DrawImage(canvas, at, 1);
        return;
    }
    const float s = GetStartAngle(0), o = GetOriginAngle(0), v = GetValueAngle(0);
    const bool ccw = GetDirection(0) == kCounterClockwise;
    float from = v, to = s;
    if (o != s) {
        const float dO = GAngleDistance(s, o, ccw, false), dV = GAngleDistance(s, v, ccw, false);
        if (dV != 360 && dV > dO) {
            from = v;
            to = o + 360;
        } else if (dO > dV || dV == 360) {
            from = o + 360;
            to = v;
        } else {
            return;  // the value sits on the origin: no arc
        }
    }
    const GGeoPoint<float> centre = GetCenter(0);
    const GRP<GImage> cut = GClearPie(arc, {centre.x - at.x, centre.y - at.y}, from, to, GetDirection(0));
    if (!cut) return;
    cut->SetPosition(at);
    cut->DrawInto(canvas);
}

// A light line from the inner to the outer radius at the value angle,
// then a shade half a pixel up and left of it.
void GArcKnob2::DrawPointer(GPort& port) {
    const float a = GInvertAngle(GetValueAngle(0)) * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    const float inner = GetInnerRadius(0), outer = GetOuterRadius(0);
    port.GILine::SetStyle(kPointerStyle);
    port.GILine::SetWidth(1);
    const GRGB colours[2] = {kPointerLight, kPointerShade};
    for (int pass = 0; pass < 2; ++pass) {
        const GGeoPoint<float> c(GetCenter(0).x - 0.5f * pass, GetCenter(0).y - 0.5f * pass);
        port.GILine::SetColor(colours[pass]);
        port.DrawLine({c.x + inner * cs, c.y + inner * sn}, {c.x + outer * cs, c.y + outer * sn}, true);
    }
}

// A text of two parts joined by "-" shows one of them: the first while
// Shift is held, the second otherwise.
void GArcKnob2::DrawSecondValueText(GPort& port) {
    GBaseView* root = GetRoot();
    const bool shift = root != nullptr && (root->GetCurrentModifiers().GetBits() & GModifier::kShift) != 0;
    const std::string text = GPartOfJoinedText(GetValueText(1), shift);
    port.GIText::SetSize(kTextSize);
    port.GIText::SetAlignment(kTextAlignment);
    port.GIText::SetColor(GetValue(0) != 0 ? kTextWhileOn : kTextWhileOff);
    const GGeoRect<float> field(kFieldLeft, 64, kFieldRight, 74);
    port.DrawText(field, {field.right - field.left, field.bottom - field.top}, text);
}

// The panels are drawn on a copy of the knob, which the mask then cuts to
// the cover's outline before it goes over the knob.
void GArcKnob2::DrawCover(const GRP<GImage>& canvas) {
    if (!HasImage(4)) return;
    GRP<GImage> cover = GImage::CreateBlank(canvas->GetWidth(), canvas->GetHeight(), kPixelFormatARGB);
    if (!cover) return;
    cover->Copy(*canvas);
    cover->SetPosition(0, 0);
    DrawImage(cover, coverA_, 2);
    DrawImage(cover, coverB_, 3);
    const GRP<GImage> mask = GetImage(4);
    mask->SetFillMode(GMode(kModeDstIn, 255));
    mask->SetPosition(GImageArrayMixin::GetImageOffset(4));
    mask->DrawInto(cover);
    cover->DrawInto(canvas);
}
