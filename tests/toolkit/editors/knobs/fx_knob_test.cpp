// The film-strip knob, the knob with its own drag and the pot, in a root on
// a recording host: which part a press finds, what a drag sets and which
// tile and which part of the arc the screen shows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "tests/toolkit/editors/knobs/knob_fixture.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/fx_knob2.h"
#include "toolkit/editors/knobs/fx_pot.h"

namespace {

using namespace knobtest;
using H = GControl::GHotSpot;

// The factories' knob: radius 30 from 250 clockwise to -70, a span of 320
// degrees; over 0..320 each step is one degree, so value v sits at 250 - v.
constexpr float kStart = 250, kEnd = -70;
constexpr long kMax = 320;

float AngleOf(long value) { return kStart - static_cast<float>(value); }

template <typename Knob>
struct KnobFixture : KnobRoot {
    Knob* knob;
    explicit KnobFixture(long max = kMax, long direction = GSliderRadial::kClockwise) {
        knob = new Knob(&root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 30, kStart, kEnd, direction);
        knob->SetValueRange(0, 0, max, 0);
        knob->SetImage(GFXKnob::kThumbImage, Caps(), 0);
        knob->SetThumbOffset({6, 6}, 0);
        knob->SetImage(GFXKnob::kArcImage, Ring(15, 25, kArc), 0);
        Open(knob);
    }
    void Show(long value) {
        knob->SetValue(value, false, false, false, 0, GControl::kMouseEdit);
        root.RedrawAll();
    }
};

TEST(FXKnob, APressFindsTheThumbTheInsideOrTheRing) {
    KnobFixture<GFXKnob> f;
    f.Show(160);  // 90 degrees: the thumb at (50, 20)
    ASSERT_EQ(f.knob->GetInnerRadius(0), 23.0f) << "radius - 7";
    ASSERT_EQ(f.knob->GetOuterRadius(0), 35.0f) << "radius + 5";
    struct Case {
        Point p;
        H part;
    };
    for (const Case& c : {Case{{50, 20}, H{1, 0}}, {{55, 16}, H{1, 0}}, {{50, 50}, H{12, 0}}, {Polar(23, 0), H{12, 0}},
                          {Polar(30, 180), H{13, 0}}, {Polar(34.5f, 300), H{13, 0}}, {Polar(36, 0), H{0, 0}},
                          {{1, 1}, H{0, 0}}})
        EXPECT_EQ(f.knob->HitTestHotSpot(c.p), c.part) << c.p.x << ", " << c.p.y;

    // The drag offset: from the thumb for the thumb, from the centre inside;
    // a ring hit leaves it as it was.
    f.knob->HitTestHotSpot({53, 18});
    EXPECT_EQ(f.knob->GetDragOffset(), Point(3, -2));
    f.knob->HitTestHotSpot({45, 52});
    EXPECT_EQ(f.knob->GetDragOffset(), Point(-5, 2));
    f.knob->HitTestHotSpot(Polar(30, 180));
    EXPECT_EQ(f.knob->GetDragOffset(), Point(-5, 2));

    // Without a thumb image the thumb's place is ring.
    f.knob->RemoveImage(GFXKnob::kThumbImage);
    EXPECT_EQ(f.knob->HitTestHotSpot({50, 20}), (H{13, 0}));
}

TEST(FXKnob, TheArcShowsFromTheStartOrTheAuxPointToTheValue) {
    KnobFixture<GFXKnob> f;
    f.Show(160);  // 90 degrees
    for (float degrees : {240.0f, 200.0f, 135.0f, 95.0f}) EXPECT_EQ(f.PixelAt(20, degrees), kArc) << degrees;
    for (float degrees : {85.0f, 0.0f, 270.0f, 300.0f}) EXPECT_EQ(f.PixelAt(20, degrees), kFace) << degrees;
    // Angle 90 of a whole turn: the second of four tiles, centred on the thumb.
    EXPECT_EQ(f.PixelAt(30, 90), kCaps[1]);
    EXPECT_EQ(f.ScreenPixel(kLeft + 50 - 6, kTop + 20 - 6), kCaps[1]) << "the thumb's corner: less its offset";

    f.Show(0);
    EXPECT_EQ(f.PixelAt(20, 240), kFace) << "nothing lit at the minimum";
    EXPECT_EQ(f.PixelAt(30, 250), kCaps[2]) << "250 of 360 degrees: tile 2";

    // An aux point at 90 degrees for value 160: the arc runs between it and
    // the value, on whichever side the value lies; on the point, no arc.
    f.knob->SetAuxAngle(90, 160, 0);
    f.Show(200);  // 50 degrees
    EXPECT_EQ(f.PixelAt(20, 70), kArc);
    EXPECT_EQ(f.PixelAt(20, 120), kFace);
    EXPECT_EQ(f.PixelAt(20, 30), kFace);
    f.Show(120);  // 130 degrees
    EXPECT_EQ(f.PixelAt(20, 110), kArc);
    EXPECT_EQ(f.PixelAt(20, 70), kFace);
    f.Show(160);
    for (float degrees : {240.0f, 110.0f, 70.0f, 0.0f}) EXPECT_EQ(f.PixelAt(20, degrees), kFace) << degrees;
}

TEST(FXKnob, AFullCircleShowsTheWholeArc) {
    KnobRoot f;
    auto* knob = new GFXKnob(&f.root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 30, 0, 360,
                             GSliderRadial::kCounterClockwise);
    knob->SetValueRange(0, 0, 360, 0);
    knob->SetImage(GFXKnob::kArcImage, Ring(15, 25, kArc), 0);
    f.Open(knob);
    ASSERT_TRUE(knob->IsFullCircle(0));
    f.root.RedrawAll();
    for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) EXPECT_EQ(f.PixelAt(20, degrees), kArc) << degrees;
}

