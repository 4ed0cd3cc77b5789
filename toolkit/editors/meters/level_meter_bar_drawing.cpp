// The parts of one level: the bar up to the hold (split at the threshold),
// its bevel and the hold-2 marker. The bevel leaves out the edges where the
// two parts of a bar meet, so a highlighted bar reads as one bevelled bar
// whose colour changes at the threshold.

#include <algorithm>

#include "toolkit/drawing/port.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_bar_layout.h"
#include "toolkit/editors/meters/level_meter_level.h"

GLevelMeterBar::TScalePixels GLevelMeterBar::ScalePixels() const {
    return {ValueToPixels(GetMin(), false), ValueToPixels(GetMax(), false), ValueToPixels(GetThreshold(), false)};
}

GLevelMeterBar::TLevelParts GLevelMeterBar::LayoutLevel(const GLevel& level, float a, float b,
                                                         const TScalePixels& scale, float& holdPx) const {
    return GLayOutLevelParts(*this, level, a, b, scale.minPx, scale.maxPx, scale.thrPx, holdPx);
}

// A wholly transparent colour laid over the pixels leaves them as they are:
// an image meter's colour parts start so, and a tick would otherwise clip
// and walk their rows for nothing.
void GLevelMeterBar::FillPart(GPort* port, const Rect& r, const GRGB& colour) {
    const GMode& mode = port->GIFill::GetFillMode();
    if (colour.a == 0 && !port->GIFill::GetFillGradient() && mode.channels == kChannelsAll &&
        (mode.mode == kModeSrcOver || mode.mode == kModeNormal))
        return;
    port->GIFill::SetColor(colour);
    port->FillRect(r);
}

void GLevelMeterBar::EdgeLine(GPort* port, float x0, float y0, float x1, float y1, const GRGB& colour) {
    port->GILine::SetColor(colour);
    port->GILine::SetWidth(1.0f);
    port->DrawLine(x0, y0, x1, y1, false);
}

void GLevelMeterBar::BevelHorizontal(GPort* port, const Rect& r, const GRGB& colour, long h, float holdPx,
                                     float thrPx) {
    const bool normal = !IsReversed();
    EdgeLine(port, r.left, r.top, r.right, r.top, colour.Brighter(h));
    if (normal || holdPx > thrPx) EdgeLine(port, r.left, r.top, r.left, r.bottom, colour.Brighter(h));
    if (!normal || thrPx > holdPx) EdgeLine(port, r.right, r.top, r.right, r.bottom, colour.Darker(h));
    EdgeLine(port, r.left, r.bottom, r.right, r.bottom, colour.Darker(h));
}

void GLevelMeterBar::BevelVertical(GPort* port, const Rect& r, const GRGB& colour, long h, float holdPx,
                                   float thrPx) {
    const bool normal = !IsReversed();
    if (!normal || holdPx > thrPx) EdgeLine(port, r.left, r.top, r.right, r.top, colour.Brighter(h));
    EdgeLine(port, r.left, r.top, r.left, r.bottom, colour.Brighter(h));
    EdgeLine(port, r.right, r.top, r.right, r.bottom, colour.Darker(h));
    if (normal || thrPx > holdPx) EdgeLine(port, r.left, r.bottom, r.right, r.bottom, colour.Darker(h));
}

// The edges of the part beyond the threshold, highlight h; the side where it
// meets the bar, towards the meter's start, has none.
void GLevelMeterBar::BevelBeyond(GPort* port, const Rect& r, const GRGB& colour, long h, bool vertical) {
    const bool normal = !IsReversed();
    if (!vertical || normal) EdgeLine(port, r.left, r.top, r.right, r.top, colour.Brighter(h));
    if (vertical || !normal) EdgeLine(port, r.left, r.top, r.left, r.bottom, colour.Brighter(h));
    if (vertical || normal) EdgeLine(port, r.right, r.top, r.right, r.bottom, colour.Darker(h));
    if (!vertical || !normal) EdgeLine(port, r.left, r.bottom, r.right, r.bottom, colour.Darker(h));
}

void GLevelMeterBar::DrawLevel(GPort* port, GLevel* level, float crossStart, float crossExtent, bool vertical) {
    if (!port || !level) return;
    float holdPx, thrPx;
    const TLevelParts parts = LayoutLevel(*level, crossStart, crossExtent, holdPx, thrPx);
    const long h = level->highlight;
    if (parts.bar) {
        const GRGB colour = level->colours[GLevel::kBarColour];
        FillPart(port, parts.first, colour);
        if (h > 0 && vertical) BevelVertical(port, parts.first, colour, h, holdPx, thrPx);
        if (h > 0 && !vertical) BevelHorizontal(port, parts.first, colour, h, holdPx, thrPx);
    }
    if (parts.beyond) {
        const GRGB colour = level->colours[GLevel::kBarColour2];
        FillPart(port, parts.second, colour);
        if (h > 0) BevelBeyond(port, parts.second, colour, h, vertical);
    }
    if (parts.marker)
        FillPart(port, parts.markerRect,
                 level->colours[parts.markerBeyond ? GLevel::kMarkerColour2 : GLevel::kMarkerColour]);
}

void GLevelMeterBar::DrawLevelHorizontal(GPort* port, GLevel* level, float crossStart, float crossExtent) {
    DrawLevel(port, level, crossStart, crossExtent, false);
}

void GLevelMeterBar::DrawLevelVertical(GPort* port, GLevel* level, float crossStart, float crossExtent) {
    DrawLevel(port, level, crossStart, crossExtent, true);
}
