#include "toolkit/views/controls/control_look.h"

#include "toolkit/views/core/events.h"

long GControlHotSpotState(const GControl& control) {
    if (control.GetHoverHotSpot().part <= 0) return 0;
    return GGetEventState().mouseButtonDown ? 2 : 1;
}

GRGB GControlDimmedColour(const GControl& control, GRGB colour) {
    if (!control.IsEnabled())
        colour.a = static_cast<uint8_t>(colour.a / 2);
    else if (control.GetActiveState() != 2)
        colour.a = static_cast<uint8_t>(static_cast<float>(colour.a) / 1.5f);
    return colour;
}

void GControlDrawCanvas(GPort* port, const GRP<GImage>& canvas) {
    if (port == nullptr || !canvas) return;
    canvas->SetPosition(0, 0);
    port->DrawDrawable(canvas.Get(), 1.0f);
}
