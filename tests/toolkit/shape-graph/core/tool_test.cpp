// The tool base: values held by key once the owner sits in a control, the
// objects told of presses, drags and releases, and the touch and click
// states with the areas they redraw.

#include "toolkit/shape-graph/core/tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/shape-graph/core/value.h"

namespace {

using Rect = GGeoRect<float>;

// A value that records what the tool asks of it.
class RecordingValue : public ZUZValue {
public:
    static GRP<RecordingValue> Create(long id) { return GRP<RecordingValue>(new RecordingValue(id)); }
    Rect ResetToDefault() override { return {}; }
    Rect ReadFromControl() override { return {}; }
    bool WriteToControl(bool, bool) override { return false; }
    GControl* GetControl() const override { return nullptr; }
    bool Attach() override {
        ++attached;
        return false;
    }
    Rect UpdateFromControl(bool force) override {
        reread.push_back(force);
        return {};
    }

    int attached = 0;
    std::vector<bool> reread;

private:
    explicit RecordingValue(long id) : ZUZValue(id, kReadFromControl | kWriteToControl, 0) {}
};

GRP<ZUZValue> AsValue(const GRP<RecordingValue>& v) { return GRP<ZUZValue>(v.Get()); }

// A 10 x 10 tool at (20, 20) of its owner's pixels.
class SquareTool : public ZUZTool {
public:
    using ZUZTool::ZUZTool;
    Rect GetPxRect() const override { return {20, 20, 30, 30}; }
};

// Records the tool hooks it gets and answers `changes`.
class ListeningObject : public CountedObject {
public:
    ListeningObject(ZUZObject* parent, long id, std::vector<std::string>& log)
        : CountedObject("listener", parent, 0, id), log_(log) {}
    bool OnZUZToolActionBegin(const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) override {
        return Record("begin", tool, hit);
    }
    bool OnZUZToolAction(const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) override {
        return Record("move", tool, hit);
    }
    bool OnZUZToolActionEnd(const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) override {
        if (onEnd) onEnd();
        return Record("end", tool, hit);
    }
    bool changes = false;
    std::function<void()> onEnd;

private:
    bool Record(const char* what, const GRP<ZUZTool>& tool, const ZUZTool::Pair& hit) {
        log_.push_back(std::to_string(GetId()) + " " + what + " " + tool->GetName() + " " +
                       std::to_string(hit.part) + "/" + std::to_string(hit.subPart));
        return changes;
    }
    std::vector<std::string>& log_;
};

struct ToolTree {
    RecordingHost host;
    GRP<ZUZObject> root{new CountedObject("root", nullptr, 0, 1, &host)};
    GRP<SquareTool> tool{new SquareTool("root: ToolSquare", root.Get())};
};

TEST(ShapeGraphTool, ValuesAreHeldOnlyInsideAControlAndFoundInKeyOrder) {
    RecordingHost host;
    GRP<ZUZObject> detached(new CountedObject("detached", nullptr, 0, 1));
    GRP<SquareTool> tool(new SquareTool("tool", detached.Get()));
    const GRP<RecordingValue> a = RecordingValue::Create(7), b = RecordingValue::Create(7);
    EXPECT_FALSE(tool->SetValue(3, AsValue(a))) << "the owner has no control yet";
    EXPECT_EQ(tool->CountValues(), 0u);
    EXPECT_EQ(a->attached, 0);
    EXPECT_FALSE(GRP<SquareTool>(new SquareTool)->SetValue(1, AsValue(a))) << "no owner";

    detached->SetControl(&host);
    EXPECT_TRUE(tool->SetValue(3, AsValue(a)));
    EXPECT_EQ(a->attached, 1) << "a value attaches as it is taken";
    EXPECT_FALSE(tool->SetValue(4, GRP<ZUZValue>()));
    EXPECT_TRUE(tool->SetValue(1, AsValue(b)));
    EXPECT_FALSE(tool->SetValue(1, AsValue(b))) << "a replacement does not grow the map";

    // Two keys with values of one id: the lower key wins.
    EXPECT_EQ(tool->GetValueByID(7).Get(), b.Get());
    EXPECT_FALSE(tool->GetValueByID(8));
    EXPECT_EQ(tool->GetValueKey(AsValue(a)), 3);
    EXPECT_EQ(tool->GetValueKey(AsValue(RecordingValue::Create(7))), 0) << "the same object, not the same id";

    tool->UpdateValues();
    EXPECT_EQ(a->attached, 2);
    EXPECT_EQ(b->attached, 3);

    const long countBefore = a->GetRefCount();
    EXPECT_TRUE(tool->RemoveValue(3));
    EXPECT_EQ(a->GetRefCount(), countBefore - 1) << "the tool lets go of a removed value";
    EXPECT_FALSE(tool->RemoveValue(3));
    EXPECT_TRUE(tool->ClearValues());
    EXPECT_FALSE(tool->ClearValues());
    EXPECT_EQ(b->GetRefCount(), 1);
}

TEST(ShapeGraphTool, ValueChangesAreReadAgainOnlyForHeldIds) {
    ToolTree t;
    const GRP<RecordingValue> v = RecordingValue::Create(12);
    ASSERT_TRUE(t.tool->SetValue(2, AsValue(v)));
    EXPECT_EQ(t.tool->OnValueChanged(true, 13), Rect()) << "another value";
    EXPECT_TRUE(v->reread.empty());
    EXPECT_EQ(t.tool->OnValueChanged(true, 12), Rect(20, 20, 30, 30));
    ASSERT_EQ(v->reread.size(), 1u);
    EXPECT_TRUE(v->reread[0]) << "the force flag is passed on";
}

TEST(ShapeGraphTool, ObjectListRefusesNullAndDuplicates) {
    ToolTree t;
    std::vector<std::string> log;
    ListeningObject a(nullptr, 1, log), b(nullptr, 2, log);
    EXPECT_FALSE(t.tool->SetObject(nullptr));
    EXPECT_TRUE(t.tool->AddObject(&a));
    EXPECT_FALSE(t.tool->AddObject(&a));
    EXPECT_TRUE(t.tool->AddObject(&b));
    EXPECT_FALSE(t.tool->SetObject(nullptr));
    EXPECT_EQ(t.tool->GetObjects().size(), 2u) << "a refused null leaves the list";
    EXPECT_FALSE(t.tool->SetObject(&a)) << "a was listed already";
    EXPECT_EQ(t.tool->GetObjects(), std::vector<ZUZObject*>{&a});
    EXPECT_FALSE(t.tool->SetObject(&a));
    EXPECT_EQ(t.tool->GetObjects(), std::vector<ZUZObject*>{&a});
    EXPECT_TRUE(t.tool->SetObject(&b));
    EXPECT_TRUE(t.tool->ClearObjects());
    EXPECT_FALSE(t.tool->ClearObjects());
}

TEST(ShapeGraphTool, TouchSetsThePartAndTheTouchedStateOnEnterAndLeave) {
    ToolTree t;
    const ZUZTool::Pair hit{0x10000001, 4};
    struct Case {
        long mode;
        bool touched;
        Rect area;
    };
    // Enter and leave redraw the tool even when the state stays; moving
    // inside only notes the part.
    for (const Case& c : {Case{1, false, {}}, Case{0, true, {20, 20, 30, 30}}, Case{0, true, {20, 20, 30, 30}},
                          Case{1, true, {}}, Case{2, false, {20, 20, 30, 30}}, Case{5, false, {}}}) {
        t.tool->SetCurrentPart(0);
        EXPECT_EQ(t.tool->OnZUZTouch(hit, {25, 25}, c.mode), c.area) << c.mode;
        EXPECT_EQ(t.tool->IsTouched(), c.touched) << c.mode;
        EXPECT_EQ(t.tool->GetCurrentPart(), hit.part) << c.mode;
    }
}

TEST(ShapeGraphTool, PressDragAndReleaseTellTheListedObjectsInOrder) {
    ToolTree t;
    std::vector<std::string> log;
    GRP<ListeningObject> a(new ListeningObject(nullptr, 1, log)), b(new ListeningObject(nullptr, 2, log));
    const ZUZTool::Pair hit{0x10000002, 9};
    const Rect square(20, 20, 30, 30);

    // Nobody listens: only the clicked state decides.
    EXPECT_EQ(t.tool->OnZUZActionBegin(hit, {25, 25}), square);
    EXPECT_EQ(t.tool->OnZUZActionBegin(hit, {25, 25}), Rect()) << "already clicked";
    EXPECT_EQ(t.tool->OnZUZAction(hit, {26, 25}, true, true), Rect());
    EXPECT_EQ(t.tool->OnZUZActionEnd(hit, {26, 25}, true), square);
    EXPECT_FALSE(t.tool->IsClicked());

    t.tool->AddObject(a.Get());
    t.tool->AddObject(b.Get());
    t.tool->SetClicked(true);
    EXPECT_EQ(t.tool->OnZUZActionBegin(hit, {25, 25}), Rect()) << "no change anywhere";
    EXPECT_EQ(t.tool->OnZUZAction(hit, {26, 25}, true, true), Rect());
    b->changes = true;
    EXPECT_EQ(t.tool->OnZUZAction(hit, {27, 25}, true, true), square) << "a listener changed";
    const std::vector<std::string> expected = {
        "1 begin root: ToolSquare 268435458/9", "2 begin root: ToolSquare 268435458/9",
        "1 move root: ToolSquare 268435458/9",  "2 move root: ToolSquare 268435458/9",
        "1 move root: ToolSquare 268435458/9",  "2 move root: ToolSquare 268435458/9"};
    EXPECT_EQ(log, expected);

    // A listener that drops the tool from its owner and from the test while
    // it is told: the release finishes on the tool's own reference.
    ZUZTool* raw = t.tool.Get();
    t.root->AddTool(ZUZObject::kToolDefault, 1, GRP<ZUZTool>(raw), 0);
    a->onEnd = [&t] {
        t.tool.Reset();
        t.root->RemoveAllTools();
    };
    log.clear();
    EXPECT_EQ(raw->OnZUZActionEnd(hit, {27, 25}, true), square);
    EXPECT_EQ(log.size(), 2u);
}

TEST(ShapeGraphTool, OwnerGivesTheCoordinateSystemAndTakesTheGrabOffset) {
    ToolTree t;
    const GRP<ZUZCoordSystem> system = ZUZCoordSystem::Create("own", {0, 0}, {50, 50}, {1, 1}, {});
    t.root->SetCoordSystem(0, system);
    EXPECT_EQ(t.tool->GetCoordSystem().Get(), system.Get());
    EXPECT_TRUE(t.tool->SetControlDragOffset({3, -4}));
    EXPECT_EQ(t.host.grabOffset, GGeoPoint<float>(3, -4));
    EXPECT_FALSE(GRP<SquareTool>(new SquareTool)->SetControlDragOffset({1, 1})) << "no owner, no control";
    EXPECT_FALSE(GRP<SquareTool>(new SquareTool)->GetCoordSystem());
    EXPECT_TRUE(t.tool->SetPxOffset({5, 6}));
    EXPECT_FALSE(t.tool->SetPxOffset({5, 6}));
    EXPECT_EQ(t.tool->GetPxOffset(), ZUZPxPoint(5, 6));
}

}  // namespace

