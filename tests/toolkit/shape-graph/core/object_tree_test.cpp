// The object tree: keyed children and their walking order, re-parenting,
// tools by mode and kind, coordinate-system look-ups, and how a tree is
// released from its root.

#include "toolkit/shape-graph/core/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/shape-graph/core/constants.h"

namespace {

std::vector<std::string> FrontToBackNames(const ZUZObject& parent) {
    std::vector<std::string> names;
    for (const GRP<ZUZObject>& child : parent.ChildrenFrontToBack()) names.push_back(child->GetName());
    return names;
}

using Names = std::vector<std::string>;

TEST(ShapeGraphObjectTree, NewestChildIsHitFirstWithinItsGroup) {
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0));
    new CountedObject("a", root.Get(), 0, 1);
    new CountedObject("b", root.Get(), 0, 2);
    new CountedObject("c", root.Get(), 1, 3);
    EXPECT_EQ(FrontToBackNames(*root), (Names{"c", "b", "a"}));

    EXPECT_TRUE(root->ActivateChild(0, 1));
    EXPECT_EQ(FrontToBackNames(*root), (Names{"c", "a", "b"})) << "a group-0 child never passes group 1";
    EXPECT_TRUE(root->ActivateChild(0, 2));
    EXPECT_EQ(FrontToBackNames(*root), (Names{"c", "b", "a"}));
}

TEST(ShapeGraphObjectTree, ActivatingAChildKeepsTheActiveChain) {
    // A press activates the child it hit while that child heads the chain
    // the drag will follow.
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0));
    auto* a = new CountedObject("a", root.Get(), 0, 1);
    auto* b = new CountedObject("b", root.Get(), 0, 2);
    root->SetActiveChild(GRP<ZUZObject>(b));
    root->SetActiveChild(GRP<ZUZObject>(a));
    EXPECT_TRUE(root->ActivateChild(GRP<ZUZObject>(a)));
    EXPECT_EQ(root->GetActiveChild().Get(), a);
    EXPECT_EQ(root->GetPreviousActiveChild().Get(), b);
    EXPECT_TRUE(root->ActivateChild(GRP<ZUZObject>(b)));
    EXPECT_EQ(root->GetPreviousActiveChild().Get(), b);
    EXPECT_EQ(a->GetParent(), root.Get());
}

TEST(ShapeGraphObjectTree, ActivatingTheNewestChildRaisesTheParentInstead) {
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0));
    auto* first = new CountedObject("first", root.Get(), 0, 1);
    new CountedObject("second", root.Get(), 0, 2);
    new CountedObject("leaf", first, 0, 7);
    EXPECT_EQ(FrontToBackNames(*root), (Names{"second", "first"}));
    EXPECT_FALSE(first->ActivateChild(0, 7)) << "leaf is already the newest of first";
    EXPECT_EQ(FrontToBackNames(*root), (Names{"first", "second"}));
    EXPECT_FALSE(root->ActivateChild(GRP<ZUZObject>()));
}

TEST(ShapeGraphObjectTree, ASecondChildWithTheSameIdIsRefused) {
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0));
    new CountedObject("first", root.Get(), 0, 2);
    const GRP<CountedObject> other(new CountedObject("other", nullptr, -1, 0));
    EXPECT_FALSE(root->AddChild(0, 2, GRP<ZUZObject>(other.Get())));
    EXPECT_EQ(root->FindChildById(2)->GetName(), "first");
    EXPECT_EQ(root->CountChildren(), 1u);

    // Also when the second one names the parent at construction: it stays
    // out of the tree and alive for its holder.
    const GRP<CountedObject> twin(new CountedObject("twin", root.Get(), 0, 2));
    EXPECT_EQ(root->FindChildById(2)->GetName(), "first");
    EXPECT_TRUE(twin->IsRoot());
}

TEST(ShapeGraphObjectTree, AddingAChildOfAnotherParentMovesIt) {
    RecordingHost host;
    const GRP<CountedObject> hosted(new CountedObject("hosted", nullptr, -1, 0, &host));
    const GRP<CountedObject> loose(new CountedObject("loose", nullptr, -1, 0));
    const GRP<ZUZObject> child(new CountedObject("child", loose.Get(), 0, 4));
    new CountedObject("grandchild", child.Get(), 0, 5);
    EXPECT_EQ(child->GetControl(), nullptr);

    EXPECT_TRUE(hosted->AddChild(3, 4, child));
    EXPECT_EQ(loose->CountChildren(), 0u);
    EXPECT_EQ(child->GetParent(), hosted.Get());
    EXPECT_EQ(child->GetControl(), &host);
    EXPECT_EQ(child->FindChildById(5)->GetControl(), &host) << "the whole subtree follows";

    EXPECT_TRUE(hosted->RemoveChildById(4));
    EXPECT_TRUE(child->IsRoot());
    EXPECT_EQ(child->FindChildById(5)->GetControl(), nullptr);
}

