#pragma once
// The pictures of a multi-tap delay's tap lines: the head marker over each
// line and the thumb under it, each a grid of the looks a tap line picks
// from by its state, so that a selected, displayed or muted tap shows as one.

#include <string>

#include "toolkit/drawing/port.h"
#include "tools/bundle-images/artwork.h"

namespace bundle_art {

bool IsTapLineKind(const std::string& kind);

// taphead: the looks by column (switch off, on; the same under the mouse;
// two spare looks as off and on; muted off, on), selected in the second
// row. tapthumb: the looks by column (plain, selected, displayed,
// displayed and selected, muted, displayed and muted), one row per tap
// with its letter A to Z.
bool DrawTapLinePart(GPort& port, const Tile& tile, std::string& error);

}  // namespace bundle_art
