// How the text slider looks, composed on a copy of what lies under it:
// the bar from the value down to the bottom, the thumb, and the value in
// its box; then the copy goes to the port in one go.

#include <algorithm>
#include <string>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/rect_rounding.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/views/controls/control_look.h"

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);
// Where the bar image sits relative to the track's end.
constexpr float kBarInset = 4;

uint8_t Faded(uint8_t alpha, bool enabled) {
    return enabled ? static_cast<uint8_t>(static_cast<float>(alpha) / 1.5f) : static_cast<uint8_t>(alpha / 2);
}

}  // namespace

void GFXSliderLinearText::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    DrawValueBar(canvas);
    const Point value = GetValuePos(0), offset = GetThumbOffset(0);
    SetImageMode(kThumbImage, kOver);
    DrawImage(canvas, {value.x - offset.x, value.y - offset.y}, kThumbImage);
    DrawValueText(canvas);
    GControlDrawCanvas(port, canvas);
}

// The bar runs from the value's height down to the bottom of the slider,
// whichever way the track runs.
void GFXSliderLinearText::DrawValueBar(const GRP<GImage>& canvas) {
    const Point origin = GetOriginPos(0), value = GetValuePos(0);
    if (origin == value || !GetImage(kBarImage)) return;
    const GGeoRect<float> bounds = GetBounds();
    const GGeoRect<float> span{0, std::min(value.y, bounds.bottom), static_cast<float>(canvas->GetWidth()),
                               std::max(value.y, bounds.bottom)};
    GGeoRect<float> clip;
    if (!GGeoRect<float>::Intersect(clip, span, bounds)) return;
    const GGeoRect<long> saved = canvas->GetClip();
    canvas->ClipToImage(GTruncatedRect(clip));
    const Point end = GetTrackEnd(0);
    SetImageMode(kBarImage, kOver);
    DrawImage(canvas, {end.x - kBarInset, end.y - kBarInset}, kBarImage);
    canvas->ClipToImage(saved);
}

void GFXSliderLinearText::DrawValueText(const GRP<GImage>& canvas) {
    GIText style = GetTextInfoConst(0, GControlHotSpotState(*this));
    if (style.GetTextFont() == 0) return;
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return;
    GRGB fill = style.GetTextSecondColor();
    if (!IsEnabled() || GetActiveState() != 2) {
        GRGB text = GetTextInfoConst(0, 0).GetTextColor();
        text.a = Faded(text.a, IsEnabled());
        fill.a = Faded(fill.a, IsEnabled());
        style.SetColor(text);
    }
    const Point at = GetValuePos(0);
    const GGeoRect<float> box{at.x + textOffset_.x, at.y + textOffset_.y, at.x + textOffset_.x + kTextWidth,
                              at.y + textOffset_.y + kTextHeight};
    port->GIText::Assign(style);
    port->GIFill::SetColor(fill);
    // The port fills down to and including the bottom row it is given.
    port->FillRect({box.left, box.top, box.right, box.bottom - 1});
    const std::string text = GetValueText(0) + GetValueUnit(0);
    // A second pass over the same glyphs firms up their anti-aliased edges
    // on the small box.
    port->DrawText(box, {0, 0}, text);
    port->DrawText(box, {0, 0}, text);
}
