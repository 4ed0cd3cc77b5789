#include "toolkit/views/special/background_canvas.h"

GRP<GImage> GCopyBackground(GPort* port, const GGeoRect<float>& bounds) {
    if (port == nullptr || bounds.IsEmpty()) return {};
    GRP<GImage> canvas = port->CopyImage(bounds);
    if (!canvas || canvas->GetFormat() != kPixelFormatARGB) return {};
    canvas->SetPosition(0, 0);
    return canvas;
}

void GDrawCanvas(GPort* port, const GRP<GImage>& canvas) {
    if (port == nullptr || !canvas) return;
    canvas->SetPosition(0, 0);
    port->DrawDrawable(canvas.Get(), 1.0f);
}
