// The ring-modulator knob in a root on a recording host, drawn from
// flat-coloured images made here: drags in the value area over 64 pixels
// for the larger distance to an end, none over an empty range, the
// background chosen by value 1, the reflection repeating every 45 degrees
// and a disabled knob showing only the reflection.

#include "toolkit/views/special/value_ring_knob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/drawing/port.h"

namespace {

using namespace striptest;
using Point = GGeoPoint<float>;

constexpr GRGB kBackground(255, 60, 60, 60), kFullBackground(255, 60, 60, 160), kRing(255, 0, 230, 230);
constexpr GRGB kShines[] = {GRGB(255, 250, 0, 0), GRGB(255, 0, 250, 0), GRGB(255, 0, 0, 250)};
constexpr GRGB kFaces[] = {GRGB(255, 230, 120, 0), GRGB(255, 230, 230, 0), GRGB(255, 230, 0, 230),
                           GRGB(255, 120, 120, 255)};

// A 130 x 130 knob at (10, 10) of the root round local (65, 65), radius
// 40, from 225 clockwise to 315 over 0..90 (3 degrees a step); value 1
// over 0..1; the value area (45, 55)..(85, 75) round the centre. The
// reflection's 10 x 10 tiles sit at the centre less (65, 65), the corner.
struct RingKnobFixture : RootFixture {
    GQdrRingKnob* knob;
    explicit RingKnobFixture(long value) {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        GView::TInfo info;
        info.Set(5, 10, 10, 130, 130, true, true, false, false, false, false);
        knob = new GQdrRingKnob(&root, info, 7);
        knob->AddGeometrie({65, 65}, 40, 225, 225, 315, GSliderRadial::kClockwise, 0);
        knob->SetInnerRadius(10, 0);
        knob->SetOuterRadius(50, 0);
        knob->SetValueRange(value, 0, 90, 0);
        knob->SetValueRange(0, 0, 1, 1);
        knob->SetValueArea({45, 55, 85, 75});
        knob->SetImage(GQdrRingKnob::kBackground, Plain(130, 130, kBackground), 0);
        knob->SetImage(GQdrRingKnob::kFullBackground, Plain(130, 130, kFullBackground), 0);
        knob->SetImage(GQdrRingKnob::kRingImage, Plain(130, 130, kRing), 0);
        knob->SetImage(GQdrRingKnob::kReflectionImage, MakeStrip(10, 10, {kShines[0], kShines[1], kShines[2]}), 0);
        knob->SetImage(GQdrRingKnob::kFaceImage, MakeStrip(12, 12, {kFaces[0], kFaces[1], kFaces[2], kFaces[3]}), 0);
        knob->SetThumbOffset({6, 6}, 0);
        Open(knob);
        root.RedrawAll();
    }
    void Show(long value, long id = 0) {
        knob->SetValue(value, false, false, false, id, GControl::kMouseEdit);
        root.RedrawAll();
    }
    GRGB Polar(float radius, float degrees) const {
        const float a = degrees * 3.14159265f / 180.0f;
        return ScreenPixel(10 + 65 + std::lround(radius * std::cos(a)), 10 + 65 - std::lround(radius * std::sin(a)));
    }
    GRGB Reflection() const { return ScreenPixel(13, 13); }
};

TEST(ValueRingKnob, ADragInTheValueAreaCoversTheLargerDistanceIn64Pixels) {
    struct Case {
        long start;
        double dy;
        long expected;
    };
    // From 30 the larger distance is 60 (to 90); from 80 it is 80 (to 0).
    for (const Case c : {Case{30, -64, 90}, {30, -32, 60}, {30, 32, 0}, {30, 16, 15}, {80, -16, 90}, {80, 16, 60},
                         {80, 64, 0}}) {
        RingKnobFixture f(c.start);
        f.Press(75, 75);
        EXPECT_EQ(f.knob->GetClickHotSpot(), (GControl::GHotSpot{14, 0}));
        f.Drag(75, 75 + c.dy);
        EXPECT_EQ(f.knob->GetValue(0), c.expected) << "from " << c.start << " by " << c.dy;
        f.Release(75, 75 + c.dy);
    }
}

TEST(ValueRingKnob, AnEmptyRangeIgnoresDragsInTheValueArea) {
    RingKnobFixture f(0);
    f.knob->SetValueRange(40, 40, 40, 0);
    f.Press(75, 75);
    f.Drag(75, 11);
    EXPECT_EQ(f.knob->GetValue(0), 40);
    f.Release(75, 11);
    // The edit's closing message repeats the value; nothing else is heard of it.
    for (const std::string& message : f.spy.log) {
        if (message.rfind("7:0:", 0) == 0) {
            EXPECT_EQ(message, "7:0:40");
        }
    }
}

TEST(ValueRingKnob, TheRingLightsFromTheStartAndValueOneChoosesTheBackground) {
    RingKnobFixture f(20);  // 165 degrees
    EXPECT_EQ(f.Polar(25, 200), kRing);
    EXPECT_EQ(f.Polar(25, 90), kBackground);
    EXPECT_EQ(f.Polar(40, 165), kFaces[1]) << "the face at the value angle, tile 165 / 360 of four";
    f.Show(1, 1);
    EXPECT_EQ(f.Polar(25, 90), kFullBackground);
    EXPECT_NEAR(f.knob->GetThumbPos(0).x, 65 + 40 * std::cos(165 * 3.14159265 / 180), 1e-3)
        << "value 1 does not move the thumb";
}

TEST(ValueRingKnob, TheReflectionRepeatsEvery45Degrees) {
    RingKnobFixture f(0);
    struct Case {
        long value;  // at 225 - 3 value degrees
        GRGB tile;
    };
    // Tile floor(3 (45 - a mod 45) / 45): 219, 174 and 129 give 0, 204 and
    // 159 give 1, 189 and 144 give 2.
    for (const Case c : {Case{2, kShines[0]}, {17, kShines[0]}, {32, kShines[0]}, {7, kShines[1]}, {22, kShines[1]},
                         {12, kShines[2]}, {27, kShines[2]}}) {
        f.Show(c.value);
        EXPECT_EQ(f.Reflection(), c.tile) << c.value;
    }
}

TEST(ValueRingKnob, ADisabledKnobShowsOnlyTheReflection) {
    RingKnobFixture f(12);  // 189 degrees
    EXPECT_EQ(f.Polar(25, 200), kRing);
    EXPECT_EQ(f.Polar(40, 189), kFaces[2]);
    f.knob->Disable(true);
    f.root.RedrawAll();
    EXPECT_EQ(f.Polar(25, 200), kFace) << "no ring, no background";
    EXPECT_EQ(f.Polar(40, 189), kFace) << "no face";
    EXPECT_EQ(f.Reflection(), kShines[2]);
}

}  // namespace
