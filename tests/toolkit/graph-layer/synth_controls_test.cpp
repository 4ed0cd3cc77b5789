// The synthesizer editor's body-EQ graph, knobs and two-thumb sliders in a
// root on a recording host: hot spots, drags and the values they write,
// fine-drag factors, the option-click reset and what each control draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/graph-layer/synth-editor/body_eq_view.h"
#include "toolkit/editors/sliders/kessa_double_slider.h"
#include "toolkit/graph-layer/synth-editor/kessa_knob.h"
#include "toolkit/graph-layer/synth-editor/kessa_look.h"
#include "toolkit/graph-layer/synth-editor/kessa_mod_knob.h"
#include "toolkit/graph-layer/synth-editor/kessa_radial_control.h"
#include "toolkit/graph-layer/synth-editor/kessa_sector_knob.h"
#include "toolkit/graph-layer/synth-editor/kessa_string_display.h"
#include "toolkit/graph-layer/synth-editor/material_view.h"
#include "toolkit/graph-layer/synth-editor/stereo_delay_view.h"
#include "toolkit/graph-layer/values/image_shape.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

using namespace striptest;
using HotSpot = GControl::GHotSpot;
using Point = GGeoPoint<float>;

GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// A control of the given frame in a root over a flat face; points are
// given in the control's own coordinates.
struct ControlRoot : RootFixture {
    long left = 0, top = 0;
    ControlRoot() { new CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200)); }
    void PressAt(float x, float y, platform::appkit::Modifiers keys = {}) { Press(left + x, top + y, keys); }
    void DragTo(float x, float y, platform::appkit::Modifiers keys = {}) { Drag(left + x, top + y, keys); }
    void ReleaseAt(float x, float y) { Release(left + x, top + y); }
    void HoverAt(float x, float y) { root.OnHostMouseMoved(GMouseEvent({float(left) + x, float(top) + y}, {})); }
};

// ---- Body EQ ----

struct BodyEq : ControlRoot {
    GAGKessaBodyEQView* view;
    explicit BodyEq(long width = 300) {
        left = 0;
        top = 10;
        view = new GAGKessaBodyEQView(&root, Frame(7, left, top, width, 100));
        // Ranges that make the drag's share of each range easy to see.
        view->SetValueRange(0, 0, 1, 0);
        view->SetValueRange(100, 0, 1000, 1);
        view->SetValueRange(100, 0, 1000, 2);
        view->SetValueRange(100, 0, 1000, 3);
        view->SetValueRange(20, 0, 100, 4);
        Open(view);
    }
    void SingleMode() {
        view->SetValueParamId(5, 0);
        view->SetValue(1, true, false, true, 0, GControl::kMouseEdit);
    }
};

TEST(KessaBodyEq, MiddleBandDragsItsValueUpAndValueFourSideways) {
    BodyEq f;
    ASSERT_TRUE(f.view->IsBandMode());
    f.PressAt(150, 50);
    EXPECT_EQ(f.view->GetClickHotSpot(), (HotSpot{2, 2}));
    f.DragTo(200, 30);
    // 50 px right: half of value 4's range; 20 px up: a fifth of value 2's.
    EXPECT_EQ(f.view->GetValue(4), 20 + 100 / 2);
    EXPECT_EQ(f.view->GetValue(2), 100 + 1000 / 5);
    EXPECT_EQ(f.view->GetFirstShownId(), 4);
    EXPECT_EQ(f.view->GetSecondShownId(), 2);
    f.ReleaseAt(200, 30);
    EXPECT_EQ(f.view->GetFirstShownId(), -1);
    EXPECT_EQ(f.view->GetSecondShownId(), -1);
    EXPECT_EQ(f.view->GetValue(2), 300);
    // The listeners heard the edit of both values begin and end.
    const Strings& log = f.spy.log;
    for (const char* expected : {"-12:7:2", "-12:7:4", "-13:7:2", "-13:7:4"})
        EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << expected;
}

TEST(KessaBodyEq, OuterBandsDragOnlyUpAndDown) {
    struct Case {
        float x;
        long band;
    };
    for (const Case c : {Case{50, 1}, Case{0, 1}, Case{299, 3}}) {
        BodyEq f;
        f.PressAt(c.x, 50);
        EXPECT_EQ(f.view->GetClickHotSpot(), (HotSpot{c.band, c.band})) << c.x;
        f.DragTo(c.x + 40, 50);
        EXPECT_EQ(f.view->GetValue(4), 20) << "sideways changes nothing";
        EXPECT_EQ(f.view->GetFirstShownId(), -1);
        EXPECT_EQ(f.view->GetSecondShownId(), c.band);
        f.DragTo(c.x, 60);
        EXPECT_EQ(f.view->GetValue(c.band), 100 - 1000 / 10) << "10 px down";
        f.ReleaseAt(c.x, 60);
    }
}

TEST(KessaBodyEq, BeyondTheBandsAndWithoutWidthNothingIsTaken) {
    BodyEq f;
    // x 300 is band 3 of 3 (a fourth band) and falls to the layer, whose
    // curve takes no press.
    EXPECT_EQ(f.view->HitTestHotSpot({300, 50}).part, 0);
    BodyEq flat(0);
    EXPECT_EQ(flat.view->HitTestHotSpot({0, 50}).part, 0);
    EXPECT_EQ(flat.view->HitTestHotSpot({10, 50}).part, 0);
}

