#pragma once
// Drawing a region's graph: per lane the fade-in curve, the gain line and
// the fade-out curve, and on the main view the handles at the fade bounds
// and at the curves' control points.

#include "app/window/wave/region_graph.h"
#include "app/window/wave/wave_canvas.h"

class SvRegion;

void SvRgnGraph_Draw(SvRegion& region, const SvWaveEditHost& host, SvWaveCanvas& canvas, bool drawingPoints);
