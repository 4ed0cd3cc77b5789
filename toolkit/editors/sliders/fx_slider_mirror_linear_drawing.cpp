// How the mirrored slider looks, composed on a copy of what lies under it:
// the bar between the thumbs, then thumb 1 and thumb 0 on top; then the
// copy goes to the port in one go.

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/editors/sliders/fx_line.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"
#include "toolkit/views/controls/control_look.h"

namespace {

using Point = GGeoPoint<float>;

const GMode kOver(kModeSrcOver, 255);

}  // namespace

void GFXSliderMirrorLinear::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    const Point a = GetValuePos(0), b = GetValuePos(1);
    if (!GFXDrawBarBetween(*this, kBarImage, canvas, a, b, IsHorizontal())) {
        const Point from{std::min(a.x, b.x), std::min(a.y, b.y) - 1}, to{std::max(a.x, b.x), std::max(a.y, b.y) - 1};
        GFXDrawLine(canvas, lines_.Shown(*this, GControlHotSpotState(*this)), from, to);
    }
    canvas->ClipToImage({0, 0, canvas->GetWidth(), canvas->GetHeight()});
    for (long id : {kThumb1Image, kThumb0Image}) {
        const Point value = GetValuePos(id), offset = GetThumbOffset(id);
        SetImageMode(id, kOver);
        DrawImage(canvas, {value.x - offset.x, value.y - offset.y}, id);
    }
    GControlDrawCanvas(port, canvas);
}
