#include <gtest/gtest.h>

#include <cmath>

#include "app/window/wave/wave_layout.h"

namespace {

struct Span {
    float top;
    float bottom;
};

void expectSpan(const YRange& range, Span expected, const char* what) {
    EXPECT_FLOAT_EQ(range.m_minY, expected.top) << what;
    EXPECT_FLOAT_EQ(range.bottom(), expected.bottom) << what;
}

TEST(WaveLayout, MainViewOf300PointsCutsTheFixedStripsAndHalvesTheRest) {
    MainViewYRanges layout;
    SvWave_LayoutMainView(300.0f, layout);
    const MainviewTrackYRanges& upper = layout.m_mainTrackYRanges[0];
    const MainviewTrackYRanges& lower = layout.m_mainTrackYRanges[1];
    expectSpan(upper.m_markerBar, {0, 14}, "upper marker bar");
    expectSpan(layout.m_timeBar[0], {14, 32}, "upper time bar");
    EXPECT_FLOAT_EQ(layout.m_separatorMinY[0], 32);
    expectSpan(upper.m_trackChann1[0], {35, 92}, "upper row 0");
    expectSpan(upper.m_trackChann1[1], {92, 148}, "upper row 1");
    EXPECT_EQ(upper.numTrackChanns, 2);
    EXPECT_FLOAT_EQ(layout.m_middleMinY, 148);
    expectSpan(lower.m_trackChann1[0], {151, 207}, "lower row 0");
    expectSpan(lower.m_trackChann1[1], {207, 263}, "lower row 1");
    EXPECT_FLOAT_EQ(layout.m_separatorMinY[1], 263);
    expectSpan(layout.m_timeBar[1], {265, 283}, "lower time bar");
    expectSpan(lower.m_markerBar, {283, 297}, "lower marker bar");
    EXPECT_FLOAT_EQ(layout.m_bottomMinY, 297);
}

TEST(WaveLayout, TooShortMainViewGivesNegativeRowsNotACrash) {
    MainViewYRanges layout;
    SvWave_LayoutMainView(40.0f, layout);
    EXPECT_LT(layout.m_mainTrackYRanges[0].channelsBottom() - layout.m_mainTrackYRanges[0].channelsTop(), 0.0f);
}

TEST(WaveLayout, OverviewHasTwoRowsPerLaneFrom100PointsOn) {
    struct Case {
        float height;
        int rows;
    };
    for (const Case c : {Case{99.0f, 1}, Case{100.0f, 2}}) {
        OverviewYRanges layout;
        SvWave_LayoutOverview(platform::appkit::Rect{{0, 0}, {500, c.height}}, layout);
        expectSpan(layout.m_timeBar, {0, 13}, "time bar");
        const float rest = c.height - 13.0f;
        const float middle = std::rint(13.0f + rest * 0.5f);
        for (int lane = 0; lane < 2; ++lane) {
            const OverviewTrackYRanges& record = layout.m_overTrackYRanges[lane];
            ASSERT_EQ(record.numTrackChanns, c.rows) << c.height;
            const float top = lane == 0 ? 13.0f : middle + 2.0f;
            const float bottom = lane == 0 ? middle - 1.0f : c.height;
            EXPECT_FLOAT_EQ(record.channelsTop(), top);
            EXPECT_FLOAT_EQ(record.channelsBottom(), bottom);
            if (c.rows == 2) {
                // A one-point gap between the two rows of a lane.
                EXPECT_FLOAT_EQ(record.m_trackChann2[1].m_minY - record.m_trackChann2[0].bottom(), 1.0f);
                EXPECT_FLOAT_EQ(record.m_trackChann2[0].bottom(), top + std::rint((bottom - top) * 0.5f));
            }
        }
    }
}

}  // namespace
