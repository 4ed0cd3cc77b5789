// The three-thumb slider of 156 x 16 with the tracks the clavinet-style
// editor gives it, over 0..132 on each (a step a pixel), drawn from tiles
// of flat colours: the middle track follows the ends, the ends push each
// other, the band drags both, transparent pixels of the middle thumb are
// not the thumb, and the tooltip of a band drag names all three.

#include "toolkit/views/controls/three_thumb_slider.h"

#include <gtest/gtest.h>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/drawing/port.h"

namespace {

using namespace striptest;
using Point = GGeoPoint<float>;

constexpr GRGB kLow(255, 250, 0, 0), kHigh(255, 0, 250, 0), kMiddle(255, 0, 0, 250);
constexpr GRGB kRange(255, 90, 90, 90), kPosition(255, 250, 250, 0);

// The slider at (10, 10) of the root: low thumb 12 x 16, high thumb 12 x
// 16, middle thumb 8 x 16 whose two left columns are too transparent to
// grab (alpha 191).
struct ThreeThumbFixture : RootFixture {
    GTKQ4SliderLinear3* slider;
    ThreeThumbFixture(long low, long high, long middle) {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        GView::TInfo info;
        info.Set(5, 10, 10, 156, 16, true, true, false, false, false, false);
        slider = new GTKQ4SliderLinear3(&root, info, 7);
        slider->AddGeometrie({0, 0}, {132, 0}, {0, 0}, 0);
        slider->AddGeometrie({12, 0}, {144, 0}, {0, 0}, 1);
        slider->AddGeometrie({4, 0}, {140, 0}, {0, 0}, 2);
        for (long id : {0L, 1L, 2L}) slider->SetValueRange(0, 0, 132, id);
        slider->SetValue(low, false, false, false, 0, GControl::kMouseEdit);
        slider->SetValue(high, false, false, false, 1, GControl::kMouseEdit);
        slider->SetValue(middle, false, false, false, 2, GControl::kMouseEdit);
        slider->SetImage(GTKQ4SliderLinear3::kLowImage, Plain(12, 16, kLow), 0);
        slider->SetImage(GTKQ4SliderLinear3::kHighImage, Plain(12, 16, kHigh), 0);
        GRP<GImage> middleImage = Plain(8, 16, kMiddle);
        for (long y = 0; y < 16; ++y)
            for (long x = 0; x < 2; ++x) middleImage->SetPixel(x, y, GRGB(191, 0, 0, 250), GMode(kModeSrc, 255));
        slider->SetImage(GTKQ4SliderLinear3::kMiddleImage, middleImage, 0);
        slider->SetImage(GTKQ4SliderLinear3::kRangeBand, Plain(156, 16, kRange), 0);
        slider->SetImage(GTKQ4SliderLinear3::kPositionBand, Plain(156, 16, kPosition), 0);
        Open(slider);
        root.RedrawAll();
    }
    GRGB At(long x) const { return ScreenPixel(10 + x, 18); }
    long Value(long id) const { return slider->GetValue(id); }
    // Presses and drags in the slider's own coordinates.
    void PressAt(double x, double y = 8) { Press(10 + x, 10 + y); }
    void DragTo(double x, double y = 8) { Drag(10 + x, 10 + y); }
    void ReleaseAt(double x, double y = 8) { Release(10 + x, 10 + y); }
};

TEST(ThreeThumbSlider, TheMiddleTrackRunsBetweenTheEndsAndKeepsItsPlaceOnIt) {
    ThreeThumbFixture f(20, 100, 66);
    // Ends at x 20 and 12 + 100 = 112: the middle track from 24 to 104,
    // value 66 of 132 half way along it.
    EXPECT_EQ(f.slider->GetTrackStart(2), Point(24, 0));
    EXPECT_EQ(f.slider->GetTrackEnd(2), Point(104, 0));
    EXPECT_EQ(f.slider->GetValuePos(2), Point(64, 0));
    f.slider->SetValue(40, false, false, false, 0, GControl::kMouseEdit);
    EXPECT_EQ(f.slider->GetTrackStart(2), Point(44, 0));
    EXPECT_EQ(f.slider->GetValuePos(2), Point(74, 0));
    EXPECT_EQ(f.Value(2), 66);
}

TEST(ThreeThumbSlider, BandsAndThumbsLieWhereTheValuesPutThem) {
    ThreeThumbFixture f(20, 100, 66);
    struct Case {
        long x;
        GRGB colour;
    };
    // Low thumb 20..31, position band 24..64, middle thumb 64..71, range
    // band 32..111, high thumb 112..123; the middle thumb's two left columns
    // are see-through.
    for (const Case c : {Case{19, kFace}, {20, kLow}, {31, kLow}, {32, kPosition}, {63, kPosition}, {66, kMiddle},
                         {71, kMiddle}, {72, kRange}, {111, kRange}, {112, kHigh}, {123, kHigh}, {124, kFace}})
        EXPECT_EQ(f.At(c.x), c.colour) << "x " << c.x;
}

TEST(ThreeThumbSlider, EachEndPushesTheOther) {
    ThreeThumbFixture f(20, 100, 66);
    f.PressAt(25);  // on the low thumb, 5 right of its value
    f.DragTo(135);
    EXPECT_EQ(f.Value(0), 130);
    EXPECT_EQ(f.Value(1), 130) << "pushed up";
    f.ReleaseAt(135);
    EXPECT_EQ(f.At(142), kHigh);

    f.PressAt(145);  // the high thumb at 142..153
    f.DragTo(33);
    EXPECT_EQ(f.Value(1), 18);
    EXPECT_EQ(f.Value(0), 18) << "pushed down";
    f.ReleaseAt(33);
}

TEST(ThreeThumbSlider, ABandDragMovesBothEndsUntilTheHighEndStops) {
    ThreeThumbFixture f(20, 100, 66);
    f.PressAt(80);
    EXPECT_EQ(f.slider->GetClickHotSpot(), (GControl::GHotSpot{4, 0}));
    f.DragTo(90);
    EXPECT_EQ(f.Value(0), 30);
    EXPECT_EQ(f.Value(1), 110);
    EXPECT_EQ(f.slider->GetToolTipText(0), f.slider->GetValueDisplayText(0) + " ... " +
                                               f.slider->GetValueDisplayText(2) + " ... " +
                                               f.slider->GetValueDisplayText(1));
    f.DragTo(130);
    EXPECT_EQ(f.Value(0), 70);
    EXPECT_EQ(f.Value(1), 132) << "held at its maximum: the range narrows";
    f.DragTo(60);
    EXPECT_EQ(f.Value(0), 0);
    EXPECT_EQ(f.Value(1), 80) << "both moved back by the same steps from the press";
    f.ReleaseAt(60);
    EXPECT_EQ(f.slider->GetToolTipText(0), f.slider->GetValueDisplayText(0));
}

TEST(ThreeThumbSlider, OnlyOpaquePixelsOfTheMiddleThumbPickIt) {
    ThreeThumbFixture f(20, 100, 66);  // the middle thumb's image at 64..71
    using H = GControl::GHotSpot;
    struct Case {
        Point p;
        H part;
    };
    for (const Case c : {Case{{65, 8}, H{4, 0}}, {{66, 8}, H{3, 2}}, {{71, 15}, H{3, 2}}, {{25, 8}, H{1, 0}},
                         {{120, 8}, H{2, 1}}, {{31, 8}, H{1, 0}}, {{127, 8}, H{0, -1}}, {{40, 16}, H{0, -1}}})
        EXPECT_EQ(f.slider->HitTestHotSpot(c.p), c.part) << c.p.x << ", " << c.p.y;
    f.slider->RemoveImage(GTKQ4SliderLinear3::kMiddleImage);
    EXPECT_EQ(f.slider->HitTestHotSpot({25, 8}), (H{0, -1})) << "unclickable without the middle thumb";
}

}  // namespace
