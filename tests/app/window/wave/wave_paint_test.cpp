#include "app/window/wave/wave_paint.h"

#include <gtest/gtest.h>

#include "app/window/wave/wave_resources.h"
#include "tests/app/window/wave/recording_canvas.h"

namespace {

double fillsHeight(const std::vector<RecordedOp>& fills) {
    double sum = 0;
    for (const RecordedOp& op : fills) sum += op.rect.size.height;
    return sum;
}

TEST(WaveRegionBody, FocusedGradientThenBaseColour) {
    RecordingCanvas canvas;
    SvWave_FillRegionBody(canvas, SvRect_Make(0, 10, 50, 100), true, true);
    const auto fills = canvas.of(RecordedOp::fill);
    // 21 stripes, of which five have no height, then the base.
    ASSERT_EQ(fills.size(), 17u);
    EXPECT_TRUE(sameRect(fills[0].rect, 0, 10, 50, 1));
    EXPECT_TRUE(sameColor(fills[0].color, SvColor_RGB255(59, 67, 82)));
    EXPECT_TRUE(sameColor(fills[3].color, SvColor_RGB255(171, 247, 197)));  // stripe 4, selected
    EXPECT_TRUE(sameRect(fills.back().rect, 0, 41, 50, 69));                 // 31-point gradient above
    EXPECT_TRUE(sameColor(fills.back().color, SvColor_RGB255(111, 177, 148)));
    EXPECT_EQ(fillsHeight(fills), 100);
}

TEST(WaveRegionBody, PlainBodyHasSixPointDarkEdge) {
    RecordingCanvas canvas;
    SvWave_FillRegionBody(canvas, SvRect_Make(0, 0, 20, 40), false, false);
    const auto fills = canvas.of(RecordedOp::fill);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_TRUE(sameRect(fills.back().rect, 0, 6, 20, 34));
    EXPECT_TRUE(sameColor(fills.back().color, SvColor_RGB255(146, 198, 177)));
}

TEST(WaveRegionBody, LowBodiesEndWithoutBaseColour) {
    // The stripes take what there is; no base fill follows them.
    struct Case {
        bool full;
        double height;
        size_t fills;  // stripes with some height left for them
    };
    for (const Case c : {Case{false, 5, 3}, Case{true, 30, 15}, Case{true, 4, 3}, Case{false, 6, 3}}) {
        RecordingCanvas canvas;
        SvWave_FillRegionBody(canvas, SvRect_Make(0, 0, 20, c.height), true, c.full);
        const auto fills = canvas.of(RecordedOp::fill);
        EXPECT_EQ(fills.size(), c.fills) << c.height;
        EXPECT_EQ(fillsHeight(fills), c.height);
    }
}

TEST(WaveRegionBody, MainViewBodyHidesEdgesOutsideTheView) {
    struct Case {
        int64_t start, stop;
        double viewWidth;
        double x, width;
    };
    const Case cases[] = {
        {3, 100, 500, -4, 105},     // near the left edge: from -4
        {4, 100, 500, 4, 97},       // from its start pixel
        {-50, 100, 500, -4, 105},   // left of the view
        {10, 498, 500, 10, 495},    // stop + 4 beyond the view: view width + 4
        {10, 495, 500, 10, 486},  // inside
    };
    for (const Case& c : cases) {
        const SvRect r = SvWave_MainRegionBodyRect(c.start, c.stop, 40, 50, c.viewWidth);
        EXPECT_EQ(r.left(), c.x) << c.start;
        EXPECT_EQ(r.size.width, c.width) << c.start << "-" << c.stop;
        EXPECT_EQ(r.top(), 39);
        EXPECT_EQ(r.size.height, 51);
    }
}

TEST(WaveOverviewIndicator, WideIndicatorGetsFrameImagesNarrowOneTwoRedFrames) {
    RecordingCanvas wide;
    SvWave_DrawOverviewIndicator(wide, SvRect_Make(100.4, 13.6, 7, 60.2), 600);
    EXPECT_FALSE(wide.of(RecordedOp::image).empty());
    EXPECT_TRUE(wide.of(RecordedOp::stroke).empty());
    const auto dims = wide.of(RecordedOp::fill);
    ASSERT_EQ(dims.size(), 2u);
    // x = floor(100.4) - 3 = 97, width = 7 + 7, y = floor(13.6) + 0.5, height 61.
    EXPECT_TRUE(sameRect(dims[0].rect, 0, 13.5, 97, 61));
    EXPECT_TRUE(sameRect(dims[1].rect, 111, 13.5, 489, 61));
    EXPECT_DOUBLE_EQ(dims[0].color.alpha, 0.16);

    RecordingCanvas narrow;
    SvWave_DrawOverviewIndicator(narrow, SvRect_Make(100, 13, 6, 60), 600);
    EXPECT_TRUE(narrow.of(RecordedOp::image).empty());
    const auto frames = narrow.of(RecordedOp::stroke);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(sameColor(frames[0].color, SvColor_RGB255(149, 9, 0)));
    EXPECT_TRUE(sameColor(frames[1].color, SvColor_RGB255(240, 14, 4)));
    const auto narrowDims = narrow.of(RecordedOp::fill);
    EXPECT_TRUE(sameRect(narrowDims[0].rect, 0, 13, 98, 60));  // x = 100 - 2, width 6 + 3
    EXPECT_TRUE(sameRect(narrowDims[1].rect, 107, 13, 493, 60));
}

TEST(WaveOverviewIndicator, StaysInsideTheOverview) {
    const SvIndicatorLayout atLeft = SvWave_IndicatorLayout(SvRect_Make(1, 13, 50, 60), 600);
    EXPECT_EQ(atLeft.rect.left(), 0);
    const SvIndicatorLayout atRight = SvWave_IndicatorLayout(SvRect_Make(560, 13, 40, 60), 600);
    EXPECT_EQ(atRight.rect.right(), 600);
    RecordingCanvas canvas;
    SvWave_DrawOverviewIndicator(canvas, SvRect_Make(0, 13, 600, 60), 600);
    EXPECT_TRUE(canvas.of(RecordedOp::fill).empty());  // nothing outside to dim
}

TEST(WavePlayCursor, LineThroughTheMiddleWithTheHeadOfItsView) {
    RecordingCanvas canvas;
    SvWave_DrawPlayCursor(canvas, SvRect_Make(95, 14, 11, 272), true);
    ASSERT_EQ(canvas.ops.size(), 2u);
    EXPECT_TRUE(sameRect(canvas.ops[0].rect, 100, 14, 1, 272));
    EXPECT_EQ(canvas.ops[1].picture, &SvPointImage_Image(kSvPoint_PlayCursor));
    canvas.ops.clear();
    SvWave_DrawPlayCursor(canvas, SvRect_Make(94, 0, 13, 80), false);
    EXPECT_EQ(canvas.ops[1].picture, &SvPointImage_Image(kSvPoint_PlayCursorSmall));
}

}  // namespace
