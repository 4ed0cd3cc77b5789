// Event dispatch: the chain to the object hit, tools taking events at their
// owner, the touch rules, and the areas to redraw coming back up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/shape-graph/core/constants.h"

namespace {

using Log = std::vector<std::string>;

// A box that logs its handlers and answers a fixed area to redraw.
class LoggingBox : public BoxObject {
public:
    LoggingBox(const std::string& name, ZUZObject* parent, long group, long id, const ZUZCoRectXY& box, Log& log)
        : BoxObject(name, parent, group, id, box), log_(log) {}
    GGeoRect<float> OnZUZTouch(const ZUZHotSpot&, const ZUZCoPointXY&, long mode) override {
        log_.push_back(GetName() + " touch " + std::to_string(mode));
        return area;
    }
    GGeoRect<float> OnZUZDoubleClick(const ZUZHotSpot&, const ZUZCoPointXY& p, long) override {
        log_.push_back(GetName() + " double " + std::to_string(p.x) + "," + std::to_string(p.y));
        return area;
    }
    GGeoRect<float> OnZUZKey(const ZUZHotSpot&, const GModifier&) override { return area; }
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot&, const ZUZCoPointXY&) override {
        log_.push_back(GetName() + " begin");
        return {};
    }
    bool OnZUZUpdateCursor(const ZUZHotSpot&, const GModifier&, bool) override {
        log_.push_back(GetName() + " cursor");
        return true;
    }

    GGeoRect<float> area;

private:
    Log& log_;
};

class LoggingTool : public BoxTool {
public:
    LoggingTool(Log& log) : BoxTool({0, 0, 50, 50}, 0x10000000), log_(log) {}
    GGeoRect<float> OnZUZTouch(const Pair&, const ZUZPxPoint&, long mode) override {
        log_.push_back("tool touch " + std::to_string(mode));
        SetTouched(mode != 2);
        return {};
    }
    GGeoRect<float> OnZUZMouseDownNotify(const Pair&, const ZUZPxPoint&, long) override {
        log_.push_back("tool double");
        return {};
    }

private:
    Log& log_;
};

GRP<ZUZCoordSystem> Identity() { return ZUZCoordSystem::Create("cs", {0, 0}, {600, 400}, {1, 1}, {}); }

// root (600 x 400) > middle at (100, 100), its frame 50 x 50 > leaf box.
struct Chain {
    Log log;
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    LoggingBox* middle = new LoggingBox("middle", root.Get(), 0, 1, {100, 150, 150, 100}, log);
    LoggingBox* leaf = new LoggingBox("leaf", middle, 0, 2, {0, 50, 50, 0}, log);
    Chain() {
        root->SetCoordSystem(0, Identity());
        root->SetPxRect({0, 0, 600, 400});
        middle->SetCoordSystem(0, Identity());
        middle->SetCoPosition({100, 100});
        middle->SetPxRect({0, 0, 50, 50});
    }
};

TEST(ShapeGraphDispatch, DoubleClickReachesTheLeafAndItsAreaComesBackClipped) {
    Chain c;
    const ZUZHotSpot hit = c.root->FindHotSpot({110, 120});
    ASSERT_EQ(hit.object.Get(), c.leaf);
    c.leaf->area = {40, 40, 80, 80};
    const GGeoRect<float> area = c.root->DispatchDoubleClick(hit, {110, 120}, 2);
    EXPECT_EQ(c.log, (Log{"leaf double 10.000000,20.000000"})) << "the point in the leaf's local frame";
    // Cut to the middle's 50 x 50, moved by its origin (100, 100).
    EXPECT_EQ(area, GGeoRect<float>(140, 140, 150, 150));
}

TEST(ShapeGraphDispatch, AnActiveToolTakesTheEventInsteadOfItsOwner) {
    Chain c;
    c.root->AddTool(2, 1, GRP<ZUZTool>(new LoggingTool(c.log)), ZUZObject::kToolModeTop);
    const ZUZHotSpot hit = c.root->FindHotSpot({10, 10});
    ASSERT_EQ(hit.object.Get(), c.root.Get());
    c.root->DispatchDoubleClick(hit, {10, 10}, 2);
    EXPECT_EQ(c.log, (Log{"tool double"}));
}

