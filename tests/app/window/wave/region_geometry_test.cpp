#include <gtest/gtest.h>

#include "app/window/wave/region_geometry.h"
#include "tests/app/window/wave/wave_fixture.h"

namespace {

using platform::appkit::Rect;
using wavetest::WaveTest;

// Regions 0 and 2 on the upper lane, 1 on the lower; 100 frames per pixel,
// scrolled 500 pixels.
class RegionGeometryTest : public WaveTest {
protected:
    void SetUp() override {
        WaveTest::SetUp();
        openDocument({{441000, 88200}, {441000, -44100}, {441000, 44100}});
        handler.setScrollZoom_frameRangeStart(50000, 100000, kSvWaveRangeRestore);
        ASSERT_EQ(handler.offsetPixels(), 500);
    }
};

TEST_F(RegionGeometryTest, RectanglesFollowTheLaneAndTheScroll) {
    const SvRegion& upper = region(0);
    const SvRegion& lower = region(1);
    const Rect r0 = SvRgn_RectOnRgnArea(upper, handler);
    EXPECT_DOUBLE_EQ(r0.left(), 882 - 500);
    EXPECT_DOUBLE_EQ(r0.size.width, 4410);
    EXPECT_DOUBLE_EQ(r0.top(), 35);
    EXPECT_DOUBLE_EQ(r0.bottom(), 148);
    const Rect r1 = SvRgn_RectOnRgnArea(lower, handler);
    EXPECT_DOUBLE_EQ(r1.top(), 151);
    EXPECT_DOUBLE_EQ(r1.bottom(), 263);
    const Rect whole = SvRgn_RectOnWholeRgnArea(lower, handler);
    EXPECT_DOUBLE_EQ(whole.top(), 35);
    EXPECT_DOUBLE_EQ(whole.bottom(), 263);
    // The marker area reaches 5 pixels before and 6 after the range.
    const Rect marker = SvRgn_RectOnMarkerAreaFrom(lower, handler, 100000, 200000);
    EXPECT_DOUBLE_EQ(marker.left(), 1000 - 500 - 5);
    EXPECT_DOUBLE_EQ(marker.size.width, 1000 + 11);
    EXPECT_DOUBLE_EQ(marker.top(), 283);
    // The cut line sits half a pixel left of the frame's pixel, over the lane.
    const auto cut = handler.cutLineOnRgnAreaAt(100000, 1);
    ASSERT_TRUE(cut.has_value());
    EXPECT_FLOAT_EQ(cut->x, 1000 - 500 - 0.5f);
    EXPECT_FLOAT_EQ(cut->top, 151);
    EXPECT_FLOAT_EQ(cut->bottom, 263);
    // The audio file's bounds include the trims.
    region(0).setTrimLength(10000, true);
    EXPECT_FLOAT_EQ(SvRgn_MinX_drawingAudioFileBounds(region(0), handler), 882 - 100 - 500);
}

TEST_F(RegionGeometryTest, ResponsibilityRunsFromThePreviousStopOnTheLane) {
    const SvRegion& third = region(2);
    const int64_t firstStop = region(0).stopAbsTime();
    EXPECT_FALSE(SvRgn_AbsPosInResponsabilityRange(third, firstStop - 1));
    EXPECT_TRUE(SvRgn_AbsPosInResponsabilityRange(third, firstStop));
    EXPECT_TRUE(SvRgn_AbsPosInResponsabilityRange(third, third.stopAbsTime() - 1));
    EXPECT_FALSE(SvRgn_AbsPosInResponsabilityRange(third, third.stopAbsTime()));
    // The first region of a lane answers from frame 0.
    EXPECT_TRUE(SvRgn_AbsPosInResponsabilityRange(region(1), 0));
    EXPECT_EQ(handler.responsabilityRgn_atPos(firstStop + 10, false), &third);
    EXPECT_EQ(handler.responsabilityRgn_atPos(10, true), &region(1));
    EXPECT_EQ(handler.responsabilityRgn_atPos(third.stopAbsTime() + 10, false), nullptr);

    // Upper lane: from the top of its marker bar down to its channels,
    // shifted right by 2 pixels and 2 narrower.
    const Rect bounds = SvRgn_ResponsibilityBounds(third, handler);
    EXPECT_DOUBLE_EQ(bounds.top(), 0);
    EXPECT_DOUBLE_EQ(bounds.bottom(), 148);
    EXPECT_DOUBLE_EQ(bounds.left(), handler.locPixelsFromAudioFrames(firstStop) + 2);
    EXPECT_DOUBLE_EQ(bounds.right(), handler.locPixelsFromAudioFrames(third.stopAbsTime()));
    const Rect lowerBounds = SvRgn_ResponsibilityBounds(region(1), handler);
    EXPECT_DOUBLE_EQ(lowerBounds.top(), 151);
    EXPECT_DOUBLE_EQ(lowerBounds.bottom(), 297);
}

TEST_F(RegionGeometryTest, SelectionRedrawsOnlyViewsShowingAnotherState) {
    SvRegion& r = region(0);
    r.setSelectedOnMainWave(true);  // the main view already shows it selected
    SvRgn_SetSelected(r, handler, true);
    EXPECT_TRUE(r.isSelected());
    EXPECT_TRUE(views.mainRects.empty());
    EXPECT_EQ(views.overRects.size(), 1u);
    // Setting the same value again redraws nothing.
    SvRgn_SetSelected(r, handler, true);
    EXPECT_EQ(views.overRects.size(), 1u);
    // Off screen regions are not redrawn on the main view.
    SvRgn_SetSelected(region(2), handler, true);
    EXPECT_TRUE(views.mainRects.empty());
    // The document's selection goes through the same path.
    doc->doDeselectRegion1(&r);
    EXPECT_FALSE(r.isSelected());
    EXPECT_EQ(views.mainRects.size(), 1u);
}

TEST_F(RegionGeometryTest, OverviewBoundsUseTheOverviewScale) {
    const SvRegion& lower = region(1);
    const Rect over = SvRgn_OverviewBounds(lower, handler);
    EXPECT_FLOAT_EQ(static_cast<float>(over.left()), handler.pixelFromAudioFrame_overview(lower.startAbsTime()));
    EXPECT_FLOAT_EQ(static_cast<float>(over.right()), handler.pixelFromAudioFrame_overview(lower.stopAbsTime()));
    const OverviewTrackYRanges& lane = handler.overviewYRanges().m_overTrackYRanges[1];
    EXPECT_DOUBLE_EQ(over.top(), lane.channelsTop());
    EXPECT_DOUBLE_EQ(over.bottom(), lane.channelsBottom());
    const Rect row1 = SvRgn_OverviewBoundsForTrackChannel(lower, handler, 1);
    EXPECT_DOUBLE_EQ(row1.top(), lane.m_trackChann2[1].m_minY);
    const Rect resp = SvRgn_OverviewResponsibility(region(2), handler);
    EXPECT_FLOAT_EQ(static_cast<float>(resp.left()),
                    handler.pixelFromAudioFrame_overview(region(0).stopAbsTime()));
}

}  // namespace
