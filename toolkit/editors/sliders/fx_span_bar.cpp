#include "toolkit/editors/sliders/fx_span_bar.h"

#include <algorithm>

#include "toolkit/editors/sliders/fx_line.h"

namespace {

GILine NoLine() {
    GILine line;
    line.SetWidth(0);
    return line;
}

}  // namespace

void GFXStateLines::Set(const GILine& line, long state) {
    if (state < 0 || state >= kStateCount) return;
    lines_[state] = line;
}

const GILine& GFXStateLines::Get(long state) const {
    static const GILine none = NoLine();
    if (state < 0 || state >= kStateCount) return none;
    return lines_[state];
}

GILine GFXStateLines::Shown(const GControl& control, long state) const {
    GILine line = Get(state);
    line.SetColor(GFXLineColour(control, lines_[0].GetLineColor(), line.GetLineColor()));
    return line;
}

bool GFXDrawBarBetween(GImageArrayMixin& images, long imageId, const GRP<GImage>& canvas,
                       const GGeoPoint<float>& a, const GGeoPoint<float>& b, bool horizontal) {
    if (!images.GetImage(imageId)) return false;
    const long width = canvas->GetWidth(), height = canvas->GetHeight();
    if (horizontal)
        canvas->ClipToImage({static_cast<long>(std::min(a.x, b.x)), 0, static_cast<long>(std::max(a.x, b.x)), height});
    else
        canvas->ClipToImage({0, static_cast<long>(std::min(a.y, b.y)), width, static_cast<long>(std::max(a.y, b.y))});
    images.SetImageMode(imageId, GMode(kModeSrcOver, 255));
    images.DrawImage(canvas, {0, 0}, imageId);
    return true;
}
