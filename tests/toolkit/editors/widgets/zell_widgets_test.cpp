// The vocoder family's small widgets in a root on a recording host over a
// flat face: where the curve view's lines fall for two rows of positions,
// where the passive slider marks its second value and what option-click
// does to it, and which part of the film-strip knob a press hits.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/editors/widgets/zell_curve_view.h"
#include "toolkit/editors/widgets/zell_slider_passive.h"
#include "toolkit/views/special/click_zone_knob.h"

namespace {

using namespace striptest;

constexpr long kLeft = 10, kTop = 10;
constexpr GRGB kYellow(255, 255, 255, 0);

GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// Whether a pixel of that colour lies within one pixel of (x, y).
bool ColourNear(const RootFixture& f, float x, float y, const GRGB& colour) {
    for (long dx = -1; dx <= 1; ++dx)
        for (long dy = -1; dy <= 1; ++dy)
            if (f.ScreenPixel(std::lround(x) + dx, std::lround(y) + dy) == colour) return true;
    return false;
}

struct CurveFixture : RootFixture {
    static constexpr long kWidth = 100, kHeight = 50;
    GZELLCurveView* view;
    CurveFixture() {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        view = new GZELLCurveView(&root, Frame(5, kLeft, kTop, kWidth, kHeight));
        root.AttachToHost(&host);
        root.Open(true, true, true);
    }
};

TEST(ZELLCurveView, RowsAreScaledToTheWidthAndOnlyRowsZeroAndOneExist) {
    CurveFixture f;
    const float fractions[] = {0.25f, 0.5f, 0.75f};
    f.view->SetRow(fractions, 3, 0);
    ASSERT_EQ(f.view->GetRow(0).size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f.view->GetRow(0)[i], fractions[i] * CurveFixture::kWidth);
    f.view->SetRow(fractions, 3, 2);
    EXPECT_TRUE(f.view->GetRow(1).empty()) << "row 2 is ignored";
    f.view->SetRow(fractions, 0, 0);
    EXPECT_TRUE(f.view->GetRow(0).empty()) << "a count of 0 empties the row";
    EXPECT_FLOAT_EQ(f.view->GetY1(), 10.0f);
    EXPECT_FLOAT_EQ(f.view->GetY2(), 30.0f);
}

// Each pair drops from the top to y1, slants to the second row's position
// at y2 and drops on to the bottom.
TEST(ZELLCurveView, LinesJoinTheTwoRowsBetweenTheRowHeights) {
    CurveFixture f;
    const float top[] = {0.2f, 0.6f};
    const float bottom[] = {0.3f, 0.9f};
    f.view->SetRow(top, 2, 0);
    f.view->SetRow(bottom, 2, 1);
    f.view->SetRowHeights(8.0f, 28.0f);
    f.root.RedrawAll();
    for (int i = 0; i < 2; ++i) {
        const float x0 = top[i] * CurveFixture::kWidth, x1 = bottom[i] * CurveFixture::kWidth;
        EXPECT_TRUE(ColourNear(f, kLeft + x0, kTop + 4.0f, kYellow)) << i << " upper drop";
        EXPECT_TRUE(ColourNear(f, kLeft + (x0 + x1) / 2.0f, kTop + 18.0f, kYellow)) << i << " slant";
        EXPECT_TRUE(ColourNear(f, kLeft + x1, kTop + 40.0f, kYellow)) << i << " lower drop";
    }
    // Away from the lines the face shows.
    EXPECT_EQ(f.ScreenPixel(kLeft + 45, kTop + 4), kFace);
}

// A second row shorter than the first pairs only the entries it has.
TEST(ZELLCurveView, AShorterSecondRowDrawsOnlyItsPairs) {
    CurveFixture f;
    const float top[] = {0.2f, 0.6f, 0.8f};
    const float bottom[] = {0.2f};
    f.view->SetRow(top, 3, 0);
    f.view->SetRow(bottom, 1, 1);
    f.root.RedrawAll();
    EXPECT_TRUE(ColourNear(f, kLeft + 20.0f, kTop + 40.0f, kYellow));
    EXPECT_EQ(f.ScreenPixel(kLeft + 60, kTop + 4), kFace);
}

struct PassiveFixture : RootFixture {
    GZELLSliderLinear2Passive* slider;
    PassiveFixture() {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        slider = new GZELLSliderLinear2Passive(&root, Frame(5, kLeft, kTop, 201, 7), 5, {0, 7}, {200, 7});
        for (long part : {0L, 1L}) {
            slider->SetValueRange(100, 0, 200, part);
            slider->SetResetValue(100, part);
        }
        slider->SetResetToDefaultEnabled(true);
        Open(slider);
    }
};

TEST(ZELLSliderLinear2Passive, TheMarkStandsAtThePassiveValue) {
    PassiveFixture f;
    const GRGB mark(255, 255, 0, 0);
    f.slider->SetMarkLine(mark, 1.0f);
    for (long value : {40L, 150L}) {
        f.slider->SetValue(value, true, false, true, 1, 0);
        // value / 200 of the 200-pixel track.
        const float x = static_cast<float>(value);
        EXPECT_FLOAT_EQ(f.slider->GetMarkX(), x);
        f.root.RedrawAll();
        EXPECT_TRUE(ColourNear(f, kLeft + x, kTop + 3.0f, mark)) << value;
    }
}

TEST(ZELLSliderLinear2Passive, OptionClickPutsOnlyThePassiveValueBack) {
    PassiveFixture f;
    f.slider->SetValue(30, true, false, true, 0, 0);
    f.slider->SetValue(170, true, false, true, 1, 0);
    f.root.RedrawAll();
    f.Press(kLeft + 80, kTop + 3, keys::kOption);
    f.Release(kLeft + 80, kTop + 3, keys::kOption);
    EXPECT_EQ(f.slider->GetValue(1), 100);
    EXPECT_EQ(f.slider->GetValue(0), 30);
}

struct KnobFixture : RootFixture {
    GClickZoneKnob* knob;
    KnobFixture() {
        new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        knob = new GClickZoneKnob(&root, Frame(5, kLeft, kTop, 42, 42), 5, {21, 21}, 20, 223, -43, 0);
        knob->SetValueRange(0, 0, 100, 0);
        knob->SetHitRadii(14, 19);
        knob->AddZone(7, {0, 0, 6, 6}, 0);
        Open(knob);
    }
};

TEST(ClickZoneKnob, ThePressPicksTheCentreTheRingOrAZone) {
    KnobFixture f;
    struct Case {
        GGeoPoint<float> point;
        long part;
    };
    const Case cases[] = {{{21, 21}, GSliderRadial::kVerticalPart}, {{21, 21 - 13}, GSliderRadial::kVerticalPart},
                          {{21 + 17, 21}, GSliderRadial::kRingPart}, {{2, 2}, 7}, {{40, 2}, 0}};
    for (const Case& c : cases) EXPECT_EQ(f.knob->HitTestHotSpot(c.point).part, c.part) << c.point.x << "," << c.point.y;
}

TEST(ClickZoneKnob, ADragUpFromTheCentreRaisesTheValue) {
    KnobFixture f;
    f.Press(kLeft + 21, kTop + 21);
    f.Drag(kLeft + 21, kTop + 21 - 30);
    f.Release(kLeft + 21, kTop + 21 - 30);
    EXPECT_GT(f.knob->GetValue(0), 0);
}

}  // namespace
