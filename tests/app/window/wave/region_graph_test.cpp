#include "app/window/wave/region_graph.h"

#include <gtest/gtest.h>

#include "app/window/wave/wave_resources.h"
#include "tests/app/window/wave/edit_fixture.h"

namespace wave_test {
namespace {

bool contains(const Rect& r, Point p) {
    return p.x >= r.left() && p.x < r.right() && p.y >= r.top() && p.y < r.bottom();
}

class RegionGraphTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        fillDocument(doc, {{441000, 88200}, {441000, 88200}});
        wave.offset = 800;  // region 0 starts at view x 82
    }
};

TEST_F(RegionGraphTest, FadesRiseFromTheLaneFloorToTheGainLevel) {
    SvRegion& r = region(0);
    r.setFadeLength(10000, true);
    r.setFadeLength(20000, false);
    const SvRgnFadePoints graph = SvRgnGraph_Get(r, wave);
    ASSERT_EQ(graph.numLanes, 2);
    // Lane 0 of the upper line: y 40, height 60. Gain 1 gives the level
    // 1 - 1/3 of the 56 pixels above the floor 5 pixels over the bottom.
    const double top = std::rint(95.0 - 56.0 * (2.0 / 3.0)) - 0.5;
    const SvFadePoints& in = graph.lanes[0].fadeIn;
    EXPECT_DOUBLE_EQ(in.start.x, 82 + 1);
    EXPECT_DOUBLE_EQ(in.start.y, 94.5 + 2);
    EXPECT_DOUBLE_EQ(in.end.x, 82 + 2 + 100);
    EXPECT_DOUBLE_EQ(in.end.y, top);
    const SvFadePoints& out = graph.lanes[0].fadeOut;
    const double stopX = (88200.0 + 441000.0) / 100.0 - 800.0;
    EXPECT_DOUBLE_EQ(out.start.x, stopX - 200 - 3 + 2);
    EXPECT_DOUBLE_EQ(out.start.y, top);
    EXPECT_DOUBLE_EQ(out.end.x, stopX - 3 + 1 + 2);
    // Lane 1 lies 60 pixels lower.
    EXPECT_DOUBLE_EQ(graph.lanes[1].fadeIn.end.y, top + 60);
    // A silent channel's line lies on the floor.
    r.setGain(0.0, 1);
    EXPECT_DOUBLE_EQ(SvRgnGraph_Get(r, wave).lanes[1].fadeIn.end.y, 94.5 + 60);
}

