#pragma once
// Vertical layout of the main wave view and of the overview. Both views are
// flipped (y grows downwards); every value is in view coordinates. Index 0 of
// each pair is the upper lane (regions at even places of the region array),
// index 1 the lower lane.

#include "platform/appkit/geometry.h"

struct YRange {
    float m_minY = 0.0f;
    float m_height = 0.0f;
    float bottom() const { return m_minY + m_height; }
};

inline constexpr int kSvWaveMaxChannelRows = 6;

// One lane of the main view: its marker bar and its channel rows.
struct MainviewTrackYRanges {
    YRange m_markerBar;
    YRange m_trackChann1[kSvWaveMaxChannelRows];
    int numTrackChanns = 0;
    // Top of the first channel row to the bottom of the last one in use.
    float channelsTop() const { return m_trackChann1[0].m_minY; }
    float channelsBottom() const;
};

struct MainViewYRanges {
    YRange m_timeBar[2];
    MainviewTrackYRanges m_mainTrackYRanges[2];
    float m_separatorMinY[2] = {0.0f, 0.0f};
    float m_middleMinY = 0.0f;
    float m_bottomMinY = 0.0f;
};

// One lane of the overview.
struct OverviewTrackYRanges {
    YRange m_trackChann2[kSvWaveMaxChannelRows];
    int numTrackChanns = 0;
    float channelsTop() const { return m_trackChann2[0].m_minY; }
    float channelsBottom() const;
};

struct OverviewYRanges {
    YRange m_timeBar;
    OverviewTrackYRanges m_overTrackYRanges[2];
};

// Fixed strip heights of the main view, top to bottom.
inline constexpr float kSvWaveMarkerBarHeight = 14.0f;
inline constexpr float kSvWaveTimeBarHeight = 18.0f;
inline constexpr float kSvWaveUpperSeparatorHeight = 3.0f;
inline constexpr float kSvWaveMiddleGapHeight = 3.0f;
inline constexpr float kSvWaveLowerSeparatorHeight = 2.0f;
inline constexpr float kSvWaveBottomEdgeHeight = 3.0f;
inline constexpr float kSvOverviewTimeBarHeight = 13.0f;
// From this overview height on each lane shows two channel rows.
inline constexpr float kSvOverviewTwoRowHeight = 100.0f;

// The main view's strips for a view of the given height. A view shorter
// than the fixed strips gets channel rows of negative height, which draw
// nothing.
void SvWave_LayoutMainView(float viewHeight, MainViewYRanges& out);
// The overview's strips inside its frame.
void SvWave_LayoutOverview(const platform::appkit::Rect& frame, OverviewYRanges& out);
// Two main-view channel rows from top to bottom, without a gap.
void SvWave_SplitMainChannels(MainviewTrackYRanges& lane, float top, float bottom);
// Two overview channel rows from top to bottom, with a 1-point gap.
void SvWave_SplitOverviewChannels(OverviewTrackYRanges& lane, float top, float bottom);
