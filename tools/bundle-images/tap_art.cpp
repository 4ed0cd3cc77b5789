#include "tools/bundle-images/tap_art.h"

#include <algorithm>
#include <string>

#include "tools/bundle-images/paint.h"
#include "tools/bundle-images/shapes.h"

namespace bundle_art {
namespace {

// A muted tap keeps its shape but loses its colour.
GRGB Muted(const GRGB& c) {
    const auto grey = static_cast<uint8_t>((299 * c.r + 587 * c.g + 114 * c.b) / 1000);
    return GRGB(150, grey, grey, grey);
}

void DrawHead(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    const int look = tile.column % 8;
    const bool on = look % 2 == 1, hover = look == 2 || look == 3, muted = look >= 6;
    GRGB base = ParseColour(row.colour);
    if (hover) base = Shade(base, 1.3);
    if (muted) base = Muted(base);
    const float radius = std::min(w, h) / 3;
    Fill(port, {RoundBox(0, 0, w, h, radius)}, WithAlpha(Shade(base, 0.35), base.a));
    // Switched on the marker is filled; off it is a ring.
    Fill(port, {RoundBox(1, 1, w - 1, h - 1, radius)}, on ? base : Shade(base, 0.55));
    if (on) FillBox(port, {1.5f, 1, w - 1.5f, 2}, Shade(base, 1.4));
    // Selected taps carry a light cap.
    if (tile.line == 1) FillBox(port, {0, 0, w, 1}, GRGB(255, 255, 255, 255));
}

void DrawThumb(GPort& port, const Tile& tile) {
    const bundle_manifest::Row& row = tile.row;
    const float w = static_cast<float>(row.width), h = static_cast<float>(row.height);
    const int look = tile.column % 6;
    const bool selected = look == 1 || look == 3, displayed = look == 2 || look == 3 || look == 5;
    const bool muted = look >= 4;
    GRGB base = ParseColour(row.colour);
    if (!displayed && !selected) base = Shade(base, 0.75);
    if (selected) base = Shade(base, 1.35);
    if (muted) base = Muted(base);
    const float radius = std::min(w, h) / 3;
    const GRGB rim = displayed ? GRGB(255, 255, 255, 255) : WithAlpha(Shade(base, 0.4), base.a);
    Fill(port, {RoundBox(0, 0, w, h, radius)}, rim);
    Fill(port, {RoundBox(1, 1, w - 1, h - 1, radius)}, base);
    const std::string letter(1, static_cast<char>('A' + tile.line % 26));
    Label(port, tile, {0, 0, w, h}, letter, 9, Shade(base, 0.25), false);
}

}  // namespace

bool IsTapLineKind(const std::string& kind) { return kind == "taphead" || kind == "tapthumb"; }

bool DrawTapLinePart(GPort& port, const Tile& tile, std::string& error) {
    if (tile.row.kind == "taphead") DrawHead(port, tile);
    else if (tile.row.kind == "tapthumb") DrawThumb(port, tile);
    else {
        error = "unknown kind '" + tile.row.kind + "'";
        return false;
    }
    return true;
}

}  // namespace bundle_art
