// The knob: values to angles and back with the dead zone, full circles and
// aux points; records by index; thumb drags with the 15-degree snap and the
// guard at the ends, ring drags without a jump, vertical drags over 150
// pixels, fine drags at half speed; the cap's tile and the thumb drawn where
// the value puts them.

#include "toolkit/views/controls/slider_radial.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/foundation/numbers.h"
#include "tests/toolkit/views/controls/strip_controls.h"

namespace {

using namespace striptest;
using Point = GGeoPoint<float>;

constexpr GRGB kFace(255, 20, 20, 20);
constexpr GRGB kDot(255, 255, 255, 0);
constexpr GRGB kCaps[] = {GRGB(255, 200, 0, 0), GRGB(255, 0, 200, 0), GRGB(255, 0, 0, 200), GRGB(255, 200, 0, 200)};
constexpr long kCapSize = 20;

constexpr float kClockwise = GSliderRadial::kClockwise;
const Point kCentre{60, 100};

// A knob of radius 40 round (60, 100) in a 200 x 200 frame of the root.
struct KnobFixture : RootFixture {
    CStripKnob* knob;
    KnobFixture(float start, float end, long direction, long min, long max, Point centre = kCentre,
                float radius = 40) {
        knob = new CStripKnob(&root, 5, {0, 0, 200, 200}, 7, centre, radius, start, end, direction, min, max,
                              MakeStrip(kCapSize, kCapSize, {kCaps[0], kCaps[1], kCaps[2], kCaps[3]}),
                              kCapSize, MakeStrip(CStripKnob::kDotSize, CStripKnob::kDotSize, {kDot}), kFace);
        Open(knob);
    }
    void Set(long value) { knob->SetValue(value, false, false, false, 0, GControl::kMouseEdit); }
    long Value() const { return knob->GetValue(0); }
    float AngleOf(float value) { return knob->ValueToAngle(value, knob->GetMinValue(0), knob->GetMaxValue(0), 0); }
    long ValueAt(float angle) { return knob->AngleToValue(angle, knob->GetMinValue(0), knob->GetMaxValue(0), 0); }
};

TEST(SliderRadialAngles, ValuesAndAnglesOfAKnobFrom225ClockwiseTo315) {
    KnobFixture f(225, 315, kClockwise, 0, 100);
    EXPECT_FLOAT_EQ(f.knob->GetSpan(0), 270);
    EXPECT_FALSE(f.knob->IsFullCircle(0));
    struct Case {
        float value;
        float angle;
    };
    for (const Case c : {Case{0, 225}, {50, 90}, {100, 315}, {25, 157.5f}, {75, 22.5f}})
        EXPECT_FLOAT_EQ(f.AngleOf(c.value), c.angle) << "value " << c.value;
    struct Back {
        float angle;
        long value;
    };
    // 270 and 300 lie in the dead zone past the end, within its first quarter turn.
    for (const Back c : {Back{90, 50}, {225, 0}, {315, 100}, {157.5f, 25}, {0, 83}, {270, 100}, {300, 100}})
        EXPECT_EQ(f.ValueAt(c.angle), c.value) << "angle " << c.angle;
}

TEST(SliderRadialAngles, TheDeadZoneBelongsToTheEndForAQuarterTurnThenToTheStart) {
    KnobFixture f(225, 45, kClockwise, 0, 100);  // span 180: a dead zone of 180
    EXPECT_FLOAT_EQ(f.knob->GetSpan(0), 180);
    struct Back {
        float angle;
        long value;
    };
    for (const Back c : {Back{135, 50}, {45, 100}, {0, 100}, {315.5f, 100}, {314, 0}, {270, 0}, {226, 0}})
        EXPECT_EQ(f.ValueAt(c.angle), c.value) << "angle " << c.angle;
}

TEST(SliderRadialAngles, AFullCircleKeepsItsMaximumAt360) {
    KnobFixture f(0, 360, GSliderRadial::kCounterClockwise, 0, 100);
    EXPECT_TRUE(f.knob->IsFullCircle(0));
    EXPECT_FLOAT_EQ(f.knob->GetSpan(0), 360);
    EXPECT_FLOAT_EQ(f.AngleOf(0), 0);
    EXPECT_FLOAT_EQ(f.AngleOf(100), 360);
    EXPECT_FLOAT_EQ(f.AngleOf(50), 180);
    EXPECT_EQ(f.ValueAt(0), 0);
    EXPECT_EQ(f.ValueAt(360), 100);
    EXPECT_EQ(f.ValueAt(90), 25);
    // Both ends sit at the same point on the screen.
    f.AngleOf(0);
    const Point atMinimum = f.knob->GetThumbPos(0);
    f.AngleOf(100);
    EXPECT_NEAR(f.knob->GetThumbPos(0).x, atMinimum.x, 1e-4);
    EXPECT_NEAR(f.knob->GetThumbPos(0).y, atMinimum.y, 1e-4);
}

TEST(SliderRadialAngles, AKnobWithoutASpanShowsEveryValueAtItsStart) {
    // Equal start and end angles leave no turning distance in either direction.
    for (long direction : {0L, 1L}) {
        KnobFixture f(180, 180, direction, 0, 100);
        EXPECT_FLOAT_EQ(f.knob->GetSpan(0), 0);
        EXPECT_FALSE(f.knob->IsFullCircle(0));
        EXPECT_FLOAT_EQ(f.AngleOf(70), 180);
        EXPECT_EQ(f.ValueAt(180), 0);
        EXPECT_EQ(f.ValueAt(90), 0);
        // A vertical drag still edits it.
        f.knob->SetDragDirection(0, 0);
        f.Press(60, 100);
        f.Drag(60, 70);
        EXPECT_EQ(f.Value(), 20);
        f.Release(60, 70);
    }
}

TEST(SliderRadialAngles, AnAuxValueSitsAtItsAngleWithEachSideSpreadOverItsArc) {
    KnobFixture f(225, 315, kClockwise, 0, 100);
    f.knob->SetAuxAngle(90, 20, 0);
    EXPECT_EQ(f.knob->GetAuxValue(0), 20);
    EXPECT_FLOAT_EQ(f.knob->GetAuxAngle(0), 90);
    struct Case {
        float value;
        float angle;
    };
    // 0..20 over the 135 degrees before the top, 20..100 over the 135 after.
    for (const Case c : {Case{20, 90}, {10, 157.5f}, {60, 22.5f}, {0, 225}, {100, 315}}) {
        EXPECT_FLOAT_EQ(f.AngleOf(c.value), c.angle) << "value " << c.value;
        EXPECT_EQ(f.ValueAt(c.angle), c.value) << "angle " << c.angle;
    }
}

TEST(SliderRadialAngles, TheThumbSitsOnTheRadiusAtTheValueAngle) {
    KnobFixture f(225, 315, kClockwise, 0, 100);
    f.Set(50);
    EXPECT_FLOAT_EQ(f.knob->GetValueAngle(0), 90);
    EXPECT_FLOAT_EQ(f.knob->GetValueFraction(0), 0.5f);
    EXPECT_NEAR(f.knob->GetThumbPos(0).x, 60, 1e-4);
    EXPECT_NEAR(f.knob->GetThumbPos(0).y, 60, 1e-4);
    f.Set(0);
    const float d = 40 / std::sqrt(2.0f);
    EXPECT_NEAR(f.knob->GetThumbPos(0).x, 60 - d, 1e-4);
    EXPECT_NEAR(f.knob->GetThumbPos(0).y, 100 + d, 1e-4);
    f.knob->SetAngleOffset(180, 0);
    EXPECT_FLOAT_EQ(f.knob->GetValueAngleWithOffset(0), 45);
}

TEST(SliderRadialRecords, RegisteringByIndex) {
    KnobFixture f(-135, 675, kClockwise, 0, 100, kCentre, 30);
    EXPECT_FLOAT_EQ(f.knob->GetStartAngle(0), 225);
    EXPECT_FLOAT_EQ(f.knob->GetEndAngle(0), 315);
    EXPECT_FLOAT_EQ(f.knob->GetOriginAngle(0), 225);
    EXPECT_FLOAT_EQ(f.knob->GetRadius2(0), 30);
    EXPECT_FLOAT_EQ(f.knob->GetInnerRadius(0), 23);
    EXPECT_FLOAT_EQ(f.knob->GetOuterRadius(0), 35);
    EXPECT_EQ(f.knob->GetDragDirection(0), 0);

    EXPECT_FALSE(f.knob->AddGeometrie({0, 0}, 10, 0, 0, 90, 1, 3));
    EXPECT_FALSE(f.knob->AddGeometrie({0, 0}, 10, 0, 0, 90, 1, -1));
    EXPECT_EQ(f.knob->GetGeometrieCount(), 1);
    EXPECT_TRUE(f.knob->AddGeometrie({5, 5}, 10, 0, 0, 90, 1, 0));  // before the first
    EXPECT_TRUE(f.knob->AddGeometrie({7, 7}, 10, 0, 0, 90, 1, 2));  // at the end
    EXPECT_EQ(f.knob->GetGeometrieCount(), 3);
    EXPECT_EQ(f.knob->GetCenter(0), Point(5, 5));
    EXPECT_EQ(f.knob->GetCenter(1), kCentre);
    EXPECT_EQ(f.knob->GetCenter(2), Point(7, 7));
    EXPECT_EQ(f.knob->GetDirection(0), 1);
    EXPECT_EQ(f.knob->GetCenter(3), Point(0, 0));
    EXPECT_FLOAT_EQ(f.knob->ValueToAngle(50, 0, 100, 3), 0);
    EXPECT_EQ(f.knob->AngleToValue(90, 0, 100, -1), 0);
}

// ---- Drags ----

TEST(SliderRadialThumb, OptionSnapsTheThumbTo15Degrees) {
    // A full circle over 0..360 about (100, 100): the value is the angle.
    // The pointers at (136, 95) and (171, 90) are at 7.9 and 8.0 degrees.
    struct Case {
        double x, y;
        bool option;
        long expected;
    };
    for (const Case c : {Case{136, 95, false, 8}, {136, 95, true, 0}, {171, 90, false, 8}, {171, 90, true, 15}}) {
        KnobFixture f(0, 360, GSliderRadial::kCounterClockwise, 0, 360, {100, 100}, 60);
        const float angle = GLineAngle(100, 100, static_cast<float>(c.x), static_cast<float>(c.y));
        ASSERT_EQ(static_cast<long>(angle), c.x == 136 ? 7 : 8) << "the pointer's measured angle";
        f.knob->SetThumbPos({160, 100}, 0);  // press right on the thumb: no grab offset
        f.Press(160, 100);
        EXPECT_EQ(f.Value(), 0);
        f.Drag(c.x, c.y, c.option ? keys::kOption : keys::kNone);
        EXPECT_EQ(f.Value(), c.expected) << "at " << angle << (c.option ? " with option" : "");
        f.Release(c.x, c.y);
    }
}

TEST(SliderRadialThumb, ADragFromOneEndDoesNotJumpAcrossTheDeadZone) {
    KnobFixture f(225, 315, kClockwise, 0, 100);
    f.Set(100);
    const Point thumb = f.knob->GetThumbPos(0);
    f.Press(std::round(thumb.x), std::round(thumb.y));
    EXPECT_EQ(f.Value(), 100);
    // The angle worth 10 is far from the maximum: the move is ignored.
    f.Drag(22, 112);
    EXPECT_EQ(f.Value(), 100);
    EXPECT_EQ(f.knob->GetDragStartValue(), 100);
    // Near the end the thumb follows: about 342 degrees, worth 90.
    f.Drag(98, 112);
    EXPECT_EQ(f.Value(), 90);
    f.Release(98, 112);

    // From near the minimum, a pull across to the far side gives the minimum.
    KnobFixture g(225, 315, kClockwise, 0, 100);
    g.Set(10);
    const Point low = g.knob->GetThumbPos(0);
    g.Press(std::round(low.x), std::round(low.y));
    const long pressed = g.Value();
    EXPECT_NEAR(pressed, 10, 1);
    g.Drag(95, 100 + 12);  // about 341 degrees: worth 91
    EXPECT_EQ(g.Value(), 0);
    g.Release(95, 112);
}

TEST(SliderRadialRing, TheRingTurnsFromTheValueAndCommandTakesThePointer) {
    KnobFixture f(225, 315, kClockwise, 0, 100);
    f.Set(40);  // at 117 degrees
    f.Press(100, 100);  // on the ring at 0 degrees
    EXPECT_EQ(f.Value(), 40) << "no jump at the press";
    f.Drag(60, 60);  // a quarter turn counter-clockwise: 117 + 90 = 207
    EXPECT_EQ(f.Value(), 7);
    f.Drag(20, 100);  // 297 is in the dead zone; the value is nearer the minimum
    EXPECT_EQ(f.Value(), 0);
    f.Release(20, 100);
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:7", "7:0:0", "7:0:0", "-13:5:0"}));

    KnobFixture g(225, 315, kClockwise, 0, 100);
    g.Set(40);
    g.Press(100, 100, keys::kCommand);
    EXPECT_EQ(g.Value(), 83) << "the pointer's own angle, 0 degrees";
    g.Drag(60, 60, keys::kCommand);
    EXPECT_EQ(g.Value(), 50);
    g.Release(60, 60);
}

TEST(SliderRadialVertical, AHundredAndFiftyPixelsSweepTheRange) {
    struct Case {
        double dy;  // pointer travel, up positive
        long dragDirection;
        bool shift;
        long expected;
    };
    const Case cases[] = {
        {30, 0, false, 60},  {90, 0, false, 100}, {100, 0, false, 100}, {-60, 0, false, 0},
        {-30, 0, false, 20}, {30, 1, false, 20},  {30, 0, true, 50},    {0, 0, false, 40},
    };
    for (const Case& c : cases) {
        KnobFixture f(225, 315, kClockwise, 0, 100);
        f.knob->SetDragDirection(c.dragDirection, 0);
        f.Set(40);
        const auto modifiers = c.shift ? keys::kShift : keys::kNone;
        f.Press(60, 100, modifiers);  // inside the inner radius
        f.Drag(60, 100 - c.dy, modifiers);
        EXPECT_EQ(f.Value(), c.expected) << c.dy << " up, direction " << c.dragDirection << " shift " << c.shift;
        f.Release(60, 100 - c.dy, modifiers);
    }
    KnobFixture f(225, 315, kClockwise, 0, 100);
    EXPECT_FLOAT_EQ(f.knob->GetMouseScale(0, 2), 0.5f);
    EXPECT_FLOAT_EQ(f.knob->GetMouseScale(0, -1), 1.0f);
}

TEST(SliderRadialDrawing, TheCapTileAndTheThumbFollowTheValue) {
    KnobFixture f(225, 315, kClockwise, 0, 100);
    f.root.RedrawAll();
    // Value 0 at 225 degrees: the cap shows tile 2 of 4, the thumb sits at
    // the lower left.
    const float d = 40 / std::sqrt(2.0f);
    const long lowX = std::lround(60 - d), lowY = std::lround(100 + d);
    EXPECT_EQ(f.ScreenPixel(60, 100), kCaps[2]);
    EXPECT_EQ(f.ScreenPixel(lowX, lowY), kDot);
    EXPECT_EQ(f.ScreenPixel(60, 60), kFace);

    f.Press(60, 100);
    f.Drag(60, 25);  // 75 pixels up: half the range, drawn during the drag
    EXPECT_EQ(f.Value(), 50);
    EXPECT_EQ(f.ScreenPixel(60, 100), kCaps[1]);
    EXPECT_EQ(f.ScreenPixel(60, 60), kDot);
    EXPECT_EQ(f.ScreenPixel(lowX, lowY), kFace) << "the old thumb is gone";
    f.Release(60, 25);
}

}  // namespace
