// The image range slider: the band drawn round its reference line, thumbs
// at their places, no press without both thumb images, the bottom rows of
// the upper thumb left to what lies under them, band drags that keep the
// distance against the top, and the coupling from outside.

#include "toolkit/views/controls/image_range_slider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/drawing/port.h"

namespace {

using namespace striptest;
using Point = GGeoPoint<float>;
using H = GControl::GHotSpot;

constexpr GRGB kUpper(255, 250, 0, 0), kLower(255, 0, 250, 0), kBand(255, 90, 90, 200);

// A 40 x 140 slider at (10, 10) of the root: value 0 on x 14, value 1 on
// x 26, both from y 4 (127) to y 131 (0); the reference line at y 70, the
// band's column 4 to each side. The 10 x 8 upper thumb sits above its
// place, the 10 x 6 lower one below.
struct Range2Fixture : RootFixture {
    GSliderRange2* slider;
    Range2Fixture(long upper, long lower) {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        GView::TInfo info;
        info.Set(5, 10, 10, 40, 140, true, true, false, false, false, false);
        slider = new GSliderRange2(&root, info, 7, {14, 4}, {14, 131}, {26, 4}, {26, 131}, {0, 70});
        slider->SetImage(0, Plain(10, 8, kUpper));
        slider->SetImage(1, Plain(10, 6, kLower));
        slider->SetImage(2, Plain(40, 140, kBand));
        slider->SetThumbOffset({5, 8}, 0);
        slider->SetThumbOffset({5, 0}, 1);
        slider->SetBandHalfWidth(4);
        slider->SetValue(upper, false, false, false, 0, GControl::kMouseEdit);
        slider->SetValue(lower, false, false, false, 1, GControl::kMouseEdit);
        Open(slider);
        root.RedrawAll();
    }
    GRGB At(long x, long y) const { return ScreenPixel(10 + x, 10 + y); }
    long Value(long id) const { return slider->GetValue(id); }
};

TEST(ImageRangeSlider, TheBandReachesFromTheThumbsToTheReferenceLine) {
    Range2Fixture f(110, 90);  // places at y 21 and 41, both above the line
    struct Case {
        long x, y;
        GRGB colour;
    };
    // The column (x 10..17) runs from 21 to 41, the sides from 21 to 70.
    for (const Case c : {Case{12, 30, kBand}, {12, 45, kFace}, {2, 60, kBand}, {30, 70, kBand}, {30, 71, kFace},
                         {2, 20, kFace}, {14, 18, kUpper}, {26, 43, kLower}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST(ImageRangeSlider, PressesNeedBothThumbImagesAndMissTheUpperThumbsBottomRows) {
    Range2Fixture f(110, 90);  // the upper thumb's image at (9, 13)..(19, 21)
    for (const auto& [p, part] : {std::pair{Point{14, 16}, H{1, 0}}, {Point{14, 17}, H{3, 0}},
                                  {Point{26, 46}, H{2, 1}}, {Point{2, 100}, H{3, 0}}, {Point{40, 10}, H{0, -1}}})
        EXPECT_EQ(f.slider->HitTestHotSpot(p), part) << p.x << ", " << p.y;
    f.slider->SetImage(1, GRP<GImage>());
    EXPECT_EQ(f.slider->HitTestHotSpot({14, 16}), (H{0, -1}));
    EXPECT_EQ(f.slider->HitTestHotSpot({2, 100}), (H{0, -1}));
}

TEST(ImageRangeSlider, ABandDragAgainstTheTopKeepsTheDistance) {
    Range2Fixture f(100, 40);
    f.Press(10 + 35, 10 + 60);
    f.Drag(10 + 35, 10 + 50);
    EXPECT_EQ(f.Value(0), 110);
    EXPECT_EQ(f.Value(1), 50);
    f.Drag(10 + 35, 10 + 2);
    EXPECT_EQ(f.Value(0), 127);
    EXPECT_EQ(f.Value(1), 67);
    f.Drag(10 + 35, 10 + 139);
    EXPECT_EQ(f.Value(0), 60);
    EXPECT_EQ(f.Value(1), 0);
    f.Release(10 + 35, 10 + 139);
}

TEST(ImageRangeSlider, ALowerLimitSetAboveTheUpperRaisesIt) {
    Range2Fixture f(100, 40);
    f.slider->SetValue(120, false, true, false, 1, GControl::kMouseEdit);
    EXPECT_EQ(f.Value(0), 120);
    EXPECT_NE(std::find(f.spy.log.begin(), f.spy.log.end(), "7:0:120"), f.spy.log.end()) << "the raised value is heard";
    f.slider->SetValue(10, false, false, false, 0, GControl::kMouseEdit);
    EXPECT_EQ(f.Value(1), 10);
}

}  // namespace