TEST(KessaBodyEq, SingleModeIsOneHandleForValuesOneAndTwo) {
    BodyEq f;
    f.SingleMode();
    ASSERT_FALSE(f.view->IsBandMode());
    f.PressAt(20, 50);
    EXPECT_EQ(f.view->GetClickHotSpot(), (HotSpot{2, 1}));
    EXPECT_EQ(f.view->GetFirstShownId(), 2);
    EXPECT_EQ(f.view->GetSecondShownId(), 1);
    f.DragTo(45, 40);
    EXPECT_EQ(f.view->GetValue(2), 100 + 250);
    EXPECT_EQ(f.view->GetValue(1), 100 + 100);
    EXPECT_EQ(f.view->GetValue(4), 20);
    f.ReleaseAt(45, 40);
    // Bound but at its minimum, value 0 keeps band mode.
    f.view->SetValue(0, true, false, true, 0, GControl::kMouseEdit);
    EXPECT_TRUE(f.view->IsBandMode());
}

TEST(KessaBodyEq, OptionClickResetsTheBandValues) {
    struct Case {
        float x;
        bool single;
        platform::appkit::Modifiers keys;
        std::vector<long> reset;
    };
    const platform::appkit::Modifiers optionShift{false, true, false, true};
    const Case cases[] = {
        {150, false, keys::kOption, {2, 4}},
        {50, false, keys::kOption, {1}},
        {150, true, keys::kOption, {1}},
        {150, false, optionShift, {}},
    };
    for (const Case& c : cases) {
        BodyEq f;
        if (c.single) f.SingleMode();
        f.view->SetResetToDefaultEnabled(true);
        for (long id = 1; id <= 4; ++id) f.view->SetResetValue(7, id);
        f.PressAt(c.x, 50, c.keys);
        f.ReleaseAt(c.x, 50);
        for (long id = 1; id <= 4; ++id) {
            const bool expected = std::find(c.reset.begin(), c.reset.end(), id) != c.reset.end();
            EXPECT_EQ(f.view->GetValue(id) == 7, expected) << "x " << c.x << " id " << id;
        }
    }
}

TEST(KessaBodyEq, TheFirstMovementLightsTheBandAndLeavingClearsIt) {
    BodyEq f;
    f.root.OnHostMouseMoved(GMouseEvent({150, 60}, {}));
    f.HoverAt(150, 50);
    EXPECT_EQ(f.view->GetHoverHotSpot().part, 2);
    f.HoverAt(40, 50);
    EXPECT_EQ(f.view->GetHoverHotSpot().part, 1);
    f.root.OnHostMouseMoved(GMouseEvent({150, 150}, {}));
    EXPECT_LE(f.view->GetHoverHotSpot().part, 0);
}

TEST(KessaBodyEq, TheHoveredBandIsLitAndTheMiddleBandAsACross) {
    // A view of 150 x 100 at (0, 10): bands 50 px wide; the cross's arms
    // are a sixth of the width (25 px) above and below the middle height.
    BodyEq f(150);
    const auto lit = [&](long x, long y) { return f.ScreenPixel(x, 10 + y) != kFace; };
    f.root.RedrawAll();
    EXPECT_FALSE(lit(10, 5));
    f.root.OnHostMouseMoved(GMouseEvent({75, 60}, {}));
    f.HoverAt(75, 50);
    f.root.RedrawAll();
    EXPECT_TRUE(lit(75, 5)) << "the middle band";
    EXPECT_TRUE(lit(10, 50)) << "the cross reaches the left edge";
    EXPECT_TRUE(lit(145, 70)) << "and the right edge";
    EXPECT_FALSE(lit(10, 20)) << "but not above its arm";
    EXPECT_FALSE(lit(145, 80)) << "nor below it";
    f.HoverAt(20, 50);
    f.root.RedrawAll();
    EXPECT_TRUE(lit(10, 5));
    EXPECT_FALSE(lit(75, 5));
    EXPECT_FALSE(lit(145, 50));
    f.view->Disable(true);
    f.root.RedrawAll();
    EXPECT_FALSE(lit(10, 5)) << "a disabled view lights nothing";
}

// ---- Stereo-delay pad ----

// A pad of 100 x 60 at (20, 10); values 0..90 and 0..50, so that one pixel
// of the plot (5, 5)-(95, 55) is one step of either value.
struct StereoDelay : ControlRoot {
    GAGKessaStereoDelayView* view;
    StereoDelay() {
        left = 20;
        top = 10;
        view = new GAGKessaStereoDelayView(&root, Frame(13, left, top, 100, 60));
        view->SetValueRange(45, 0, 90, 0);
        view->SetValueRange(25, 0, 50, 1);
        Open(view);
        view->RefreshValues(false);
    }
    // The plot's pixel of a pair of values.
    static Point Px(float v0, float v1) { return {5 + v0, 55 - v1}; }
};