// Each step of a drag draws what a knob drawn afresh at that value shows,
// byte for byte: the step reuses the images of the steps before it. A
// translucent arc shows any pixel those images kept from an earlier step.
TEST(FXKnob, EachDragStepDrawsWhatAFreshKnobDrawsAtItsValue) {
    const GRGB translucentArc(140, 0, 250, 250);
    KnobFixture<GFXKnob> dragged;
    dragged.knob->SetImage(GFXKnob::kArcImage, Ring(15, 25, translucentArc), 0);
    dragged.Show(160);
    dragged.PressLocal(Polar(30, 90));
    for (float degrees : {60.0f, 200.0f, 120.0f, 240.0f, 30.0f, 150.0f}) {
        dragged.DragLocal(Polar(30, degrees));
        KnobFixture<GFXKnob> fresh;
        fresh.knob->SetImage(GFXKnob::kArcImage, Ring(15, 25, translucentArc), 0);
        fresh.Show(dragged.knob->GetValue(0));
        const GImage& a = *dragged.root.GetScreenImage();
        const GImage& b = *fresh.root.GetScreenImage();
        ASSERT_EQ(a.GetBufferLength(), b.GetBufferLength());
        EXPECT_EQ(std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetBufferLength())), 0)
            << "at " << degrees << " degrees, value " << dragged.knob->GetValue(0);
    }
    dragged.ReleaseLocal(Polar(30, 150));
}

// The knob with its own drag shows and tests the tile of its normalised
// value: at 240 of 320 that is the last of four, where the angle (10
// degrees) would choose the first.
TEST(FXKnob2, TheThumbTileFollowsTheNormalisedValue) {
    KnobFixture<GFXKnob2> f2;
    f2.Show(240);
    EXPECT_EQ(f2.PixelAt(30, AngleOf(240)), kCaps[3]);
    EXPECT_EQ(f2.knob->HitTestHotSpot(Polar(30, AngleOf(240))), (H{1, 0}));

    KnobFixture<GFXKnob> f;
    f.Show(240);
    EXPECT_EQ(f.PixelAt(30, AngleOf(240)), kCaps[0]);
}

