#include "app/window/wave/graph_drags.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/window/wave/edit_fixture.h"

namespace wave_test {
namespace {

class GraphDragTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // Region 1 overlaps region 0 by 20000 frames (a crossfade).
        fillDocument(doc, {{441000, 88200}, {441000, -20000}, {441000, 88200}});
        wave.offset = 5000;
    }
    // Mouse-down at p, dragged through the points, released at the last.
    bool drag(SvRegion& r, int code, Point p, std::vector<Point> path, bool option = false,
              bool optionWhileDragging = false) {
        auto d = SvGraphDrag_Begin(r, wave, code, p, option);
        if (!d) return false;
        for (Point q : path) d->dragTo(q, optionWhileDragging);
        const bool changed = SvGraphDrag_End(r, *d);
        endAction();
        return changed;
    }
    Point gainPoint(SvRegion& r, int lane) {
        const SvRgnFades f = SvRgnGraph_Get(r, wave).lanes[lane];
        return {(f.fadeIn.end.x + f.fadeOut.start.x) / 2, f.fadeIn.end.y};
    }
};

TEST_F(GraphDragTest, GainDragsFollowTheTenthOfADecibelPerPixel) {
    const double db05 = 20 * std::log10(0.5);
    struct Case {
        const char* what;
        double left0, right0;
        int code;
        bool option;
        double dy;  // positive is downwards
        double left, right;
    };
    const Case cases[] = {
        {"both up 10 px", 1.0, 1.0, 17, false, -10, 1.12201845, 1.12201845},
        {"left alone down 20 px", 1.0, 1.0, 17, true, 20, std::pow(10, -2.0 / 20), 1.0},
        {"right alone up 10 px", 1.0, 0.7, 18, true, -10, 1.0, 0.7 * std::pow(10, 1.0 / 20)},
        {"right up, left kept 0.5 above and held at 8", 1.0, 0.5, 18, false, -238,
         8.0, std::pow(10, (db05 + 23.8) / 20)},
        {"from silence the start level is -96 dB", 0.0, 0.0, 17, true, -100, std::pow(10, -86.0 / 20), 0.0},
        {"never above 8", 1.0, 1.0, 17, false, -500, 8.0, 8.0},
        {"the other channel never below 0", 1.0, 0.2, 17, false, 20, std::pow(10, -2.0 / 20), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SvRegion& r = region(0);
        r.setGain(c.left0, 0);
        r.setGain(c.right0, 1);
        const Point p = gainPoint(r, c.code - 17);
        // The drag passes through a point under the 2-pixel start on its way.
        EXPECT_TRUE(drag(r, c.code, p, {{p.x, p.y + (c.dy > 0 ? 1 : -1)}, {p.x + 5, p.y + c.dy}}, c.option));
        EXPECT_NEAR(r.gainForChannel(0), c.left, 1e-7);
        EXPECT_NEAR(r.gainForChannel(1), c.right, 1e-7);
        EXPECT_TRUE(wave.cursors.empty());
        EXPECT_EQ(wave.pops, 1);
        EXPECT_FALSE(wave.tooltipShown);
        EXPECT_EQ(wave.tooltips.front(), c.option ? "gain" + std::to_string(c.code - 16) : "gain0");
        // One undo step puts both gains back.
        undo().undo();
        EXPECT_DOUBLE_EQ(r.gainForChannel(0), c.left0);
        EXPECT_DOUBLE_EQ(r.gainForChannel(1), c.right0);
        wave.pops = 0;
        wave.tooltips.clear();
    }
}

TEST_F(GraphDragTest, APressWithoutTwoPixelsOfMovementChangesAndRecordsNothing) {
    SvRegion& r = region(0);
    const Point p = gainPoint(r, 0);
    EXPECT_FALSE(drag(r, 17, p, {{p.x + 1, p.y - 1}, {p.x, p.y + 1.5}}));
    EXPECT_DOUBLE_EQ(r.gainForChannel(0), 1.0);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(wave.pops, 0);
    EXPECT_FALSE(wave.tooltipShown);
}

TEST_F(GraphDragTest, AFadeInSnapsToTheCrossfadeUnlessOptionIsHeld) {
    SvRegion& r = region(1);
    r.setFadeLength(5000, true);
    r.setAutoFadeIn(false);
    const Point handle = SvRgnGraph_Get(r, wave).lanes[0].fadeIn.end;
    // The overlap ends at absolute pixel (509200 + 20000) / 100 = 5292.
    const double snapX = 5292 - wave.offset;
    for (double dx : {-3.0, 0.0, 2.5}) {
        SCOPED_TRACE(dx);
        EXPECT_TRUE(drag(r, 15, handle, {{snapX - 40, handle.y}, {snapX + dx, handle.y}}));
        EXPECT_EQ(r.fadeInLength(), 20000);
        EXPECT_TRUE(r.autoFadeIn());
        // Ending inside the zone leaves no pointer pushed.
        EXPECT_TRUE(wave.cursors.empty());
        undo().undo();
        EXPECT_EQ(r.fadeInLength(), 5000);
        EXPECT_FALSE(r.autoFadeIn());
    }
    // Just outside the zone, and with Option inside it, the fade follows the
    // pointer: the pixel's share of the length the fade-out leaves.
    const SvRgnFades lane = SvRgnGraph_Get(r, wave).lanes[0];
    const int64_t xMin = static_cast<int64_t>(wave.offset + lane.fadeIn.start.x);
    const int64_t xMax = static_cast<int64_t>(wave.offset + lane.fadeOut.start.x);
    for (auto [dx, option] : {std::pair{3.0, false}, std::pair{0.0, true}}) {
        EXPECT_TRUE(drag(r, 13, handle, {{snapX + dx, handle.y}}, false, option));
        const double share = (5292 + dx - static_cast<double>(xMin)) / static_cast<double>(xMax - xMin);
        EXPECT_EQ(r.fadeInLength(), std::llrint(share * 441000));
        EXPECT_NE(r.fadeInLength(), 20000);
        EXPECT_FALSE(r.autoFadeIn());
        undo().undo();
    }
}

TEST_F(GraphDragTest, FadeOutBoundsAreHeldAtTheirEndsAndTheLastRegionNeverSnaps) {
    SvRegion& last = region(2);
    last.setFadeLength(0, true);
    last.setFadeLength(10000, false);
    const Point handle = SvRgnGraph_Get(last, wave).lanes[0].fadeOut.start;
    // Dragged past the region's end: pinned, no fade-out.
    EXPECT_TRUE(drag(last, 14, handle, {{handle.x + 5000, handle.y}}));
    EXPECT_EQ(last.fadeOutLength(), 0);
    EXPECT_FALSE(last.autoFadeOut());
    undo().undo();
    // Dragged before the region's start: the whole region fades out.
    EXPECT_TRUE(drag(last, 14, handle, {{handle.x - 100000, handle.y}}));
    EXPECT_EQ(last.fadeOutLength(), 441000);
    EXPECT_TRUE(wave.cursors.empty());
}

TEST_F(GraphDragTest, ABoundWhoseLimitsAreTwoPixelsApartCannotBeDragged) {
    SvRegion& r = region(0);
    r.setFadeLength(0, true);
    r.setFadeLength(0, false);
    wave.framesPerPixel = 441000.0 / 2.0;  // the region is 2 pixels wide
    const Point handle = SvRgnGraph_Get(r, wave).lanes[0].fadeIn.end;
    EXPECT_EQ(SvGraphDrag_Begin(r, wave, 13, handle, false), nullptr);
    EXPECT_EQ(SvGraphDrag_Begin(r, wave, 21, handle, false), nullptr);
}

TEST_F(GraphDragTest, ControlPointsStayOnTheirFadeRectangle) {
    SvRegion& r = region(2);
    r.setFadeLength(20000, true);
    r.fadeInCurve().set2pntsParam(0.2, 0.2, 0.8, 0.8);
    const SvFadeCurve before = r.fadeInCurve();
    const SvRgnFadePoints g = SvRgnGraph_Get(r, wave);
    const SvFadePoints& in = g.lanes[0].fadeIn;
    // A dragged far up and left lands on the rectangle's top-left corner.
    EXPECT_TRUE(drag(r, 1, in.a, {{in.a.x - 500, in.a.y - 500}}));
    SvRgnFadePoints after = SvRgnGraph_Get(r, wave);
    EXPECT_NEAR(after.lanes[0].fadeIn.a.x, in.rect.left(), 1e-9);
    EXPECT_NEAR(after.lanes[0].fadeIn.a.y, in.rect.top(), 1e-9);
    EXPECT_NEAR(after.lanes[0].fadeIn.b.x, in.b.x, 1e-9);  // B stays
    undo().undo();
    EXPECT_EQ(r.fadeInCurve(), before);

    // With Option both points move, keeping their distance until clamped.
    EXPECT_TRUE(drag(r, 1, in.a, {{in.a.x + 3, in.a.y + 4}}, true));
    after = SvRgnGraph_Get(r, wave);
    EXPECT_NEAR(after.lanes[0].fadeIn.a.x, in.a.x + 3, 1e-6);
    EXPECT_NEAR(after.lanes[0].fadeIn.b.x, in.b.x + 3, 1e-6);
    EXPECT_NEAR(after.lanes[0].fadeIn.a.y, in.a.y + 4, 1e-6);
    EXPECT_NEAR(after.lanes[0].fadeIn.b.y, std::min(in.b.y + 4, in.rect.bottom()), 1e-6);
    EXPECT_TRUE(wave.cursors.empty());
    undo().undo();
    EXPECT_EQ(r.fadeInCurve(), before);
}

}  // namespace
}  // namespace wave_test
