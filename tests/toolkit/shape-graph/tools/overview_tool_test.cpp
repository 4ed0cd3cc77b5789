// The overview tool: zones of the selection by hit test, axes that unlock
// after a few pixels, drags that scroll, move edges or zoom by length, the
// zoom limit on a narrowing edge, selections kept inside the strip, the
// values following a selection and the selection following the values.

#include "toolkit/shape-graph/tools/overview_tool.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/toolkit/shape-graph/tools/tool_graph_fixture.h"
#include "toolkit/images/image.h"

namespace {

using O = ZUZToOverview;
using Rect = GGeoRect<float>;
constexpr float kNever = std::numeric_limits<float>::max();

// A strip of 200 x 20 px at (0, 80) over a range of 0..1000 by 100..0:
// 5 units per pixel across, 5 down. Zoom 1..8 on both axes; the values
// match the selection 50..100 by 5..15.
struct OverviewGraph : ToolGraph {
    GRP<ZUZValue> start = Rational(1, 1, 0, 1);
    GRP<ZUZValue> zoomX = Rational(2, 4, 1, 8);
    GRP<ZUZValue> zoomY = Rational(3, 2, 1, 8);
    GRP<ZUZValue> scrollX = Rational(4, 250, 0, 1000);
    GRP<ZUZValue> scrollY = Rational(5, 75, 0, 100);
    GRP<O> tool;

