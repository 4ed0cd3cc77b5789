#pragma once
// The small painting helpers every drawing routine of the generator uses:
// manifest colours, shading towards black or white, plain boxes and the
// engraved edge.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/port.h"

namespace bundle_art {

using Rect = GGeoRect<float>;

// "#rrggbb", opaque; the manifest reader has checked the form.
inline GRGB ParseColour(const std::string& hex) {
    const long value = std::strtol(hex.c_str() + 1, nullptr, 16);
    return GRGB(255, static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
}

// Below 1 towards black, above 1 towards white; alpha is kept.
inline GRGB Shade(const GRGB& c, double factor) {
    auto channel = [&](uint8_t v) {
        const double out = factor >= 1 ? v + (255 - v) * (factor - 1) : v * factor;
        return static_cast<uint8_t>(std::clamp(std::lround(out), 0L, 255L));
    };
    return GRGB(c.a, channel(c.r), channel(c.g), channel(c.b));
}

inline GRGB WithAlpha(const GRGB& c, uint8_t alpha) { return GRGB(alpha, c.r, c.g, c.b); }

inline void FillBox(GPort& port, const Rect& r, const GRGB& colour) {
    port.GIFill::SetColor(colour);
    port.FillRect(r);
}

// An engraved edge: dark above and to the left, light below and right.
inline void Engrave(GPort& port, const Rect& r, const GRGB& base) {
    port.GILine::SetColor(Shade(base, 0.55));
    port.DrawLine(r.left, r.top, r.right - 1, r.top, false);
    port.DrawLine(r.left, r.top, r.left, r.bottom - 1, false);
    port.GILine::SetColor(Shade(base, 1.35));
    port.DrawLine(r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, false);
    port.DrawLine(r.right - 1, r.top + 1, r.right - 1, r.bottom - 1, false);
}

}  // namespace bundle_art
