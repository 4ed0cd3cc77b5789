#include "app/window/wave/wave_resources.h"

#include <gtest/gtest.h>

#include "tests/app/window/wave/recording_canvas.h"

namespace {

struct HitCase {
    int entry;
    SvPoint point;
    double x, y, width, height;
};

TEST(WavePointImages, HitRectanglesAreTheTableGrownByTwoPixels) {
    const HitCase cases[] = {
        {kSvPoint_FadeBound0, {100, 50}, 95, 45, 11, 11},
        // Fade-in control point A: 9 above to 4 below, 3 left to 4 right.
        {kSvPoint_FadeCurveAT0, {0, 0}, -3, -9, 7, 13},
        // Fade-in control point B: 3 left to 10 right.
        {kSvPoint_FadeCurveBR0, {0, 0}, -3, -3, 13, 7},
        // The play-cursor images: 4 by 4 about the point.
        {kSvPoint_PlayCursor, {20, 30}, 18, 28, 4, 4},
        {kSvPoint_PlayCursorSmall, {20, 30}, 18, 28, 4, 4},
        {kSvPoint_PlayLoopR0, {10, 10}, 6, 0, 15, 21},
    };
    for (const HitCase& c : cases) {
        const SvRect r = SvPointImage_HitRect(c.entry, c.point);
        EXPECT_TRUE(sameRect(r, c.x, c.y, c.width, c.height))
            << "entry " << c.entry << ": " << r.left() << "," << r.top() << " " << r.size.width << "x"
            << r.size.height;
    }
    EXPECT_TRUE(SvRect_IsEmpty(SvPointImage_HitRect(kSvPoint_Count, {0, 0})));
    EXPECT_TRUE(SvRect_IsEmpty(SvPointImage_HitRect(-1, {0, 0})));
}

TEST(WavePointImages, DrawnCentredOnThePointByTheirOwnSize) {
    RecordingCanvas canvas;
    for (int entry = 0; entry < kSvPoint_Count; ++entry) {
        const SvWaveImage& image = SvPointImage_Image(entry);
        ASSERT_FALSE(image.isNull()) << SvPointImage_Name(entry);
        canvas.ops.clear();
        SvPointImage_Draw(canvas, entry, {50, 40});
        ASSERT_EQ(canvas.ops.size(), 1u);
        const SvRect at = canvas.ops[0].rect;
        EXPECT_EQ(at.left(), 50 - image.width / 2) << SvPointImage_Name(entry);
        EXPECT_EQ(at.bottom(), 40 + (image.height + 1) / 2) << SvPointImage_Name(entry);
    }
    canvas.ops.clear();
    SvPointImage_Draw(canvas, 99, {0, 0});
    EXPECT_TRUE(canvas.ops.empty());
}

TEST(WaveCursors, TableHasNamedImagesWithHotSpotsInside) {
    struct Case {
        int entry;
        const char* name;
        double hotX, hotY;
    };
    const Case cases[] = {
        {0, "cursor_regionMove0", 1, 1},     {8, "cursor_trimAtBegin0", 8, 8},  {14, "cursor_fadeBoundAuto0", 1, 1},
        {21, "cursor_regionGain1", 8, 8},    {22, "cursor_playOnWave", 4, 2},   {23, "cursor_insertTrackT", 8, 13},
        {26, "cursor_insertIndexB", 8, 2},   {27, "cursor_cutRegion", 3, 1},    {28, "cursor_background", 4, 2},
        {30, "cursor_indicatorMove1", 8, 8},
    };
    for (const Case& c : cases) {
        const SvWaveCursor* cursor = SvCursor_Get(c.entry);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->name, c.name);
        EXPECT_EQ(cursor->hotSpot.x, c.hotX) << c.name;
        EXPECT_EQ(cursor->hotSpot.y, c.hotY) << c.name;
    }
    for (int entry = 0; entry < kSvCursor_Count; ++entry) {
        const SvWaveCursor* cursor = SvCursor_Get(entry);
        ASSERT_FALSE(cursor->image.isNull()) << cursor->name;
        EXPECT_LT(cursor->hotSpot.x, cursor->image.width);
        EXPECT_LT(cursor->hotSpot.y, cursor->image.height);
        // The pointer's tip is drawn: the hot spot is on or beside ink.
        bool inkNear = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = static_cast<int>(cursor->hotSpot.x) + dx;
                const int y = static_cast<int>(cursor->hotSpot.y) + dy;
                if (x >= 0 && y >= 0 && x < cursor->image.width && y < cursor->image.height &&
                    (cursor->image.at(x, y) >> 24) != 0)
                    inkNear = true;
            }
        EXPECT_TRUE(inkNear) << cursor->name;
    }
    EXPECT_EQ(SvCursor_Get(kSvCursor_Count), nullptr);
    EXPECT_EQ(SvCursor_IndicatorMove(true)->entry, 30);
    EXPECT_EQ(SvCursor_IndicatorMove(false)->entry, 29);
}

