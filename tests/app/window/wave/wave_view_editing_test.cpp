#include "app/window/wave/wave_view_editing.h"

#include <gtest/gtest.h>

#include "app/document/region_marker.h"
#include "app/window/wave/region_graph.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/wave_tooltip.h"
#include "app/window/wave/wave_view_edit_host.h"
#include "platform/appkit/input.h"
#include "tests/app/window/wave/wave_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using platform::appkit::Key;
using platform::appkit::Point;

// The editing host of a view whose window counts what it is asked.
class CountingEditHost : public SvWaveViewEditHost {
public:
    using SvWaveViewEditHost::SvWaveViewEditHost;
    int toggles = 0, menus = 0, deletes = 0, backgroundClicks = 0;
    std::vector<SvWaveCommand> commands;
    std::pair<int64_t, int64_t> engineRange{-1, -1};
    bool highlight = false;
    void togglePlayback() override { ++toggles; }
    bool presentTimeFormatMenu(const SvWaveMouseEvent&) override { return ++menus > 0; }
    void command(SvWaveCommand c) override {
        commands.push_back(c);
        SvWaveViewEditHost::command(c);
    }
    void deleteKeyWasPressed(int area) override {
        ++deletes;
        SvWaveViewEditHost::deleteKeyWasPressed(area);
    }
    void doubleClickOnBackground() override { ++backgroundClicks; }
    void engineSetPlayRange(int64_t start, int64_t length) override { engineRange = {start, length}; }
    void setDropHighlight(bool on) override { highlight = on; }
};

// Three regions at 1000 frames a pixel: 0 on the upper line from 88200, 1
// on the lower line from 617400, 2 on the upper line overlapping 1 by 20000
// frames from 1038400.
class EditorTest : public wavetest::WaveTest {
protected:
    void SetUp() override {
        guitest::application();
        WaveTest::SetUp();
        openDocument({{441000, 88200}, {441000, 88200}, {441000, -20000}});
        handler.setFramesPerPixel_main(1000.0);
        handler.setOffsetPixels(0);
        SvWaveKeys_SetIgnoreUntil(0.0);
    }
    void TearDown() override {
        SvTooltip_Hide();
        WaveTest::TearDown();
    }
    double laneY(int line) const { return handler.trackYRanges(line).m_trackChann1[0].bottom() - 3; }
    double markerBarY(int line) const {
        const YRange bar = handler.trackYRanges(line).m_markerBar;
        return bar.m_minY + bar.m_height - 4;
    }
    double timeBarY(int line) const {
        const YRange bar = handler.mainViewYRanges().m_timeBar[line];
        return bar.m_minY + bar.m_height * 0.5;
    }
    static SvWaveMouseEvent at(double x, double y, SvWaveModifiers m = {}, int clicks = 1) {
        SvWaveMouseEvent e;
        e.location = {x, y};
        e.modifiers = m;
        e.clickCount = clicks;
        return e;
    }
    // A press at the first point, dragged through the rest, released at the last.
    void drag(std::vector<Point> points, SvWaveModifiers m = {}, int clicks = 1) {
        editor.mouseDown(at(points.front().x, points.front().y, m, clicks));
        for (size_t i = 1; i < points.size(); ++i) editor.mouseDragged(at(points[i].x, points[i].y, m, clicks));
        editor.mouseUp(at(points.back().x, points.back().y, m, clicks));
        endAction();
    }
    std::vector<int64_t> starts() {
        std::vector<int64_t> s;
        for (const auto& r : doc->rgnArray()) s.push_back(r->startAbsTime());
        return s;
    }

    CountingEditHost edit{handler};
    SvWaveViewEditor editor{edit};
};

TEST_F(EditorTest, RegionGroupsFollowTheModifierKeys) {
    struct Case {
        std::vector<int> selected;
        SvWaveModifiers keys;
        std::vector<int> group;
    };
    const Case cases[] = {
        {{0, 1}, {}, {0, 1, 2}},
        {{0, 1}, {.option = true}, {0, 1}},
        {{0, 2}, {.option = true}, {0, 1, 2}},
        {{0, 2}, {.command = true, .option = true}, {0, 2}},
        {{1}, {}, {1, 2}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < 3; ++i)
            region(i).setSelected(std::find(c.selected.begin(), c.selected.end(), int(i)) != c.selected.end());
        std::vector<int> got;
        for (SvRegion* r : SvRegionMove_Group(*doc, c.keys)) got.push_back(doc->indexOfRegion(r));
        EXPECT_EQ(got, c.group);
    }
}