TEST_F(RegionGraphTest, ElementsUnderPointsInTheirOrder) {
    SvRegion& r = region(0);
    r.setFadeLength(10000, true);
    r.setFadeLength(20000, false);
    const SvRgnFadePoints g = SvRgnGraph_Get(r, wave);
    const SvRgnFades& l0 = g.lanes[0];
    const SvRgnFades& l1 = g.lanes[1];
    const double middleX = (l0.fadeIn.end.x + l0.fadeOut.start.x) / 2;
    struct Case {
        const char* what;
        Point p;
        int code;
    };
    const Case cases[] = {
        {"lane 0 fade-in end", l0.fadeIn.end, 13},
        {"lane 1 fade-in end", l1.fadeIn.end, 15},
        {"lane 0 fade-out start", l0.fadeOut.start, 14},
        {"lane 1 fade-out start", l1.fadeOut.start, 16},
        {"lane 0 gain line", {middleX, l0.fadeIn.end.y}, 17},
        {"lane 1 gain line", {middleX, l1.fadeIn.end.y + 3}, 18},
        {"below the gain band", {middleX, l0.fadeIn.end.y + 10}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SvRgnGraph_ElemUnderPoint(r, wave, c.p), c.code) << c.what;

    // Control points are found, A or B alone or both where the two overlap.
    auto codeAt = [&](Point p) { return SvRgnGraph_ElemUnderPoint(r, wave, p); };
    const int a = codeAt(l0.fadeIn.a);
    EXPECT_TRUE(a == 1 || a == 2) << a;
    const int outA = codeAt(l0.fadeOut.a);
    EXPECT_TRUE(outA == 4 || outA == 5) << outA;
    r.fadeInCurve().set2pntsParam(0.1, 0.1, 0.9, 0.9);
    const SvRgnFadePoints spread = SvRgnGraph_Get(r, wave);
    EXPECT_EQ(codeAt(spread.lanes[0].fadeIn.a), 1);
    EXPECT_EQ(codeAt(spread.lanes[0].fadeIn.b), 3);
    EXPECT_EQ(codeAt(spread.lanes[1].fadeIn.b), 9);
    r.fadeOutCurve().set2pntsParam(0.1, 0.1, 0.9, 0.9);
    const SvRgnFadePoints both = SvRgnGraph_Get(r, wave);
    EXPECT_EQ(codeAt(both.lanes[0].fadeOut.a), 4);
    EXPECT_EQ(codeAt(both.lanes[0].fadeOut.b), 6);
    EXPECT_EQ(codeAt(both.lanes[1].fadeOut.a), 10);
    EXPECT_EQ(codeAt(both.lanes[1].fadeOut.b), 12);
}

TEST_F(RegionGraphTest, ShortFadeInGivesWayToTheFadeOutStart) {
    SvRegion& r = region(0);
    r.setFadeLength(0, false);
    r.setFadeLength(99, true);
    // With the whole region only a few pixels wide both handles overlap.
    wave.framesPerPixel = 441000.0 / 6.0;
    wave.offset = 0;
    const SvRgnFadePoints g = SvRgnGraph_Get(r, wave);
    const Point p = g.lanes[0].fadeIn.end;
    ASSERT_TRUE(contains(SvPointImage_HitRect(0, g.lanes[0].fadeOut.start), p));
    EXPECT_EQ(SvRgnGraph_ElemUnderPoint(r, wave, p), 14);
    r.setFadeLength(100, true);
    EXPECT_EQ(SvRgnGraph_ElemUnderPoint(r, wave, SvRgnGraph_Get(r, wave).lanes[0].fadeIn.end), 13);
}

TEST_F(RegionGraphTest, WithoutAFadeInItsControlPointsAreNotFoundButItsEndHandleIs) {
    SvRegion& r = region(0);
    r.setFadeLength(0, true);
    const SvRgnFadePoints g = SvRgnGraph_Get(r, wave);
    EXPECT_EQ(SvRgnGraph_ElemUnderPoint(r, wave, g.lanes[0].fadeIn.end), 13);
    EXPECT_NEAR(g.lanes[0].fadeIn.end.x, 82 + 2, 1e-9);  // at the region start
    // Control points at the start would sit under the handle; a little
    // further up nothing is found.
    EXPECT_EQ(SvRgnGraph_ElemUnderPoint(r, wave, {g.lanes[0].fadeIn.a.x, g.lanes[0].fadeIn.a.y - 8}), 0);
}

TEST_F(RegionGraphTest, RegionHitsAddEdgeStripsAndBodyInsideTheRegionOnly) {
    SvRegion& r = region(0);
    r.setFadeLength(0, true);
    r.setFadeLength(0, false);
    const Rect area = wave.rectOnRgnArea(r);
    struct Case {
        double x;
        double y;
        int code;
    };
    const double y = area.top() + 110;  // below the graph handles of lane 1
    const Case cases[] = {
        {area.left(), y, 19},          {area.left() + 7.9, y, 19},   {area.left() + 8, y, 21},
        {area.right() - 8.1, y, 21},   {area.right() - 8, y, 20},   {area.right() - 0.5, y, 20},
    };
    for (const Case& c : cases) {
        SvRgnHit1 hit;
        EXPECT_TRUE(SvRgnGraph_GetRgnHit(r, wave, hit, {c.x, c.y}));
        EXPECT_EQ(hit.code, c.code) << c.x;
    }
    // Outside the region the record stays as it was.
    SvRgnHit1 hit{17};
    EXPECT_TRUE(SvRgnGraph_GetRgnHit(r, wave, hit, {area.left() - 1, y}));
    EXPECT_EQ(hit.code, 17);
    hit.code = 0;
    EXPECT_FALSE(SvRgnGraph_GetRgnHit(r, wave, hit, {area.right() + 1, y}));
}

}  // namespace
}  // namespace wave_test