TEST(KessaStereoDelay, ThePointMovesBothValuesEachLineOne) {
    StereoDelay f;
    ASSERT_NE(f.view->GetLayer(0), nullptr);
    EXPECT_EQ(f.view->GetLayer(0)->GetPxRect(), (GGeoRect<float>(5, 5, 95, 55)));
    struct Case {
        Point from, by;
        long value0, value1;
    };
    const Case cases[] = {
        {StereoDelay::Px(45, 25), {10, -10}, 55, 35},  // the point
        {StereoDelay::Px(10, 25), {10, -10}, 45, 35},  // the horizontal line, away from the point
        {StereoDelay::Px(45, 5), {10, -10}, 55, 25},   // the vertical line
    };
    for (const Case& c : cases) {
        StereoDelay g;
        g.PressAt(c.from.x, c.from.y);
        const Point to{c.from.x + c.by.x, c.from.y + c.by.y};
        g.DragTo(to.x, to.y);
        EXPECT_EQ(g.view->GetShownXId(), 0);
        EXPECT_EQ(g.view->GetShownYId(), 1);
        g.ReleaseAt(to.x, to.y);
        EXPECT_EQ(g.view->GetShownXId(), -1);
        EXPECT_EQ(g.view->GetShownYId(), -1);
        EXPECT_NEAR(g.view->GetValue(0), c.value0, 1) << c.from.x << "," << c.from.y;
        EXPECT_NEAR(g.view->GetValue(1), c.value1, 1) << c.from.x << "," << c.from.y;
    }
    // A press on nothing shows no boxes.
    f.PressAt(90, 8);
    EXPECT_EQ(f.view->GetShownXId(), -1);
    f.ReleaseAt(90, 8);
}

// ---- Material graph ----

// A graph of 110 x 100 at (10, 10), plot (5, 5)-(105, 95); every value 0..100.
struct Material : ControlRoot {
    GAGKessaMaterialView* view;
    Material() {
        left = 10;
        top = 10;
        view = new GAGKessaMaterialView(&root, Frame(14, left, top, 110, 100));
        const long start[9] = {50, 20, 80, 50, 30, 70, 20, 10, 10};
        for (long id = 0; id < 9; ++id) view->SetValueRange(start[id], 0, 100, id);
    }
    void OpenView() {
        Open(view);
        view->RefreshValues(false);
        // The handle of the main point is its picture, 13 px round its centre.
        if (auto* main = static_cast<GAGVsImagePoint*>(Shape(1)))
            main->SetImage(GAGVsImagePoint::kHandleImage, Plain(13, 13, GRGB(255, 158, 110, 66)), 0);
    }
    static Point Px(float x, float y) { return {5 + x, 95 - y * 0.9f}; }
    GAGShape* Shape(long id) const { return view->GetLayer(0)->GetShape(id); }
};

TEST(KessaMaterial, PressesShowTheBoxesOfWhatTheyEdit) {
    Material f;
    f.OpenView();
    struct Case {
        Point at;
        long first, second;
        GRGB colour;
    };
    const Case cases[] = {
        {Material::Px(50, 50), 0, 3, {255, 158, 110, 66}},
        {Material::Px(50, 20), -1, 6, {255, 122, 157, 173}},   // the stop point
        {Material::Px(10, 20), -1, 6, {255, 122, 157, 173}},   // the stop line
        {Material::Px(20, 30), 1, 4, {255, 76, 153, 76}},      // the low scale point
        {Material::Px(20, 90), 1, 4, {255, 76, 153, 76}},      // its vertical line
    };
    for (const Case& c : cases) {
        f.PressAt(c.at.x, c.at.y);
        EXPECT_EQ(f.view->GetFirstShownId(), c.first) << c.at.x << "," << c.at.y;
        EXPECT_EQ(f.view->GetSecondShownId(), c.second) << c.at.x << "," << c.at.y;
        EXPECT_EQ(f.view->GetBoxColour(), c.colour);
        f.ReleaseAt(c.at.x, c.at.y);
        EXPECT_EQ(f.view->GetFirstShownId(), -1);
        EXPECT_EQ(f.view->GetSecondShownId(), -1);
    }
    // Hovering never shows them.
    f.HoverAt(Material::Px(50, 50).x, Material::Px(50, 50).y);
    EXPECT_EQ(f.view->GetSecondShownId(), -1);
}

TEST(KessaMaterial, GuideLinesDragTheirOwnValueOnly) {
    Material f;
    f.OpenView();
    // The low vertical line, away from its point: sideways writes value 1
    // and the low point follows; up and down changes nothing.
    const Point line = Material::Px(20, 80);
    f.PressAt(line.x, line.y);
    f.DragTo(line.x + 10, line.y - 20);
    f.ReleaseAt(line.x + 10, line.y - 20);
    EXPECT_NEAR(f.view->GetValue(1), 30, 1);
    EXPECT_EQ(f.view->GetValue(4), 30);
    auto* low = static_cast<GAGVsPoint*>(f.Shape(2));
    EXPECT_NEAR(low->GetValueXY().x, f.view->GetValue(1) / 100.0, 1e-6);
    // The stop point dragged sideways keeps value 0 and the x of value 0.
    const Point stop = Material::Px(50, 20);
    f.PressAt(stop.x, stop.y);
    f.DragTo(stop.x + 20, stop.y);
    f.ReleaseAt(stop.x + 20, stop.y);
    EXPECT_EQ(f.view->GetValue(0), 50);
    EXPECT_NEAR(static_cast<GAGVsPoint*>(f.Shape(4))->GetValueXY().x, 0.5, 1e-6);
}

