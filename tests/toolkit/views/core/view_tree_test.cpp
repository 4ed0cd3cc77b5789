#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/views/core/view_spy.h"

namespace {

using Rect = GGeoRect<float>;

TEST(ViewInfo, SetFillsTheRecordFromIntegers) {
    GView::TInfo info;
    info.Set(7, 10, 20, 30, 40, 300, 400, true, false, false, false, true, false);
    EXPECT_EQ(info.id, 7);
    EXPECT_EQ(info.rect, Rect(10, 20, 40, 60));
    EXPECT_EQ(info.contentSize, GGeoPoint<float>(300, 400));
    EXPECT_EQ(info.minSize, GGeoPoint<float>(30, 40));
    EXPECT_EQ(info.prefSize, GGeoPoint<float>(30, 40));
    EXPECT_EQ(info.maxSize, GGeoPoint<float>(30, 40));
    EXPECT_EQ(info.scrollOffset, GGeoPoint<float>(0, 0));
    EXPECT_EQ(info.kind, 2);
    EXPECT_TRUE(info.visible);
    EXPECT_FALSE(info.enabled);

    info.Set(8, 1, 2, 3, 4, true, true, false, false, false, false);
    EXPECT_EQ(info.contentSize, GGeoPoint<float>(3, 4));
    EXPECT_EQ(info.kind, 0);
}

TEST(ViewInfo, AViewWithoutARectangleTakesTheLargestLayoutSize) {
    GView::TInfo info;
    info.Set(1, 5, 5, 0, 10, true, true, false, false, false, false);
    info.maxSize = {70, 80};
    GView view(nullptr, info);
    EXPECT_EQ(view.GetFrame(), Rect(0, 0, 70, 80));
    EXPECT_EQ(view.GetClipRect(), view.GetFrame());
    EXPECT_EQ(view.GetHitRect(), view.GetFrame());
    EXPECT_EQ(view.GetVisibility(), 1);
    EXPECT_EQ(view.GetEnableState(), 1);
    EXPECT_EQ(view.GetActiveState(), 1);
    EXPECT_EQ(view.GetAuxState(), 1);
}

TEST(ViewTree, EveryViewOfTheTreeIsRegisteredWithTheRoot) {
    CRecordingRoot root;
    auto* a = new GView(&root, 1, {0, 0, 50, 50});
    auto* b = new GView(a, 2, {0, 0, 10, 10});
    // A subtree built on its own joins with all its views.
    auto* loose = new GView(nullptr, 3, {0, 0, 20, 20});
    auto* looseChild = new GView(loose, 4, {0, 0, 5, 5});
    root.AddChild(loose);
    EXPECT_EQ(root.GetRegistry(), (std::vector<GView*>{a, b, loose, looseChild}));
    EXPECT_EQ(looseChild->GetRoot(), &root);
    EXPECT_EQ(b->GetParent(), a);

    GView* found = nullptr;
    EXPECT_TRUE(root.FindViewById(4, found));
    EXPECT_EQ(found, looseChild);
    EXPECT_FALSE(root.FindViewById(99, found));

    root.RemoveChild(loose);
    EXPECT_EQ(root.GetRegistry(), (std::vector<GView*>{a, b}));
    EXPECT_EQ(loose->GetParent(), nullptr);
    EXPECT_EQ(looseChild->GetRoot(), nullptr);
    delete loose;
}

TEST(ViewTree, ADeletedViewAndItsSubtreeLeaveTheRegistryAndEverySlot) {
    CRecordingRoot root;
    auto* keep = new GView(&root, 1, {0, 0, 50, 50});
    auto* doomed = new GView(&root, 2, {50, 0, 100, 50});
    auto* inner = new GView(doomed, 3, {0, 0, 10, 10});
    root.Open(true, true, true);
    root.SetCaptureView(inner);
    root.SetHoverView(doomed);
    inner->SetFocus();
    doomed->SetRootTarget(true);
    ASSERT_EQ(root.GetFocusView(), inner);
    ASSERT_EQ(root.GetMouseOverView(), inner);

    delete doomed;
    EXPECT_EQ(root.GetRegistry(), (std::vector<GView*>{keep}));
    EXPECT_EQ(root.GetChildren(), (std::vector<GView*>{keep}));
    EXPECT_EQ(root.GetCaptureView(), nullptr);
    EXPECT_EQ(root.GetHoverView(), nullptr);
    EXPECT_EQ(root.GetFocusView(), nullptr);
    EXPECT_EQ(root.GetMouseOverView(), nullptr);
    EXPECT_EQ(root.GetTargetView(), nullptr);
}

TEST(ViewTree, FocusTellsTheOldAndTheNewMouseOverView) {
    std::vector<std::string> log;
    CRecordingRoot root;
    auto* a = new CLoggingView(&root, 1, {0, 0, 10, 10}, &log, "a");
    auto* b = new CLoggingView(&root, 2, {10, 0, 20, 10}, &log, "b");
    a->SetFocus();
    b->SetFocus();
    EXPECT_EQ(log, (std::vector<std::string>{"a:MouseOver0", "a:MouseOver2", "b:MouseOver0"}));
    EXPECT_EQ(a->GetMouseOverState(), 0);
    EXPECT_EQ(b->GetMouseOverState(), 2);
}

TEST(ViewTree, BringToFrontMovesTheViewAndItsAncestorsLast) {
    CRecordingRoot root;
    auto* a = new GView(&root, 1, {0, 0, 10, 10});
    auto* a1 = new GView(a, 11, {0, 0, 5, 5});
    auto* a2 = new GView(a, 12, {0, 0, 5, 5});
    auto* b = new GView(&root, 2, {0, 0, 10, 10});
    a1->BringToFront();
    EXPECT_EQ(root.GetChildren(), (std::vector<GView*>{b, a}));
    EXPECT_EQ(a->GetChildren(), (std::vector<GView*>{a2, a1}));
    EXPECT_EQ(root.GetRegistry(), (std::vector<GView*>{a2, b, a1, a}));
}

TEST(ViewStates, ShowingFollowsTheTriStateRule) {
    CRecordingRoot root;
    auto* parent = new GView(&root, 1, {0, 0, 50, 50}, false, false);
    auto* child = new GView(parent, 2, {0, 0, 10, 10}, false, false);
    auto* off = new GView(parent, 3, {0, 0, 10, 10}, false, false);
    root.Show(false);
    child->Show(false);
    EXPECT_EQ(child->GetVisibility(), 1) << "latent under a hidden parent";
    parent->Show(false);
    EXPECT_EQ(parent->GetVisibility(), 2);
    EXPECT_EQ(child->GetVisibility(), 2);
    EXPECT_EQ(off->GetVisibility(), 0) << "a child that is off stays off";
    parent->Hide(false);
    EXPECT_EQ(child->GetVisibility(), 1);
    parent->Show(false);
    EXPECT_EQ(child->GetVisibility(), 2);

    // Enable does not turn latent under a disabled parent: it stays as it was.
    root.Enable(false);
    child->Enable(false);
    EXPECT_EQ(child->GetEnableState(), 0);
    parent->Enable(false);
    EXPECT_EQ(child->GetEnableState(), 0);
    child->Enable(false);
    EXPECT_EQ(child->GetEnableState(), 2);
    parent->Disable(false);
    EXPECT_EQ(child->GetEnableState(), 1);
    parent->Enable(false);
    EXPECT_EQ(child->GetEnableState(), 2);
}

TEST(ViewStates, OpenTurnsEveryLatentViewOnAndTellsTheAttachments) {
    CRecordingRoot root;
    auto* child = new GView(&root, 1, {0, 0, 10, 10});
    auto* spy = new CSpyAttachment;
    child->Attach(spy, nullptr, true);
    ASSERT_TRUE(root.Open(true, true, true));
    EXPECT_TRUE(root.GetFlags() & kViewFlagOpened);
    EXPECT_EQ(child->GetVisibility(), 2);
    EXPECT_EQ(child->GetEnableState(), 2);
    EXPECT_EQ(child->GetActiveState(), 2);
    EXPECT_TRUE(child->GetFlags() & kViewFlagPrepared);
    EXPECT_EQ(spy->codes, (std::vector<long>{kViewPrepareOpen, kViewActiveChanged, kViewEnableChanged,
                                             kViewVisibilityChanged, kViewLayout, kViewLayoutDone, kViewOpened}));
}

TEST(ViewStates, AViewThatCannotOpenStopsTheOpening) {
    class CRefusing : public GView {
    public:
        using GView::GView;
        bool CanOpen() override { return false; }
    };
    CRecordingRoot root;
    new CRefusing(&root, 1, {0, 0, 10, 10});
    EXPECT_FALSE(root.Open(true, true, true));
    EXPECT_FALSE(root.GetFlags() & kViewFlagOpened);
}

TEST(ViewStates, MarkingTellsOnceAndRedraws) {
    CRecordingRoot root;
    auto* view = new GView(&root, 1, {0, 0, 10, 10});
    auto* spy = new CSpyAttachment;
    view->Attach(spy, nullptr, true);
    root.Open(true, true, true);
    spy->codes.clear();
    view->Mark(true);
    view->Mark(true);
    EXPECT_TRUE(view->IsMarked());
    EXPECT_EQ(spy->codes, (std::vector<long>{kViewMarkChanged}));
    EXPECT_EQ(view->GetDirtyRect(), Rect(0, 0, 10, 10));
}

}  // namespace
