#include "app/window/wave/wave_view_drawing.h"

#include <gtest/gtest.h>

#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/document/region_marker.h"
#include "app/window/wave/marker_drawing.h"
#include "app/window/wave/wave_overview_drawing.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/wave_view.h"
#include "tests/app/window/wave/recording_canvas.h"
#include "tests/app/window/wave/wave_fixture.h"

namespace {

TEST(WaveTimeBar, StepsInCdFramesThenSeconds) {
    struct Case {
        int64_t frames;
        int64_t step;
    };
    const Case cases[] = {
        {0, 588},          {500, 588},         {588, 2940},           {3000, 8820},
        {14700, 44100},    {14699, 14700},     {44100, 2 * 44100},    {60 * 44100, 120 * 44100},
        {107999 * 44100LL, 108000 * 44100LL},  {200000 * 44100LL, 200000 * 44100LL},
    };
    for (const Case& c : cases) EXPECT_EQ(SvWave_TimeBarStep(c.frames), c.step) << c.frames;
}

class RangeWindow : public wavetest::FakeWindow {
public:
    int64_t rangeStart = 1;
    int64_t rangeStop = 0;
    int64_t playRangeStart() const override { return rangeStart; }
    int64_t playRangeStop() const override { return rangeStop; }
};

class WaveViewDrawing : public wavetest::WaveTest {
protected:
    void SetUp() override {
        WaveTest::SetUp();
        handler.setWindowServices(&rangeWindow);
    }
    void TearDown() override {
        handler.setWindowServices(&window);
        WaveTest::TearDown();
    }
    // 44.1 frames per pixel from the disc start at x 0.
    void openTwoRegions() {
        openDocument({{441000, 0}, {441000, 44100}});
        handler.setScrollZoom_frameRangeStart(0, 44100, 4);
    }
    RangeWindow rangeWindow;
};

TEST_F(WaveViewDrawing, PartsOfAThreeHundredPointView) {
    openTwoRegions();
    const SvRect frame = SvRect_Make(0, 0, 1000, 300);
    struct Case {
        double y;
        int part;
    };
    const Case cases[] = {{5, kSvPartUpperMarkerBar}, {20, kSvPartUpperTimeBar},  {33, kSvPartNone},
                          {50, kSvPartUpperLane},      {147, kSvPartUpperLane},    {149, kSvPartNone},
                          {200, kSvPartLowerLane},     {264, kSvPartNone},         {270, kSvPartLowerTimeBar},
                          {290, kSvPartLowerMarkerBar}, {298, kSvPartNone}};
    for (const Case& c : cases) EXPECT_EQ(SvWave_GetWaveViewPart(handler, frame, {500, c.y}), c.part) << c.y;
    EXPECT_EQ(SvWave_GetWaveViewPart(handler, frame, {1000, 50}), kSvPartNone);
}

TEST_F(WaveViewDrawing, WithoutPlayRangeTheHandlesTouchAtTheCursor) {
    openTwoRegions();
    rangeWindow.playCursor = 4410;  // x 100
    const SvPlayRangeRects rects = SvWave_GetSplAndCycleRects(handler, 1000, true);
    const SvRect bar = SvWave_VisibleTimeBarRect(handler, 1000, true);
    EXPECT_TRUE(sameRect(rects.playCursor, 95, 14, 11, 283 - 14));
    EXPECT_TRUE(sameRect(rects.startHandle, 100 - 8 - 1, bar.top() + 6, 9, 12));
    EXPECT_TRUE(sameRect(rects.endHandle, 100 - 1 + 1, bar.top() + 6, 10, 12));
    EXPECT_TRUE(SvRect_IsEmpty(rects.body));

    rangeWindow.rangeStart = 4410;
    rangeWindow.rangeStop = 8820;  // x 100 to 200
    const SvPlayRangeRects range = SvWave_GetSplAndCycleRects(handler, 1000, false);
    const SvRect lower = SvWave_VisibleTimeBarRect(handler, 1000, false);
    EXPECT_TRUE(sameRect(range.startHandle, 92, lower.top(), 9, 18));
    EXPECT_TRUE(sameRect(range.endHandle, 199, lower.top(), 9, 18));
    EXPECT_TRUE(sameRect(range.body, 101, lower.top() + 6, 98, 12));
}

TEST_F(WaveViewDrawing, PlayRangeHandlesOnlyOnTheUpperBarAndOnlyWhereVisible) {
    openTwoRegions();
    auto handles = [&](int64_t start, int64_t stop, double x0, double x1) {
        rangeWindow.rangeStart = start;
        rangeWindow.rangeStop = stop;
        RecordingCanvas canvas;
        SvWave_DrawMainBackground(canvas, x0, x1, handler, false);
        std::vector<int> found;
        for (const RecordedOp& op : canvas.of(RecordedOp::image)) {
            if (op.picture == &SvPointImage_Image(kSvPoint_PlayLoopL0)) found.push_back(16);
            if (op.picture == &SvPointImage_Image(kSvPoint_PlayLoopR0)) found.push_back(18);
        }
        return found;
    };
    EXPECT_EQ(handles(4410, 8820, 0, 1000), (std::vector<int>{16, 18}));
    EXPECT_EQ(handles(4410, 8820, 150, 1000), (std::vector<int>{18}));  // start left of the drawn part
    EXPECT_EQ(handles(4410, 8820, 0, 150), (std::vector<int>{16}));     // end right of it
    EXPECT_TRUE(handles(1, 0, 0, 1000).empty());                        // no range
}

TEST_F(WaveViewDrawing, CutLineOnlyStrictlyInsideTheRedrawnPart) {
    openTwoRegions();
    handler.setScrollZoom_frameRangeStart(88200 - 4410, 44100, 4);  // the first region from x 100
    const SvRegion& first = region(0);
    auto cutLines = [&](int64_t at) {
        RecordingCanvas canvas;
        SvWaveViewDrawState state;
        state.cutLinePos = at;
        SvWave_DrawMainView(canvas, handler, SvRect_Make(0, 0, 1000, 300), state);
        int white = 0;
        for (const RecordedOp& op : canvas.of(RecordedOp::stroke))
            if (sameColor(op.color, SvColor{1, 1, 1, 1})) ++white;
        return white;
    };
    EXPECT_EQ(cutLines(first.startAbsTime() + 4410), 1);
    EXPECT_EQ(cutLines(first.startAbsTime()), 0);
    EXPECT_EQ(cutLines(-1), 0);
}

TEST_F(WaveViewDrawing, PlayCursorDrawnOnlyWhereRedrawn) {
    openTwoRegions();
    rangeWindow.playCursor = 4410;
    RecordingCanvas canvas;
    EXPECT_EQ(SvWave_DrawMainView(canvas, handler, SvRect_Make(90, 0, 20, 300), {}), 4410);
    EXPECT_EQ(SvWave_DrawMainView(canvas, handler, SvRect_Make(300, 0, 20, 300), {}), -1);
}

TEST_F(WaveViewDrawing, MarkerNamesStopEightPixelsBeforeTheNextPauseAndPausesDrawEvenAtOneFrame) {
    openTwoRegions();
    SvRegion& first = region(0);
    ASSERT_FALSE(first.sortedMarkers().empty());
    SvRegionMarker* index = first.addNewMarkerAtAbsPos(first.startAbsTime() + 44100, false);
    ASSERT_NE(index, nullptr);
    index->setName("a name long enough to be cut off before the next marker");
    RecordingCanvas canvas;
    SvRgn_DrawMarkersOnMainView(first, handler, canvas, SvRect_Make(0, 0, 1000, 300));
    for (const RecordedOp& op : canvas.of(RecordedOp::text)) {
        const SvRegionMarker* marker = nullptr;
        for (const SvRegionMarker* m : first.sortedMarkers())
            if (m->name() == op.words) marker = m;
        ASSERT_NE(marker, nullptr);
        const SvRegionMarker* next = marker->nextLineMarker();
        if (next != nullptr)
            EXPECT_EQ(op.maxX, handler.locPixelsFromAudioFrames(next->firstAbsTime()) - 8);
        else
            EXPECT_EQ(op.maxX, 0);  // the line's last marker is never cut
    }

    // A track start with a one-frame pause: bracket, fills and both flags.
    SvRegionMarker* start = first.sortedMarkers().front();
    ASSERT_TRUE(start->isTrackStart());
    start->setPauseLength(1);
    canvas.ops.clear();
    SvRgn_DrawMarkersOnMainView(first, handler, canvas, SvRect_Make(0, 0, 1000, 300));
    int pauseFills = 0;
    for (const RecordedOp& op : canvas.of(RecordedOp::fill))
        if (sameColor(op.color, SvMarker_PauseFillColor())) ++pauseFills;
    EXPECT_EQ(pauseFills, 3);  // two channel rows and the marker bar
    std::vector<const SvWaveImage*> flags;
    for (const RecordedOp& op : canvas.of(RecordedOp::image)) flags.push_back(op.picture);
    EXPECT_NE(std::find(flags.begin(), flags.end(), SvMarkerImage_Get(kSvMarkerLeft, false, false)), flags.end());
    EXPECT_NE(std::find(flags.begin(), flags.end(), SvMarkerImage_Get(kSvMarkerRight, false, false)), flags.end());

    // The overview shows track starts only.
    canvas.ops.clear();
    start->setPauseLength(0);
    SvRgn_DrawMarkersOnOverview(first, handler, canvas, SvRect_Make(0, 0, 800, 100));
    EXPECT_EQ(canvas.of(RecordedOp::stroke).size(), 1u);
}

TEST_F(WaveViewDrawing, OverviewNumbersTheRealTrackRowsAndSkipsEmptyRanges) {
    openTwoRegions();
    std::vector<std::string> expected;
    for (const SvTrackMarker* track : handler.tracksArray())
        if (track->isRealTrackMarker()) expected.push_back(std::to_string(track->trackNumber()));
    ASSERT_FALSE(expected.empty());
    RecordingCanvas canvas;
    SvWave_DrawOverviewBackground(canvas, 0, 800, 0, 800, handler.overviewYRanges(), handler);
    std::vector<std::string> numbers;
    for (const RecordedOp& op : canvas.of(RecordedOp::text)) numbers.push_back(op.words);
    EXPECT_EQ(numbers, expected);
    // Each number 3 pixels right of its track's mark.
    const auto texts = canvas.of(RecordedOp::text);
    EXPECT_EQ(texts[0].rect.left(), handler.pixelFromAudioFrame_overview(handler.tracksArray()[0]->absTime()) + 3);

    canvas.ops.clear();
    SvWave_DrawOverviewBackground(canvas, 0, 800, 900, 50, handler.overviewYRanges(), handler);
    EXPECT_TRUE(canvas.ops.empty());
}

}  // namespace
