// The track-pair control: handles placed on their tracks when drawn and
// found there by presses (handles before midpoints before boxes), handle
// drags held to the track's ends, pair drags that slide a pair along the
// middle line or spread it when pulled away, value boxes dragged over 64
// pixels, and the order in which pairs and overlays are drawn.

#include "toolkit/views/special/track_pair_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/toolkit/views/special/special_fixture.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/drawing/path.h"

namespace {

using namespace specialtest;
using Point = GGeoPoint<float>;
using Control = GTrackPairControl;

constexpr float kLeft = 10, kTop = 80;

GView::TInfo ControlInfo() {
    GView::TInfo info;
    info.Set(5, static_cast<long>(kLeft), static_cast<long>(kTop), 140, 105, true, true, false, false, false, false);
    return info;
}

Point Lerp(const GLine& line, float t) { return {line.p0.x + t * (line.p1.x - line.p0.x), line.p0.y + t * (line.p1.y - line.p0.y)}; }

// How far along the line the foot of p lies, in lengths of the line, and
// how far p lies from it: plain vector arithmetic.
float Along(const GLine& line, const Point& p) {
    const float dx = line.p1.x - line.p0.x, dy = line.p1.y - line.p0.y;
    return ((p.x - line.p0.x) * dx + (p.y - line.p0.y) * dy) / (dx * dx + dy * dy);
}
float Across(const GLine& line, const Point& p) {
    const float dx = line.p1.x - line.p0.x, dy = line.p1.y - line.p0.y;
    return std::fabs((p.x - line.p0.x) * dy - (p.y - line.p0.y) * dx) / std::hypot(dx, dy);
}

struct PairFixture : Fixture {
    Control* control;
    // All four values over 0..100.
    PairFixture(long v0, long v1, long v2, long v3) {
        control = new Control(&root, ControlInfo(), 7);
        const long values[] = {v0, v1, v2, v3};
        for (long id = 0; id < 4; ++id) control->SetValueRange(values[id], 0, 100, id);
        OpenWith(control);
        root.RedrawAll();
    }
    void PressAt(float x, float y) { Press(x + kLeft, y + kTop); }
    void DragTo(float x, float y) { Drag(x + kLeft, y + kTop); }
    void ReleaseAt(float x, float y) { Release(x + kLeft, y + kTop); }
    // Presses on the point (whole pixels) and drags by the offset.
    void DragFrom(const Point& at, float dx, float dy) {
        const float x = std::floor(at.x), y = std::floor(at.y);
        PressAt(x, y);
        DragTo(x + dx, y + dy);
        ReleaseAt(x + dx, y + dy);
    }
    long Value(long id) const { return control->GetValue(id); }
    GControl::GHotSpot HitAt(float x, float y) {
        PressAt(x, y);
        const GControl::GHotSpot hit = control->GetClickHotSpot();
        ReleaseAt(x, y);
        return hit;
    }
};

void ExpectNear(const Point& actual, const Point& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

TEST(TrackPairLayout, HandlesSitOnTheirTracksAtTheirValuesWhenDrawn) {
    PairFixture f(0, 100, 50, 25);
    ExpectNear(f.control->GetHandle(0), {5, 79}, "handle 0 at the first track's start");
    ExpectNear(f.control->GetHandle(1), {134, 49}, "handle 1 at the second track's end");
    ExpectNear(f.control->GetHandle(2), Lerp(Control::kFirstTrack, 0.5f), "handle 2");
    ExpectNear(f.control->GetHandle(3), Lerp(Control::kSecondTrack, 0.25f), "handle 3");
    ExpectNear(f.control->GetMidpoint(0), {69.5f, 64}, "midpoint A");

    // Values changed without a drawing leave the handles where they were,
    // and presses find them there.
    f.control->SetValue(100, false, false, false, 0, GControl::kMouseEdit);
    ExpectNear(f.control->GetHandle(0), {5, 79}, "handle 0 before the drawing");
    EXPECT_EQ(f.HitAt(6, 80), (GControl::GHotSpot{Control::kHandlePart, 0}));
    f.control->SetValue(100, false, false, false, 0, GControl::kMouseEdit);
    f.root.RedrawAll();
    ExpectNear(f.control->GetHandle(0), {116, 4}, "handle 0 after it");
}

TEST(TrackPairPresses, HandlesComeFirstThenMidpointsThenBoxes) {
    using Hit = GControl::GHotSpot;
    {
        // Handles 0 and 2 at one place, (5, 79), and both midpoints at one place.
        PairFixture f(0, 60, 0, 60);
        const Point handle = f.control->GetHandle(0), middle = f.control->GetMidpoint(0);
        EXPECT_EQ(f.HitAt(handle.x, handle.y), (Hit{Control::kHandlePart, 0}));
        EXPECT_EQ(f.HitAt(handle.x - 5, handle.y - 5), (Hit{Control::kHandlePart, 0})) << "5 left and above";
        EXPECT_EQ(f.HitAt(handle.x + 5, handle.y).part, 0) << "5 right is outside";
        EXPECT_EQ(f.HitAt(middle.x, middle.y), (Hit{Control::kPairPart, 0}));
        EXPECT_EQ(f.HitAt(11, 9), (Hit{Control::kBoxPart, 0}));
        EXPECT_EQ(f.HitAt(69, 30), (Hit{Control::kBoxPart, 3}));
        EXPECT_EQ(f.HitAt(70, 30).part, 0);
    }
    {
        // A handle in reach wins over the midpoint next to it.
        PairFixture f(50, 50, 0, 0);
        const Point handle = f.control->GetHandle(0);
        const Point middle = f.control->GetMidpoint(0);
        ASSERT_GT(std::hypot(handle.x - middle.x, handle.y - middle.y), 10);
        EXPECT_EQ(f.HitAt(middle.x, middle.y), (Hit{Control::kPairPart, 0}));
    }
}

TEST(TrackPairTracking, AHandleFollowsTheFootOfThePointerAndStopsAtTheTracksEnds) {
    struct Case {
        float dx, dy;
    };
    for (const Case c : {Case{-22, 15}, Case{30, -10}, Case{200, -60}, Case{-80, 40}, Case{5, 30}}) {
        PairFixture f(50, 50, 50, 50);
        const Point handle = f.control->GetHandle(0);
        const Point grab{std::floor(handle.x), std::floor(handle.y)};
        // The tracked point keeps the grab's offset from the handle.
        const Point tracked{handle.x + c.dx, handle.y + c.dy};
        const float a = std::clamp(Along(Control::kFirstTrack, tracked), 0.0f, 1.0f);
        f.DragFrom(grab, c.dx, c.dy);
        EXPECT_EQ(f.Value(0), static_cast<long>(std::floor(100 * a + 0.5f))) << c.dx << ", " << c.dy;
        EXPECT_EQ(f.Value(2), 50) << "the other handle of the track stays";
    }
}

TEST(TrackPairTracking, APairDraggedAlongTheMiddleLineKeepsItsOffsets) {
    PairFixture f(20, 40, 0, 0);
    // The midpoint of any pair lies on the middle line; (37, -25) is 0.4 of it.
    const Point middle = f.control->GetMidpoint(0);
    EXPECT_NEAR(Across(Control::kMiddleLine, middle), 0, 1e-3);
    const float x = std::floor(middle.x), y = std::floor(middle.y);
    f.PressAt(x, y);
    f.DragTo(x + 37, y - 25);
    EXPECT_EQ(f.Value(0), 60);
    EXPECT_EQ(f.Value(1), 80);
    // More events at the same place, before any drawing, add nothing.
    f.DragTo(x + 37, y - 25);
    f.ReleaseAt(x + 37, y - 25);
    EXPECT_EQ(f.Value(0), 60);
    EXPECT_EQ(f.Value(1), 80);
    EXPECT_EQ(f.Value(2), 0);
    EXPECT_EQ(f.Value(3), 0);
}

TEST(TrackPairTracking, APairPulledFarFromTheLineSpreadsAroundThePointersPlace) {
    struct Case {
        float dy;
        bool loAbove;
    };
    for (const Case c : {Case{-60, true}, Case{55, false}}) {
        PairFixture f(50, 70, 0, 0);
        const Point middle = f.control->GetMidpoint(0);
        const Point tracked{middle.x, middle.y + c.dy};
        const float length = Control::kMiddleLine.GetLength();
        const float t = Along(Control::kMiddleLine, tracked);
        const float spread = (Across(Control::kMiddleLine, tracked) / length - 0.15f) * 0.5f;
        ASSERT_GT(spread, 0.1f) << "far enough to spread fully";
        ASSERT_GT(t, 0);
        ASSERT_LT(t, 1);
        const float signedSpread = c.dy < 0 ? spread : -spread;
        const float lo = std::clamp(t + signedSpread, 0.0f, 1.0f), hi = std::clamp(t - signedSpread, 0.0f, 1.0f);
        f.DragFrom(middle, 0, c.dy);
        EXPECT_EQ(f.Value(0), static_cast<long>(std::floor(100 * lo + 0.5f))) << c.dy;
        EXPECT_EQ(f.Value(1), static_cast<long>(std::floor(100 * hi + 0.5f))) << c.dy;
        EXPECT_EQ(f.Value(0) > f.Value(1), c.loAbove);
    }
}

TEST(TrackPairTracking, AValueBoxDraggedOver64PixelsAddsTheReachToItsStart) {
    struct Case {
        float dy;
        long expected;
    };
    // From 20 in 0..100 the farther end is 80 away.
    for (const Case c : {Case{-32, 60}, Case{-64, 100}, Case{32, 0}, Case{-16, 40}, Case{0, 20}}) {
        PairFixture f(20, 0, 0, 0);
        f.PressAt(17, 14);  // half a pixel left of box 0's centre (17.5, 14)
        f.DragTo(17, 14 + c.dy);
        EXPECT_EQ(f.Value(0), c.expected) << c.dy;
        f.ReleaseAt(17, 14 + c.dy);
    }
    // With the start near the top the farther end is the minimum: 64 up
    // still raises the value, to the top.
    PairFixture f(0, 0, 0, 90);
    f.PressAt(63, 26);
    f.DragTo(63, 26 - 32);
    EXPECT_EQ(f.Value(3), 100);
    f.DragTo(63, 26 + 32);
    EXPECT_EQ(f.Value(3), 45);
    f.ReleaseAt(63, 58);
}

TEST(TrackPairTracking, ABoxOfAValueWithoutARangeDoesNothing) {
    PairFixture f(20, 0, 0, 0);
    f.control->SetValueRange(5, 5, 5, 1);
    f.PressAt(63, 14);
    f.DragTo(63, -40);
    EXPECT_EQ(f.Value(1), 5);
    f.ReleaseAt(63, -40);
}

// Counts the pixels of a colour in a 3 x 3 square round a point.
long CountAround(PairFixture& f, const Point& at, const GRGB& colour) {
    long count = 0;
    for (long dy = -1; dy <= 1; ++dy)
        for (long dx = -1; dx <= 1; ++dx)
            if (f.ScreenPixel(static_cast<long>(at.x + kLeft) + dx, static_cast<long>(at.y + kTop) + dy) == colour)
                ++count;
    return count;
}

TEST(TrackPairDrawing, PairBThenTheMiddleOverlayThenPairAThenTheTopOverlay) {
    constexpr GRGB kMiddle(255, 10, 120, 10), kOver(255, 10, 10, 120);
    PairFixture f(20, 40, 70, 90);
    const Point midA = f.control->GetMidpoint(0), midB = f.control->GetMidpoint(1);
    EXPECT_GT(CountAround(f, midA, Control::kConnectorColour), 0);
    EXPECT_GT(CountAround(f, midB, Control::kConnectorColour), 0);
    EXPECT_EQ(f.ScreenPixel(static_cast<long>(kLeft) + 2, static_cast<long>(kTop) + 100), kFaceColour);

    f.control->SetImage(Control::kMiddleOverlay, MakeFlat(140, 105, kMiddle), 0);
    f.root.RedrawAll();
    EXPECT_EQ(CountAround(f, midB, Control::kConnectorColour), 0) << "pair B lies under the middle overlay";
    EXPECT_GT(CountAround(f, midA, Control::kConnectorColour), 0) << "pair A over it";
    EXPECT_EQ(f.ScreenPixel(static_cast<long>(kLeft) + 2, static_cast<long>(kTop) + 100), kMiddle);

    f.control->SetImage(Control::kTopOverlay, MakeFlat(140, 105, kOver), 0);
    f.root.RedrawAll();
    EXPECT_EQ(CountAround(f, midA, Control::kConnectorColour), 0);
    EXPECT_EQ(CountAround(f, midA, kOver), 9);
}

// Whether paths are filled in this build: the pairs' bands and dots are paths.
bool PathsArePainted() {
    GRP<GImage> image = MakeFlat(10, 10, GRGB(255, 0, 0, 0));
    GRP<GPort> port = GPort::CreateForImage(image);
    GPath path;
    path.SetCircle({5, 5}, 3);
    path.GILine::SetWidth(0);
    path.GIFill::SetColor(GRGB(255, 255, 255, 255));
    path.Draw(port);
    GRGB centre;
    image->GetPixel(5, 5, centre);
    return centre == GRGB(255, 255, 255, 255);
}

TEST(TrackPairDrawing, HandlesAreDotsInTheirPairsColourOnBlackBands) {
    if (!PathsArePainted()) GTEST_SKIP() << "paths are not filled in this build";
    PairFixture f(20, 40, 70, 90);
    for (long i = 0; i < 4; ++i) {
        const GRGB colour = i < 2 ? Control::kPairAColour : Control::kPairBColour;
        EXPECT_GT(CountAround(f, f.control->GetHandle(i), colour), 0) << i;
    }
    // Beyond the handle along the segment, inside the 8 % overhang: the band.
    const Point beyond = Lerp(GLine(f.control->GetHandle(1), f.control->GetHandle(0)), 1.05f);
    EXPECT_EQ(f.ScreenPixel(static_cast<long>(beyond.x + kLeft), static_cast<long>(beyond.y + kTop)),
              Control::kBandColour);
}

class TrackPairText : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
    }
    void TearDown() override { GFont::ShutdownFonts(); }
    GStartupFonts fonts_;
};

long CountIn(PairFixture& f, const GGeoRect<float>& box, const GRGB& colour) {
    long count = 0;
    for (float y = box.top; y < box.bottom; ++y)
        for (float x = box.left; x < box.right; ++x)
            if (f.ScreenPixel(static_cast<long>(x + kLeft), static_cast<long>(y + kTop)) == colour) ++count;
    return count;
}

TEST_F(TrackPairText, TheValueBoxesShowPairAInOrangeAndPairBInGreen) {
    PairFixture f(20, 40, 60, 90);
    f.control->SetValueTextAndUnit("20", "", 0);
    f.control->SetValueTextAndUnit("90", "", 3);
    f.root.RedrawAll();
    EXPECT_GT(CountIn(f, f.control->GetTextBox(0), Control::kPairAColour), 0);
    EXPECT_EQ(CountIn(f, f.control->GetTextBox(0), Control::kPairBColour), 0);
    EXPECT_GT(CountIn(f, f.control->GetTextBox(3), Control::kPairBColour), 0);
    EXPECT_EQ(CountIn(f, f.control->GetTextBox(1), Control::kPairAColour), 0) << "value 1 has no text";
}

}  // namespace
