#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/views/core/view_spy.h"

namespace {

using Rect = GGeoRect<float>;
using Point = GGeoPoint<float>;

GView::TInfo Record(long id, long left, long top, long width, long height, bool stretchX, bool stretchY, bool followX,
                    bool followY, long contentWidth = -1, long contentHeight = -1) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, contentWidth < 0 ? width : contentWidth,
             contentHeight < 0 ? height : contentHeight, true, true, stretchX, stretchY, followX, followY);
    return info;
}

TEST(ViewResize, EachChildFollowsItsParentByItsOwnFlags) {
    struct Case {
        const char* what;
        bool stretchX, stretchY, followX, followY;
        Rect expected;  // child at (10, 10, 40, 30) after its parent grew by (20, 6)
    };
    const Case cases[] = {
        {"no flag: grows by the whole change", false, false, false, false, {10, 10, 60, 36}},
        {"stretch without follow: stays", true, true, false, false, {10, 10, 40, 30}},
        {"follow and stretch x: wider", true, false, true, false, {10, 10, 60, 30}},
        {"follow x without stretch: moves right", false, false, true, false, {30, 10, 60, 30}},
        {"follow and stretch y: taller", false, true, false, true, {10, 10, 40, 36}},
        {"follow both without stretch: moves", false, false, true, true, {30, 16, 60, 36}},
        {"stretch x, follow both: wider and moved down", true, false, true, true, {10, 16, 60, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GView parent(nullptr, Record(1, 0, 0, 100, 80, false, false, false, false));
        auto* child = new GView(&parent, Record(2, 10, 10, 30, 20, c.stretchX, c.stretchY, c.followX, c.followY));
        parent.Layout(false);
        parent.ResizeBy({20, 6}, false);
        EXPECT_EQ(parent.GetFrame(), Rect(0, 0, 120, 86));
        EXPECT_EQ(child->GetFrame(), c.expected);
        EXPECT_EQ(child->GetFrameSize(), Point(30, 20)) << "the creation size is kept";
    }
}

TEST(ViewResize, SetSizeOnAStretchingViewThatFollowsNothingChangesNothing) {
    GView view(nullptr, Record(1, 0, 0, 50, 40, true, true, false, false));
    auto* spy = new CSpyAttachment;
    view.Attach(spy, nullptr, true);
    view.SetSize({80, 90}, false);
    EXPECT_EQ(view.GetFrame(), Rect(0, 0, 50, 40));
    EXPECT_TRUE(std::find(spy->codes.begin(), spy->codes.end(), kViewResized) == spy->codes.end());
}

TEST(ViewResize, GrowingClipsToTheGrownHitRectangle) {
    GView view(nullptr, Record(1, 0, 0, 50, 40, false, false, false, false));
    view.SetClipRect({10, 10, 30, 30});
    view.ResizeBy({10, 10}, false);
    EXPECT_EQ(view.GetFrame(), Rect(0, 0, 60, 50));
    EXPECT_EQ(view.GetHitRect(), Rect(0, 0, 50, 40)) << "the hit rectangle itself is not grown";
    EXPECT_EQ(view.GetClipRect(), Rect(0, 0, 60, 50));
    view.SetClipRect({100, 100, 200, 200});
    EXPECT_EQ(view.GetClipRect(), Rect(0, 0, 60, 50)) << "a clip outside the frame is refused";
}

TEST(ViewLayout, FramesMoveIntoRootCoordinatesOnlyOnce) {
    CRecordingRoot root(300, 300);
    auto* outer = new GView(&root, 1, {20, 30, 120, 130});
    auto* inner = new GView(outer, 2, {5, 6, 15, 16});
    inner->SetHitRect({0, 0, 50, 50});
    root.Layout(false);
    EXPECT_EQ(outer->GetFrame(), Rect(20, 30, 120, 130));
    EXPECT_EQ(inner->GetFrame(), Rect(25, 36, 35, 46));
    EXPECT_EQ(inner->GetClipRect(), inner->GetFrame());
    root.Layout(false);
    inner->LayoutChildren(inner->GetFrame(), false);
    EXPECT_EQ(inner->GetFrame(), Rect(25, 36, 35, 46));
    EXPECT_TRUE(inner->GetFlags() & kViewFlagPlaced);
}

TEST(ViewLayout, MovingCarriesTheSubtreeAndLeavesTheDirtyRectangle) {
    CRecordingRoot root(300, 300);
    auto* outer = new GView(&root, 1, {20, 30, 120, 130});
    auto* inner = new GView(outer, 2, {5, 6, 15, 16});
    root.Open(true, true, true);
    inner->Invalidate();
    outer->MoveTo({50, 50}, false);
    EXPECT_EQ(outer->GetFrame(), Rect(50, 50, 150, 150));
    EXPECT_EQ(inner->GetFrame(), Rect(55, 56, 65, 66));
    EXPECT_EQ(inner->GetDirtyRect(), Rect(25, 36, 35, 46));
}

// A view of frame 100 x 50 at (10, 20) whose content is 300 x 150, with a
// line step of (7, 3) and its scroll offset at (-40, -20).
struct ScrollFixture {
    GView view{nullptr, Record(1, 10, 20, 100, 50, false, false, false, false, 300, 150)};
    GView* child = new GView(&view, 2, {0, 0, 10, 10});
    GView* grandchild = new GView(child, 3, {1, 1, 2, 2});
    ScrollFixture() {
        view.Layout(false);
        view.SetScrollStep({7, 3});
        GScrollRequest start;
        start.flags = kScrollToX | kScrollToY;
        start.position = {40, 20};
        view.ScrollTo(start);
    }
};

TEST(ViewScroll, EachBitMovesTheOffsetWithinTheContent) {
    // W = 300 - 100 = 200 and H = 150 - 50 = 100: offsets stay in [-200, 0] x [-100, 0].
    struct Case {
        long flags;
        GGeoPoint<long> position;
        Point expectedOffset;
    };
    const Case cases[] = {
        {kScrollHome, {}, {0, -20}},
        {kScrollTop, {}, {-40, 0}},
        {kScrollEndX, {}, {-200, -20}},
        {kScrollEndY, {}, {-40, -100}},
        {kScrollLineLeft, {}, {-33, -20}},
        {kScrollLineRight, {}, {-47, -20}},
        {kScrollLineUp, {}, {-40, -17}},
        {kScrollLineDown, {}, {-40, -23}},
        {kScrollPageLeft, {}, {0, -20}},
        {kScrollPageRight, {}, {-140, -20}},
        {kScrollPageUp, {}, {-40, 0}},
        {kScrollPageDown, {}, {-40, -70}},
        {kScrollToX, {250, 0}, {-200, -20}},
        {kScrollToY, {0, -5}, {-40, 0}},
        {kScrollHome | kScrollLineRight, {}, {-7, -20}},
        {kScrollEndX | kScrollLineRight, {}, {-200, -20}},
        {kScrollToX | kScrollToY, {40, 20}, {-40, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        ScrollFixture f;
        const Rect childBefore = f.child->GetFrame();
        const Rect grandchildBefore = f.grandchild->GetFrame();
        GScrollRequest request;
        request.flags = c.flags;
        request.position = c.position;
        const Point delta = f.view.ScrollTo(request);
        EXPECT_EQ(f.view.GetScrollOffset(), c.expectedOffset);
        const Point expectedDelta{c.expectedOffset.x + 40, c.expectedOffset.y + 20};
        EXPECT_EQ(delta, expectedDelta);
        EXPECT_EQ(f.child->GetFrame(), Rect(childBefore.left + expectedDelta.x, childBefore.top + expectedDelta.y,
                                           childBefore.right + expectedDelta.x,
                                           childBefore.bottom + expectedDelta.y));
        EXPECT_EQ(f.grandchild->GetFrame(), grandchildBefore) << "deeper views are left to their parent";
    }
}

TEST(ViewScroll, HalfStepsRoundAwayFromZero) {
    ScrollFixture f;
    f.view.SetScrollStep({0.5f, 0.5f});
    GScrollRequest request;
    request.flags = kScrollLineRight | kScrollLineUp;
    // -40.5 becomes -41 and -19.5 becomes -20.
    EXPECT_EQ(f.view.ScrollTo(request), Point(-1, 0));
    EXPECT_EQ(f.view.GetScrollOffset(), Point(-41, -20));
}

TEST(ViewScroll, ContentNoLargerThanTheFrameNeverScrolls) {
    GView view(nullptr, Record(1, 0, 0, 100, 50, false, false, false, false));
    GScrollRequest request;
    request.flags = kScrollLineLeft | kScrollLineRight | kScrollEndX | kScrollPageDown;
    EXPECT_EQ(view.ScrollTo(request), Point(0, 0));
    EXPECT_EQ(view.GetScrollOffset(), Point(0, 0));
}

TEST(ViewScroll, ContentWiderByAHundredScrollsItsChildrenToTheLeft) {
    GView view(nullptr, Record(1, 0, 0, 100, 50, false, false, false, false, 200, 50));
    auto* child = new GView(&view, 2, {10, 0, 30, 10});
    view.Layout(false);
    GScrollRequest request;
    request.flags = kScrollEndX;
    EXPECT_EQ(view.ScrollTo(request), Point(-100, 0));
    EXPECT_EQ(view.GetScrollOffset(), Point(-100, 0));
    EXPECT_EQ(child->GetFrame(), Rect(-90, 0, -70, 10));
    EXPECT_EQ(child->GetHitRect(), child->GetFrame());
    EXPECT_EQ(child->GetClipRect(), child->GetFrame());
}

TEST(ViewScroll, AnAttachmentMayRefuseAScrollThatAsks) {
    ScrollFixture f;
    auto* spy = new CSpyAttachment;
    spy->refused = {kViewWillScroll};
    f.view.Attach(spy, nullptr, true);
    GScrollRequest request;
    request.flags = kScrollHome;
    request.ask = true;
    EXPECT_EQ(f.view.ScrollTo(request), Point(0, 0));
    EXPECT_EQ(f.view.GetScrollOffset(), Point(-40, -20));
    request.ask = false;
    EXPECT_EQ(f.view.ScrollTo(request), Point(40, 0)) << "a request that does not ask is not offered";
    EXPECT_EQ(spy->codes, (std::vector<long>{kViewWillScroll}));
}

TEST(ViewHitTest, TopmostFirstWithHalfOpenEdges) {
    CRecordingRoot root;
    auto* under = new GView(&root, 1, {0, 0, 50, 50});
    auto* over = new GView(&root, 2, {20, 20, 60, 60});
    auto* disabled = new GView(&root, 3, {100, 0, 150, 50});
    auto* hitAround = new GView(&root, 4, {160, 0, 170, 10});
    root.Open(true, true, true);
    disabled->Disable(false);
    hitAround->SetHitRect({155, 0, 180, 40});

    struct Case {
        Point point;
        bool ignoreEnable;
        GView* expected;
    };
    const Case cases[] = {
        {{30, 30}, true, over},      {{10, 10}, true, under},        {{49.5f, 10}, true, under},
        {{50, 10}, true, &root},     {{60, 30}, true, &root},        {{59.9f, 59.9f}, true, over},
        {{120, 10}, true, disabled}, {{120, 10}, false, &root},      {{175, 30}, true, hitAround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        GView* found = nullptr;
        EXPECT_TRUE(root.FindViewAt(c.point, found, false, c.ignoreEnable));
        EXPECT_EQ(found, c.expected);
    }
    GView* found = nullptr;
    EXPECT_FALSE(root.FindViewAt({200, 10}, found, false, true)) << "x == right is outside";
    under->Hide(false);
    EXPECT_TRUE(root.FindViewAt({10, 10}, found, false, true));
    EXPECT_EQ(found, &root);
    EXPECT_TRUE(root.FindViewAt({10, 10}, found, true, true));
    EXPECT_EQ(found, under);
}

TEST(ViewHitTest, AShapedViewThatRefusesThePointLetsItsParentTakeIt) {
    class CRound : public GView {
    public:
        using GView::GView;
        bool ContainsPoint(const Point& p) override { return p.x < 5; }
    };
    CRecordingRoot root;
    auto* below = new GView(&root, 1, {0, 0, 20, 20});
    auto* shaped = new CRound(&root, 2, {0, 0, 20, 20});
    root.Open(true, true, true);
    GView* found = nullptr;
    ASSERT_TRUE(root.FindViewAt({2, 2}, found, false, true));
    EXPECT_EQ(found, shaped);
    ASSERT_TRUE(root.FindViewAt({10, 2}, found, false, true));
    EXPECT_EQ(found, below) << "the point outside the shape goes through to the view below";
}

}  // namespace
