#pragma once
// The drawing routines for the parts of the effect editors' controls: value
// and range bars, slider bodies, knob rings, scales, pop-up fields, lamps
// and graph overlays. Most of them leave everything but the part itself
// transparent, because the controls lay them over their own background and
// hit-test their pixels.

#include <string>

#include "toolkit/drawing/port.h"
#include "tools/bundle-images/artwork.h"

namespace bundle_art {

bool IsControlPartKind(const std::string& kind);

// False, with the reason, for numbers in the row's extra that do not place
// the part inside its tile.
bool DrawControlPart(GPort& port, const Tile& tile, std::string& error);

}  // namespace bundle_art
