#pragma once
// A region's markers on the main wave view (lines through the time bar and
// the channel rows, pause brackets and fills, flags and names in the marker
// bar) and its track starts on the overview.

#include <string>

#include "app/window/wave/wave_canvas.h"

class SvRegion;
class SvDocWaveHandler;

SvColor SvMarker_TrackColor();
SvColor SvMarker_IndexColor();
SvColor SvMarker_OtherColor();
SvColor SvMarker_PauseFillColor();

void SvRgn_DrawMarkersOnMainView(const SvRegion& region, const SvDocWaveHandler& handler, SvWaveCanvas& canvas,
                                 const SvRect& dirty);
void SvRgn_DrawMarkersOnOverview(const SvRegion& region, const SvDocWaveHandler& handler, SvWaveCanvas& canvas,
                                 const SvRect& dirty);
// A marker's name in the marker bar of the line whose bar ends at y; cut off
// at maxX when that is above 0.
void SvRgn_PrintMarkerLabel(SvWaveCanvas& canvas, const std::string& name, double x, double y, double maxX,
                            double markerBarHeight, bool lower);