TEST(ShapeGraphDispatch, TouchRepeatsInsideOnlyWhenThePartChanges) {
    Chain c;
    ZUZHotSpot hit = c.root->FindHotSpot({110, 120});
    c.root->DispatchTouch(hit, {110, 120}, 0);
    c.host.hover = hit;
    c.root->DispatchTouch(hit, {111, 120}, 1);
    EXPECT_EQ(c.log, (Log{"leaf touch 0"})) << "the same part again";
    c.host.hover = {4096, -1};
    c.root->DispatchTouch(hit, {112, 120}, 1);
    EXPECT_EQ(c.log, (Log{"leaf touch 0", "leaf touch 1"}));

    // Leaving follows the previous chain, as the hit test has moved on.
    c.root->FindHotSpot({500, 300});
    c.middle->SetActiveChild({});
    c.root->DispatchTouch(hit, {500, 300}, 2);
    EXPECT_EQ(c.log.back(), "leaf cursor") << "a leave resets the cursor";
    EXPECT_EQ(c.log[c.log.size() - 2], "leaf touch 2");
}

TEST(ShapeGraphDispatch, MovingOntoAToolLeavesTheObjectAndEntersTheTool) {
    Chain c;
    c.root->AddTool(2, 1, GRP<ZUZTool>(new LoggingTool(c.log)), ZUZObject::kToolModeTop);
    const ZUZHotSpot onTool = c.root->FindHotSpot({10, 10});
    c.root->DispatchTouch(onTool, {10, 10}, 1);
    EXPECT_EQ(c.log, (Log{"tool touch 0"}));
    c.root->DispatchTouch(onTool, {11, 10}, 1);
    EXPECT_EQ(c.log.back(), "tool touch 1");
}

TEST(ShapeGraphDispatch, AModifierChangeAtSizeZeroPassesUpUnclipped) {
    Chain c;
    c.middle->SetPxRect({0, 0, 0, 0});
    const ZUZHotSpot hit = c.root->FindHotSpot({110, 120});
    c.leaf->area = {40, 40, 80, 80};
    EXPECT_EQ(c.root->DispatchKey(hit, GModifier()), GGeoRect<float>(140, 140, 180, 180));
}

TEST(ShapeGraphDispatch, BeginningAnActionRaisesTheObject) {
    Log log;
    RecordingHost host;
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0, &host));
    root->SetCoordSystem(0, Identity());
    root->SetPxRect({0, 0, 600, 400});
    new LoggingBox("one", root.Get(), 0, 1, {0, 10, 10, 0}, log);
    // With y growing downwards here, this order gives a pixel rectangle
    // whose top is above its bottom.
    auto* two = new LoggingBox("two", root.Get(), 0, 2, {20, 0, 30, 10}, log);
    new LoggingBox("three", root.Get(), 0, 3, {0, 10, 30, 0}, log);
    const ZUZHotSpot hit = root->FindHotSpot({25, 5});
    ASSERT_EQ(hit.object.Get(), root->FindChildById(3).Get()) << "three is newest and covers two";
    const ZUZHotSpot onTwo(GRP<ZUZObject>(two), BoxObject::kBody, 2);
    root->SetActiveChild(GRP<ZUZObject>(two));
    const GGeoRect<float> area = root->DispatchBeginAction(onTwo, {25, 5});
    EXPECT_EQ(log, (Log{"two begin"}));
    EXPECT_EQ(area, GGeoRect<float>(20, 0, 30, 10)) << "its rectangle is redrawn";
    EXPECT_EQ(root->FindHotSpot({25, 5}).object.Get(), two) << "and it is hit first now";
}

TEST(ShapeGraphDispatch, ValueChangesNobodyHoldsRedrawNothing) {
    Chain c;
    EXPECT_EQ(c.root->DispatchValueChanged(false, 77), ZUZ::PxRectEmpty);
}

TEST(ShapeGraphDispatch, CursorAsksTheActiveChildsOwnHook) {
    Chain c;
    const ZUZHotSpot hit = c.root->FindHotSpot({110, 120});
    ASSERT_EQ(hit.object.Get(), c.leaf);
    EXPECT_TRUE(c.root->UpdateCursor(hit, GModifier(), false));
    EXPECT_EQ(c.log, (Log{"middle cursor"}));
}

}  // namespace
