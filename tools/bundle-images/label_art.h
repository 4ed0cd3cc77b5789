#pragma once
// Writes the control names of an editor background into its picture.

#include <string>
#include <vector>

#include "toolkit/drawing/port.h"
#include "tools/bundle-images/artwork.h"
#include "tools/bundle-images/labels.h"

namespace bundle_art {

// The names are light on the dark plate with a dark copy one pixel up and
// to the left, in the built-in font (font is tile.font's object, which
// measures the texts) at a size that reads at scale 1. False,
// with the reason in error, for a box outside the tile or a text wider
// than its box (a clipped name would read as another word); a text may
// stand a little above and below a box lower than its line.
bool DrawControlLabels(GPort& port, const Tile& tile, GPortFont& font,
                       const std::vector<bundle_labels::Label>& labels, std::string& error);

}  // namespace bundle_art