TEST(KessaMaterial, MarkerFollowsItsSwitchAndTakesNoPress) {
    Material f;
    f.OpenView();
    EXPECT_FALSE(f.Shape(GAGKessaMaterialView::kMarkerId)->IsEditable());
    f.view->SetValueRange(0, 0, 1, GAGKessaMaterialView::kMarkerSwitch);
    EXPECT_FALSE(f.Shape(GAGKessaMaterialView::kMarkerId)->IsVisible());
    f.view->SetValue(1, true, false, true, GAGKessaMaterialView::kMarkerSwitch, GControl::kMouseEdit);
    EXPECT_TRUE(f.Shape(GAGKessaMaterialView::kMarkerId)->IsVisible());
    // The marker sits at (10, 10); a press there moves nothing.
    const Point marker = Material::Px(10, 10);
    f.PressAt(marker.x, marker.y);
    f.DragTo(marker.x + 10, marker.y - 10);
    f.ReleaseAt(marker.x + 10, marker.y - 10);
    EXPECT_EQ(f.view->GetValue(7), 10);
    EXPECT_EQ(f.view->GetValue(8), 10);
}

TEST(KessaMaterial, GroupsAreShownAndHiddenTogether) {
    Material f;
    // Before the view is shown every call sets its group.
    f.view->Hide(false);
    f.OpenView();
    EXPECT_TRUE(f.view->ShowLowScale(false));
    EXPECT_TRUE(f.view->ShowLowScale(false));
    f.view->Show(false);
    EXPECT_TRUE(f.view->ShowLowScale(true));
    EXPECT_FALSE(f.view->ShowLowScale(true));
    EXPECT_TRUE(f.view->ShowLowScale(false));
    EXPECT_FALSE(f.view->ShowLowScale(false));
    for (long id : {2L, 16L, 17L}) EXPECT_FALSE(f.Shape(id)->IsVisible()) << id;
    EXPECT_TRUE(f.Shape(3)->IsVisible());
    EXPECT_TRUE(f.view->ShowStopLevel(false));
    EXPECT_FALSE(f.Shape(4)->IsVisible());
    EXPECT_FALSE(f.Shape(20)->IsVisible());
}

// ---- Spread knob ----

struct SpreadKnob : ControlRoot {
    GKessaKnob* knob;
    SpreadKnob() {
        left = 100;
        top = 50;
        knob = new GKessaKnob(&root, Frame(8, left, top, 50, 50), 8);
        for (long id = 0; id < 4; ++id) knob->SetValueRange(0, 0, 150, id);
        // Opaque halves: image 0 on top grabs the spread, image 1 below it
        // the position.
        knob->SetImage(GKessaKnob::kSpreadImage, Plain(50, 25, GRGB(255, 90, 90, 90)), 0);
        knob->SetImage(GKessaKnob::kPositionImage, Plain(50, 25, GRGB(255, 60, 60, 60)), 0);
        Open(knob);
    }
};

TEST(KessaSpreadKnob, GeometriesAndTheSpreadAngle) {
    SpreadKnob f;
    for (long id = 0; id < 4; ++id) {
        EXPECT_EQ(f.knob->GetCenter(id), (Point{25, 25}));
        EXPECT_FLOAT_EQ(f.knob->GetRadius(id), 21);
        EXPECT_FLOAT_EQ(f.knob->GetRadius2(id), 21);
    }
    EXPECT_FLOAT_EQ(f.knob->GetSpan(0), 135);
    EXPECT_FLOAT_EQ(f.knob->GetSpan(2), 135);
    for (long v : {0L, 50L, 75L, 150L}) {
        f.knob->SetValue(v, true, false, true, 1, GControl::kMouseEdit);
        EXPECT_NEAR(f.knob->GetSpreadAngle(), v / 150.0 * 135.0, 1e-4) << v;
    }
}

TEST(KessaSpreadKnob, ImagesGrabTheirValueAndDragVertically) {
    SpreadKnob f;
    f.PressAt(25, 10);
    EXPECT_EQ(f.knob->GetClickHotSpot(), (HotSpot{GKessaKnob::kSpreadPart, 1}));
    EXPECT_EQ(f.knob->GetPressedColumn(GKessaKnob::kSpreadImage), 1);
    f.DragTo(25, 10 - 75);
    EXPECT_EQ(f.knob->GetValue(1), 75) << "150 px sweep the whole range";
    f.ReleaseAt(25, 10 - 75);
    EXPECT_EQ(f.knob->GetPressedColumn(GKessaKnob::kSpreadImage), 0);

    f.PressAt(25, 40);
    EXPECT_EQ(f.knob->GetClickHotSpot(), (HotSpot{GKessaKnob::kPositionPart, 0}));
    f.DragTo(25, 40 - 30);
    EXPECT_EQ(f.knob->GetValue(0), 30);
    f.ReleaseAt(25, 40 - 30);
    EXPECT_EQ(f.knob->GetValue(1), 75);
}

