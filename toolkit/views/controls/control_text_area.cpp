// Text can reach past the frame it is drawn in: an outline font's
// descender falls below a box as tall as the letters. A full redraw draws
// it there, so the redraw after a change covers it too, where the old text
// went and where the new one goes; otherwise the old text's fringe would
// stay on the screen until the next full redraw.

#include "toolkit/drawing/port.h"
#include "toolkit/views/controls/control.h"

namespace {

using Rect = GGeoRect<float>;

Rect Offset(const Rect& r, const GGeoPoint<float>& by) {
    if (r.IsEmpty()) return r;
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace

void GControl::DrawShownText(GPort* port, const Rect& rect, const std::string& text) {
    if (!port) return;
    // Measured first: drawing an outline font's glyphs leaves their own
    // attributes in the port.
    drawnTextArea_ = Offset(GTextArea(*port, rect, {0, 0}, text), GetContentOrigin());
    port->DrawText(rect, {0, 0}, text);
}

void GControl::SettleDirtyRect() {
    Rect reach = drawnTextArea_;
    TShownText shown;
    if (GetShownText(shown))
        reach |= Offset(GTextArea(shown.style, shown.rect, {0, 0}, shown.text), GetContentOrigin());
    // Most text stays inside its frame, which the control's dirty
    // rectangle already covers.
    if (!reach.IsEmpty() && !Covers(GetFrame(), reach)) WidenDirtyRect(reach);
}