TEST(ShapeGraphObjectTree, ToolsByModeKindAndId) {
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0));
    auto* child = new CountedObject("child", root.Get(), 0, 1);
    const GRP<ZUZTool> top(new ZUZTool), bottom(new ZUZTool), again(new ZUZTool);

    EXPECT_TRUE(root->AddTool(3, 9, top, ZUZObject::kToolModeTop));
    EXPECT_TRUE(root->AddTool(3, 9, bottom, 0));
    EXPECT_EQ(root->CountTools(3), 2);
    EXPECT_EQ(root->FindTool(3, 9, false).Get(), bottom.Get()) << "first in key order: first = 0";
    EXPECT_FALSE(root->AddTool(3, 9, again, 0)) << "same key: replaced";
    EXPECT_EQ(root->FindTool(3, 9, false).Get(), again.Get());
    EXPECT_EQ(root->GetToolKey(top), (ZUZObject::Key{2, 3, 9}));
    EXPECT_EQ(root->GetToolKey(bottom), (ZUZObject::Key{-1, -1, -1}));
    EXPECT_EQ(again->GetOwner(), root.Get());

    EXPECT_EQ(child->FindTool(3, 9, true).Get(), again.Get());
    EXPECT_FALSE(child->FindTool(3, 9, false));

    root->AddOverviewTool(12, bottom, 0);
    EXPECT_EQ(root->GetOverviewToolId(), 12);
    EXPECT_EQ(root->CountTools(-1), 3);
    EXPECT_TRUE(root->RemoveTool(3, 9));
    EXPECT_EQ(root->CountTools(3), 0);
    EXPECT_EQ(top->GetOwner(), nullptr);
    EXPECT_FALSE(root->RemoveTool(3, 9));
}

TEST(ShapeGraphObjectTree, ActiveChildAndActiveToolExcludeEachOther) {
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0));
    const GRP<ZUZObject> child(new CountedObject("child", root.Get(), 0, 1));
    const GRP<ZUZTool> tool(new ZUZTool);
    EXPECT_TRUE(root->SetActiveChild(child));
    EXPECT_FALSE(root->SetActiveChild(child));
    EXPECT_TRUE(root->SetActiveTool(tool));
    EXPECT_FALSE(root->GetActiveChild());
    EXPECT_EQ(root->GetPreviousActiveChild().Get(), child.Get());
    EXPECT_TRUE(root->SetActiveChild(child));
    EXPECT_FALSE(root->GetActiveTool());
    EXPECT_EQ(root->GetPreviousActiveTool().Get(), tool.Get());
}

TEST(ShapeGraphObjectTree, CoordinateSystemLookupsNeverInsert) {
    const GRP<CountedObject> object(new CountedObject("object", nullptr, -1, 0));
    EXPECT_FALSE(object->GetCoordSystem(5));
    EXPECT_FALSE(object->SetActiveCoordSystem(5)) << "the failed look-up left no entry behind";
    EXPECT_FALSE(object->SetCoordSystem(5, {}));
    EXPECT_TRUE(object->SetCoordSystem(5, ZUZCoordSystem::Create("cs", {0, 0}, {10, 10}, {1, 1}, {})));
    EXPECT_TRUE(object->SetActiveCoordSystem(5));
    EXPECT_FALSE(object->SetActiveCoordSystem(5));
    EXPECT_FALSE(object->SetActiveCoordSystem(6));
    EXPECT_EQ(object->GetActiveCoordSystem().Get(), object->GetCoordSystem(5).Get());

    // The pixel extent reaches every system.
    EXPECT_TRUE(object->SetPxRect({0, 0, 40, 30}));
    EXPECT_EQ(object->GetCoordSystem(5)->GetPxSize(), ZUZPxPoint(40, 30));
}

TEST(ShapeGraphObjectTree, DebugTextIsTheSameInEveryLocale) {
    const GRP<CountedObject> object(new CountedObject("Radius", nullptr, -1, 7));
    object->SetCoPosition({1.5, 2});
    EXPECT_EQ(object->GetDebugText(), "Radius: ID[7], pos(1.5, 2)");
    try {
        const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
        EXPECT_EQ(object->GetDebugText(), "Radius: ID[7], pos(1.5, 2)");
        std::locale::global(previous);
    } catch (const std::runtime_error&) {
        // No decimal-comma locale installed here; the classic case stands.
    }
}

TEST(ShapeGraphObjectTree, MovingAChildTellsTheParent) {
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0));
    auto* child = new CountedObject("child", root.Get(), 0, 1);
    EXPECT_EQ(child->SetCoPosition({3, 4}), ZUZ::PxRectEmpty);
    EXPECT_EQ(root->movedChildren, 1);
    child->SetCoPosition({3, 4});
    EXPECT_EQ(root->movedChildren, 1) << "an unchanged position is no move";
}

TEST(ShapeGraphObjectTree, DroppingTheRootReleasesTheWholeTree) {
    const int before = CountedObject::alive;
    {
        RecordingHost host;
        const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0, &host));
        auto* a = new CountedObject("a", root.Get(), 0, 1);
        auto* b = new CountedObject("b", a, 0, 2);
        new CountedObject("c", b, 0, 3);
        root->SetActiveChild(GRP<ZUZObject>(a));
        a->SetActiveChild(GRP<ZUZObject>(b));
        root->AddTool(0, 1, GRP<ZUZTool>(new ZUZTool), 0);
        EXPECT_EQ(CountedObject::alive, before + 4);
        EXPECT_EQ(a->GetRefCount(), 2) << "held by the map and as the active child, not by its children";
    }
    EXPECT_EQ(CountedObject::alive, before);
}

TEST(ShapeGraphObjectTree, AHookThatRemovesSiblingsBreaksNoWalk) {
    const GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0));
    auto* first = new CountedObject("first", root.Get(), 0, 1);
    new CountedObject("second", root.Get(), 0, 2);
    new CountedObject("third", root.Get(), 0, 3);
    first->onShow = [&root] { root->ClearChildren(); };
    CountedObject::showCalls = 0;
    root->ShowTree(true);
    EXPECT_EQ(root->CountChildren(), 0u);
    EXPECT_EQ(CountedObject::showCalls, 4) << "the root and every child of the snapshot, alive until shown";
}

}  // namespace
