// How the image slider looks, on a copy of what lies under it: the
// background in the column of its look, the fill from the fill origin to
// the value, the thumb on top; then the copy goes to the port in one go.

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/rect_rounding.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/image_slider_linear.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);

}  // namespace

void GImageSliderLinear::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    const long look = GetLook();
    DrawImageFrame(canvas, {0, 0}, kBackgroundImage, look, 0);
    DrawFill(canvas);
    SetImageMode(kThumbImage, kOver);
    const Point value = GetValuePos(0), offset = GetThumbOffset(0);
    DrawImageFrame(canvas, {value.x - offset.x, value.y - offset.y}, kThumbImage, look, 0);
    GControlDrawCanvas(port, canvas);
}

void GImageSliderLinear::DrawFill(const GRP<GImage>& canvas) {
    const Point origin = GetOriginPos(0), value = GetValuePos(0);
    if (origin.x == value.x && origin.y == value.y) return;
    if (HasImage(kFillImage) && GetImage(kFillImage))
        DrawFillImage(canvas, origin, value);
    else
        DrawFillLine(canvas, origin, value);
}

// The fill image shows only over the span between the origin and the
// value, across the whole canvas.
void GImageSliderLinear::DrawFillImage(const GRP<GImage>& canvas, const Point& origin, const Point& value) {
    const float width = static_cast<float>(canvas->GetWidth()), height = static_cast<float>(canvas->GetHeight());
    GGeoRect<float> span;
    if (IsHorizontalAt(0)) {
        // The origin's own pixel column belongs to the fill only on its left side.
        const float from = origin.x >= value.x ? origin.x + 1 : origin.x;
        span = {std::min(from, value.x), 0, std::max(from, value.x), height};
    } else {
        span = {0, std::min(origin.y, value.y), width, std::max(origin.y, value.y)};
    }
    GGeoRect<float> clip;
    if (!GGeoRect<float>::Intersect(clip, span, GetBounds())) return;
    canvas->ClipToImage(GTruncatedRect(clip));
    SetImageMode(kFillImage, kOver);
    DrawImage(canvas, {0, 0}, kFillImage);
    canvas->ClipToImage(GTruncatedRect(GetBounds()));
}

void GImageSliderLinear::DrawFillLine(const GRP<GImage>& canvas, const Point& origin, const Point& value) {
    GILine style = GetLineInfoConst(0, GControlHotSpotState(*this));
    const float width = style.GetLineWidth();
    if (width <= 0) return;
    style.SetColor(GControlDimmedColour(*this, style.GetLineColor()));
    const Point start = GetTrackStart(0);
    const bool horizontal = IsHorizontalAt(0);
    const Point from = horizontal ? Point{origin.x, start.y} : Point{start.x, origin.y};
    const Point to = horizontal ? Point{value.x, start.y} : Point{start.x, value.y};
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return;
    if (width == 1) {
        port->GILine::Assign(style);
        port->DrawLine(from, to, false);
        return;
    }
    GPath path;
    path.AddMoveTo(from);
    path.AddLineTo(to);
    path.GILine::Assign(style);
    path.GIFill::SetNoFill();
    path.Draw(port);
}
