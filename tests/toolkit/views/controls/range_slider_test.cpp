// The two-thumb range slider on two vertical tracks of 127 pixels over
// 0..127 (a step a pixel), drawn from flat-coloured images or as
// triangles: thumbs and band where the values put them, each thumb
// pushing the other, band drags that keep the distance against either
// end, the two-line tooltip of a band drag and the coupling from outside.

#include "toolkit/views/controls/range_slider.h"

#include <gtest/gtest.h>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/drawing/port.h"

namespace {

using namespace striptest;
using Point = GGeoPoint<float>;
using H = GControl::GHotSpot;

constexpr GRGB kUpper(255, 250, 0, 0), kLower(255, 0, 250, 0), kBar(255, 90, 90, 200);

// A 40 x 140 slider at (10, 10) of the root: value 0 on x 14, value 1 on
// x 26, both from y 4 (127) to y 131 (0). The 10 x 6 upper thumb sits
// above its place, the lower one below.
struct RangeFixture : RootFixture {
    GSliderRange* slider;
    RangeFixture(long upper, long lower, bool images = true) {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        GView::TInfo info;
        info.Set(5, 10, 10, 40, 140, true, true, false, false, false, false);
        slider = new GSliderRange(&root, info, 7, {14, 4}, {14, 131}, {26, 4}, {26, 131});
        if (images) {
            slider->SetImage(0, Plain(10, 6, kUpper));
            slider->SetImage(1, Plain(10, 6, kLower));
            slider->SetThumbOffset({5, 6}, false);
            slider->SetThumbOffset({5, 0}, true);
        }
        slider->SetImage(2, Plain(40, 140, kBar));
        slider->SetValue(upper, false, false, false, 0, GControl::kMouseEdit);
        slider->SetValue(lower, false, false, false, 1, GControl::kMouseEdit);
        Open(slider);
        root.RedrawAll();
    }
    GRGB At(long x, long y) const { return ScreenPixel(10 + x, 10 + y); }
    long Value(long id) const { return slider->GetValue(id); }
    void PressAt(double x, double y) { Press(10 + x, 10 + y); }
    void DragTo(double x, double y) { Drag(10 + x, 10 + y); }
    void ReleaseAt(double x, double y) { Release(10 + x, 10 + y); }
};

TEST(RangeSlider, ThumbsAndTheBandLieWhereTheValuesPutThem) {
    RangeFixture f(100, 40);  // places at y 4 + 27 = 31 and 4 + 87 = 91
    EXPECT_EQ(f.slider->GetThumbPos(0), Point(14, 31));
    EXPECT_EQ(f.slider->GetThumbPos(1), Point(26, 91));
    struct Case {
        long x, y;
        GRGB colour;
    };
    for (const Case c : {Case{14, 28, kUpper}, {9, 25, kUpper}, {26, 93, kLower}, {30, 96, kLower}, {2, 60, kBar},
                         {38, 32, kBar}, {38, 90, kBar}, {2, 30, kFace}, {38, 91, kFace}, {2, 120, kFace}})
        EXPECT_EQ(f.At(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST(RangeSlider, EachThumbPushesTheOther) {
    RangeFixture f(100, 40);
    f.PressAt(26, 93);  // the lower thumb, 2 below its place
    EXPECT_EQ(f.slider->GetClickHotSpot(), (H{2, 1}));
    f.DragTo(26, 23);
    EXPECT_EQ(f.Value(1), 110);
    EXPECT_EQ(f.Value(0), 110) << "pushed up";
    f.ReleaseAt(26, 23);

    f.PressAt(14, 20);  // the upper thumb at 21 - 6..21
    EXPECT_EQ(f.slider->GetClickHotSpot(), (H{1, 0}));
    f.DragTo(14, 110);
    EXPECT_EQ(f.Value(0), 20);
    EXPECT_EQ(f.Value(1), 20) << "pushed down";
    f.ReleaseAt(14, 110);
}

TEST(RangeSlider, ABandDragKeepsTheDistanceAgainstEitherEnd) {
    RangeFixture f(100, 40);
    f.PressAt(35, 60);  // the band's centre is at (14, 61)
    EXPECT_EQ(f.slider->GetClickHotSpot(), (H{3, 0}));
    f.DragTo(35, 50);
    EXPECT_EQ(f.Value(0), 110);
    EXPECT_EQ(f.Value(1), 50);
    EXPECT_EQ(f.slider->GetToolTipText(0),
              f.slider->GetValueDisplayText(1) + "\n" + f.slider->GetValueDisplayText(0))
        << "lower limit first";
    f.DragTo(35, 5);
    EXPECT_EQ(f.Value(0), 127);
    EXPECT_EQ(f.Value(1), 67);
    f.DragTo(35, 139);
    EXPECT_EQ(f.Value(1), 0);
    EXPECT_EQ(f.Value(0), 60);
    f.ReleaseAt(35, 139);
    EXPECT_EQ(f.slider->GetToolTipText(0), f.slider->GetValueDisplayText(0));
}

TEST(RangeSlider, AValueSetFromOutsideMovesTheOtherAlong) {
    RangeFixture f(100, 40);
    f.slider->SetValue(120, false, false, false, 1, GControl::kMouseEdit);
    EXPECT_EQ(f.Value(0), 120);
    f.slider->SetValue(10, false, false, false, 0, GControl::kMouseEdit);
    EXPECT_EQ(f.Value(1), 10);
    EXPECT_FLOAT_EQ(f.slider->GetMouseScale(0, 2), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(f.slider->GetMouseScale(0, 1), 0.5f);
}

TEST(RangeSlider, WithoutImagesTrianglesBesideThePlaces) {
    RangeFixture f(100, 40, false);
    const GRGB green(255, 0, 255, 0);
    EXPECT_EQ(f.At(9, 29), green) << "the upper triangle, above and left of (14, 31)";
    EXPECT_EQ(f.At(19, 92), green) << "the lower triangle, below and left of (26, 91)";
    EXPECT_EQ(f.At(16, 29), kFace) << "nothing right of the place";
    for (const auto& [p, part] : {std::pair{Point{10, 27}, H{1, 0}}, {Point{20, 95}, H{2, 1}},
                                  {Point{14, 27}, H{3, 0}}, {Point{40, 27}, H{0, -1}}})
        EXPECT_EQ(f.slider->HitTestHotSpot(p), part) << p.x << ", " << p.y;
}

}  // namespace
