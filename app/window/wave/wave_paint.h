#pragma once
// Painting shared by the region drawing, the main view and the overview:
// the bevelled region bodies, the waveform colour, the overview's
// visible-range indicator with the dimming outside it and the play-cursor
// mark. Colours are given on the 0..255 scale.

#include <cstdint>

#include "app/window/wave/wave_canvas.h"

// The colours the views share with the window's other strips.
SvColor SvWave_RulerBackgroundColor();
SvColor SvWave_WindowDarkBackgroundColor();

// A region body: stripes from the top (the 4 of the dark edge, or all 21 of
// the gradient when `full`), then the base colour over what is left.
void SvWave_FillRegionBody(SvWaveCanvas& canvas, const SvRect& rect, bool selected, bool full);
// The body of a region in one channel row of the main view. A region
// starting left of pixel 4 hides its left edge outside the view, one that
// ends past the view's right edge its right edge.
SvRect SvWave_MainRegionBodyRect(int64_t startPixel, int64_t stopPixel, double laneTop, double laneHeight,
                                 double viewWidth);
void SvWave_FillMainRegionBody(SvWaveCanvas& canvas, int64_t startPixel, int64_t stopPixel, double laneTop,
                               double laneHeight, double viewWidth, bool selected, bool focused);
void SvWave_FillOverviewRegionBody(SvWaveCanvas& canvas, const SvRect& rect, bool selected);
SvColor SvWave_WaveColor(bool selected);

// The overview's visible-range indicator inside an overview `overviewWidth`
// wide: the frame images from 7 pixels up, two nested red frames below.
struct SvIndicatorLayout {
    bool withFrameImages = false;
    SvRect rect;  // after the adjustments, what is framed and kept undimmed
};
SvIndicatorLayout SvWave_IndicatorLayout(const SvRect& indicator, double overviewWidth);
void SvWave_DrawOverviewIndicator(SvWaveCanvas& canvas, const SvRect& indicator, double overviewWidth);
void SvWave_DimOutsideIndicator(SvWaveCanvas& canvas, double overviewWidth, double x, double y, double width,
                                double height);
void SvWave_StrokeIndicatorFrame(SvWaveCanvas& canvas, const SvColor& color, double x, double y, double width,
                                 double height);
// The play-cursor mark in its rectangle: a 1-pixel black line down the
// middle and the cursor head near the top.
void SvWave_DrawPlayCursor(SvWaveCanvas& canvas, const SvRect& rect, bool mainView);
