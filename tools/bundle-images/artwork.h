#pragma once
// The drawing routines of the image generator, one per kind of image. Each
// draws one tile of a manifest row into a port over a transparent tile of
// the row's size; column and row say which tile of the grid it is.

#include <string>

#include "toolkit/drawing/port.h"
#include "tools/bundle-images/manifest.h"

namespace bundle_art {

struct Tile {
    const bundle_manifest::Row& row;
    int column = 0;
    int line = 0;  // the tile's row in the grid
    long font = 0;  // the built-in bitmap font
};

// Text in the built-in font centred in r; nothing for "" or "-". Engraved
// text has a dark copy one pixel up and to the left.
void Label(GPort& port, const Tile& tile, const GGeoRect<float>& r, const std::string& text, float size,
           const GRGB& colour, bool engraved);

// False for a kind no routine draws.
bool DrawTile(GPort& port, const Tile& tile, std::string& error);

// The pointer angle of knob frame k, from the row's first to its last angle.
double KnobAngle(const bundle_manifest::Row& row, int frame);

}  // namespace bundle_art