TEST_F(EditorTest, MovingARegionMovesEverythingAfterItAndUndoesInOneStep) {
    const std::vector<int64_t> before = starts();
    const double x = 800;  // inside region 1, clear of its edges and handles
    drag({{x, laneY(1)}, {x + 1, laneY(1)}, {x + 30, laneY(1)}, {x + 50, laneY(1)}});
    EXPECT_TRUE(region(1).isSelected());
    EXPECT_EQ(starts(), (std::vector<int64_t>{before[0], before[1] + 50000, before[2] + 50000}));
    EXPECT_EQ(editor.lastClickedArea(), kSvClickedRegionArea);
    EXPECT_EQ(SvCursor_PushedCount(), 0);
    EXPECT_FALSE(SvTooltip_IsShown());
    undo().undo();
    EXPECT_EQ(starts(), before);
}

TEST_F(EditorTest, APressOfUnderTwoPixelsSelectsButNeitherMovesNorRecords) {
    const std::vector<int64_t> before = starts();
    drag({{300, laneY(0)}, {301, laneY(0)}, {299, laneY(0)}});
    EXPECT_TRUE(region(0).isSelected());
    EXPECT_EQ(starts(), before);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(EditorTest, MovesStopAtTheDiscStartAndTwoPixelsAfterTheOtherLinesRegion) {
    const std::vector<int64_t> before = starts();
    // The first region has no room to the left of two seconds.
    drag({{300, laneY(0)}, {200, laneY(0)}, {10, laneY(0)}});
    EXPECT_EQ(region(0).startAbsTime(), 88200);
    // Region 2 alone (Option and Command) stops 2 pixels after region 1's start.
    region(0).setSelected(false);
    region(2).setSelected(true);
    drag({{1300, laneY(0)}, {1200, laneY(0)}, {100, laneY(0)}}, {.command = true, .option = true});
    EXPECT_EQ(region(2).startAbsTime(), before[1] + 2000);
    EXPECT_EQ(region(1).startAbsTime(), before[1]);
}

TEST_F(EditorTest, OptionDragOfTheStartEdgeMovesTheStartAndKeepsTheAudioInPlace) {
    SvRegion& r = region(1);
    const int64_t start = r.startAbsTime(), stop = r.stopAbsTime(), trim = r.trimAtBegin();
    const double left = static_cast<double>(start) / 1000.0;
    drag({{left + 3, laneY(1)}, {left + 13, laneY(1)}, {left + 23, laneY(1)}}, {.option = true});
    EXPECT_EQ(r.startAbsTime(), start + 20000);
    EXPECT_EQ(r.trimAtBegin(), trim + 20000);
    EXPECT_EQ(r.stopAbsTime(), stop);
    undo().undo();
    EXPECT_EQ(r.startAbsTime(), start);
    EXPECT_EQ(r.trimAtBegin(), trim);
    // It cannot move left of the audio file's first frame.
    drag({{left + 3, laneY(1)}, {left - 50, laneY(1)}}, {.option = true});
    EXPECT_EQ(r.startAbsTime(), start);
}

TEST_F(EditorTest, ARubberBandSelectsTheRegionsItTouchesLive) {
    region(2).setSelected(true);
    editor.mouseDown(at(30, laneY(0)));  // no region there
    EXPECT_FALSE(region(2).isSelected());
    editor.mouseDragged(at(700, laneY(1)));
    EXPECT_TRUE(region(0).isSelected());
    EXPECT_TRUE(region(1).isSelected());
    EXPECT_FALSE(region(2).isSelected());
    // Drawn back over region 0 only: region 1 is let go again.
    editor.mouseDragged(at(300, laneY(0) - 5));
    editor.mouseUp(at(300, laneY(0) - 5));
    EXPECT_TRUE(region(0).isSelected());
    EXPECT_FALSE(region(1).isSelected());
    EXPECT_DOUBLE_EQ(edit.rubberbandRect().size.width, 0.0);
}

TEST_F(EditorTest, ThePlayCursorIsDraggedInALaneUpToTheProjectsLastPixel) {
    editor.setPlayCursorAtAudioFrame(50000);  // in the first two seconds: no region there
    drag({{50, laneY(0)}, {60, laneY(0)}});
    EXPECT_EQ(edit.playCursorPosition(), 60000);
    const int64_t pixels = handler.numberOfProjectAbsPixels();
    drag({{60, laneY(0)}, {double(pixels) + 100, laneY(0)}});
    EXPECT_EQ(edit.playCursorPosition(), handler.audioFramesFromAbsPixels(pixels - 1));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(EditorTest, CutStatesAtTheShortestPiecesAndInOverlaps) {
    SvRegion& r = region(0);
    EXPECT_EQ(editor.cutState(r, r.startAbsTime() + 4410, false), kSvCutTooShort);
    EXPECT_EQ(editor.cutState(r, r.startAbsTime() + 4411, false), kSvCutPossible);
    EXPECT_EQ(editor.cutState(r, r.stopAbsTime() - 4410, false), kSvCutTooShort);
    EXPECT_EQ(editor.cutState(r, r.stopAbsTime() - 4411, false), kSvCutPossible);
    EXPECT_EQ(editor.cutState(r, r.startAbsTime() + 100000, true), kSvCutInOverlap);
    // In the overlap of regions 1 and 2 the pointer shows why, and nothing is cut.
    handler.setRegionCutModeOn(true);
    editor.mouseDown(at(1045, laneY(0)));
    EXPECT_NE(SvTooltip_Text().find("in the overlapping area."), std::string::npos) << SvTooltip_Text();
    editor.mouseUp(at(1045, laneY(0)));
    EXPECT_EQ(doc->rgnArray().size(), 3u);
    EXPECT_FALSE(SvTooltip_IsShown());
    EXPECT_EQ(edit.cutLinePos(), -1);
}

TEST_F(EditorTest, ACutStartsATrackUnlessOptionIsHeld) {
    handler.setRegionCutModeOn(true);
    const size_t tracks = doc->numTracks();
    drag({{300, laneY(0)}, {301, laneY(0)}});
    ASSERT_EQ(doc->rgnArray().size(), 4u);
    EXPECT_EQ(region(1).startAbsTime(), 301000);
    EXPECT_EQ(doc->numTracks(), tracks + 1);
    undo().undo();
    ASSERT_EQ(doc->rgnArray().size(), 3u);
    EXPECT_EQ(doc->numTracks(), tracks);

    drag({{300, laneY(0)}}, {.option = true});
    ASSERT_EQ(doc->rgnArray().size(), 4u);
    EXPECT_EQ(doc->numTracks(), tracks);
}

TEST_F(EditorTest, TimeBarDragsFoldARangeOverTheCursor) {
    editor.setPlayCursorAtAudioFrame(300000);
    // From the cursor's handles to the right: a range from the cursor to the pointer.
    drag({{300, timeBarY(0)}, {350, timeBarY(0)}, {400, timeBarY(0)}});
    EXPECT_EQ(edit.playRangeStart(), 300000);
    EXPECT_EQ(edit.playRangeStop(), 400000);
    EXPECT_EQ(edit.engineRange, (std::pair<int64_t, int64_t>{300000, 100000}));
    EXPECT_EQ(editor.lastClickedArea(), kSvClickedTimeBar);
    // A click elsewhere places the cursor, which clears the range.
    drag({{600, timeBarY(1)}});
    EXPECT_EQ(edit.playCursorPosition(), 600000);
    EXPECT_GE(edit.playRangeStart(), edit.playRangeStop());
    // To the left: from the pointer to the cursor.
    drag({{600, timeBarY(0)}, {500, timeBarY(0)}});
    EXPECT_EQ(edit.playRangeStart(), 500000);
    EXPECT_EQ(edit.playRangeStop(), 600000);
}

TEST_F(EditorTest, TimeBarClicksToggleOpenTheMenuAndStopAtTheProjectEnd) {
    drag({{200, timeBarY(0)}}, {}, 2);
    EXPECT_EQ(edit.toggles, 1);
    drag({{200, timeBarY(1)}}, {.control = true});
    EXPECT_EQ(edit.menus, 1);
    // A right click on a time bar opens it too; elsewhere it does nothing.
    editor.rightMouseDown(at(200, timeBarY(0)));
    editor.rightMouseDown(at(200, laneY(0)));
    EXPECT_EQ(edit.menus, 2);
    EXPECT_EQ(editor.lastClickedArea(), kSvClickedTimeBar);
    // Dragged past the project's end: the frame of its last pixel.
    const int64_t pixels = handler.numberOfProjectAbsPixels();
    drag({{200, timeBarY(1)}, {double(pixels) + 300, timeBarY(1)}});
    EXPECT_EQ(edit.playCursorPosition(), handler.audioFramesFromAbsPixels(pixels - 1));
}

TEST_F(EditorTest, MarkerBarClicksAddSelectAndDeselect) {
    const size_t count = doc->sortedMarkers().size();
    // A click on an empty place adds a track start there.
    drag({{250, markerBarY(0)}});
    ASSERT_EQ(doc->sortedMarkers().size(), count + 1);
    SvRegionMarker* added = region(0).getFileMarkerAtTime(250000 - 88200 + region(0).trimAtBegin());
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isTrackStart());
    EXPECT_EQ(editor.lastClickedArea(), kSvClickedMarkerBar);
    undo().undo();
    EXPECT_EQ(doc->sortedMarkers().size(), count);

    // As index points in that mode; a band selects, adding nothing.
    handler.setAddMarkersAsTrackStarts(false);
    drag({{250, markerBarY(0)}});
    drag({{350, markerBarY(0)}});
    ASSERT_EQ(doc->sortedMarkers().size(), count + 2);
    doc->unselectAllMarkers();
    drag({{200, markerBarY(0) - 3}, {320, markerBarY(0) + 2}});
    EXPECT_EQ(doc->sortedMarkers().size(), count + 2);
    std::vector<SvRegionMarker*> selected = doc->selectedMarkers();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->absTime(), 250000);
    // Shift-click on the selected one deselects it and drags nothing.
    drag({{250, markerBarY(0)}, {280, markerBarY(0)}}, {.shift = true});
    EXPECT_TRUE(doc->selectedMarkers().empty());
    EXPECT_EQ(selected.front()->absTime(), 250000);

    // Control-click adds one and drags it at once.
    drag({{400, markerBarY(0)}, {410, markerBarY(0)}, {430, markerBarY(0)}}, {.control = true});
    ASSERT_EQ(doc->sortedMarkers().size(), count + 3);
    EXPECT_NE(region(0).getFileMarkerAtTime(430000 - 88200), nullptr);
    // One user action: one undo takes the marker away again.
    undo().undo();
    ASSERT_EQ(doc->sortedMarkers().size(), count + 2);
}

