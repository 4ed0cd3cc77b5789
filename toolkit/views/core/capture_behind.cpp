#include "toolkit/views/core/capture_behind.h"

#include "toolkit/views/core/root_view.h"
#include "toolkit/views/core/view.h"
#include "toolkit/views/core/view_image_port.h"

GRP<GImage> GCaptureBehind(GView& view) {
    const GView::Rect& frame = view.GetFrame();
    const long width = static_cast<long>(frame.Width()), height = static_cast<long>(frame.Height());
    if (width <= 0 || height <= 0) return GRP<GImage>();
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!image) return image;
    image->Fill(GRGB(0, 0, 0, 0));
    if (GBaseView* root = view.GetRoot()) {
        GViewImagePort port(image, {frame.left, frame.top});
        root->RenderViews(&port, &frame, &view, false);
    }
    image->SetPosition(0, 0);
    return image;
}
