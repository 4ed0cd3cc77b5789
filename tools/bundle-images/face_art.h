#pragma once
// The pictures a button face can carry instead of a word: the response
// shapes of an equalizer band, so that a mode button shows its curve.

#include <string>

#include "toolkit/drawing/port.h"
#include "tools/bundle-images/manifest.h"

namespace bundle_art {

// Draws the curve named by word ("lowshelf", "highshelf", "lowcut",
// "highcut", "peak") across the face, moved down and right by shift; false,
// drawing nothing, for any other word.
bool DrawFaceCurve(GPort& port, const bundle_manifest::Row& row, const std::string& word, float shift,
                   const GRGB& colour);

}  // namespace bundle_art