TEST_F(EditorTest, SelectedMarkersMoveTogetherAndPauseFlagsDragThePause) {
    handler.setAddMarkersAsTrackStarts(false);
    drag({{250, markerBarY(0)}});
    drag({{350, markerBarY(0)}});
    doc->unselectAllMarkers();
    drag({{200, markerBarY(0) - 3}, {400, markerBarY(0) + 2}});
    ASSERT_EQ(doc->selectedMarkers().size(), 2u);
    // Either flag drags both by the same frames.
    drag({{250, markerBarY(0)}, {260, markerBarY(0)}, {270, markerBarY(0)}});
    std::vector<int64_t> times;
    for (SvRegionMarker* m : doc->selectedMarkers()) times.push_back(m->absTime());
    EXPECT_EQ(times, (std::vector<int64_t>{270000, 370000}));
    undo().undo();
    times.clear();
    for (SvRegionMarker* m : doc->selectedMarkers()) times.push_back(m->absTime());
    EXPECT_EQ(times, (std::vector<int64_t>{250000, 350000}));

    // Region 1's track start has its pause before it: its left flag drags
    // the pause start, the track start stays.
    SvRegionMarker* track = nullptr;
    for (SvRegionMarker* m : doc->sortedMarkers())
        if (m->rgn() == &region(1) && m->isTrackStart()) track = m;
    ASSERT_NE(track, nullptr);
    const int64_t at = track->absTime(), pause = track->pauseLength();
    ASSERT_GT(pause, 20000);
    const double xp = std::rint(handler.locPixelsFromAudioFrames(track->firstAbsTime())) + 0.5;
    drag({{xp - 4, markerBarY(1)}, {xp + 6, markerBarY(1)}, {xp + 16, markerBarY(1)}});
    EXPECT_EQ(track->absTime(), at);
    // The pause start is where the pointer is.
    EXPECT_EQ(track->pauseLength(), at - handler.audioFramesFromLocPixels(static_cast<float>(xp + 16)));
    undo().undo();
    EXPECT_EQ(track->pauseLength(), pause);
}