// Pressed inside the inner radius, 150 pixels sweep the range: the share
// below the value at the press takes the drag down, the rest the drag up.
TEST(FXKnob2, AVerticalDragSweepsTheRangeFromThePressValue) {
    struct Case {
        long direction;
        float down;  // pixels; negative moves up
        long expected;
    };
    // From 25 of 0..100 clockwise: 37.5 pixels below, 112.5 above.
    // Counter-clockwise, up runs to the minimum: 112.5 below, 37.5 above.
    const Case cases[] = {
        {GSliderRadial::kClockwise, 37.5f, 0},        {GSliderRadial::kClockwise, -112.5f, 100},
        {GSliderRadial::kClockwise, 18.75f, 13},      // 25 - 12.5, rounded
        {GSliderRadial::kClockwise, -56.25f, 63},     // 25 + 37.5, rounded
        {GSliderRadial::kClockwise, 60.0f, 0},        {GSliderRadial::kClockwise, -140.0f, 100},
        {GSliderRadial::kCounterClockwise, 112.5f, 100}, {GSliderRadial::kCounterClockwise, -37.5f, 0},
    };
    for (const Case& c : cases) {
        KnobFixture<GFXKnob2> f(100, c.direction);
        f.Show(25);
        f.PressLocal({48, 52});
        ASSERT_EQ(f.knob->GetClickHotSpot(), (H{12, 0}));
        f.DragLocal({48, 52 + c.down});
        EXPECT_EQ(f.knob->GetValue(0), c.expected) << c.direction << " " << c.down;
        f.ReleaseLocal({48, 52 + c.down});
    }
}

TEST(FXKnob2, AVerticalDragOverAnEmptyRangeChangesNothing) {
    KnobFixture<GFXKnob2> f(0);
    f.PressLocal({50, 50});
    f.DragLocal({50, 10});
    EXPECT_EQ(f.knob->GetValue(0), 0);
    f.ReleaseLocal({50, 10});
}

// With option held the thumb follows the angle in 15-degree steps: the
// integer part of the angle plus 7, divided by 15, times 15. The mouse
// moves by whole pixels, so the points are whole offsets from the centre
// whose angles (atan2, worked out here) fall at 52.3 and 53.1 degrees.
TEST(FXKnob2, OptionSnapsTheThumbAngleToFifteenDegrees) {
    struct Case {
        long dx, dy;  // up is positive
        long wholeDegrees;
        float snapped;
    };
    for (const Case& c : {Case{17, 22, 52, 45}, {18, 24, 53, 60}, {-3, 30, 95, 90}, {-5, 29, 99, 105}}) {
        const double degrees = std::atan2(static_cast<double>(c.dy), static_cast<double>(c.dx)) * 180.0 / M_PI;
        ASSERT_EQ(static_cast<long>(degrees), c.wholeDegrees);
        KnobFixture<GFXKnob2> f;
        f.Show(160);
        f.PressLocal(Polar(30, 90));
        ASSERT_EQ(f.knob->GetClickHotSpot(), (H{1, 0}));
        const Point to{kCentre.x + static_cast<float>(c.dx), kCentre.y - static_cast<float>(c.dy)};
        f.DragLocal(to, keys::kOption);
        EXPECT_EQ(f.knob->GetValue(0), static_cast<long>(kStart - c.snapped)) << degrees;
        f.ReleaseLocal(to);
    }
}

// The ring of this knob follows the pointer's angle itself: grabbed at 270
// degrees while the value sits at 90, it goes to the pointer's angle.
TEST(FXKnob2, TheRingFollowsThePointersAngle) {
    KnobFixture<GFXKnob2> f;
    f.Show(160);
    f.PressLocal({50, 80});
    ASSERT_EQ(f.knob->GetClickHotSpot(), (H{13, 0}));
    f.DragLocal({20, 50});  // 180 degrees
    EXPECT_EQ(f.knob->GetValue(0), static_cast<long>(kStart - 180));
    f.ReleaseLocal({20, 50});
}

// The factories' pot: radius 0 from 228 clockwise to 312, so the thumb
// turns in place on the centre.
struct PotFixture : KnobRoot {
    GFXPot* pot;
    PotFixture() {
        pot = new GFXPot(&root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 0, 228, 312,
                         GSliderRadial::kClockwise);
        pot->SetValueRange(0, 0, 276, 0);
        pot->SetImage(GFXKnob::kThumbImage, Caps(), 0);
        pot->SetThumbOffset({6, 6}, 0);
        Open(pot);
    }
};