namespace {

TEST(ShapeGraphTool, ObjectsLeavingTheTreeAreTakenOffToolLists) {
    ToolTree t;
    std::vector<std::string> log;
    auto* child = new ListeningObject(t.root.Get(), 2, log);
    auto* grandchild = new ListeningObject(child, 3, log);
    auto* sibling = new ListeningObject(t.root.Get(), 4, log);
    t.root->AddTool(ZUZObject::kToolDefault, 1, GRP<ZUZTool>(t.tool.Get()), 0);
    for (ZUZObject* object : std::vector<ZUZObject*>{child, grandchild, sibling}) t.tool->AddObject(object);

    // Bringing a child to the front re-keys it: it stays listed.
    EXPECT_TRUE(t.root->ActivateChild(0, 2));
    EXPECT_EQ(t.tool->GetObjects().size(), 3u);

    // Removing the child takes it and its subtree off; nothing dangles.
    EXPECT_TRUE(t.root->RemoveChildById(2));
    EXPECT_EQ(t.tool->GetObjects(), std::vector<ZUZObject*>{sibling});
    t.tool->OnZUZActionBegin({0x10000001, -1}, {0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"4 begin root: ToolSquare 268435457/-1"});

    EXPECT_TRUE(t.root->ClearChildren());
    EXPECT_TRUE(t.tool->GetObjects().empty());
}

}  // namespace
