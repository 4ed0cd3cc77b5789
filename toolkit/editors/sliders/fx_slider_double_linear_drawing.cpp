// How the range slider looks, composed on a copy of what lies under it:
// the bar between the thumbs, then the thumbs' under-layers and their
// faces; then the copy goes to the port in one go.

#include "toolkit/drawing/port.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_line.h"
#include "toolkit/views/controls/control_look.h"

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);

}  // namespace

void GFXSliderDoubleLinear::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    const Point low = GetValuePos(0), high = GetValuePos(1);
    if (!GFXDrawBarBetween(*this, kBarImage, canvas, low, high, IsHorizontal()))
        GFXDrawLine(canvas, lines_.Shown(*this, GControlHotSpotState(*this)), {low.x, low.y - 1},
                    {high.x, high.y - 1});
    canvas->ClipToImage({0, 0, canvas->GetWidth(), canvas->GetHeight()});
    DrawThumbs(canvas);
    GControlDrawCanvas(port, canvas);
}

// Tile column 1 of each thumb lies under the faces (column 0, or the
// whole picture of a plain thumb) of both.
void GFXSliderDoubleLinear::DrawThumbs(const GRP<GImage>& canvas) {
    for (long column : {1L, 0L}) {
        for (long id : {kLowThumbImage, kHighThumbImage}) {
            const GRP<GImage> thumb = GetImage(id);
            if (!thumb) continue;
            const bool tiled = thumb->GetTilingKind() == kTilingTiled;
            if (column == 1 && !tiled) continue;
            const Point value = GetValuePos(id), offset = GetThumbOffset(id);
            SetImageMode(id, kOver);
            DrawImageFrame(canvas, {value.x - offset.x, value.y - offset.y}, id, column, GetImageFrame(id));
        }
    }
}
