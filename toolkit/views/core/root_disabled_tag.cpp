// The "disabled" tag: pressing a disabled view shows a small label at its
// top-left corner over what lies there; the release puts back exactly what
// the tag covered.

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/port.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view_image_port.h"

namespace {

constexpr float kTagWidth = 48;
constexpr float kTagHeight = 12;

GGeoRect<float> TagRect(const GView& view) {
    const auto& frame = view.GetFrame();
    return {frame.left, frame.top, frame.left + kTagWidth, frame.top + kTagHeight};
}

}  // namespace

GRP<GImage> GBaseView::RenderArea(const Rect& area) {
    GRP<GImage> image =
        GImage::CreateBlank(static_cast<long>(area.Width()), static_cast<long>(area.Height()), kPixelFormatARGB);
    if (!image) return image;
    image->Fill(GRGB(0, 0, 0, 0));
    GViewImagePort port(image, {area.left, area.top});
    DrawTreeInRect(&port, area);
    return image;
}

void GBaseView::DrawDisabledTag(GView* view) {
    const Rect tag = TagRect(*view);
    GRP<GImage> image = RenderArea(tag);
    if (!image) return;
    GRP<GPort> port = GPort::CreateForImage(image);
    if (!port) return;
    port->GILine::SetWidth(1.0f);
    port->GILine::SetColor(GRGB(100, 0, 0, 0));
    port->GIFill::SetColor(GRGB(150, 255, 255, 255));
    port->GIFill::SetMode(GMode(kModeSrcOver, kChannelsAll, 255));
    port->GIText::SetColor(GRGB(150, 0, 0, 0));
    port->GIText::SetFont(gDefaultText.GetTextFont());
    port->GIText::SetSize(9.0f);
    port->GIText::SetAlignment(kAlignCentre);
    const Rect local(0, 0, kTagWidth - 1, kTagHeight - 1);
    port->FillRect(local);
    port->FrameRect(local);
    port->DrawText({0, 0, kTagWidth, kTagHeight}, {0, 0}, "disabled");
    PutIntoScreen(image, tag);
}

void GBaseView::RestoreDisabledTag(GView* view) {
    const Rect tag = TagRect(*view);
    GRP<GImage> image = RenderArea(tag);
    if (image) PutIntoScreen(image, tag);
}