TEST(WaveCursors, PushSetAndPopReachTheSink) {
    std::vector<std::string> calls;
    SvCursor_SetSink({[&](const SvWaveCursor& c) { calls.push_back("push " + c.name); },
                      [&](const SvWaveCursor& c) { calls.push_back("set " + c.name); },
                      [&] { calls.push_back("pop"); }});
    SvCursor_Set(28);
    SvCursor_Push(20);
    SvCursor_Push(21);
    SvCursor_Push(99);  // outside the table: nothing
    EXPECT_EQ(SvCursor_Current(), 21);
    EXPECT_EQ(SvCursor_PushedCount(), 2);
    SvCursor_PopAll();
    EXPECT_EQ(SvCursor_PushedCount(), 0);
    SvCursor_SetSink({});
    const std::vector<std::string> expected{"set cursor_background", "push cursor_regionGain0",
                                            "push cursor_regionGain1", "pop", "pop"};
    EXPECT_EQ(calls, expected);
}

TEST(WaveMarkerFlags, FifteenPixelsHighPlacedByTheirPole) {
    for (int kind = 0; kind < 4; ++kind)
        for (int up = 0; up < 2; ++up)
            for (int sel = 0; sel < 2; ++sel) {
                const SvWaveImage* image = SvMarkerImage_Get(kind, up, sel);
                ASSERT_NE(image, nullptr);
                EXPECT_EQ(image->height, kSvMarkerFlagHeight);
                // The pole fills column 6 top to bottom.
                for (int y = 0; y < image->height; ++y) EXPECT_NE(image->at(6, y) >> 24, 0u);
            }
    EXPECT_EQ(SvMarkerImage_Name(kSvMarkerTrack, false, true), "Marker_track_down_sel");
    EXPECT_EQ(SvMarkerImage_Name(kSvMarkerLeft, true, false), "Marker_left_up");
    EXPECT_EQ(SvMarkerImage_Get(4, false, false), nullptr);

    RecordingCanvas canvas;
    SvMarkerImage_DrawTrack(canvas, false, false, 100, 14);  // down: lower edge at y - 1
    SvMarkerImage_DrawIndex(canvas, true, true, 100, 270);   // up: lower edge at y + 3
    SvMarkerImage_DrawPause(canvas, false, false, 40, 90, 14);
    ASSERT_EQ(canvas.ops.size(), 4u);
    EXPECT_TRUE(sameRect(canvas.ops[0].rect, 94, 13 - 15, 13, 15));
    EXPECT_EQ(canvas.ops[0].picture, SvMarkerImage_Get(kSvMarkerTrack, false, false));
    EXPECT_TRUE(sameRect(canvas.ops[1].rect, 94, 273 - 15, 13, 15));
    EXPECT_EQ(canvas.ops[1].picture, SvMarkerImage_Get(kSvMarkerIndex, true, true));
    EXPECT_EQ(canvas.ops[2].rect.left(), 34);
    EXPECT_EQ(canvas.ops[2].picture, SvMarkerImage_Get(kSvMarkerLeft, false, false));
    EXPECT_EQ(canvas.ops[3].rect.left(), 84);
    EXPECT_EQ(canvas.ops[3].picture, SvMarkerImage_Get(kSvMarkerRight, false, false));
}

