#pragma once
// The background scales of the eight-band channel EQ graph: a buffered
// grid over the plot with ten frequency and thirteen level lines in three
// importance levels, frequency labels along the 0 dB line, level labels on
// both sides of the plot, a "dB" caption in each top corner, and the
// thirteen level labels the analyzer shows right of the plot instead.

#include "toolkit/images/rgb.h"
#include "toolkit/shape-graph/core/coord_system.h"

class ZUZGraphChannelEQ;

// `textColour` gives the level labels and captions their red, green and
// blue; the scroll and zoom values may be null.
void AddEQBandGraphScales(ZUZGraphChannelEQ& graph, const GRP<ZUZCoordSystem>& system,
                          const GRP<ZUZValue>& scrollY, const GRP<ZUZValue>& zoomY, const GRGB& textColour);
