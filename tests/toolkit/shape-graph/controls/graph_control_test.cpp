// The graph control in a headless view tree: hover hit tests, a drag that
// writes a point's values into control values, the redraw areas and the
// dirty list, and a tree released with its control.

#include "toolkit/shape-graph/controls/graph_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/shapes/point_xy.h"
#include "toolkit/shape-graph/values/point_handlers.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

namespace appkit = platform::appkit;
using Rect = GGeoRect<float>;

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;

// A square point 10 value units wide around its x and y values, dragged
// through an XY handler.
class SquarePoint : public ZUZShape {
public:
    inline static int alive = 0;

    SquarePoint(ZUZObject* parent, long id, const GRP<ZUZValueHandler>& handler) : ZUZShape("point", parent, 0, id) {
        SetValueHandler(0, handler);
        SetPartMask(kPartBody);
        ++alive;
    }
    ~SquarePoint() override { --alive; }

    ZUZCoPointXY GetCoPosition() const override { return GetValueHandler(0)->GetPoint(); }
    bool UpdateValueRect() override {
        const ZUZCoPointXY p = GetCoPosition();
        return StoreValueRect({p.x - 5, p.y + 5, p.x + 5, p.y - 5});
    }
    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& p) override {
        UpdateValueRect();
        if (!GetCoRect().Contains(p.x, p.y)) return ZUZ::HotSpotNone;
        return ZUZHotSpot(GetRP(), kPartBody, GetValueHandler(0)->GetValue(0)->GetID());
    }
    GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot&) override { return GetPxRect(); }
    GGeoRect<float> GetPxInvalidRect(long) override { return GetPxRect(); }
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& p) override {
        GetValueHandler(0)->BeginActionPoint(p);
        return ZUZShape::OnZUZBeginAction(hit, p);
    }
    GGeoRect<float> OnZUZAction(const ZUZHotSpot&, const ZUZCoPointXY& p, bool, bool) override {
        return GetValueHandler(0)->ActionPoint(p);
    }
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& p, bool inside) override {
        return GetValueHandler(0)->EndActionPoint(p) | ZUZShape::OnZUZEndAction(hit, p, inside);
    }
    // Keys and modifier changes that reach the point, each redrawing it.
    GGeoRect<float> OnZUZStepKey(long key, const GModifier&) override {
        stepKeys.push_back(key);
        return GetPxRect();
    }
    GGeoRect<float> OnZUZKey(const ZUZHotSpot&, const GModifier& modifiers) override {
        modifierBits.push_back(modifiers.GetBits());
        return GetPxRect();
    }
    std::vector<long> stepKeys;
    std::vector<int> modifierBits;
};

appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

// A 600 x 400 root with the graph filling it; value space y grows upwards
// over [0, 100] x [0, 100], the point at (50, 50) on control values 1 and 2.
struct Graph {
    CRecordingHost host;
    CRecordingRoot root{600, 400};
    ZUZControl* control = new ZUZControl(&root, 5, {0, 0, 600, 400}, "Test Graph");
    GRP<ZUZVmRational> model = ZUZVmRational::Create(control, 0, 1);
    GRP<ZUZVaRational> x = ZUZVaRational::Create("", 50, 1, kReadWrite, model, 100, 0, 100, false, -1);
    GRP<ZUZVaRational> y = ZUZVaRational::Create("", 50, 2, kReadWrite, model, 100, 0, 100, false, -1);
    SquarePoint* point = nullptr;

    Graph() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        control->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("Test Graph: CoordSystem[Default]",
                                                                    {0, 0, 600, 400}, {0, 0, 600, 400},
                                                                    {0, 100, 100, 0}, {false, true}));
        control->SetPxRect({0, 0, 600, 400});
        point = new SquarePoint(control, 1,
                                ZUZVhPosition2D_XY::Create(GRP<ZUZValue>(x.Get()), GRP<ZUZValue>(y.Get())));
        control->Synchronize();
    }
};

TEST(ShapeGraphControl, HoverFindsThePointAndEmptySpaceIsTheRubberBandPart) {
    Graph g;
    EXPECT_EQ(g.control->FindHotSpotAt({300, 200}), (GControl::GHotSpot{256, 1}));
    EXPECT_EQ(g.control->GetTouchedObject().Get(), g.point);
    EXPECT_EQ(g.control->FindHotSpotAt({10, 10}), (GControl::GHotSpot{256, 0}));
    EXPECT_EQ(g.control->GetTouchedObject().Get(), static_cast<ZUZObject*>(g.control)) << "the control itself";
}

