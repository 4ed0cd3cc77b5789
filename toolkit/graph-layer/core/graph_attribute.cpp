#include "toolkit/graph-layer/core/graph_attribute.h"

namespace {

bool SameColour(const GRGB& a, const GRGB& b) { return a.a == b.a && a.r == b.r && a.g == b.g && a.b == b.b; }

GRGB WithAlpha(const GRGB& c, unsigned alpha) { return GRGB(uint8_t(alpha & 0xFF), c.r, c.g, c.b); }

}  // namespace

GAGAttribute::GAGAttribute()
    : colours_{GRGB(100, 100, 100, 100), GRGB(255, 200, 20, 20), GRGB(255, 200, 20, 20),
               GRGB(255, 200, 20, 20),   GRGB(10, 100, 100, 100), GRGB(50, 200, 20, 20),
               GRGB(50, 200, 20, 20),    GRGB(50, 200, 20, 20)} {}

bool GAGAttribute::SetStateColor(int index, const GRGB& colour) {
    if (index < 0 || index >= int(colours_.size())) return false;
    if (SameColour(colours_[index], colour)) return false;
    colours_[index] = colour;
    return true;
}

GRGB GAGAttribute::GetStateColor(int index) const {
    if (index < 0 || index >= int(colours_.size())) return GRGB();
    return colours_[index];
}

bool GAGAttribute::StoreWidth(float& field, float value) {
    if (field == value) return false;
    field = value;
    return true;
}

void GAGAttribute::ApplyDerivedPalette(const GRGB& line, const GRGB& fill) {
    GILine::SetColor(line);
    GIFill::SetColor(fill);
    // Inactive at half the fill's alpha, hovered at twice it (kept to a
    // byte), pressed and selected fully opaque.
    colours_[kInactiveLine] = colours_[kInactiveFill] = WithAlpha(fill, unsigned(fill.a * 0.5));
    colours_[kHoverLine] = colours_[kHoverFill] = WithAlpha(fill, unsigned(fill.a) * 2);
    colours_[kPressedLine] = colours_[kSelectedLine] = WithAlpha(fill, 255);
    colours_[kPressedFill] = colours_[kSelectedFill] = WithAlpha(fill, 255);
    GILine::SetWidth(1.0f);
    inactiveWidth_ = 1.0f;
    hoverWidth_ = 2.0f;
    pressedWidth_ = 3.0f;
    selectedWidth_ = 3.0f;
}
