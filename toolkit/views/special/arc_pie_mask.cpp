#include "toolkit/views/special/arc_pie_mask.h"

#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/path.h"

namespace {

constexpr int32_t kPieSegments = 6;

// Far enough from the centre that the pie's chords still pass outside
// every corner of the image, wherever the centre lies.
float CoveringRadius(const GImage& image, const GGeoPoint<float>& centre) {
    const float w = static_cast<float>(image.GetWidth()), h = static_cast<float>(image.GetHeight());
    return 2.0f * (std::hypot(centre.x, centre.y) + std::hypot(w, h));
}

GRP<GImage> PieMask(const GImage& arc, const GGeoPoint<float>& centre, float startAngle, float endAngle,
                    long direction) {
    GRP<GImage> mask = GImage::CreateBlank(arc.GetWidth(), arc.GetHeight(), kPixelFormatARGB);
    if (!mask) return mask;
    mask->Fill(GRGB(255, 255, 255, 255));
    GRP<GPort> port = GPort::CreateForImage(mask);
    if (!port) return GRP<GImage>();
    GPath pie;
    pie.AddPie(centre, CoveringRadius(arc, centre), startAngle, endAngle, kPieSegments,
               static_cast<int32_t>(direction));
    pie.GIFill::SetColor(GRGB(0, 0, 0, 0));
    pie.GIFill::SetMode(GMode(kModeSrc, 255));
    pie.GILine::SetWidth(0);
    pie.DrawInPort(port.Get());
    return mask;
}

}  // namespace

GRP<GImage> GClearPie(const GRP<GImage>& arc, const GGeoPoint<float>& centre, float startAngle, float endAngle,
                      long direction) {
    if (!arc) return arc;
    GRP<GImage> copy = GImage::CreateBlank(arc->GetWidth(), arc->GetHeight(), kPixelFormatARGB);
    if (!copy) return copy;
    copy->Copy(*arc);
    copy->SetPosition(0, 0);
    GRP<GImage> mask = PieMask(*copy, centre, startAngle, endAngle, direction);
    if (!mask) return GRP<GImage>();
    // The copy is kept where the mask is opaque, outside the pie, with the
    // ring's own transparency.
    mask->SetPosition(0, 0);
    mask->SetFillMode(GMode(kModeDstIn, 255));
    mask->DrawInto(copy);
    return copy;
}