// Over the point, a key and a change of the modifier keys go to it; over
// empty space the control itself is touched and has nothing to do with them.
TEST(ShapeGraphControl, KeysAndModifierChangesGoToTheObjectUnderTheMouse) {
    Graph g;
    const auto key = [](const char* text) {
        appkit::KeyEvent event;
        event.characters = text;
        return GKeyDownEvent(event);
    };
    appkit::Modifiers shift;
    shift.shift = true;
    // Keys go to the view last clicked: a click on the point, which stays
    // under the mouse.
    g.root.OnHostMouseMoved(GMouseEvent({300, 200}, {}));
    g.root.OnHostMouseDown(GMouseDownEvent(Mouse(300, 200)));
    g.root.OnHostMouseUp(GMouseUpEvent(Mouse(300, 200)));
    g.root.OnHostMouseMoved(GMouseEvent({301, 200}, {}));
    ASSERT_EQ(g.control->GetTouchedObject().Get(), g.point);
    // Drawn: the key's redraw of the point is news.
    while (g.control->PopDirtyRect()) {
    }
    EXPECT_TRUE(g.root.OnHostKeyDown(key("+")));
    EXPECT_EQ(g.point->stepKeys, std::vector<long>{'+'});
    EXPECT_TRUE(g.root.OnHostModifiersChanged(GModifier(shift)));
    EXPECT_EQ(g.point->modifierBits, std::vector<int>{GModifier::kShift});

    g.root.OnHostMouseMoved(GMouseEvent({10, 10}, {}));
    ASSERT_EQ(g.control->GetTouchedObject().Get(), static_cast<ZUZObject*>(g.control));
    EXPECT_FALSE(g.root.OnHostKeyDown(key("-")));
    EXPECT_FALSE(g.root.OnHostModifiersChanged(GModifier()));
    EXPECT_EQ(g.point->stepKeys.size(), 1u);
    EXPECT_EQ(g.point->modifierBits.size(), 1u);
}

// A tool with alignment flags, a margin and a size, placed in the 600 x 400
// control.
class PlacedTool : public ZUZTool {
public:
    PlacedTool(long alignment) : ZUZTool("placed", nullptr), alignment_(alignment) {}
    long GetAlignment() const override { return alignment_; }
    ZUZPxPoint GetAlignMargin() const override { return {3, 4}; }
    ZUZPxPoint GetPxSize() const override { return {50, 20}; }

private:
    long alignment_;
};

