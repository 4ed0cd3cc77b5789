#pragma once
// What lies under a point of the main wave view or the overview: the strip
// of the layout, the channel row, the region and its fade zone, and the
// part of a region, marker or visible-range indicator.

#include <cstdint>

#include "app/window/wave/wave_layout.h"
#include "platform/appkit/geometry.h"

class SvDocWaveHandler;

// Main view areas.
enum SvWaveArea : int {
    kSvAreaNone = 0,
    kSvAreaUpperMarkerBar = 1,
    kSvAreaUpperTimeBar = 2,
    kSvAreaUpperSeparator = 3,
    kSvAreaUpperLane = 4,
    kSvAreaMiddleGap = 5,
    kSvAreaLowerLane = 6,
    kSvAreaLowerSeparator = 7,
    kSvAreaLowerTimeBar = 8,
    kSvAreaLowerMarkerBar = 9,
    kSvAreaBottomEdge = 10,
    kSvAreaElsewhere = 11,
    // Overview areas (and 11).
    kSvAreaOverviewTimeBar = 12,
    kSvAreaOverviewUpperLane = 13,
    kSvAreaOverviewLowerLane = 14,
};

// Parts of the overview's visible-range indicator.
enum SvIndicatorPart : int {
    kSvIndicatorOutside = 0,
    kSvIndicatorInside = 1,
    kSvIndicatorEdgeBand = 2,  // top or bottom fifth
    kSvIndicatorLeftEdge = 3,
    kSvIndicatorRightEdge = 4,
};

// Fade zones of a frame in a region.
enum SvFadeZone : int {
    kSvFadeZoneGapBefore = -1,
    kSvFadeZoneFadeIn = 0,
    kSvFadeZoneMiddle = 1,
    kSvFadeZoneFadeOut = 2,
};

struct SvWaveHitInfo {
    int area = kSvAreaNone;
    int64_t frame = -1;
    int channel = -1;
    int regionIndex = -1;
    int fadeZone = -1;
    // Main view: the region's hit code or marker part; overview: the
    // indicator part.
    int hitType = -1;
};

// The horizontal span of the rectangle a hit test considers.
struct SvXSpan {
    double minX = 0.0;
    double maxX = 0.0;
};

int SvWave_HitTestMainView(SvWaveHitInfo& info, platform::appkit::Point point, const platform::appkit::Rect& rect,
                           const SvDocWaveHandler& handler);
int SvWave_HitTestOverview(SvWaveHitInfo& info, platform::appkit::Point point, const platform::appkit::Rect& rect,
                           const SvDocWaveHandler& handler);
// The region of the lane at the frame, or -1; `fadeZone` where the frame
// lies in it (-1 in the gap before it).
int SvWave_RegionOnLane(int64_t frame, const SvDocWaveHandler& handler, int lane, int& fadeZone);
bool SvWave_ChannelUnderPoint(platform::appkit::Point point, SvXSpan span, const MainviewTrackYRanges& lane,
                              int& channel);
bool SvWave_PointInStrip(platform::appkit::Point point, SvXSpan span, const YRange& range);
bool SvWave_PointInLine(platform::appkit::Point point, SvXSpan span, float y, bool thick);
bool SvWave_IsOnIndicatorEdgeBand(const platform::appkit::Rect& rect, platform::appkit::Point point);
