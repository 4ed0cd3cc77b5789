#pragma once
// The multi-tap delay editor's small surround panner (61 x 61 pixels),
// shown in place of the pan fields when the delay feeds a surround layout:
// it edits the displayed tap's direction, distance and, with a stereo
// input, its spread, and switches the taps' output speakers.

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/shape-graph/controls/surround_pan.h"

namespace multitap {

// The parameters bound to the panner's values 1 to 4 (0 binds none),
// the shell's output speaker directions in degrees, and whether the input
// is stereo (its two spread points are then shown). Null when the panner
// has no framework root.
ZUZCtSurroundPan* CreateSurroundPanGraph(GFXCreate& factory, long id, long radius, long angle, long spread,
                                         long diversity, const float* speakerAngles, long speakerCount, bool stereo,
                                         float left, float top);

}  // namespace multitap
