// How the stacked-thumb sliders look, composed on a copy of what lies
// under them: per value its bar up to the value and its rest beyond it,
// then the thumbs in value order on top; then the copy goes to the port in
// one go.

#include "toolkit/drawing/port.h"
#include "toolkit/editors/sliders/fx_slider_linear_stack.h"
#include "toolkit/views/controls/control_look.h"

namespace {

const GMode kOver(kModeSrcOver, 255);

GGeoRect<long> WholeImage(const GImage& image) { return {0, 0, image.GetWidth(), image.GetHeight()}; }

}  // namespace

void GFXSliderLinearStack::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    for (long i = 0; i < thumbCount_; ++i) DrawBars(canvas, i);
    canvas->ClipToImage(WholeImage(*canvas));
    for (long i = 0; i < thumbCount_; ++i) {
        const Point value = GetValuePos(i), offset = GetThumbOffset(i);
        SetImageMode(i, kOver);
        DrawImage(canvas, {value.x - offset.x, value.y - offset.y}, i);
    }
    GControlDrawCanvas(port, canvas);
}

// A horizontal value's bar shows left of it and its rest right of it; a
// vertical value's bar below it and its rest above it.
void GFXSliderLinearStack::DrawBars(const GRP<GImage>& canvas, long valueId) {
    const Point value = GetValuePos(valueId);
    const long x = static_cast<long>(value.x), y = static_cast<long>(value.y);
    const long width = canvas->GetWidth(), height = canvas->GetHeight();
    const bool horizontal = IsHorizontal();
    if (const GRP<GImage> bar = GetImage(GetBarImageId(valueId))) {
        canvas->ClipToImage(horizontal ? GGeoRect<long>{0, 0, x, height} : GGeoRect<long>{0, y, width, height});
        DrawImage(canvas, PlaceBar(valueId, *bar), GetBarImageId(valueId));
    }
    if (const GRP<GImage> rest = GetImage(GetRestImageId(valueId))) {
        canvas->ClipToImage(horizontal ? GGeoRect<long>{x, 0, width, height} : GGeoRect<long>{0, 0, width, y});
        DrawImage(canvas, PlaceRest(valueId, *rest), GetRestImageId(valueId));
    }
}