TEST(ShapeGraphControl, TipToolsArePlacedByTheirAlignmentFlags) {
    struct Case {
        long alignment;
        ZUZPxPoint expected;
    };
    // Left: the margin in; centred: half of what the size leaves; right:
    // the size and the margin in from the right. An axis without flags
    // keeps the offset the tool had, (7, 9).
    const Case cases[] = {{0x01 | 0x10, {3, 4}},         {0x02 | 0x20, {275, 190}}, {0x04 | 0x40, {547, 376}},
                          {0x04, {547, 9}},              {0x40, {7, 376}},          {0, {7, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        Graph g;
        GRP<ZUZTool> tool(new PlacedTool(c.alignment));
        tool->SetPxOffset({7, 9});
        ASSERT_TRUE(g.control->AddTipTool(3, tool));
        EXPECT_EQ(g.control->PlaceTip(3), c.alignment != 0);
        EXPECT_EQ(tool->GetPxOffset(), c.expected);
    }
    Graph g;
    EXPECT_FALSE(g.control->PlaceTip(3)) << "no such tool";
}

TEST(ShapeGraphControl, ADragWritesThePointsValuesIntoTheControl) {
    Graph g;
    ASSERT_EQ(g.control->GetValue(1), 5000);
    // Grip the point 3 px right of its centre (300, 200), drag 60 px right
    // and 40 px up, release: x + 10, y + 10 in value units.
    g.root.OnHostMouseDown(GMouseDownEvent(Mouse(303, 200)));
    EXPECT_TRUE(g.point->IsClicked());
    g.root.OnHostMouseDrag(GMouseDragEvent(Mouse(363, 160), {0, 0}));
    g.root.OnHostMouseUp(GMouseUpEvent(Mouse(363, 160)));
    EXPECT_NEAR(g.x->GetValue(), 60, 1e-3);
    EXPECT_NEAR(g.y->GetValue(), 60, 1e-3);
    EXPECT_EQ(g.control->GetValue(1), 6000);
    EXPECT_EQ(g.control->GetValue(2), 6000);
    EXPECT_FALSE(g.point->IsClicked());
}

TEST(ShapeGraphControl, AControlValueChangedElsewhereMovesThePoint) {
    Graph g;
    g.control->SetValue(2500, true, false, false, 1, 1);
    EXPECT_NEAR(g.x->GetValue(), 25, 1e-3);
    // The old and the new place of the point wait to be redrawn.
    EXPECT_FALSE(g.control->GetDirtyList().IsEmpty());
    const Rect area = g.control->GetGraphRect();
    EXPECT_LE(area.left, 150 - 30);
    EXPECT_GE(area.right, 300 + 30);
}

TEST(ShapeGraphControl, LocalInvalidationWidensToWholePixels) {
    Graph g;
    g.control->ClearDirtyRect();
    g.control->InvalidateLocalRect({10.7f, 20.2f, 30.5f, 40.9f});
    EXPECT_EQ(g.control->GetDirtyRect(), Rect(9, 19, 31, 41));
}

TEST(ShapeGraphControl, ModesAndDragScale) {
    Graph g;
    EXPECT_TRUE(g.control->SetMode(3));
    EXPECT_TRUE(g.control->SetMode(2));
    EXPECT_EQ(g.control->GetPreviousMode(), 3);
    EXPECT_TRUE(g.control->RestoreMode());
    EXPECT_EQ(g.control->GetMode(), 3);
    EXPECT_FALSE(g.control->RestoreMode());
    EXPECT_TRUE(g.control->IsChildSelectionPart(256));
    EXPECT_FALSE(g.control->IsChildSelectionPart(4096));
}

TEST(ShapeGraphControl, TheTreeGoesWithItsControl) {
    const int before = SquarePoint::alive;
    GRP<ZUZVaRational> x;
    {
        Graph g;
        x = g.x;
        EXPECT_EQ(SquarePoint::alive, before + 1);
    }
    EXPECT_EQ(SquarePoint::alive, before);
    EXPECT_EQ(x->GetRefCount(), 1) << "only this test still holds the value";
    EXPECT_FALSE(x->HasVisibleObject());
}

TEST(ShapeGraphControl, EveryPassStartsFromThePictureBehindTheControl) {
    Graph g;
    auto* dot = new ZUZShPoint_XY("dot", g.control, 0, 9, GRP<ZUZValue>(g.x.Get()), GRP<ZUZValue>(g.y.Get()));
    dot->SetRadius(10.3f);
    dot->SetFillColor(GRGB(255, 0, 0, 200), 1, ZUZAppeareance::kKeyEnabled);
    GRP<GImage> target = GImage::CreateBlank(600, 400, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(target);
    const auto edge = [&target] {
        // The circle's rim around (300, 200) covers this pixel in part.
        GRGB c;
        target->GetPixel(310, 200, c);
        return c;
    };
    g.control->Draw(port.Get());
    EXPECT_TRUE(g.control->HasBackgroundPicture());
    const GRGB once = edge();
    // Blue over the white picture: red falls with the coverage.
    ASSERT_GT(once.r, 0) << "not a partly covered pixel";
    ASSERT_LT(once.r, 255) << "not a partly covered pixel";
    // Partly covered pixels would darken pass after pass if each were laid
    // over the last.
    for (int pass = 0; pass < 3; ++pass) g.control->Draw(port.Get());
    EXPECT_EQ(edge(), once);

    g.control->Hide(false);
    EXPECT_FALSE(g.control->HasBackgroundPicture());
}

// A port that shows only part of the control starts its pass from the
// matching part of the picture behind it: every shown pixel is the pixel a
// pass over the whole control gives there, whichever part was drawn before.
TEST(ShapeGraphControl, APartShownIsThatPartOfTheWholePicture) {
    Graph g;
    // Views behind the control, so that its picture of them differs from
    // place to place.
    new CLoggingView(&g.root, 20, {0, 0, 310, 205}, nullptr, "red", GRGB(255, 200, 30, 30));
    new CLoggingView(&g.root, 21, {290, 195, 600, 400}, nullptr, "blue", GRGB(255, 20, 40, 210));
    new CLoggingView(&g.root, 22, {13, 7, 43, 27}, nullptr, "green", GRGB(255, 10, 180, 60));
    g.root.Open(true, true, true);
    auto* dot = new ZUZShPoint_XY("dot", g.control, 0, 9, GRP<ZUZValue>(g.x.Get()), GRP<ZUZValue>(g.y.Get()));
    dot->SetRadius(10.3f);
    dot->SetFillColor(GRGB(255, 0, 0, 200), 1, ZUZAppeareance::kKeyEnabled);
    GRP<GImage> whole = GImage::CreateBlank(600, 400, kPixelFormatARGB);
    g.control->Draw(GPort::CreateForImage(whole).Get());
    struct Part {
        long left, top, width, height;
    };
    // Around the dot at (300, 200), cut through it, and away from it; the
    // last repeats the first after a pass of another size.
    const Part parts[] = {{280, 180, 40, 40}, {305, 193, 17, 11}, {0, 0, 64, 32}, {1, 350, 599, 50}, {280, 180, 40, 40}};
    for (const Part& part : parts) {
        GRP<GImage> target = GImage::CreateBlank(part.width, part.height, kPixelFormatARGB);
        GRP<GPort> port = GPort::CreateForImage(target);
        port->SetOrigin({-static_cast<float>(part.left), -static_cast<float>(part.top)});
        g.control->Draw(port.Get());
        for (long y = 0; y < part.height; ++y)
            for (long x = 0; x < part.width; ++x) {
                GRGB shown, expected;
                ASSERT_TRUE(target->GetPixel(x, y, shown));
                ASSERT_TRUE(whole->GetPixel(part.left + x, part.top + y, expected));
                ASSERT_EQ(shown, expected) << "pixel (" << part.left + x << ", " << part.top + y << ") of the part at ("
                                           << part.left << ", " << part.top << ")";
            }
    }
}

}  // namespace

// A handle tool at (100, 100)-(120, 120) on control value 1 that grabs
// its centre, whatever point of it the press hit.
class HandleTool : public ZUZTool {
public:
    using ZUZTool::ZUZTool;
    Pair HitTest(const ZUZPxPoint& p) override {
        const bool inside = p.x >= 100 && p.x < 120 && p.y >= 100 && p.y < 120;
        return inside ? Pair{0x10000001, 1} : Pair{};
    }
    Rect GetPxRect() const override { return {100, 100, 120, 120}; }
    Rect OnZUZActionBegin(const Pair& hit, const ZUZPxPoint& p) override {
        SetControlDragOffset({p.x - 110, p.y - 110});
        return ZUZTool::OnZUZActionBegin(hit, p);
    }
    Rect OnZUZAction(const Pair& hit, const ZUZPxPoint& p, bool inside, bool wasInside) override {
        dragged.push_back(p);
        return ZUZTool::OnZUZAction(hit, p, inside, wasInside);
    }
    std::vector<ZUZPxPoint> dragged;
};

TEST(ShapeGraphControl, AToolsGrabOffsetMakesTheDragTrackWhatItGrabbed) {
    Graph g;
    GRP<HandleTool> tool(new HandleTool("Test Graph: ToolHandle", g.control));
    g.control->AddTool(ZUZObject::kToolDefault, 1, GRP<ZUZTool>(tool.Get()), ZUZObject::kToolModeTop);
    // Pressed 4 px right of and 3 px above the centre, dragged 40 px right.
    g.root.OnHostMouseDown(GMouseDownEvent(Mouse(114, 107)));
    EXPECT_TRUE(tool->IsClicked());
    EXPECT_EQ(g.control->GetDragOffset(), GGeoPoint<float>(4, -3));
    g.root.OnHostMouseDrag(GMouseDragEvent(Mouse(154, 107), {0, 0}));
    g.root.OnHostMouseUp(GMouseUpEvent(Mouse(154, 107)));
    ASSERT_FALSE(tool->dragged.empty());
    EXPECT_EQ(tool->dragged.back(), ZUZPxPoint(150, 110)) << "the handle's centre follows the mouse";
    EXPECT_FALSE(tool->IsClicked());
}