TEST(FXPot, ThePotTurnsItsThumbInPlace) {
    PotFixture f;
    EXPECT_EQ(f.pot->GetSpan(0), 228.0f + (360.0f - 312.0f));
    struct Case {
        long value;
        GRGB tile;  // angle / 360 of four tiles
    };
    // 0 at 228 degrees (tile 2), 138 at 90 (tile 1), 276 at 312 (tile 3).
    for (const Case& c : {Case{0, kCaps[2]}, {138, kCaps[1]}, {276, kCaps[3]}}) {
        f.pot->SetValue(c.value, false, false, false, 0, GControl::kMouseEdit);
        f.root.RedrawAll();
        EXPECT_EQ(f.pot->GetThumbPos(0), kCentre) << c.value;
        EXPECT_EQ(f.ScreenPixel(kLeft + 50, kTop + 50), c.tile) << c.value;
        EXPECT_EQ(f.ScreenPixel(kLeft + 50 + 7, kTop + 50), kFace) << c.value;
    }
}

// Radius 0 with the default hit radii (-7 and 5): nothing is inside the
// inner radius, the ring reaches 5 pixels out, and the pot has no thumb to
// grab.
TEST(FXPot, WithRadiusZeroOnlyTheRingIsLive) {
    PotFixture f;
    struct Case {
        Point p;
        H part;
    };
    for (const Case& c : {Case{{50, 50}, H{0, -1}}, {{53, 50}, H{13, 0}}, {{50, 45}, H{13, 0}}, {{54, 53}, H{13, 0}},
                          {{55.5f, 50}, H{0, -1}}, {{90, 90}, H{0, -1}}})
        EXPECT_EQ(f.pot->HitTestHotSpot(c.p), c.part) << c.p.x << ", " << c.p.y;

    f.pot->SetInnerRadius(3, 0);
    EXPECT_EQ(f.pot->HitTestHotSpot({52, 50}), (H{12, 0}));
    EXPECT_EQ(f.pot->GetDragOffset(), Point(2, 0));
}

TEST(FXKnob, ANewColourSchemeRecoloursTheThumbsAndArcsOnly) {
    KnobFixture<GFXKnob> f;
    f.knob->SetImage(4, Plain(10, 10, kFace), 0);
    const GRP<GImage> thumb = f.knob->GetImage(GFXKnob::kThumbImage);
    const GRP<GImage> arc = f.knob->GetImage(GFXKnob::kArcImage);
    const GRP<GImage> other = f.knob->GetImage(4);
    f.root.SetStyleTree(120, 3, false);
    EXPECT_NE(f.knob->GetImage(GFXKnob::kThumbImage).Get(), thumb.Get());
    EXPECT_NE(f.knob->GetImage(GFXKnob::kArcImage).Get(), arc.Get());
    EXPECT_EQ(f.knob->GetImage(4).Get(), other.Get());
}

// Either side may go first: the other is left with no pointer to it.
TEST(FXKnob, TheKnobAndItsListenersLetGoOfEachOther) {
    {
        KnobFixture<GFXKnob> f;
        auto listener = std::make_unique<MessageSpy>();
        f.knob->AddListener(listener.get());
        ASSERT_EQ(listener->GetSenders().size(), 1u);
        const long before = f.knob->GetValueSender().GetListenerCount();
        listener.reset();
        EXPECT_EQ(f.knob->GetValueSender().GetListenerCount(), before - 1);
        f.PressLocal({50, 50});
        f.DragLocal({50, 30});
        f.ReleaseLocal({50, 30});  // tells the remaining listeners only
    }
    MessageSpy listener;
    {
        KnobRoot f;
        auto* knob = new GFXKnob2(&f.root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 30, kStart, kEnd, 0);
        knob->AddListener(&listener);
        ASSERT_EQ(listener.GetSenders().size(), 1u);
        delete knob;
        EXPECT_TRUE(listener.GetSenders().empty());
    }
}

}  // namespace