    explicit OverviewGraph(bool vertical = true)
        : tool(O::Create("overview", root.Get(), start, zoomX, vertical ? zoomY : GRP<ZUZValue>(), scrollX,
                         vertical ? scrollY : GRP<ZUZValue>())) {
        root->GetCoordSystem(0)->SetRangeRect({0, 100, 1000, 0});
        root->SetActiveCoordSystem(0);
        tool->SetObject(root.Get());
        tool->SetPxOffset({0, 80});
        tool->SetPxRectArea({0, 0, 200, 20});
        tool->SetCornerSize(3);
        tool->SetPxRectSelection({50, 5, 100, 15});
        tool->SetBehavior(O::kPartBody, O::kScrollX, vertical ? O::kScrollY : 0, kNever, kNever);
        tool->SetBehavior(O::kPartLeft, O::kMoveLeftEdge, 0, kNever, kNever);
        tool->SetBehavior(O::kPartRight, O::kMoveRightEdge, 0, kNever, kNever);
        tool->SetBehavior(O::kPartTop, 0, O::kMoveTopEdge, kNever, kNever);
        tool->SetBehavior(O::kPartBottom, 0, O::kMoveBottomEdge, kNever, kNever);
        for (long corner : {O::kPartTopLeft, O::kPartTopRight, O::kPartBottomLeft, O::kPartBottomRight})
            tool->SetBehavior(corner, O::kMoveLeftEdge, O::kMoveTopEdge, kNever, kNever);
    }
    void Drag(long part, std::initializer_list<ZUZPxPoint> offsets) {
        tool->OnZUZActionBegin({part, 0}, {60, 90});
        for (const ZUZPxPoint& p : offsets) tool->OnZUZAction({part, 0}, p, true, true);
        tool->OnZUZActionEnd({part, 0}, offsets.size() ? *(offsets.end() - 1) : ZUZPxPoint(), true);
    }
};

TEST(ShapeGraphOverview, ZonesOfTheSelection) {
    struct Case {
        ZUZPxPoint p;  // in the owner's pixels: the strip starts at y 80
        long all;      // part with all five values
        long across;   // part with zoom and scroll across only
    };
    // Selection 50..100 by 85..95, zones 3 px either side of each edge.
    const Case cases[] = {
        {{75, 90}, O::kPartBody, O::kPartBody},
        {{48, 90}, O::kPartLeft, O::kPartLeft},
        {{75, 86}, O::kPartTop, O::kPartBody},
        {{99, 90}, O::kPartRight, O::kPartRight},
        {{75, 96}, O::kPartBottom, O::kPartStrip},
        {{49, 83}, O::kPartTopLeft, O::kPartStrip},
        {{101, 83}, O::kPartTopRight, O::kPartStrip},
        {{49, 97}, O::kPartBottomLeft, O::kPartStrip},
        {{102, 97}, O::kPartBottomRight, O::kPartStrip},
        {{10, 90}, O::kPartStrip, O::kPartStrip},
        {{10, 101}, 0, 0},
        {{200, 90}, 0, 0},
    };
    OverviewGraph all;
    OverviewGraph across(false);
    for (const Case& c : cases) {
        EXPECT_EQ(all.tool->HitTest(c.p).part, c.all) << c.p.x << "," << c.p.y;
        EXPECT_EQ(across.tool->HitTest(c.p).part, c.across) << c.p.x << "," << c.p.y << " across only";
    }
    // A selection with no height leaves the whole strip one part.
    all.tool->SetPxRectSelection({50, 5, 100, 5});
    EXPECT_EQ(all.tool->HitTest({75, 85}).part, O::kPartStrip);
}

TEST(ShapeGraphOverview, AxesUnlockAfterAFewPixels) {
    OverviewGraph g;
    g.tool->SetBehavior(O::kPartBody, O::kScrollX, O::kZoomY, kNever, 20);
    g.tool->OnZUZActionBegin({O::kPartBody, 0}, {60, 90});
    EXPECT_DOUBLE_EQ(g.start->GetValue(), 0) << "a drag on the overview sets value 1 to 0";
    EXPECT_EQ(g.host.grabOffset, GGeoPoint<float>(60, 90));
    g.tool->OnZUZAction({O::kPartBody, 0}, {2, 2}, true, true);
    EXPECT_FALSE(g.tool->IsAxisEnabledX());
    EXPECT_FALSE(g.tool->IsAxisEnabledY());
    EXPECT_DOUBLE_EQ(g.scrollX->GetValue(), 250) << "nothing moves within 3 px";

    g.tool->OnZUZAction({O::kPartBody, 0}, {4, 2}, true, true);
    EXPECT_TRUE(g.tool->IsAxisEnabledX());
    EXPECT_FALSE(g.tool->IsAxisEnabledY());
    // The selection moves 4 px from 50: 54 px of 5 units.
    EXPECT_DOUBLE_EQ(g.scrollX->GetValue(), 270);

    g.tool->OnZUZAction({O::kPartBody, 0}, {4, 15}, true, true);
    EXPECT_FALSE(g.tool->IsAxisEnabledY()) << "15 px stays within the 20 px the vertical axis asks";
    EXPECT_DOUBLE_EQ(g.zoomY->GetValue(), 2);
    g.tool->OnZUZAction({O::kPartBody, 0}, {4, 25}, true, true);
    EXPECT_TRUE(g.tool->IsAxisEnabledY());
    EXPECT_NEAR(g.zoomY->GetValue(), 2 * 1.5, 1e-9) << "25 px at 2 % a pixel, from the press";
}

TEST(ShapeGraphOverview, ZoomByLengthCountsFromThePress) {
    OverviewGraph g;
    g.zoomX->SetValue(2, false, true, false);
    g.tool->SetBehavior(O::kPartBody, 0, O::kZoomX, kNever, kNever);
    g.Drag(O::kPartBody, {{0, 2}, {0, 6}, {0, 10}});
    EXPECT_NEAR(g.zoomX->GetValue(), 2 * 1.2, 1e-9);
    // A second overview tool drags from its own press.
    OverviewGraph other;
    other.tool->SetBehavior(O::kPartBody, 0, O::kZoomX, kNever, kNever);
    other.Drag(O::kPartBody, {{0, 10}});
    EXPECT_NEAR(other.zoomX->GetValue(), 4 * 1.2, 1e-9);
}

TEST(ShapeGraphOverview, EdgesZoomAndStopAtTheLargestZoom) {
    OverviewGraph g;
    // The right edge 20 px further: 70 px of 200, zoom 200 / 70.
    g.Drag(O::kPartRight, {{20, 0}});
    EXPECT_NEAR(g.zoomX->GetValue(), 200.0 / 70, 1e-6);
    EXPECT_DOUBLE_EQ(g.scrollX->GetValue(), 250) << "the left edge stays at 50 px";

    // The left edge 60 px right would leave 10 px: zoom 20 beyond 8. It
    // stops where the zoom is 8, 25 px left of the right edge at 120.
    OverviewGraph limit;
    limit.tool->SetPxRectSelection({50, 5, 120, 15});
    limit.Drag(O::kPartLeft, {{60, 0}});
    EXPECT_NEAR(limit.zoomX->GetValue(), 8, 1e-9);
    EXPECT_NEAR(limit.scrollX->GetValue(), (120 - 200.0 / 8) * 5, 1e-3);
}

TEST(ShapeGraphOverview, SelectionsStayInsideTheStrip) {
    OverviewGraph g;
    EXPECT_TRUE(g.tool->SetPxRectSelection({180, 5, 230, 15}));
    EXPECT_EQ(g.tool->GetGeometry().selection, Rect(150, 5, 200, 15)) << "shifted back, not shrunk";
    EXPECT_TRUE(g.tool->SetPxRectSelection({-30, -4, 20, 6}));
    EXPECT_EQ(g.tool->GetGeometry().selection, Rect(0, 0, 50, 10));
    EXPECT_TRUE(g.tool->SetPxRectSelection({-10, 0, 250, 20}));
    EXPECT_EQ(g.tool->GetGeometry().selection, Rect(0, 0, 200, 20)) << "too wide: cut to the strip";

    // The body dragged 300 px right ends at the right end.
    OverviewGraph drag;
    drag.Drag(O::kPartBody, {{300, 0}});
    EXPECT_DOUBLE_EQ(drag.scrollX->GetValue(), 150 * 5);
    EXPECT_NEAR(drag.zoomX->GetValue(), 4, 1e-9) << "the width stays";
}

TEST(ShapeGraphOverview, SelectionFollowsTheCoordinateSystem) {
    OverviewGraph g;
    GRP<ZUZCoordSystem> system = g.root->GetCoordSystem(0);
    g.zoomX->SetValue(4, false, true, false);
    g.zoomY->SetValue(2, false, true, false);
    system->SetOrigin({250, 50});
    EXPECT_TRUE(g.tool->UpdateSelection());
    // 250 units of 1000 across: 50 px; 50 units of 100 down: 10 px.
    EXPECT_EQ(g.tool->GetGeometry().selection, Rect(50, 10, 100, 20));

    // Option alone resets every zoom and scroll value.
    EXPECT_FALSE(g.tool->OnZUZOptionClick({O::kPartBody, 0}, {}, Keys(true)).IsEmpty());
    EXPECT_DOUBLE_EQ(g.zoomX->GetValue(), 1);
    EXPECT_DOUBLE_EQ(g.zoomY->GetValue(), 1);
}

TEST(ShapeGraphOverview, ThumbnailTakesTheStripsSize) {
    OverviewGraph g;
    EXPECT_FALSE(g.tool->SetImage(GRP<GImage>()));
    GRP<GImage> whole = GImage::CreateBlank(400, 40, kPixelFormatARGB);
    whole->Fill(GRGB(255, 10, 200, 30), kChannelsAll);
    ASSERT_TRUE(g.tool->SetImage(whole));
    ASSERT_TRUE(g.tool->GetImage());
    EXPECT_EQ(g.tool->GetImage()->GetWidth(), 200);
    EXPECT_EQ(g.tool->GetImage()->GetHeight(), 20);
    GRGB middle;
    ASSERT_TRUE(g.tool->GetImage()->GetPixel(100, 10, middle));
    EXPECT_EQ(middle, GRGB(255, 10, 200, 30));
    whole.Reset();
    EXPECT_TRUE(g.tool->GetImage()) << "the tool keeps its own copy";
}

// A host that shows the cursor it is given.
class CursorHost : public RecordingHost {
public:
    bool ShowMouseShape(const GRP<GImage>& image, const GGeoPoint<float>&) override {
        shown = image.Get();
        return true;
    }
    const GImage* shown = nullptr;
};

TEST(ShapeGraphOverview, CursorByTheWayThePartMovesAndTheAxesUnlocked) {
    CursorHost host;
    GRP<ValueControl> control(new ValueControl);
    GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0, &host));
    GRP<O> tool = O::Create("overview", root.Get(), {}, {}, {}, {}, {});
    tool->SetBehavior(O::kPartBody, O::kScrollX, O::kScrollY, kNever, kNever);
    tool->SetBehavior(O::kPartLeft, O::kMoveLeftEdge, 0, kNever, kNever);
    const GRP<GImage> both = GImage::CreateBlank(17, 17, kPixelFormatARGB);
    const GRP<GImage> across = GImage::CreateBlank(17, 17, kPixelFormatARGB);
    const GRP<GImage> edge = GImage::CreateBlank(17, 17, kPixelFormatARGB);
    tool->AddMouseShape({O::kScrollX, O::kScrollY}, both, {8, 8});
    tool->AddMouseShape({O::kScrollX, 0}, across, {8, 8});
    tool->AddMouseShape({O::kMoveLeftEdge, 0}, edge, {8, 8});
    const GModifier none;
    EXPECT_TRUE(tool->SetMouseShape({O::kPartBody, 0}, none, false));
    EXPECT_EQ(host.shown, both.Get());
    EXPECT_TRUE(tool->SetMouseShape({O::kPartLeft, 0}, none, false));
    EXPECT_EQ(host.shown, edge.Get());
    // While the button is held, a locked axis counts as still.
    tool->SetAxisEnabled(true, false);
    EXPECT_TRUE(tool->SetMouseShape({O::kPartBody, 0}, none, true));
    EXPECT_EQ(host.shown, across.Get());
    tool->SetAxisEnabled(false, false);
    EXPECT_FALSE(tool->SetMouseShape({O::kPartBody, 0}, none, true)) << "no cursor for (0, 0)";
}

}  // namespace
