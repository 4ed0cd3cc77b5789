// The disc view: its pairs of faces at rest and while turning, the turn's
// lengths (1500 ms, 500 ms when it replaces one under way, 1 ms unseen),
// children and face turned together about the centre, and the pair that
// shows when the disc is shown again. The turns run on the toolkit pulse of
// a run loop whose clock only moves when the test moves it.

#include "toolkit/views/special/disc_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/appkit/toolkit_pulse.h"
#include "platform/foundation/run_loop.h"
#include "tests/toolkit/views/special/special_fixture.h"
#include "toolkit/host/host_pulse.h"

namespace {

using namespace specialtest;
using std::chrono::milliseconds;
namespace appkit = platform::appkit;
using Disc = GKV7Disc;
using Point = GGeoPoint<float>;

constexpr GRGB kFace(255, 90, 90, 160), kMark(255, 250, 220, 0), kDot(255, 255, 255, 255);
constexpr GRGB kPairColour(255, 20, 160, 20), kChildColour(255, 220, 30, 30);
constexpr GRGB kCaps[] = {GRGB(255, 200, 0, 0), GRGB(255, 0, 200, 0)};
constexpr float kLeft = 20, kTop = 20;

struct OpenEditor : appkit::ToolkitPulseTarget {
    void pulse() override {}
};

GView::TInfo DiscInfo() {
    GView::TInfo info;
    info.Set(5, static_cast<long>(kLeft), static_cast<long>(kTop), 60, 60, true, true, false, false, false, false);
    return info;
}

// A 60 x 60 face with a 10 x 10 mark in its top-left corner.
GRP<GImage> MakeFace() {
    GRP<GImage> face = MakeFlat(60, 60, kFace);
    for (long y = 0; y < 10; ++y)
        for (long x = 0; x < 10; ++x) face->SetPixel(x, y, kMark, GMode(kModeSrc, 255));
    return face;
}

// The disc at (20, 20), 60 x 60, with a knob as its first front view, three
// more pair views and one child of its own in the middle of the face's
// mark, at local (4, 4)-(6, 6).
struct DiscFixture : Fixture {
    platform::foundation::ManualRunLoop loop;
    OpenEditor editor;
    Disc* disc;
    striptest::CStripKnob* front1;
    GView *back1, *front2, *back2, *child;

