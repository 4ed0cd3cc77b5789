// How the three-thumb slider looks, on a copy of what lies under it: the
// range band between the ends, the position band from the low end to the
// middle thumb, then the thumbs with the middle one on top.

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/controls/three_thumb_slider.h"

namespace {

constexpr float kRangeBandFrom = 12;
constexpr float kPositionBandFrom = 4;

}  // namespace

void GTKQ4SliderLinear3::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    const long height = canvas->GetHeight();
    const GGeoRect<long> whole(0, 0, canvas->GetWidth(), height);
    if (GetImage(kRangeBand)) {
        canvas->ClipToImage({static_cast<long>(GetValuePos(0).x + kRangeBandFrom), 0,
                             static_cast<long>(GetValuePos(1).x), height});
        DrawImage(canvas, {0, 0}, kRangeBand);
    }
    if (GetImage(kPositionBand)) {
        canvas->ClipToImage({static_cast<long>(GetValuePos(0).x + kPositionBandFrom), 0,
                             static_cast<long>(GetValuePos(2).x + 1), height});
        DrawImage(canvas, {0, 0}, kPositionBand);
    }
    canvas->ClipToImage(whole);
    for (long id : {0L, 1L, 2L}) DrawImage(canvas, ImagePos(id), id);
    GControlDrawCanvas(port, canvas);
}