TEST(WaveIndicatorFrame, CornersThenEdgesInPiecesOfSixty) {
    for (int piece = 0; piece < 8; ++piece) {
        const SvWaveImage& image = SvIndicator_Image(piece);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.width == 9 || image.height == 9);
    }
    RecordingCanvas canvas;
    SvIndicator_DrawFrame(canvas, 10, 20, 200, 50);
    const auto images = canvas.of(RecordedOp::image);
    // Corners at their places.
    EXPECT_TRUE(sameRect(images[0].rect, 10, 20, 9, 9));
    EXPECT_TRUE(sameRect(images[1].rect, 10, 61, 9, 9));
    EXPECT_TRUE(sameRect(images[2].rect, 201, 20, 9, 9));
    EXPECT_TRUE(sameRect(images[3].rect, 201, 61, 9, 9));
    // The 182 pixels between the top corners: 60, 60, 60, 2.
    std::vector<double> top;
    std::vector<double> side;
    for (const RecordedOp& op : images) {
        if (op.picture == &SvIndicator_Image(kSvIndTM)) {
            top.push_back(op.rect.size.width);
            EXPECT_EQ(op.rect.top(), 20);
        }
        if (op.picture == &SvIndicator_Image(kSvIndML)) {
            side.push_back(op.rect.size.height);
            EXPECT_EQ(op.rect.left(), 10);
        }
    }
    EXPECT_EQ(top, (std::vector<double>{60, 60, 60, 2}));
    EXPECT_EQ(side, (std::vector<double>{32}));  // 50 - 2 * 9
}

TEST(WaveEdgeLines, SlicesTheEdgesInOrderAndAnswersTheRest) {
    RecordingCanvas canvas;
    const SvEdge edges[] = {SvEdge::top, SvEdge::left, SvEdge::bottom, SvEdge::right};
    const SvColor colors[] = {SvColor_RGB255(1, 0, 0), SvColor_RGB255(2, 0, 0), SvColor_RGB255(3, 0, 0),
                              SvColor_RGB255(4, 0, 0)};
    const SvRect rest = SvWave_FillEdgeLines(canvas, SvRect_Make(0, 0, 10, 10), edges, colors, 4);
    EXPECT_TRUE(sameRect(rest, 1, 1, 8, 8));
    ASSERT_EQ(canvas.ops.size(), 4u);
    EXPECT_TRUE(sameRect(canvas.ops[0].rect, 0, 0, 10, 1));
    EXPECT_TRUE(sameRect(canvas.ops[1].rect, 0, 1, 1, 9));
    EXPECT_TRUE(sameRect(canvas.ops[2].rect, 1, 9, 9, 1));
    EXPECT_TRUE(sameRect(canvas.ops[3].rect, 9, 1, 1, 8));
    EXPECT_TRUE(sameColor(canvas.ops[2].color, colors[2]));
}

}  // namespace

#include "app/window/wave/wave_yrange.h"

namespace {

TEST(WaveYRange, EndsIncludedAndSpansOfTheLayout) {
    const YRange r = SvYRange_Make(35, 92);
    EXPECT_EQ(SvYRange_Height(r), 57);
    EXPECT_EQ(SvYRange_Middle(r), 63.5f);
    EXPECT_TRUE(SvYRange_Contains(35, r));
    EXPECT_TRUE(SvYRange_Contains(92, r));
    EXPECT_FALSE(SvYRange_Contains(92.5f, r));
    EXPECT_FALSE(SvYRange_Contains(34.9f, r));

    double start = -5, end = 50;
    EXPECT_TRUE(SvRange_Clip(0, 40, start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 40);
    start = 50;
    end = 60;
    EXPECT_FALSE(SvRange_Clip(0, 40, start, end));
    EXPECT_EQ(start, 50);  // nothing stored

    SvRect rect = SvRect_Make(0, 10.7, 5, 3.2);
    SvRect_RoundVertical(rect);
    EXPECT_TRUE(sameRect(rect, 0, 10, 5, 4));

    MainViewYRanges layout;
    SvWave_LayoutMainView(300, layout);
    SvLane_Span(layout.m_mainTrackYRanges[0], rect, false);
    EXPECT_EQ(rect.top(), 35);
    EXPECT_EQ(rect.bottom(), 148);
    SvLane_Span(layout.m_mainTrackYRanges[0], rect, true);  // marker bar above
    EXPECT_EQ(rect.top(), 0);
    EXPECT_EQ(rect.bottom(), 148);
    SvLane_Span(layout.m_mainTrackYRanges[1], rect, true);  // marker bar below
    EXPECT_EQ(rect.top(), 151);
    EXPECT_EQ(rect.bottom(), 297);

    OverviewYRanges over;
    SvWave_LayoutOverview(SvRect_Make(0, 0, 800, 100), over);
    SvOverview_Span(over, rect, true);
    EXPECT_EQ(rect.top(), 0);
    EXPECT_EQ(rect.bottom(), 100);
    SvOverview_Span(over, rect, false);
    EXPECT_EQ(rect.top(), 13);
}

}  // namespace