    DiscFixture() {
        loop.advance(milliseconds(5000));
        GInstallHostPulse(&loop);
        appkit::ToolkitPulse::shared().add(&editor);
        disc = new Disc(&root, DiscInfo());
        disc->SetImage(0, MakeFace(), 0);
        front1 = new striptest::CStripKnob(disc, 11, {20, 30, 40, 50}, 0, {10, 10}, 8,
                                           225, 315, GSliderRadial::kClockwise, 0, 100,
                                           MakeStrip(10, 10, {kCaps[0], kCaps[1]}), 10,
                                           MakeStrip(striptest::CStripKnob::kDotSize, striptest::CStripKnob::kDotSize,
                                                     {kDot}),
                                           kPairColour);
        back1 = new CFace(disc, {20, 30, 40, 50}, kPairColour);
        front2 = new CFace(disc, {44, 30, 54, 40}, kPairColour);
        back2 = new CFace(disc, {44, 30, 54, 40}, kPairColour);
        child = new CFace(disc, {4, 4, 6, 6}, kChildColour);
        disc->SetFaceViews(front1, back1, front2, back2);
        Open(front1);
    }
    ~DiscFixture() {
        appkit::ToolkitPulse::shared().remove(&editor);
        GRemoveHostPulse();
    }
    void Wait(long ms) { loop.advance(milliseconds(ms)); }
    bool FrontShown() const {
        return front1->GetVisibility() == 2 && front2->GetVisibility() == 2 && back1->GetVisibility() == 0 &&
               back2->GetVisibility() == 0;
    }
    bool BackShown() const {
        return back1->GetVisibility() == 2 && back2->GetVisibility() == 2 && front1->GetVisibility() == 0 &&
               front2->GetVisibility() == 0;
    }
    bool NoPairShown() const {
        return front1->GetVisibility() != 2 && front2->GetVisibility() != 2 && back1->GetVisibility() != 2 &&
               back2->GetVisibility() != 2;
    }
    Point ChildCentre() const {
        const GGeoRect<float>& r = child->GetFrame();
        return {(r.left + r.right) * 0.5f - kLeft, (r.top + r.bottom) * 0.5f - kTop};
    }
};

TEST(DiscView, OpeningRecordsTheChildrenAndShowsTheFrontPair) {
    DiscFixture f;
    EXPECT_EQ(f.disc->GetChildFrames().size(), 5u);
    EXPECT_TRUE(f.FrontShown());
    EXPECT_EQ(f.disc->GetSide(), 0);
    EXPECT_FLOAT_EQ(f.disc->GetAngle(), 0);
    f.disc->SetSide(0);
    EXPECT_FALSE(f.disc->IsTurning()) << "the side it is on";
}

TEST(DiscView, AQuarterTurnOf1500MsEndsOnTheBackPairWithEverythingTurned) {
    DiscFixture f;
    f.disc->SetSide(1);
    ASSERT_TRUE(f.disc->IsTurning());
    EXPECT_EQ(f.disc->GetTurnDuration(), Disc::kTurnMs);
    EXPECT_TRUE(f.NoPairShown());
    f.disc->SetSide(1);
    EXPECT_EQ(f.disc->GetTurnDuration(), Disc::kTurnMs) << "the side it turns to changes nothing";

    f.Wait(750);
    EXPECT_TRUE(f.disc->IsTurning());
    EXPECT_NEAR(f.disc->GetAngle(), 45, 3);
    EXPECT_TRUE(f.NoPairShown());
    // Half-way the child has turned an eighth round the centre (30, 30).
    const Point half = f.ChildCentre();
    EXPECT_NEAR(std::hypot(half.x - 30, half.y - 30), std::hypot(25.0f, 25.0f), 1.5f);

    f.Wait(1000);
    EXPECT_FALSE(f.disc->IsTurning());
    EXPECT_FLOAT_EQ(f.disc->GetAngle(), 90);
    EXPECT_TRUE(f.BackShown());
    // A quarter round the centre: the offset (-25, -25) is now at right angles.
    const Point end = f.ChildCentre();
    EXPECT_NEAR(std::hypot(end.x - 30, end.y - 30), std::hypot(25.0f, 25.0f), 1.0f);
    EXPECT_NEAR((end.x - 30) * -25 + (end.y - 30) * -25, 0, 30.0f);

    // The face's mark turned the same way: it lies round the child again.
    f.root.RedrawAll();
    const long x = static_cast<long>(end.x + kLeft), y = static_cast<long>(end.y + kTop);
    EXPECT_EQ(f.ScreenPixel(x + 3, y), kMark);
    EXPECT_EQ(f.ScreenPixel(x - 3, y), kMark);
    EXPECT_EQ(f.ScreenPixel(static_cast<long>(kLeft) + 30, static_cast<long>(kTop) + 10), kFace);
}

TEST(DiscView, TheKnobsThumbTravelsWithTheFace) {
    DiscFixture f;
    // The knob's thumb rests at 225 degrees, radius 8 round the knob's
    // centre: disc point (24.3, 45.7), 15.7 below and 5.7 left of (30, 30).
    f.disc->SetSide(1);
    f.Wait(750);
    ASSERT_NEAR(f.disc->GetAngle(), 45, 2);
    // An eighth of a turn clockwise on the screen takes it to (14.9, 37.1).
    const double a = f.disc->GetAngle() * 3.14159265358979 / 180;
    const double dx = 24.34 - 30, dy = 45.66 - 30;
    const double x = 30 + dx * std::cos(a) - dy * std::sin(a), y = 30 + dx * std::sin(a) + dy * std::cos(a);
    f.root.RedrawAll();
    // The knob's image 0 (its cap strip here) is what travels.
    const GRGB carried = f.ScreenPixel(static_cast<long>(x + kLeft), static_cast<long>(y + kTop));
    EXPECT_TRUE(carried == kCaps[0] || carried == kCaps[1]);
    const GRGB before = f.ScreenPixel(static_cast<long>(24.34f + kLeft), static_cast<long>(45.66f + kTop));
    EXPECT_NE(before, kCaps[0]);
    EXPECT_NE(before, kCaps[1]);
    EXPECT_EQ(f.front1->GetVisibility(), 0) << "the knob itself is hidden";
}

TEST(DiscView, ANewSideDuringATurnEndsItAndTurnsBackIn500Ms) {
    DiscFixture f;
    f.disc->SetSide(1);
    f.Wait(300);
    f.disc->SetSide(0);
    EXPECT_TRUE(f.disc->IsTurning());
    EXPECT_EQ(f.disc->GetTurnDuration(), Disc::kReplacingTurnMs);
    EXPECT_FLOAT_EQ(f.disc->GetAngle(), 90) << "the cut turn ends on its side's angle";
    f.Wait(700);
    EXPECT_FALSE(f.disc->IsTurning());
    EXPECT_FLOAT_EQ(f.disc->GetAngle(), 0);
    EXPECT_TRUE(f.FrontShown());
    EXPECT_NEAR(f.ChildCentre().x, 5, 0.5f);
    EXPECT_NEAR(f.ChildCentre().y, 5, 0.5f);
}

TEST(DiscView, AnUnseenDiscTurnsIn1Ms) {
    DiscFixture f;
    f.disc->Hide(true);
    f.disc->SetSide(1);
    EXPECT_EQ(f.disc->GetTurnDuration(), Disc::kUnseenTurnMs);
    f.Wait(100);
    EXPECT_FALSE(f.disc->IsTurning());
    EXPECT_FLOAT_EQ(f.disc->GetAngle(), 90);
}

TEST(DiscView, ShownAgainAtRestItShowsOnePairAndMidTurnNothingChanges) {
    DiscFixture f;
    f.disc->SetSide(1);
    f.Wait(2000);
    f.disc->Hide(true);
    f.disc->Show(true);
    EXPECT_TRUE(f.BackShown());

    f.disc->SetSide(0);
    f.Wait(600);
    ASSERT_TRUE(f.disc->IsTurning());
    f.disc->Hide(true);
    f.disc->Show(true);
    EXPECT_TRUE(f.NoPairShown());
}

TEST(DiscView, FewerThanTwoChildrenRefuseATurn) {
    platform::foundation::ManualRunLoop loop;
    loop.advance(milliseconds(5000));
    GInstallHostPulse(&loop);
    Fixture f;
    auto* disc = new Disc(&f.root, DiscInfo());
    new CFace(disc, {0, 0, 10, 10}, kChildColour);
    f.root.AttachToHost(&f.host);
    f.root.Open(true, true, true);
    disc->SetSide(1);
    EXPECT_FALSE(disc->IsTurning());
    EXPECT_EQ(disc->GetSide(), 1);
    EXPECT_FLOAT_EQ(disc->GetAngle(), 0);
    GRemoveHostPulse();
}

}  // namespace
