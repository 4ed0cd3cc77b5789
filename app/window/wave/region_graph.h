#pragma once
// The graph drawn over a region's waveform: per channel lane a fade-in
// curve, a horizontal gain line and a fade-out curve, with handles at the
// fade bounds and the curves' control points. Computed from the document
// each time it is needed, never stored.

#include <array>

#include "app/window/wave/wave_edit_host.h"

class SvRegion;

// Start point, end point and the two control points of one fade, and the
// rectangle the curve's unit square is drawn in.
struct SvFadePoints {
    platform::appkit::Point start, end, a, b;
    platform::appkit::Rect rect;
};
struct SvRgnFades {
    SvFadePoints fadeIn, fadeOut;
};
struct SvRgnFadePoints {
    std::array<SvRgnFades, 6> lanes{};
    int numLanes = 0;
};

// What lies under a point of a region's graph.
enum SvRgnGraphElem : int {
    kSvRgnElem_none = 0,
    // Control points A, both, B: lane 0 fade-in 1..3, lane 0 fade-out 4..6,
    // lane 1 fade-in 7..9, lane 1 fade-out 10..12.
    kSvRgnElem_firstControlPoint = 1,
    kSvRgnElem_lastControlPoint = 12,
    kSvRgnElem_fadeInEnd0 = 13,
    kSvRgnElem_fadeOutStart0 = 14,
    kSvRgnElem_fadeInEnd1 = 15,
    kSvRgnElem_fadeOutStart1 = 16,
    kSvRgnElem_gainLeft = 17,
    kSvRgnElem_gainRight = 18,
    kSvRgnElem_trimBegin = 19,
    kSvRgnElem_trimEnd = 20,
    kSvRgnElem_body = 21,
};

struct SvRgnHit1 {
    int code = kSvRgnElem_none;
};

// The graph lanes in use on the main view.
inline constexpr int kSvMainViewGraphLanes = 2;
// Frames a fade-in must exceed for its end handle to win over an
// overlapping fade-out start handle.
inline constexpr int64_t kSvShortFadeIn = 99;
// Width of the edge strips that trim a region.
inline constexpr double kSvTrimStripWidth = 8.0;

SvRgnFadePoints SvRgnGraph_Get(SvRegion& region, const SvWaveEditHost& host, int lanes = kSvMainViewGraphLanes);
// Code 0 to 18 for the element under p.
int SvRgnGraph_ElemUnderPoint(SvRegion& region, const SvWaveEditHost& host, platform::appkit::Point p);
// Only a point inside the region's span on its line is tested; elsewhere the
// record keeps what it held. Answers whether the record then holds a code.
bool SvRgnGraph_GetRgnHit(SvRegion& region, const SvWaveEditHost& host, SvRgnHit1& hit,
                          platform::appkit::Point p);

// Line colour, calibrated on the 0..255 scale.
platform::appkit::Color SvRgnGraph_LineColor(bool selected);
