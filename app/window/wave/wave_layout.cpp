// The strips of the two wave views, cut from the view's height.

#include "app/window/wave/wave_layout.h"

#include <cmath>

float MainviewTrackYRanges::channelsBottom() const {
    const int last = numTrackChanns > 0 ? numTrackChanns - 1 : 0;
    return m_trackChann1[last].bottom();
}

float OverviewTrackYRanges::channelsBottom() const {
    const int last = numTrackChanns > 0 ? numTrackChanns - 1 : 0;
    return m_trackChann2[last].bottom();
}

namespace {

YRange spanning(float top, float bottom) { return YRange{top, bottom - top}; }

// A rectangle from which strips are sliced off the top and the bottom.
struct Slicer {
    float top;
    float bottom;
    YRange fromTop(float height) {
        YRange range{top, height};
        top += height;
        return range;
    }
    YRange fromBottom(float height) {
        bottom -= height;
        return YRange{bottom, height};
    }
};

}  // namespace

void SvWave_SplitMainChannels(MainviewTrackYRanges& lane, float top, float bottom) {
    const float middle = std::rint((bottom - top) * 0.5f + top);
    lane.m_trackChann1[0] = spanning(top, middle);
    lane.m_trackChann1[1] = spanning(middle, bottom);
    lane.numTrackChanns = 2;
}

void SvWave_SplitOverviewChannels(OverviewTrackYRanges& lane, float top, float bottom) {
    const float half = std::rint((bottom - top) * 0.5f);
    lane.m_trackChann2[0] = spanning(top, top + half);
    lane.m_trackChann2[1] = spanning(top + half + 1.0f, bottom);
    lane.numTrackChanns = 2;
}

void SvWave_LayoutMainView(float viewHeight, MainViewYRanges& out) {
    out = MainViewYRanges{};
    Slicer slicer{0.0f, viewHeight};
    out.m_mainTrackYRanges[0].m_markerBar = slicer.fromTop(kSvWaveMarkerBarHeight);
    out.m_timeBar[0] = slicer.fromTop(kSvWaveTimeBarHeight);
    out.m_separatorMinY[0] = slicer.fromTop(kSvWaveUpperSeparatorHeight).m_minY;
    out.m_bottomMinY = slicer.fromBottom(kSvWaveBottomEdgeHeight).m_minY;
    out.m_mainTrackYRanges[1].m_markerBar = slicer.fromBottom(kSvWaveMarkerBarHeight);
    out.m_timeBar[1] = slicer.fromBottom(kSvWaveTimeBarHeight);
    out.m_separatorMinY[1] = slicer.fromBottom(kSvWaveLowerSeparatorHeight).m_minY;

    const float y0 = slicer.top;
    const float rest = slicer.bottom - slicer.top;
    const float middle = std::rint(y0 + rest * 0.5f);
    SvWave_SplitMainChannels(out.m_mainTrackYRanges[0], y0, middle - 1.0f);
    out.m_middleMinY = middle - 1.0f;
    SvWave_SplitMainChannels(out.m_mainTrackYRanges[1], middle + 2.0f, y0 + rest);
}

void SvWave_LayoutOverview(const platform::appkit::Rect& frame, OverviewYRanges& out) {
    out = OverviewYRanges{};
    const float height = static_cast<float>(frame.size.height);
    Slicer slicer{static_cast<float>(frame.origin.y), static_cast<float>(frame.origin.y) + height};
    out.m_timeBar = slicer.fromTop(kSvOverviewTimeBarHeight);
    const float y0 = slicer.top;
    const float rest = slicer.bottom - slicer.top;
    const float middle = std::rint(y0 + rest * 0.5f);
    const float lanes[2][2] = {{y0, middle - 1.0f}, {middle + 2.0f, y0 + rest}};
    for (int lane = 0; lane < 2; ++lane) {
        OverviewTrackYRanges& record = out.m_overTrackYRanges[lane];
        if (height >= kSvOverviewTwoRowHeight) {
            SvWave_SplitOverviewChannels(record, lanes[lane][0], lanes[lane][1]);
        } else {
            record.m_trackChann2[0] = spanning(lanes[lane][0], lanes[lane][1]);
            record.numTrackChanns = 1;
        }
    }
}