TEST_F(EditorTest, ArrowKeysNavigateAndZoomWithOneKeyPerFifthOfASecond) {
    struct Case {
        Key key;
        SvWaveModifiers m;
        SvWaveCommand command;
    };
    const Case cases[] = {
        {Key::rightArrow, {.shift = true, .option = true}, SvWaveCommand::nextRegion},
        {Key::rightArrow, {.option = true}, SvWaveCommand::nextIndex},
        {Key::rightArrow, {.control = true}, SvWaveCommand::zoomIn},
        {Key::rightArrow, {}, SvWaveCommand::nextTrack},
        {Key::leftArrow, {.shift = true, .option = true}, SvWaveCommand::prevRegion},
        {Key::leftArrow, {.option = true}, SvWaveCommand::prevIndex},
        {Key::leftArrow, {.control = true}, SvWaveCommand::zoomOut},
        {Key::leftArrow, {.shift = true}, SvWaveCommand::prevTrack},
        {Key::upArrow, {.option = true}, SvWaveCommand::zoomMax},
        {Key::upArrow, {}, SvWaveCommand::zoomOut},
        {Key::downArrow, {.option = true}, SvWaveCommand::zoomMin},
        {Key::downArrow, {.control = true}, SvWaveCommand::zoomIn},
    };
    double t = 10.0;
    for (const Case& c : cases) {
        SvWaveKeyEvent key;
        key.key = c.key;
        key.modifiers = c.m;
        edit.commands.clear();
        EXPECT_TRUE(editor.keyDownAt(key, t));
        EXPECT_EQ(edit.commands, std::vector<SvWaveCommand>{c.command});
        // A second key within 0.2 s is swallowed.
        EXPECT_TRUE(editor.keyDownAt(key, t + 0.2));
        EXPECT_EQ(edit.commands.size(), 1u);
        t += 0.3;
    }
    // Keys of two characters, or none, are not the view's and move no time.
    SvWaveKeyEvent two;
    two.characters = "ab";
    EXPECT_FALSE(editor.keyDownAt(two, t));
    SvWaveKeyEvent none;
    EXPECT_FALSE(editor.keyDownAt(none, t));
    EXPECT_EQ(SvWaveKeys_IgnoreUntil(), t - 0.3 + 0.2);
    // A single key the view does not use goes on, but starts the pause.
    SvWaveKeyEvent letter;
    letter.characters = "a";
    EXPECT_FALSE(editor.keyDownAt(letter, t));
    EXPECT_TRUE(editor.keyDownAt(letter, t + 0.1));
    // The delete keys delete what the last click was on.
    SvWaveKeyEvent del;
    del.key = Key::deleteBackward;
    EXPECT_TRUE(editor.keyDownAt(del, t + 1));
    EXPECT_EQ(edit.deletes, 1);
}