TEST(KessaSpreadKnob, AClickBesideTheImagesTakesNothing) {
    SpreadKnob f;
    f.knob->SetImage(GKessaKnob::kPositionImage, Plain(50, 25, GRGB(0, 0, 0, 0)), 0);
    f.knob->SetValue(40, true, false, true, 0, GControl::kMouseEdit);
    EXPECT_EQ(f.knob->HitTestHotSpot({25, 40}).part, 0);
    f.PressAt(25, 40);
    f.DragTo(25, 0);
    f.ReleaseAt(25, 0);
    EXPECT_EQ(f.knob->GetValue(0), 40);
}

// ---- Modulation knob ----

struct ModKnob : ControlRoot {
    GKessaModKnob* knob;
    explicit ModKnob(long n = 13) {
        left = 100;
        top = 50;
        knob = new GKessaModKnob(&root, Frame(9, left, top, 100, 100), 9, {50, 50}, n);
        for (long id = 0; id < knob->GetValueCount(); ++id) knob->SetValueRange(0, 0, 100, id);
        Open(knob);
    }
    // A point at a distance from the centre in a direction (degrees,
    // counter-clockwise on the screen).
    static Point At(float distance, float angle) {
        const double a = angle * M_PI / 180.0;
        return {float(50 + distance * std::cos(a)), float(50 - distance * std::sin(a))};
    }
};

TEST(KessaModKnob, SevenGeometriesOnTheirRadii) {
    ModKnob f;
    ASSERT_EQ(f.knob->GetValueCount(), 10);
    ASSERT_EQ(f.knob->GetGeometrieCount(), 7);
    EXPECT_EQ(f.knob->GetFirstSwitch(), 7);
    EXPECT_FLOAT_EQ(f.knob->GetSpan(1), 306);
    EXPECT_FLOAT_EQ(f.knob->GetSpan(0), 306);
    for (long id : {2L, 3L, 4L, 5L}) EXPECT_FLOAT_EQ(f.knob->GetSpan(id), 88) << id;
    EXPECT_FLOAT_EQ(f.knob->GetSpan(6), 44);
    EXPECT_FLOAT_EQ(f.knob->GetRadius(1), 14);
    EXPECT_FLOAT_EQ(f.knob->GetRadius2(1), 23);
    EXPECT_FLOAT_EQ(f.knob->GetRadius(0), 0);
}

TEST(KessaModKnob, HitTestByDistanceAndSector) {
    struct Case {
        float distance, angle;
        HotSpot expected;
    };
    const Case cases[] = {
        {0, 0, {GSliderRadial::kVerticalPart, 1}},  {19, 45, {GSliderRadial::kVerticalPart, 1}},
        {20, 45, {GSliderRadial::kRingPart, 1}},    {26, 200, {GSliderRadial::kRingPart, 1}},
        {35, 180, {GSliderRadial::kRingPart, 2}},   {42, 180, {GSliderRadial::kRingPart, 2}},
        {43, 180, {0, 0}},                          {35, 0, {GSliderRadial::kRingPart, 3}},
        {35, 270, {GSliderRadial::kRingPart, 6}},   {35, 90, {0, 0}},
    };
    ModKnob f;
    for (const Case& c : cases)
        EXPECT_EQ(f.knob->HitTestHotSpot(ModKnob::At(c.distance, c.angle)), c.expected)
            << c.distance << " at " << c.angle;
    // The bottom sector goes with its switch at the count word or above.
    f.knob->SetValue(13, true, false, true, 8, GControl::kMouseEdit);
    f.knob->SetValueRange(13, 0, 20, 8);
    EXPECT_FALSE(f.knob->IsSixthShown());
    EXPECT_EQ(f.knob->HitTestHotSpot(ModKnob::At(35, 270)), (HotSpot{0, 0}));
}

TEST(KessaModKnob, ASmallerCountWordLeavesTheOuterValuesOut) {
    ModKnob f(9);  // six values: geometries 0 to 5, of which 0 to 2 are values
    EXPECT_EQ(f.knob->GetFirstSwitch(), 3);
    EXPECT_EQ(f.knob->HitTestHotSpot(ModKnob::At(35, 180)), (HotSpot{GSliderRadial::kRingPart, 2}));
    EXPECT_EQ(f.knob->HitTestHotSpot(ModKnob::At(35, 0)), (HotSpot{0, 0}));
    EXPECT_EQ(f.knob->HitTestHotSpot(ModKnob::At(35, 270)), (HotSpot{0, 0}));
}

TEST(KessaModKnob, FineDragSlowsOnlyTheOuterSectors) {
    ModKnob f;
    struct Case {
        long id, mode;
        float scale;
    };
    for (const Case c : {Case{2, 2, 0.125f}, Case{3, 1, 0.25f}, Case{6, 2, 0.125f}, Case{1, 2, 1},
                         Case{0, 1, 1}, Case{2, -1, 1}})
        EXPECT_FLOAT_EQ(f.knob->GetMouseScale(c.id, c.mode), c.scale) << c.id << " mode " << c.mode;
}

// ---- Sector knob ----

