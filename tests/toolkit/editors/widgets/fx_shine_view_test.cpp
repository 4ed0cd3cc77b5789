// The shine view in a root on a recording host over a flat face, its timer
// stepped by hand: where the highlight goes tick by tick, what it draws,
// and that it stops and starts again with the view's activation.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/editors/widgets/fx_shine_view.h"

namespace {

using namespace striptest;

constexpr long kLeft = 10, kTop = 10, kWidth = 100, kHeight = 20;

GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

struct ShineFixture : RootFixture {
    GFXShineView* shine;
    uint32_t now = 0;
    int owner = 0;
    explicit ShineFixture(bool inactive = true) {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        shine = new GFXShineView(&root, Frame(5, kLeft, kTop, kWidth, kHeight), &owner, 42, 4, 3);
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.RedrawAll();
        if (inactive) shine->Deactivate(false);
    }
    // One timer tick: the clock moves on by the interval.
    void Tick() {
        now += GFXShineView::kTickMs;
        GTimerMixin::FireAll(now);
    }
    void Activate() {
        shine->Activate(false);
        shine->SetLastFiredForTesting(now);
    }
};

TEST(FXShineView, TheHighlightRunsToTheRightEdgeAndBackPastTheLeft) {
    ShineFixture f;
    f.Activate();
    ASSERT_TRUE(f.shine->IsRunning());
    EXPECT_EQ(f.shine->GetPosition(), 0);
    // 5 .. 100, then back from 90 down to 0, out to -5 and in again.
    std::vector<int32_t> expected;
    for (int32_t p = 5; p <= 100; p += 5) expected.push_back(p);
    for (int32_t p = 90; p >= 0; p -= 5) expected.push_back(p);
    for (int32_t p : {-5, 0, 5, 10}) expected.push_back(p);
    std::vector<int32_t> seen;
    for (size_t i = 0; i < expected.size(); ++i) {
        f.Tick();
        seen.push_back(f.shine->GetPosition());
    }
    EXPECT_EQ(seen, expected);
}

TEST(FXShineView, ItStopsWhenDeactivatedAndStartsAgainWhenReactivated) {
    ShineFixture f;
    f.Activate();
    for (int i = 0; i < 3; ++i) f.Tick();
    ASSERT_EQ(f.shine->GetPosition(), 15);
    const GRP<GImage> base = f.shine->GetBaseImage();

    f.shine->Deactivate(false);
    EXPECT_FALSE(f.shine->IsRunning());
    f.Tick();
    EXPECT_EQ(f.shine->GetPosition(), 15) << "no ticks while inactive";

    f.Activate();
    EXPECT_TRUE(f.shine->IsRunning());
    EXPECT_EQ(f.shine->GetPosition(), 0) << "the sweep starts again from the left";
    EXPECT_EQ(f.shine->GetBaseImage().Get(), base.Get()) << "the picture behind is kept";
    f.Tick();
    EXPECT_EQ(f.shine->GetPosition(), 5);
}

TEST(FXShineView, ItCapturesWhatLiesBehindAndAddsAWhiteHighlight) {
    ShineFixture f;
    f.Activate();
    const GRP<GImage> base = f.shine->GetBaseImage();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->GetWidth(), kWidth);
    EXPECT_EQ(base->GetHeight(), kHeight);
    GRGB behind;
    ASSERT_TRUE(base->GetPixel(50, 10, behind));
    EXPECT_EQ(behind, kFace);
    EXPECT_EQ(f.shine->GetBufferSize(), 12u) << "columns x rows words";

    // Ten ticks: position 50, the peak at 0.1 + 0.8 x 50 / 100 = 0.5 of the
    // width; transparent stops at both edges leave the face there.
    for (int i = 0; i < 10; ++i) f.Tick();
    const GRGB peak = f.ScreenPixel(kLeft + 50, kTop + 10);
    const GRGB edge = f.ScreenPixel(kLeft + 0, kTop + 10);
    EXPECT_GT(peak.r, 200) << int(peak.r);
    EXPECT_GT(peak.g, 200);
    EXPECT_GT(peak.b, 200);
    EXPECT_LT(edge.r, 40) << int(edge.r);
    const GRGB quarter = f.ScreenPixel(kLeft + 25, kTop + 10);
    EXPECT_GT(quarter.r, edge.r);
    EXPECT_LT(quarter.r, peak.r);
}

// Opening the window activates the view before anything is on screen: the
// picture behind is taken at the first tick instead, not left blank.
TEST(FXShineView, AViewActivatedBeforeItIsShownCapturesAtTheFirstTick) {
    ShineFixture f(false);
    ASSERT_TRUE(f.shine->IsRunning());
    EXPECT_FALSE(f.shine->GetBaseImage());
    f.shine->SetLastFiredForTesting(f.now);
    f.Tick();
    ASSERT_TRUE(f.shine->GetBaseImage());
    GRGB behind;
    ASSERT_TRUE(f.shine->GetBaseImage()->GetPixel(5, 5, behind));
    EXPECT_EQ(behind, kFace);
    EXPECT_EQ(f.shine->GetPosition(), 5);
}

}  // namespace
