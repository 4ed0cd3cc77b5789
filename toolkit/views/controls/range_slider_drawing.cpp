// How the two-thumb range slider looks, on a copy of what lies under it:
// the band bar between the thumbs, then the thumbs from their images or,
// without images, as small triangles pointing at their places.

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/range_slider.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Point = GGeoPoint<float>;

constexpr float kBandHalfColumn = 6;
constexpr float kTriangleWidth = 8, kTriangleHeight = 6;
constexpr uint8_t kDisabledOpacity = 128;
const GRGB kTriangleOutline(200, 0, 0, 0);

GGeoRect<long> WholePixels(float left, float top, float right, float bottom) {
    return {static_cast<long>(left), static_cast<long>(top), static_cast<long>(right), static_cast<long>(bottom)};
}

}  // namespace

void GSliderRange::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    PlaceThumbs();
    const GMode mode(kModeSrcOver, kChannelsAll, IsEnabled() ? 255 : kDisabledOpacity);
    DrawBand(canvas, mode);
    canvas->ClipToImage({0, 0, canvas->GetWidth(), canvas->GetHeight()});
    if (HasThumbImages()) {
        for (long id : {0L, 1L}) {
            const Point& thumb = GetThumbPos(id);
            const Point& offset = id == 0 ? thumbOffset0_ : thumbOffset1_;
            images_[id]->SetFillMode(mode);
            images_[id]->SetPosition(Point{thumb.x - offset.x, thumb.y - offset.y});
            images_[id]->DrawInto(canvas);
        }
    } else {
        DrawTriangles(canvas);
    }
    GControlDrawCanvas(port, canvas);
}

// A column round the upper thumb's x in the bar's own mode, then the strip
// between the thumbs over the whole width.
void GSliderRange::DrawBand(const GRP<GImage>& canvas, const GMode& mode) {
    const GRP<GImage>& band = images_[2];
    if (!band) return;
    band->SetPosition(Point{0, 0});
    canvas->ClipToImage(WholePixels(thumbPos0_.x - kBandHalfColumn, thumbPos0_.y, thumbPos0_.x + kBandHalfColumn,
                                    thumbPos1_.y));
    band->DrawInto(canvas);
    band->SetFillMode(mode);
    canvas->ClipToImage(
        WholePixels(0, thumbPos0_.y, static_cast<float>(canvas->GetWidth()), thumbPos1_.y));
    band->DrawInto(canvas);
}

// Each triangle lies left of its thumb's place, the upper one above the
// line through it and the lower one below, with that line along its edge.
void GSliderRange::DrawTriangles(const GRP<GImage>& canvas) {
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return;
    const uint8_t alpha = IsEnabled() ? 255 : kDisabledOpacity;
    for (long id : {0L, 1L}) {
        const Point& thumb = GetThumbPos(id);
        const Point& offset = id == 0 ? thumbOffset0_ : thumbOffset1_;
        const Point t{thumb.x - offset.x, thumb.y - offset.y};
        const float tip = id == 0 ? t.y - kTriangleHeight : t.y + kTriangleHeight;
        GRGB fill = id == 0 ? thumbColour0_ : thumbColour1_;
        fill.a = alpha;
        GPath triangle;
        triangle.SetPolygon({{t.x - kTriangleWidth, tip}, {t.x, t.y}, {t.x - kTriangleWidth, t.y}});
        triangle.GIFill::SetColor(fill);
        triangle.GILine::SetColor(kTriangleOutline);
        triangle.GILine::SetWidth(1);
        triangle.Draw(port);
        port->GILine::SetColor(kTriangleOutline);
        port->GILine::SetWidth(1);
        port->DrawLine({t.x - kTriangleWidth, t.y}, t, false);
    }
}