struct SectorKnob : ControlRoot {
    GKessaSectorKnob* knob;
    SectorKnob() {
        knob = new GKessaSectorKnob(&root, Frame(11, 0, 0, 220, 200), 11);
        for (long id = 0; id < 12; ++id) knob->SetValueRange(0, 0, 100, id);
        Open(knob);
    }
    static Point At(float distance, float angle) {
        const double a = angle * M_PI / 180.0;
        return {float(109 + distance * std::cos(a)), float(110 - distance * std::sin(a))};
    }
};

TEST(KessaSectorKnob, ShowFlagsDecideWhichRingsAreHit) {
    SectorKnob f;
    const Point inner = SectorKnob::At(70, 90), middle = SectorKnob::At(85, 90), outer = SectorKnob::At(100, 90);
    EXPECT_EQ(f.knob->HitTestHotSpot(middle), (HotSpot{GSliderRadial::kRingPart, 0}));
    EXPECT_EQ(f.knob->HitTestHotSpot(inner).part, 0);
    EXPECT_EQ(f.knob->HitTestHotSpot(outer).part, 0);
    EXPECT_TRUE(f.knob->SetShowInner(true));
    EXPECT_FALSE(f.knob->SetShowInner(true));
    EXPECT_TRUE(f.knob->SetShowOuter(true));
    EXPECT_EQ(f.knob->HitTestHotSpot(inner), (HotSpot{GSliderRadial::kRingPart, 1}));
    EXPECT_EQ(f.knob->HitTestHotSpot(outer), (HotSpot{GSliderRadial::kRingPart, 2}));
    // The right and left sectors; the dot values on their rings never take
    // the press.
    EXPECT_EQ(f.knob->HitTestHotSpot(SectorKnob::At(85, 0)), (HotSpot{GSliderRadial::kRingPart, 3}));
    EXPECT_EQ(f.knob->HitTestHotSpot(SectorKnob::At(85, 180)), (HotSpot{GSliderRadial::kRingPart, 6}));
    EXPECT_EQ(f.knob->HitTestHotSpot(SectorKnob::At(85, 270)).part, 0) << "between the sectors";
    // The left outer ring holds 8 and the extra value 9 above it.
    EXPECT_EQ(f.knob->HitTestHotSpot(SectorKnob::At(100, 180)), (HotSpot{GSliderRadial::kRingPart, 8}));
    f.knob->SetShowExtra(true);
    EXPECT_EQ(f.knob->HitTestHotSpot(SectorKnob::At(100, 180)), (HotSpot{GSliderRadial::kRingPart, 9}));
}

TEST(KessaSectorKnob, SwitchesReadMissingValuesAsDotsOnAndSmall) {
    SectorKnob f;
    EXPECT_TRUE(f.knob->IsDotSwitchOn());
    EXPECT_FALSE(f.knob->IsDotLarge());
    f.knob->SetValueRange(0, 0, 1, GKessaSectorKnob::kDotSwitch);
    EXPECT_FALSE(f.knob->IsDotSwitchOn());
    f.knob->SetValueRange(0, 0, 1, GKessaSectorKnob::kLargeDotSwitch);
    EXPECT_FALSE(f.knob->IsDotLarge());
    f.knob->SetValue(1, true, false, true, GKessaSectorKnob::kLargeDotSwitch, GControl::kMouseEdit);
    EXPECT_TRUE(f.knob->IsDotLarge());
    for (long id : {0L, 4L, 8L}) EXPECT_FLOAT_EQ(f.knob->GetMouseScale(id, 2), 0.5f) << id;
    for (long id : {9L, 10L, 11L}) EXPECT_FLOAT_EQ(f.knob->GetMouseScale(id, 2), 1.0f) << id;
}

TEST(KessaSectorKnob, PointerTriangleCorners) {
    const auto tri = GKessaSectorKnob::PointerTriangle({100, 100}, 50, 90, 5, 4);
    EXPECT_NEAR(tri[0].x, 100, 1e-3);
    EXPECT_NEAR(tri[0].y, 50, 1e-3);
    const double a1 = 86 * M_PI / 180, a2 = 94 * M_PI / 180;
    EXPECT_NEAR(tri[1].x, 100 + 45 * std::cos(a1), 1e-3);
    EXPECT_NEAR(tri[1].y, 100 - 45 * std::sin(a1), 1e-3);
    EXPECT_NEAR(tri[2].x, 100 + 45 * std::cos(a2), 1e-3);
    EXPECT_NEAR(tri[2].y, 100 - 45 * std::sin(a2), 1e-3);
}

// ---- Option-click reset ----

