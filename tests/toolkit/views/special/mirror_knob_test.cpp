// The mirror knob: vertical drags over 150 pixels with the press at the
// start value's place, values 2 and 3 following 0 and 1, the images' press
// columns, the mirrored pointers at their angles, and the disabled look.

#include "toolkit/views/special/mirror_knob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/views/special/special_fixture.h"
#include "toolkit/views/drawing/path.h"

namespace {

using namespace specialtest;
using Knob = GMirrorKnob;

constexpr float kLeft = 20, kTop = 60;
constexpr GRGB kUpperRest(255, 200, 40, 40), kUpperPressed(255, 240, 120, 40);
constexpr GRGB kLowerRest(255, 40, 40, 200), kLowerPressed(255, 40, 160, 240);

GView::TInfo KnobInfo() {
    GView::TInfo info;
    info.Set(5, static_cast<long>(kLeft), static_cast<long>(kTop), 60, 60, true, true, false, false, false, false);
    return info;
}

// Images of 44 x 20 tiles: the upper covers (7, 5)-(51, 25), the lower
// (7, 27)-(51, 47).
struct KnobFixture : Fixture {
    Knob* knob;
    KnobFixture(long v0 = 0, long v1 = 0) {
        knob = new Knob(&root, KnobInfo(), 7);
        knob->SetImage(Knob::kUpperImage, MakeStrip(44, 20, {kUpperRest, kUpperPressed}), 0);
        knob->SetImage(Knob::kLowerImage, MakeStrip(44, 20, {kLowerRest, kLowerPressed}), 0);
        for (long id = 0; id < 4; ++id) knob->SetValueRange(0, 0, 100, id);
        knob->SetValue(v0, false, false, false, 0, GControl::kMouseEdit);
        knob->SetValue(v1, false, false, false, 1, GControl::kMouseEdit);
        OpenWith(knob);
    }
    void PressAt(float x, float y) { Press(x + kLeft, y + kTop); }
    void DragTo(float x, float y) { Drag(x + kLeft, y + kTop); }
    void ReleaseAt(float x, float y) { Release(x + kLeft, y + kTop); }
    GRGB LocalPixel(float x, float y) { return Pixel(static_cast<long>(x + kLeft), static_cast<long>(y + kTop)); }
};

// The value of a drag of dy pixels up from a start of s in 0..100: the
// whole range over 150 pixels, s of it below the press.
long Expected(long s, float dy) {
    const float below = 150 * s / 100.0f, above = 150 - below;
    if (dy < 0) return static_cast<long>(std::floor(s - s * std::fmin(-dy / below, 1.0f) + 0.5f));
    return static_cast<long>(std::floor(s + (100 - s) * std::fmin(dy / above, 1.0f) + 0.5f));
}

TEST(MirrorKnobTracking, TheWholeRangeSpans150PixelsAroundThePress) {
    struct Case {
        float dy;  // up positive
    };
    // From 25: 37.5 pixels down reach 0, 112.5 up reach 100.
    for (const Case c : {Case{-19}, Case{-38}, Case{-80}, Case{56}, Case{113}, Case{0}}) {
        KnobFixture f(25, 0);
        f.PressAt(30, 37);
        f.DragTo(30, 37 - c.dy);
        EXPECT_EQ(f.knob->GetValue(0), Expected(25, c.dy)) << c.dy;
        EXPECT_EQ(f.knob->GetValue(2), f.knob->GetValue(0)) << "value 2 follows";
        EXPECT_EQ(f.knob->GetValue(1), 0);
        f.ReleaseAt(30, 37 - c.dy);
    }
    // 56.25 up from 25 is half-way to the top: 62.5, which rounds to 63.
    EXPECT_EQ(Expected(25, 56.25f), 63);
    EXPECT_EQ(Expected(25, -37.5f), 0);
}

TEST(MirrorKnobTracking, TheUpperImageDragsValueOneAndValueThreeFollows) {
    KnobFixture f(0, 50);
    f.PressAt(30, 15);
    EXPECT_EQ(f.knob->GetClickHotSpot(), (GControl::GHotSpot{Knob::kUpperPart, 1}));
    f.DragTo(30, 15 - 30);  // 30 of the 75 pixels above 50
    EXPECT_EQ(f.knob->GetValue(1), 70);
    EXPECT_EQ(f.knob->GetValue(3), 70);
    EXPECT_EQ(f.knob->GetValue(0), 0);
    f.ReleaseAt(30, -15);
    // A value set from outside carries its mirror along as well.
    f.knob->SetValue(40, false, false, false, 0, GControl::kMouseEdit);
    EXPECT_EQ(f.knob->GetValue(2), 40);
}

TEST(MirrorKnobTracking, PressesFindOnlyTheImagesOpaquePixels) {
    KnobFixture f;
    struct Case {
        float x, y;
        long part;
    };
    // The hit test looks one pixel up and left of where the upper image is
    // drawn and one down: (6, 6)-(50, 26) and (6, 28)-(50, 48).
    for (const Case c : {Case{6, 6, Knob::kUpperPart}, Case{49, 25, Knob::kUpperPart}, Case{6, 27, 0},
                         Case{6, 28, Knob::kLowerPart}, Case{49, 47, Knob::kLowerPart}, Case{50, 30, 0},
                         Case{5, 10, 0}}) {
        f.PressAt(c.x, c.y);
        EXPECT_EQ(f.knob->GetClickHotSpot().part, c.part) << c.x << ", " << c.y;
        f.ReleaseAt(c.x, c.y);
    }
}

TEST(MirrorKnobDrawing, ADraggedImageShowsItsPressedColumnUntilTheRelease) {
    KnobFixture f(25, 0);
    EXPECT_EQ(f.LocalPixel(10, 40), kLowerRest);
    EXPECT_EQ(f.LocalPixel(10, 10), kUpperRest);
    f.PressAt(30, 37);
    EXPECT_EQ(f.knob->GetLowerPressed(), 1);
    EXPECT_EQ(f.LocalPixel(10, 40), kLowerPressed);
    EXPECT_EQ(f.LocalPixel(10, 10), kUpperRest);
    f.ReleaseAt(30, 37);
    EXPECT_EQ(f.knob->GetLowerPressed(), 0);
    EXPECT_EQ(f.LocalPixel(10, 40), kLowerRest);
}

TEST(MirrorKnobDrawing, ThePointersMirrorEachOtherFromTheTop) {
    {
        // At the minimum both point straight up: x 29, from y 5 up to 0.
        KnobFixture f(0, 0);
        EXPECT_EQ(f.LocalPixel(29, 2), Knob::kPointerColour);
        EXPECT_EQ(f.LocalPixel(29, 0), Knob::kPointerColour);
        EXPECT_EQ(f.LocalPixel(31, 2), kFaceColour);
    }
    {
        // At the maximum pointer 0 points to 315 (lower right) and pointer
        // 2 to 225 (lower left), 23 to 28 from the centre.
        KnobFixture f(100, 0);
        const float d = 25.5f / std::sqrt(2.0f);
        EXPECT_EQ(f.LocalPixel(29 + d, 28 + d), Knob::kPointerColour);
        EXPECT_EQ(f.LocalPixel(29 - d, 28 + d), Knob::kPointerColour);
        EXPECT_FLOAT_EQ(f.knob->GetValueAngle(0), 315);
        EXPECT_FLOAT_EQ(f.knob->GetValueAngle(2), 225);
    }
}

TEST(MirrorKnobDrawing, ADisabledKnobShowsFadedImagesAndNoPointers) {
    KnobFixture f(0, 0);
    f.knob->Disable(true);
    const GRGB faded = f.LocalPixel(10, 40);
    EXPECT_NE(faded, kLowerRest);
    EXPECT_NE(f.LocalPixel(29, 2), Knob::kPointerColour);
    // Enabled again it looks as before.
    f.knob->Enable(true);
    EXPECT_EQ(f.LocalPixel(10, 40), kLowerRest);
    EXPECT_EQ(f.LocalPixel(29, 2), Knob::kPointerColour);
}

bool PathsArePainted() {
    GRP<GImage> image = MakeFlat(10, 10, GRGB(255, 0, 0, 0));
    GPath path;
    path.SetCircle({5, 5}, 3);
    path.GILine::SetWidth(0);
    path.GIFill::SetColor(GRGB(255, 255, 255, 255));
    path.Draw(GPort::CreateForImage(image));
    GRGB centre;
    image->GetPixel(5, 5, centre);
    return centre == GRGB(255, 255, 255, 255);
}

TEST(MirrorKnobDrawing, TheBandsWidenWithValueOneAndStopAtTheSweepsEnds) {
    if (!PathsArePainted()) GTEST_SKIP() << "paths are not filled in this build";
    // Value 1 at its minimum: no band beside the pointers at the top.
    KnobFixture none(0, 0);
    const GRGB besideTop = none.LocalPixel(24, 2);
    EXPECT_EQ(besideTop, kFaceColour);
    // Value 1 at a third: bands of 45 degrees each side. Pointer 0 at the
    // top has its band cut at the start (90) on its left and reaching 45
    // on its right; 10 degrees right of the top is inside the band.
    KnobFixture third(0, 33);
    const float a = (90 - 10) * 0.017453292f;
    const GRGB inside = third.LocalPixel(29 + 26 * std::cos(a), 28 - 26 * std::sin(a));
    EXPECT_NE(inside, kFaceColour);
}

}  // namespace
