// The dual knob: the inner ring wins the presses it shares with the outer
// one, each ring drags its own value, and each arc shows its own value.

#include <gtest/gtest.h>

#include "tests/toolkit/editors/knobs/knob_fixture.h"
#include "toolkit/editors/knobs/fx_radial_slider.h"

namespace {

using namespace knobtest;
using H = GControl::GHotSpot;

constexpr GRGB kThumb0(255, 220, 120, 0), kThumb1(255, 120, 0, 220);

// Ring 0 of radius 35 (hit radii 28 and 40) and ring 1 of radius 15 (8 and
// 20), both from 250 clockwise to -70 over 0..320: value v at 250 - v.
struct RadialFixture : KnobRoot {
    GFXRadialSlider* slider;
    RadialFixture() {
        slider = new GFXRadialSlider(&root, Frame(5, kLeft, kTop, 100, 100), 7, kCentre, 35, 15, 250, -70, 250, -70,
                                     GSliderRadial::kClockwise, GSliderRadial::kClockwise);
        for (long id : {0L, 1L}) slider->SetValueRange(0, 0, 320, id);
        slider->SetImage(0, Plain(6, 6, kThumb0), 0);
        slider->SetImage(1, Plain(6, 6, kThumb1), 0);
        slider->SetThumbOffset({3, 3}, 0);
        slider->SetThumbOffset({3, 3}, 1);
        slider->SetImage(2, Ring(30, 40, kArc), 0);
        slider->SetImage(3, Ring(10, 20, kArc2), 0);
        Open(slider);
    }
    void Show(long value0, long value1) {
        slider->SetValue(value0, false, false, false, 0, GControl::kMouseEdit);
        slider->SetValue(value1, false, false, false, 1, GControl::kMouseEdit);
        root.RedrawAll();
    }
};

TEST(FXRadialSlider, TheInnerRingIsTestedFirst) {
    RadialFixture f;
    f.Show(160, 250);  // thumbs at 90 and at 0 degrees
    struct Case {
        Point p;
        H part;
    };
    // Radius 5 lies inside ring 0's inner radius too; ring 1 takes it.
    for (const Case& c : {Case{Polar(5, 200), H{12, 1}}, {Polar(18, 200), H{13, 1}}, {Polar(25, 200), H{12, 0}},
                          {Polar(38, 200), H{13, 0}}, {Polar(45, 200), H{0, -1}}, {Polar(35, 90), H{1, 0}},
                          {Polar(15, 0), H{1, 1}}})
        EXPECT_EQ(f.slider->HitTestHotSpot(c.p), c.part) << c.p.x << ", " << c.p.y;
}

TEST(FXRadialSlider, APressInsideTheInnerRingDragsValueOne) {
    RadialFixture f;
    f.Show(100, 100);
    f.PressLocal(Polar(5, 200));
    ASSERT_EQ(f.slider->GetClickHotSpot(), (H{12, 1}));
    f.DragLocal({Polar(5, 200).x, Polar(5, 200).y - 30});
    f.ReleaseLocal({Polar(5, 200).x, Polar(5, 200).y - 30});
    EXPECT_GT(f.slider->GetValue(1), 100);
    EXPECT_EQ(f.slider->GetValue(0), 100);
}

TEST(FXRadialSlider, EachArcShowsItsOwnValue) {
    RadialFixture f;
    f.Show(160, 40);  // ring 0 lit from 250 down to 90, ring 1 down to 210
    for (float degrees : {240.0f, 180.0f, 100.0f}) EXPECT_EQ(f.PixelAt(33, degrees), kArc) << degrees;
    for (float degrees : {80.0f, 0.0f}) EXPECT_EQ(f.PixelAt(33, degrees), kFace) << degrees;
    EXPECT_EQ(f.PixelAt(13, 240), kArc2);
    for (float degrees : {150.0f, 100.0f}) EXPECT_EQ(f.PixelAt(13, degrees), kFace) << degrees;
    EXPECT_EQ(f.PixelAt(35, 90), kThumb0);
    EXPECT_EQ(f.PixelAt(15, 210), kThumb1);
}

TEST(FXRadialSlider, ANewColourSchemeRecoloursBothRings) {
    RadialFixture f;
    f.slider->SetImage(7, Plain(6, 6, kThumb0), 0);
    f.slider->SetImage(8, Plain(6, 6, kThumb0), 0);
    const GRP<GImage> before[] = {f.slider->GetImage(0), f.slider->GetImage(3), f.slider->GetImage(7),
                                  f.slider->GetImage(8)};
    f.root.SetStyleTree(120, 3, false);
    EXPECT_NE(f.slider->GetImage(0).Get(), before[0].Get());
    EXPECT_NE(f.slider->GetImage(3).Get(), before[1].Get());
    EXPECT_NE(f.slider->GetImage(7).Get(), before[2].Get());
    EXPECT_EQ(f.slider->GetImage(8).Get(), before[3].Get());
}

}  // namespace