TEST(KessaReset, OptionAloneAsksForAResetBetweenBeginAndEnd) {
    SectorKnob f;
    f.knob->SetResetRequestEnabled(true);
    const Point middle = SectorKnob::At(85, 0);
    f.PressAt(middle.x, middle.y, {false, true, false, true});
    f.ReleaseAt(middle.x, middle.y);
    // Option with shift is a plain (fine) press, not a reset.
    EXPECT_EQ(std::count(f.spy.log.begin(), f.spy.log.end(), "-17:11:3"), 0);
    f.spy.log.clear();
    f.PressAt(middle.x, middle.y, keys::kOption);
    f.ReleaseAt(middle.x, middle.y);
    EXPECT_EQ(f.spy.log, (Strings{"-12:11:3", "-17:11:3", "-13:11:3"}));

    SectorKnob d;
    d.knob->SetResetToDefaultEnabled(true);
    d.knob->SetResetValue(40, 3);
    d.knob->SetValue(90, true, false, true, 3, GControl::kMouseEdit);
    d.PressAt(middle.x, middle.y, keys::kOption);
    d.ReleaseAt(middle.x, middle.y);
    EXPECT_EQ(d.knob->GetValue(3), 40);
    const Strings& log = d.spy.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "-14:11:3"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "-15:11:3"), log.end()) << "the reset's edit ends";
}

// ---- Radial control ----

TEST(KessaRadialControl, MissingSwitchesShowASmallDotAndResetsSkipTheSwitch) {
    ControlRoot f;
    f.left = 50;
    f.top = 50;
    auto* knob = new GKessaRadialControl(&f.root, Frame(15, 50, 50, 60, 60), 15, {30, 30}, 20, 24, 10, 28, 225, -45);
    knob->SetValueRange(10, 0, 100, 0);
    knob->SetValueRange(0, 0, 100, 1);
    EXPECT_TRUE(knob->IsDotShown()) << "no value 2: the switch reads as on";
    EXPECT_FALSE(knob->IsDotLarge());
    EXPECT_EQ(knob->GetGeometrieCount(), 4);
    EXPECT_FLOAT_EQ(knob->GetOriginAngle(1), 90);
    EXPECT_FLOAT_EQ(knob->GetRadius2(0), 24);
    EXPECT_FLOAT_EQ(knob->GetRadius(2), 0);
    for (long id : {1L, 2L, 3L}) knob->SetValueRange(0, 0, 100, id);
    for (long id : {0L, 1L, 2L, 3L}) {
        knob->SetValue(60, true, false, true, id, GControl::kMouseEdit);
        knob->SetResetValue(5, id);
    }
    knob->SetResetToDefaultEnabled(true);
    f.Open(knob);
    // The disc inside the inner radius takes the press for value 0.
    f.PressAt(30, 30, keys::kOption);
    f.ReleaseAt(30, 30);
    EXPECT_EQ(knob->GetValue(0), 5);
    EXPECT_EQ(knob->GetValue(1), 5);
    EXPECT_EQ(knob->GetValue(2), 60) << "the dot switch is never reset";
    EXPECT_EQ(knob->GetValue(3), 5);
}

// ---- String display ----

// A display of 200 x 105 at (10, 10) whose string lies in (20, 20)-(180, 85);
// thumbs of 8 x 8 px, opaque.
struct StringDisplay : ControlRoot {
    GKessaStringManipulator* strings;
    StringDisplay() {
        left = 10;
        top = 10;
        strings = new GKessaStringManipulator(&root, Frame(16, left, top, 200, 105), 16, {20, 20, 180, 85});
        for (long id = 0; id < GKessaStringManipulator::kValues; ++id) strings->SetValueRange(0, 0, 100, id);
        for (long id = 0; id <= 11; ++id) strings->SetImage(id, Plain(8, 8, GRGB(255, 200, 200, 200)), 0);
        Open(strings);
    }
};

TEST(KessaStringDisplay, CurveWidthFollowsValueNineteen) {
    StringDisplay f;
    EXPECT_FLOAT_EQ(f.strings->GetStringWidth(), 0.75f) << "no value 19 yet";
    f.strings->SetValueRange(0, 10, 50, GKessaStringManipulator::kWidthValue);
    struct Case {
        long value;
        float width;
    };
    for (const Case c : {Case{10, 0.75f}, Case{30, 3.75f}, Case{50, 6.75f}}) {
        f.strings->SetValue(c.value, true, false, true, GKessaStringManipulator::kWidthValue, GControl::kMouseEdit);
        EXPECT_FLOAT_EQ(f.strings->GetStringWidth(), c.width) << c.value;
    }
    EXPECT_FLOAT_EQ(f.strings->ConvertXNormedToPixel(0.5f), 80);
    EXPECT_FLOAT_EQ(f.strings->ConvertYNormedToPixel(1.0f), 0);
    EXPECT_FLOAT_EQ(f.strings->ConvertYNormedToPixel(-1.0f), 65);
}

TEST(KessaStringDisplay, CoupledThumbsMoveTogetherAndOnlyTheLowerRowIsGrabbed) {
    StringDisplay f;
    f.strings->SetValue(40, true, false, true, 2, GControl::kMouseEdit);
    EXPECT_EQ(f.strings->GetValue(3), 40);
    f.strings->SetValue(70, true, false, true, 9, GControl::kMouseEdit);
    EXPECT_EQ(f.strings->GetValue(8), 70);
    EXPECT_EQ(f.strings->GetValue(2), 40) << "pairs stay apart";
    // Thumb 11 (row 98, offset (17, 16)) at value 0 sits at x 20; its
    // picture spans (3, 82)-(11, 90).
    const GControl::GHotSpot hit = f.strings->HitTestHotSpot({5, 85});
    EXPECT_EQ(hit, (GControl::GHotSpot{1, 11}));
    EXPECT_EQ(f.strings->GetGrabbedId(), 11);
    // Thumbs 0 to 5 are never grabbed: only 6 to 11 answer.
    for (long id = 6; id <= 11; ++id) f.strings->RemoveImage(id);
    EXPECT_EQ(f.strings->HitTestHotSpot({5, 85}).part, 0);
    EXPECT_EQ(f.strings->GetGrabbedId(), -1);
}