TEST_F(EditorTest, TheCommandKeyTurnsTheMarkerModeWhileHeld) {
    handler.setAddMarkersAsTrackStarts(true);
    editor.flagsChanged({.command = true});
    EXPECT_TRUE(edit.commandKeyDown());
    EXPECT_FALSE(edit.addMarkersAsTrackStarts());
    const size_t count = doc->sortedMarkers().size();
    drag({{250, markerBarY(0)}}, {.command = true});
    ASSERT_EQ(doc->sortedMarkers().size(), count + 1);
    EXPECT_TRUE(region(0).getFileMarkerAtTime(250000 - 88200)->isIndexPoint());
    editor.flagsChanged({});
    EXPECT_TRUE(edit.addMarkersAsTrackStarts());
}

TEST_F(EditorTest, MarkersAddedAtThePlayCursor) {
    struct Case {
        int64_t cursor;
        bool added;
        int regionIndex;
    };
    const Case cases[] = {
        {88200, false, -1},    // inside the first two seconds
        {88201, true, 0},
        {540000, true, 1},     // in the gap before region 1: the next region
        {540000, false, -1},   // a second one at the same place
        {2000000, false, -1},  // after the last region
    };
    for (const Case& c : cases) {
        edit.setPlayCursorPosition(c.cursor);
        EXPECT_EQ(editor.insertMarkerAtPlayCursor(true), c.added) << c.cursor;
        endAction();
        if (c.added) {
            SvRegion* owner = editor.fileRegionForPosition(c.cursor);
            EXPECT_EQ(doc->indexOfRegion(owner), c.regionIndex);
        }
    }
    EXPECT_TRUE(editor.setCursorAtDiscStart());
    EXPECT_EQ(edit.playCursorPosition(), 0);
}

TEST_F(EditorTest, DropsHighlightAndAlwaysReportSuccess) {
    SvWaveDropTarget& drops = editor.drops();
    EXPECT_TRUE(drops.draggingEntered());
    EXPECT_TRUE(edit.highlight);
    drops.draggingExited();
    EXPECT_FALSE(edit.highlight);
    EXPECT_TRUE(drops.draggingUpdated());
    // Nothing that names files: the highlight goes, nothing is imported.
    EXPECT_TRUE(drops.performDrop({}));
    EXPECT_FALSE(edit.highlight);
    EXPECT_EQ(doc->rgnArray().size(), 3u);
}

}  // namespace
