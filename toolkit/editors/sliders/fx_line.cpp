#include "toolkit/editors/sliders/fx_line.h"

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/drawing/path.h"

GRGB GFXLineColour(const GControl& control, const GRGB& idleColour, const GRGB& currentColour) {
    if (!control.IsEnabled()) {
        GRGB colour = idleColour;
        colour.a = static_cast<uint8_t>(colour.a / 2);
        return colour;
    }
    return GControlDimmedColour(control, currentColour);
}

void GFXDrawLine(const GRP<GImage>& canvas, const GILine& line, const GGeoPoint<float>& from,
                 const GGeoPoint<float>& to) {
    const float width = line.GetLineWidth();
    if (width <= 0 || !canvas) return;
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return;
    if (width == 1) {
        port->GILine::Assign(line);
        port->DrawLine(from, to, false);
        return;
    }
    GPath path;
    path.AddMoveTo(from);
    path.AddLineTo(to);
    path.GILine::Assign(line);
    path.GIFill::SetNoFill();
    path.Draw(port);
}