TEST(KessaStringDisplay, DraggingAThumbMovesItsPartnerUnderOneEdit) {
    StringDisplay f;
    // Thumb 8 (row 12, offset (15, 0)) at value 0: its picture starts at (5, 12).
    f.PressAt(8, 15);
    EXPECT_EQ(f.strings->GetGrabbedId(), 8);
    f.DragTo(90, 15);
    EXPECT_GT(f.strings->GetValue(8), 0);
    EXPECT_EQ(f.strings->GetValue(9), f.strings->GetValue(8));
    f.ReleaseAt(90, 15);
    EXPECT_EQ(f.strings->GetGrabbedId(), -1);
    const Strings& log = f.spy.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "-13:16:9"), log.end()) << "the partner's edit ends too";
}

TEST(KessaStringDisplay, AFlatStringUntilTheCurveIsSwitchedOn) {
    StringDisplay f;
    EXPECT_FALSE(f.strings->RenderFlatString()) << "no picture before the first drawing";
    f.root.RunUpdate();
    ASSERT_TRUE(f.strings->GetStringImage());
    const float upper[3] = {1, 0, 1}, lower[3] = {-1, 0, -1};
    ASSERT_TRUE(f.strings->RenderString(upper, lower, 0.5f));
    GRGB mid, top;
    f.strings->GetStringImage()->GetPixel(80, 32, mid);
    f.strings->GetStringImage()->GetPixel(2, 2, top);
    EXPECT_NE(mid, top) << "flat line at mid height while the curve is off";
    f.strings->SetValueRange(0, 0, 1, GKessaStringManipulator::kCurveSwitch);
    f.strings->SetValue(1, true, false, true, GKessaStringManipulator::kCurveSwitch, GControl::kMouseEdit);
    ASSERT_TRUE(f.strings->RenderString(upper, lower, 0.5f));
    GRGB corner;
    f.strings->GetStringImage()->GetPixel(1, 1, corner);
    EXPECT_NE(corner, top) << "the band reaches the top at x 0";
}

// ---- Two-thumb sliders ----

template <typename Slider>
struct DoubleSlider : ControlRoot {
    Slider* slider;
    DoubleSlider() {
        left = 10;
        top = 10;
        slider = new Slider(&root, Frame(12, left, top, 120, 20), 12);
        for (long id : {0L, 1L}) {
            slider->AddGeometrie({10, 10}, {110, 10}, {3, 3}, id);
            slider->SetImage(id, Plain(7, 7, GRGB(255, 200, 200, 200)), 0);
        }
        slider->SetValueRange(20, 0, 100, 0);
        slider->SetValueRange(80, 0, 100, 1);
        Open(slider);
    }
};

TEST(KessaDoubleSlider, TheSpanMovesOnlyTheUpperValue) {
    DoubleSlider<GKessaDoubleSlider> f;
    f.PressAt(60, 10);
    EXPECT_EQ(f.slider->GetClickHotSpot(), (HotSpot{GFXSliderDoubleLinear::kSpanPart, 1}));
    f.DragTo(70, 10);
    f.ReleaseAt(70, 10);
    EXPECT_EQ(f.slider->GetValue(0), 20);
    EXPECT_EQ(f.slider->GetValue(1), 90);
}

TEST(KessaDoubleSlider2, WithValueTwoAtItsMinimumEveryGrabMovesValueZero) {
    DoubleSlider<GKessaDoubleSlider2> f;
    EXPECT_FALSE(f.slider->IsSingle()) << "no mode value: two thumbs";
    f.slider->SetValueRange(0, 0, 1, GKessaDoubleSlider2::kModeValue);
    ASSERT_TRUE(f.slider->IsSingle());
    for (float x : {90.0f, 60.0f, 100.0f}) {
        f.slider->SetValue(20, true, false, true, 0, GControl::kMouseEdit);
        f.PressAt(x, 10);
        EXPECT_EQ(f.slider->GetClickHotSpot(), (HotSpot{GFXSliderDoubleLinear::kLowThumbPart, 0})) << x;
        f.DragTo(x - 10, 10);
        f.ReleaseAt(x - 10, 10);
        EXPECT_EQ(f.slider->GetValue(1), 80) << x;
        EXPECT_EQ(f.slider->GetValue(0), 10) << x;
    }
    f.slider->SetValue(1, true, false, true, GKessaDoubleSlider2::kModeValue, GControl::kMouseEdit);
    f.PressAt(90, 10);
    EXPECT_EQ(f.slider->GetClickHotSpot(), (HotSpot{GFXSliderDoubleLinear::kHighThumbPart, 1}));
    f.DragTo(95, 10);
    f.ReleaseAt(95, 10);
    EXPECT_EQ(f.slider->GetValue(1), 85);
}

}  // namespace
