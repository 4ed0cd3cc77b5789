#pragma once
// The synthesizer editor's one-curve graphs (the LFO waveform, the body EQ)
// share their plot: one layer over the whole view, normalised to ±0.5 on
// both axes, holding one filled curve that the user does not edit.

#include "toolkit/graph-layer/core/layer_view.h"

class GAGAsCustom;

// The colours of the curve's layer by state: the line, the fill under it,
// the inactive line, and the light and dark shades of hover and press.
struct GKessaCurveLook {
    GRGB line;
    GRGB fill;
    GRGB inactive;
    GRGB light;
    GRGB dark;
};

// Builds the layer and its curve sized from the view's frame; null when
// either cannot be made.
GAGAsCustom* BuildCurveGraphLayer(GAGLayerView& view, long layerId, long curveId, const char* layerName,
                                  const char* curveName, const GKessaCurveLook& look);
