#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/views/core/view_image_port.h"

namespace {

using Rect = GGeoRect<float>;

constexpr GRGB kRed(255, 255, 0, 0);
constexpr GRGB kGreen(255, 0, 255, 0);
constexpr GRGB kBlue(255, 0, 0, 255);
constexpr GRGB kClear(0, 0, 0, 0);

GRGB At(const GRP<GImage>& image, long x, long y) {
    GRGB c;
    EXPECT_TRUE(image->GetPixel(x, y, c)) << x << "," << y;
    return c;
}

TEST(ViewInvalidate, EachViewKeepsItsOwnDirtyRectangleInRootCoordinates) {
    CRecordingRoot root;
    auto* parent = new GView(&root, 1, {20, 10, 120, 90});
    auto* child = new GView(parent, 2, {5, 5, 25, 25});
    root.Open(true, true, true);
    root.ClearUpdatePending();

    child->InvalidateRect(Rect());
    EXPECT_EQ(child->GetDirtyRect(), Rect(25, 15, 45, 35)) << "empty means the whole frame";
    EXPECT_TRUE(child->GetFlags() & kViewFlagDirty);
    EXPECT_TRUE(root.IsUpdatePending());
    EXPECT_TRUE(parent->GetDirtyRect().IsEmpty()) << "invalidation does not travel up";

    parent->InvalidateRect(Rect(1, 2, 3, 4));
    EXPECT_EQ(parent->GetDirtyRect(), Rect(21, 12, 23, 14)) << "local rectangles are offset by the frame";
    parent->InvalidateRect(Rect(10, 10, 11, 11));
    EXPECT_EQ(parent->GetDirtyRect(), Rect(21, 12, 31, 21)) << "rectangles unite";

    child->InvalidateFrame(false);
    EXPECT_TRUE(child->GetDirtyRect().IsEmpty());
    EXPECT_FALSE(child->GetFlags() & kViewFlagDirty);
}

TEST(ViewInvalidate, HiddenViewsStayCleanExceptForTheEraseOfHiding) {
    CRecordingRoot root;
    auto* view = new GView(&root, 1, {0, 0, 10, 10});
    root.Open(true, true, true);
    view->Hide(false);
    view->Invalidate();
    EXPECT_TRUE(view->GetDirtyRect().IsEmpty());

    view->Show(false);
    view->Hide(true);
    EXPECT_EQ(view->GetDirtyRect(), Rect(0, 0, 10, 10)) << "the view just hidden is erased";
    view->ClearDirtyRect();
    view->Hide(true);
    EXPECT_TRUE(view->GetDirtyRect().IsEmpty()) << "no change, no redraw";
}

TEST(ViewDrawing, TheTreeDrawsInListOrderClippedToEachParent) {
    CRecordingRoot root(40, 20);
    std::vector<std::string> log;
    auto* back = new CLoggingView(&root, 1, {0, 0, 20, 20}, &log, "back", kRed);
    // Sticks out of its parent on the right: only the part inside is drawn.
    new CLoggingView(back, 3, {15, 5, 30, 10}, &log, "inner", kBlue);
    new CLoggingView(&root, 2, {15, 12, 35, 20}, &log, "front", kGreen);
    root.Open(true, true, true);
    log.clear();

    GRP<GImage> image = root.RenderToImage(kPixelFormatARGB);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 40);
    EXPECT_EQ(image->GetHeight(), 20);
    EXPECT_EQ(log, (std::vector<std::string>{"back:Draw", "inner:Draw", "front:Draw"}));
    EXPECT_EQ(At(image, 12, 2), kRed);
    EXPECT_EQ(At(image, 17, 7), kBlue);
    EXPECT_EQ(At(image, 22, 7), kClear) << "clipped to the parent's frame";
    EXPECT_EQ(At(image, 17, 15), kGreen) << "later children draw over earlier ones";
    EXPECT_EQ(At(image, 30, 15), kGreen);
    EXPECT_EQ(At(image, 37, 2), kClear);
}

TEST(ViewDrawing, AVetoedViewSkipsItsOwnContentButNotItsChildren) {
    CRecordingRoot root(40, 20);
    std::vector<std::string> log;
    auto* parent = new CLoggingView(&root, 1, {0, 0, 40, 20}, &log, "parent", kRed);
    new CLoggingView(parent, 2, {0, 0, 10, 10}, &log, "child", kBlue);
    auto* spy = new CSpyAttachment;
    spy->refused = {kViewWillDraw};
    parent->Attach(spy, nullptr, true);
    root.Open(true, true, true);
    log.clear();

    GRP<GImage> image = root.RenderToImage(kPixelFormatARGB);
    ASSERT_TRUE(image);
    EXPECT_EQ(log, (std::vector<std::string>{"child:Draw"}));
    EXPECT_EQ(At(image, 5, 5), kBlue);
    EXPECT_EQ(At(image, 20, 15), kClear);
    EXPECT_GE(parent->GetDrawTime(), 0);
}

// A view whose drawing takes a known least time.
class CSlowView : public GView {
public:
    CSlowView(GView* parent, long id, const Rect& frame, uint32_t waitMs) : GView(parent, id, frame), waitMs_(waitMs) {}
    void Draw(GPort*) override { GTimer::Get()->Wait(waitMs_); }

private:
    uint32_t waitMs_;
};

TEST(ViewDrawing, AnOpenedViewKeepsHowManyMicrosecondsItsLastDrawingTook) {
    CRecordingRoot root(40, 20);
    auto* view = new CSlowView(&root, 1, {0, 0, 40, 20}, 3);
    EXPECT_EQ(view->GetDrawTime(), 0) << "nothing drawn yet";
    root.Open(true, true, true);
    ASSERT_TRUE(root.RenderToImage(kPixelFormatARGB));
    // The wait spins past the 3 ms; the upper bound only catches a reading
    // in the wrong unit.
    EXPECT_GE(view->GetDrawTime(), 3000);
    EXPECT_LT(view->GetDrawTime(), 1000000);
}

TEST(ViewDrawing, DrawingInAnAreaSkipsViewsOutsideIt) {
    CRecordingRoot root(100, 20);
    std::vector<std::string> log;
    new CLoggingView(&root, 1, {0, 0, 20, 20}, &log, "left", kRed);
    new CLoggingView(&root, 2, {50, 0, 70, 20}, &log, "right", kGreen);
    root.Open(true, true, true);
    log.clear();

    const Rect area(45, 0, 60, 20);
    GRP<GImage> image = GImage::CreateBlank(15, 20, kPixelFormatARGB);
    image->Fill(kClear);
    GViewImagePort port(image, {area.left, area.top});
    root.DrawTreeInRect(&port, area);
    EXPECT_EQ(log, (std::vector<std::string>{"right:Draw"}));
    EXPECT_EQ(At(image, 4, 5), kClear);
    EXPECT_EQ(At(image, 5, 5), kGreen) << "root x 50 is the area's sixth pixel";
}

TEST(ViewDrawing, ScaleReachesEveryPortThroughTheRoot) {
    CRecordingRoot root(40, 20);
    auto* view = new GView(&root, 1, {0, 0, 10, 10});
    root.Open(true, true, true);
    view->SetRootScale(-2.0f, false);
    EXPECT_EQ(root.GetScale(), 2.0f);
    GRP<GImage> image = GImage::CreateBlank(40, 20, kPixelFormatARGB);
    GViewImagePort port(image, {0, 0});
    ASSERT_TRUE(view->SetupPort(&port));
    EXPECT_EQ(port.GetScale(), 2.0f);
}

}  // namespace
