// How the effect slider looks, composed on a copy of what lies under it:
// the value bar between the bar origin and the value, the rest of the
// track beyond the value, the thumb on top; then the copy goes to the port
// in one go.

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/rect_rounding.h"
#include "toolkit/editors/sliders/fx_line.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/views/controls/control_look.h"

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);

}  // namespace

void GFXSliderLinear::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    DrawValueBar(canvas);
    DrawRestOfTrack(canvas);
    canvas->ClipToImage(GTruncatedRect(canvas->GetRectF()));
    const Point value = GetValuePos(0), offset = GetThumbOffset(0);
    SetImageMode(kThumbImage, kOver);
    DrawImage(canvas, {value.x - offset.x, value.y - offset.y}, kThumbImage);
    GControlDrawCanvas(port, canvas);
}

// The bar image shows only between the origin and the value; the origin's
// own pixel column belongs to a bar that lies to its left.
void GFXSliderLinear::DrawValueBar(const GRP<GImage>& canvas) {
    const Point origin = GetOriginPos(0), value = GetValuePos(0);
    if (origin == value) return;
    if (!GetImage(kBarImage)) {
        const Point start = GetTrackStart(0);
        if (IsHorizontal())
            DrawPartLine(canvas, kBarLine, {origin.x, start.y}, {value.x, start.y});
        else
            DrawPartLine(canvas, kBarLine, {start.x, value.y}, {start.x, origin.y});
        return;
    }
    const float width = static_cast<float>(canvas->GetWidth()), height = static_cast<float>(canvas->GetHeight());
    GGeoRect<float> span;
    if (IsHorizontal()) {
        span = origin.x >= value.x ? GGeoRect<float>{value.x, 0, origin.x + 1, height}
                                   : GGeoRect<float>{origin.x, 0, value.x, height};
    } else {
        span = {0, std::min(value.y, origin.y + 1), width, std::max(value.y, origin.y + 1)};
    }
    GGeoRect<float> clip;
    if (!GGeoRect<float>::Intersect(clip, span, trackRect_)) return;
    canvas->ClipToImage(GTruncatedRect(clip));
    SetImageMode(kBarImage, kOver);
    DrawImage(canvas, {0, 0}, kBarImage);
}

void GFXSliderLinear::DrawRestOfTrack(const GRP<GImage>& canvas) {
    // The value bar's clip must not cut the rest of the track.
    canvas->ClipToImage(GTruncatedRect(canvas->GetRectF()));
    const Point value = GetValuePos(0);
    if (!GetImage(kRestImage)) {
        const Point start = GetTrackStart(0), end = GetTrackEnd(0);
        if (IsHorizontal())
            DrawPartLine(canvas, kRestLine, {end.x, start.y}, {value.x, start.y});
        else
            DrawPartLine(canvas, kRestLine, {start.x, value.y}, {start.x, end.y});
        return;
    }
    const float width = static_cast<float>(canvas->GetWidth()), height = static_cast<float>(canvas->GetHeight());
    const GGeoRect<float> span =
        IsHorizontal() ? GGeoRect<float>{value.x, 0, width, height} : GGeoRect<float>{0, 0, width, value.y};
    canvas->ClipToImage(GTruncatedRect(span));
    SetImageMode(kRestImage, kOver);
    DrawImage(canvas, {0, 0}, kRestImage);
}

void GFXSliderLinear::DrawPartLine(const GRP<GImage>& canvas, long part, Point from, Point to) {
    GILine line = GetLineInfoConst(part, GControlHotSpotState(*this));
    line.SetColor(GFXLineColour(*this, GetLineInfoConst(part, 0).GetLineColor(), line.GetLineColor()));
    from = {std::max(from.x, trackRect_.left), std::max(from.y, trackRect_.top)};
    to = {std::min(to.x, trackRect_.right), std::min(to.y, trackRect_.bottom)};
    GFXDrawLine(canvas, line, from, to);
}
