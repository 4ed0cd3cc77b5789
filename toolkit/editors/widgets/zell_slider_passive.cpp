#include "toolkit/editors/widgets/zell_slider_passive.h"

#include "toolkit/drawing/port.h"

GZELLSliderLinear2Passive::GZELLSliderLinear2Passive(GView* parent, const TInfo& info, unsigned long id,
                                                     const GGeoPoint<float>& start, const GGeoPoint<float>& end)
    : GFXSliderLinear(parent, info, id, start, end) {
    // The slider base makes one value; the passive one sits beside it.
    SetValueRange(0, 0, 0, kPassivePart);
    AddGeometrie(start, end, {0, 0}, kPassivePart);
}

GZELLSliderLinear2Passive::~GZELLSliderLinear2Passive() = default;

void GZELLSliderLinear2Passive::SetMarkLine(const GRGB& colour, float width) {
    markColour_ = colour;
    markWidth_ = width;
    Invalidate();
}

void GZELLSliderLinear2Passive::Draw(GPort* port) {
    if (port == nullptr) return;
    GFXSliderLinear::Draw(port);
    GPortSaver saver(port);
    port->GILine::SetColor(markColour_);
    port->GILine::SetWidth(markWidth_);
    const float x = GetMarkX();
    port->DrawLine(x, kMarkBottom, x, kMarkTop, false);
}

bool GZELLSliderLinear2Passive::HandleOptionClickReset(const GHotSpot& hotSpot) {
    // Option alone resets the passive value whatever part was clicked; the
    // slider itself is left as it is.
    const long before = GetValue(kPassivePart);
    if (!GControl::HandleOptionClickReset({hotSpot.part, kPassivePart})) return false;
    return GetValue(kPassivePart) != before;
}
