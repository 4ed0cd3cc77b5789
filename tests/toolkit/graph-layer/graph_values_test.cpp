// Graph values, value mappers and the value point in a layered view on a
// recording host: the change flags, each mapper's vectors and its zero
// divisors, the point's hit rings, its clamped and masked moves, writes
// through the view's quantised values, and the option-click reset.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/graph-layer/graph_fixture.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/graph-layer/shapes/active_shape.h"
#include "toolkit/graph-layer/values/image_shape.h"
#include "toolkit/graph-layer/values/value_mapper.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

using namespace graphtest;

GAGVsPoint::Binding Bound(long idX, long idY, GAGValueMapper* mx = nullptr, GAGValueMapper* my = nullptr) {
    GAGVsPoint::Binding b;
    b.idX = idX;
    b.idY = idY;
    b.mapperX = mx;
    b.mapperY = my;
    return b;
}

// Hears every move a point announces.
struct CMoveLog : GAGActiveShape {
    using GAGActiveShape::GAGActiveShape;
    struct Move {
        double dx, dy;
    };
    std::vector<Move> moving, moved;
    bool OnPointMoving(GAGValueShape*, double dx, double dy) override {
        moving.push_back({dx, dy});
        return false;
    }
    bool OnPointMoved(GAGValueShape*, double dx, double dy) override {
        moved.push_back({dx, dy});
        return false;
    }
};

struct PointFixture : ViewFixture {
    GAGLayer* layer;
    PointFixture() : ViewFixture(2) {
        view->SetValueRange(0, 0, 100, 0);
        view->SetValueRange(0, 0, 100, 1);
        layer = WholeLayer(1);
    }
};

TEST(GraphValue, RepeatedRequestsAreFilteredAndFlagsFollowTheWrites) {
    GAGValue v;
    EXPECT_TRUE(v.SetValue(0.25));
    EXPECT_EQ(v.GetFlags(), 1);
    EXPECT_FALSE(v.SetValue(0.25));

    v.SetFlags(true);  // as after a write to the view
    EXPECT_TRUE(v.SetValue(0.5));
    EXPECT_EQ(v.GetFlags(), 1);

    // The coordinate again after another request: taken as requested, no change.
    v.SetValue(0.75);
    v.SetValue(0.5);
    v.SetFlags(false);
    EXPECT_FALSE(v.SetValue(0.5));
    EXPECT_EQ(v.GetRequestedValue(), 0.5);
    EXPECT_EQ(v.GetFlags(), 0);

    EXPECT_EQ(v.GetMappedValue(), 0);
    EXPECT_FALSE(v.SendToControl(0.3));  // no owner, no view, no mapper
}

// The value shapes of a parameter, whichever of their axes it drives;
// other shapes never answer.
TEST(GraphLayerSearch, ValueShapesAreFoundByTheirParameter) {
    PointFixture f;
    auto* both = GAGVsPoint::Create(f.layer, 1, Bound(0, 1), 6, 0.2, 0.2);
    auto* yOnly = GAGVsPoint::Create(f.layer, 2, Bound(3, 1), 6, 0.4, 0.4);
    GAGVsPoint::Create(f.layer, 3, Bound(4, 5), 6, 0.6, 0.6);
    using Found = std::set<GAGValueShape*>;
    EXPECT_EQ(f.layer->GetValueShapes(1), (Found{both, yOnly}));
    EXPECT_EQ(f.layer->GetValueShapes(0), (Found{both}));
    EXPECT_TRUE(f.layer->GetValueShapes(9).empty());
    Found found{both};
    EXPECT_FALSE(f.layer->FindValueShapes(0, found)) << "nothing new";
    EXPECT_TRUE(f.layer->FindValueShapes(3, found));
    EXPECT_EQ(found, (Found{both, yOnly}));
}

TEST(GraphValue, SendingNeedsAViewAMapperAnEnabledValueAndABoundId) {
    PointFixture f;
    GRP<GAGVmLinear> linear(new GAGVmLinear);
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(-1, 1, nullptr, linear.Get()), 6, 0.5, 0.5);
    f.OpenView();
    GAGValue unbound(p, -1, linear.Get());
    EXPECT_FALSE(unbound.SendToControl(0.3));
    GAGValue bound(p, 0, linear.Get());
    bound.SetEnabled(false);
    EXPECT_FALSE(bound.SendToControl(0.3));
    bound.SetEnabled(true);
    EXPECT_TRUE(bound.SendToControl(0.3));
    EXPECT_EQ(f.view->GetValue(0), 30);
    EXPECT_TRUE(bound.IsSent());
    EXPECT_EQ(bound.GetValue(), 0);  // the coordinate waits for the change to come back
}

TEST(GraphMappers, LinearLockedAndUpTo) {
    PointFixture f;
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(0, 1), 6, 0.5, 0.5);
    f.OpenView();
    f.view->SetValue(50, false, false, false, 0, GControl::kMouseEdit);
    GAGValue v(p, 0);

    GAGVmLinear linear;
    EXPECT_FLOAT_EQ(linear.ValueToNorm(0.25, v), 0.25f);
    EXPECT_DOUBLE_EQ(linear.NormToValue(v), 0.5);
    v.SetMax(0);
    EXPECT_EQ(linear.ValueToNorm(0.25, v), 0.0f);
    v.SetMax(1);

    GAGVmLinearLocked locked;
    EXPECT_FLOAT_EQ(locked.ValueToNorm(0.9, v), 0.5f);

    GAGVmLinearUpTo upTo;
    EXPECT_EQ(upTo.ValueToNorm(0.25, v), 0.0f);
    EXPECT_EQ(upTo.NormToValue(v), 0.0);
    EXPECT_FALSE(upTo.SetUpper(nullptr));
    auto* upper = GAGVsPoint::Create(f.layer, 2, Bound(-1, -1), 6, 0.5, 0.5);
    EXPECT_TRUE(upTo.SetUpper(upper));
    EXPECT_FLOAT_EQ(upTo.ValueToNorm(0.25, v), 0.5f);
    f.view->SetValue(100, false, false, false, 0, GControl::kMouseEdit);
    EXPECT_DOUBLE_EQ(upTo.NormToValue(v), 0.5);
}

TEST(GraphMappers, RelativeAndBetweenHoldOnlyTheUpperEnd) {
    PointFixture f;
    auto* anchor = GAGVsPoint::Create(f.layer, 1, Bound(-1, -1), 6, 0.2, 0.5);
    auto* upper = GAGVsPoint::Create(f.layer, 2, Bound(-1, -1), 6, 0.6, 0.5);
    f.OpenView();
    GAGValue v(anchor, 0);
    v.SetMax(0.5);
    GAGVmRelativ relativ(anchor);
    struct Case {
        double coordinate;
        float expected;
    };
    for (const Case c : {Case{0.45, 0.5f}, {0.9, 1.0f}, {0.1, -0.2f}})
        EXPECT_NEAR(relativ.ValueToNorm(c.coordinate, v), c.expected, 1e-6) << c.coordinate;

    GAGVmBetween between(upper);
    between.SetAnchor(anchor);
    EXPECT_NEAR(between.ValueToNorm(0.4, v), 0.5f, 1e-6);
    EXPECT_NEAR(between.ValueToNorm(0.8, v), 1.0f, 1e-6);

    // Zero divisors answer 0, not a value no integer holds.
    v.SetMax(0);
    EXPECT_EQ(relativ.ValueToNorm(0.45, v), 0.0f);
    between.SetUpper(anchor);
    EXPECT_EQ(between.ValueToNorm(0.45, v), 0.0f);
}

TEST(GraphMappers, CurveMappersCountFromThePreviousPointOrSelectByKey) {
    PointFixture f;
    f.layer->SetNmMaxXY({10, 1});
    auto* curve = GAGActiveShape::Create(f.layer, 50);
    std::vector<GAGVsPoint*> points;
    for (int i = 0; i < 5; ++i) {
        points.push_back(GAGVsPoint::Create(f.layer, i + 1, Bound(-1, -1), 6, i, 0.5));
        curve->AppendPoint(points.back());
    }
    f.OpenView();

    GAGVmCurveRelativX relative(curve, 2.0, 0, 4);
    GAGValue second(points[2], 0);  // its previous point sits at x 1
    EXPECT_FLOAT_EQ(relative.ValueToNorm(2, second), 0.5f);
    EXPECT_FLOAT_EQ(relative.ValueToNorm(5, second), 1.0f);
    GAGValue first(points[0], 0);
    EXPECT_EQ(relative.ValueToNorm(3, first), 0.0f);
    EXPECT_EQ(relative.NormToValue(first), 0.0);
    relative.SetLength(0);
    EXPECT_EQ(relative.ValueToNorm(2, second), 0.0f);

    GAGVmCurveIndex index(curve, 0, 0, 4);
    EXPECT_FLOAT_EQ(index.ValueToNorm(0, second), 0.5f);
    f.view->SetValue(75, false, false, false, 0, GControl::kMouseEdit);
    // The parameter at 0.75: a point lies 0.75 lengths after the one
    // before it, and the first point stays at the start whatever it says.
    relative.SetLength(2);
    EXPECT_DOUBLE_EQ(relative.NormToValue(second), 1 + 0.75 * 2);
    EXPECT_EQ(relative.NormToValue(first), 0.0);
    for (int key = 0; key < 5; ++key)
        EXPECT_EQ(index.NormToValue(GAGValue(points[size_t(key)], 0)), key == 3 ? 1.0 : 0.0) << key;
}

TEST(GraphPoint, HitRingsInWholePixels) {
    PointFixture f;
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(-1, -1), 6, 0.5, 0.5);
    f.OpenView();
    const Point at = p->GetPointPx();
    struct Case {
        float dx;
        long expected;
    };
    for (const Case c : {Case{7, 5}, {3, 3}, {9, 0}})
        EXPECT_EQ(p->HitTest(f.layer->XYPxToNm(at.x + c.dx, at.y), 2, false), c.expected) << c.dx;
    p->SetRadius(0);
    EXPECT_EQ(p->HitTest(f.layer->XYPxToNm(at.x, at.y), 2, false), 0);
    // Forced, the centre lies within the tolerance of a ring of radius 0.
    EXPECT_EQ(p->HitTest(f.layer->XYPxToNm(at.x, at.y), 2, true), 5);
}

TEST(GraphPoint, MovesAreClampedMaskedAndAnnounced) {
    PointFixture f;
    f.view->SetValuesViaControl(false);
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(-1, -1), 6, 0.5, 0.5, 3);
    auto* user = static_cast<CMoveLog*>(f.layer->AddShape(new CMoveLog(f.layer, 9, 0x01000000)));
    user->SetPoint(1, p);
    f.OpenView();

    EXPECT_FALSE(p->SetValueXY({0.5, 0.5}, false));
    EXPECT_TRUE(user->moved.empty());

    EXPECT_TRUE(p->SetValueXY({0.7, 0.9}, false));  // diagonal, x only
    EXPECT_EQ(p->GetValueXY(), (NmPoint{0.7, 0.5}));
    ASSERT_EQ(user->moved.size(), 1u);
    EXPECT_NEAR(user->moved[0].dx, 0.2, 1e-12);
    EXPECT_EQ(user->moved[0].dy, 0.0);
    EXPECT_TRUE(user->moving.empty());  // only moves from a parameter are announced before

    EXPECT_TRUE(p->SetValueXY({3, 0.5}, false));
    EXPECT_EQ(p->GetValueXY().x, 1.0);
    EXPECT_FALSE(p->SetPointPx({250, 50}));  // outside the range: nothing
    EXPECT_EQ(p->GetValueXY().x, 1.0);
}

TEST(GraphPoint, ADragThroughTheViewLandsOnTheQuantisedValueAndIsBroadcastOnRelease) {
    PointFixture f;
    f.view->SetValueRange(0, 0, 10, 0);
    GRP<GAGVmLinear> linear(new GAGVmLinear);
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(0, 1, linear.Get(), linear.Get()), 6, 0.5, 0.0);
    f.OpenView();
    p->UpdateFromAllParameters();
    ASSERT_EQ(p->GetValueXY(), (NmPoint{0, 0}));
    f.spy.log.clear();
    // From (0, 100) to x 57 px: 0.285 of the width, 2.85 of 10, truncated to 2.
    f.PressAt(0, 99);
    f.DragTo(57, 99);
    EXPECT_EQ(f.view->GetValue(0), 2);
    // The linear mapper works in single precision: 0 + (1 - 0) * 0.2f.
    EXPECT_EQ(p->GetValueXY().x, double(0.2f));
    f.ReleaseAt(57, 99);
    EXPECT_EQ(f.view->GetValue(0), 2);
    EXPECT_EQ(p->GetValueXY().x, double(0.2f));
    ASSERT_FALSE(f.spy.log.empty());
    EXPECT_EQ(f.spy.log.front(), "-12:7:0");
    EXPECT_NE(std::find(f.spy.log.begin(), f.spy.log.end(), "7:0:2"), f.spy.log.end());
    EXPECT_EQ(f.spy.log.back(), "-13:7:0");
}

TEST(GraphPoint, PointsTakeTheLayersNewRange) {
    PointFixture f;
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(-1, -1), 6, 0.5, 0.5);
    f.OpenView();
    EXPECT_TRUE(f.layer->SetNmMaxX(2));
    EXPECT_EQ(p->GetMaxXY(), (NmPoint{2, 1}));
    EXPECT_FALSE(f.layer->SetNmMaxX(2));
    EXPECT_TRUE(f.layer->SetNmMinY(-1));
    EXPECT_EQ(p->GetMinXY(), (NmPoint{0, -1}));
}

TEST(GraphPoint, AShiftDragMovesAtHalfTheMouseSpeed) {
    PointFixture f;
    f.view->SetValuesViaControl(false);
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(-1, -1), 6, 0.5, 0.5);
    f.OpenView();
    f.PressAt(100, 50, striptest::keys::kShift);
    f.Drag(kLeft + 140, kTop + 50, striptest::keys::kShift);
    f.Release(kLeft + 140, kTop + 50, striptest::keys::kShift);
    EXPECT_NEAR(p->GetPointPx().x, 100 + 40 / 2, 1e-3);
}

TEST(GraphPoint, UnboundOrUnknownIdsAreNotUpdates) {
    PointFixture f;
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(0, -1), 6, 0.5, 0.5);
    f.OpenView();
    EXPECT_FALSE(p->UpdateFromParameter(-1));
    EXPECT_FALSE(p->UpdateFromParameter(7));
}

TEST(GraphPoint, OptionClickAsksToResetXThenY) {
    struct Case {
        platform::appkit::Modifiers keys;
        bool resets;
    };
    const platform::appkit::Modifiers optionShift{false, true, false, true};
    for (const Case c : {Case{striptest::keys::kOption, true}, {optionShift, false}}) {
        PointFixture f;
        GRP<GAGVmLinear> linear(new GAGVmLinear);
        GAGVsPoint::Create(f.layer, 1, Bound(0, 1, linear.Get(), linear.Get()), 6, 0.5, 0.5);
        f.OpenView();
        f.spy.log.clear();
        // Both values at 0: the point sits in the lower-left corner.
        f.PressAt(0, 99, c.keys);
        f.ReleaseAt(0, 99);
        const striptest::Strings resets{"-12:7:0", "-17:7:0", "-13:7:0", "-12:7:1", "-17:7:1", "-13:7:1"};
        if (c.resets) {
            EXPECT_EQ(f.spy.log, resets);
        } else {
            EXPECT_EQ(std::count(f.spy.log.begin(), f.spy.log.end(), "-17:7:0"), 0);
        }
    }
}

TEST(GraphPoint, SelectionTogglesTheOnOffValue) {
    PointFixture f;
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(-1, -1), 6, 0.5, 0.5);
    f.OpenView();
    for (bool on : {true, false, true}) {
        EXPECT_TRUE(p->SetSelected(on));
        EXPECT_EQ(p->GetValueZ(), on ? 1.0 : 0.0);
        EXPECT_EQ(p->IsSelected(), on);
    }
}

TEST(GraphPointDrawing, TipLinesPadTheLabelsToTheLongerOne) {
    struct Case {
        const char* label;
        const char* text;
        size_t width;
        const char* expected;
    };
    for (const Case c : {Case{"Freq", "440 Hz", 5, "Freq : 440 Hz"}, {"Gain1", "3 dB", 5, "Gain1: 3 dB"},
                         {"#", "3 dB", 5, "3 dB"}, {"Mix/", "3 dB", 5, "Mix"}, {"", "3 dB", 5, ""}})
        EXPECT_EQ(GAGVsPoint::TipLine(c.label, c.text, c.width), c.expected) << c.label;

    PointFixture f;
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(0, 1), 6, 0.5, 0.5);
    p->SetLabelX("Freq");
    p->SetLabelY("Gain1");
    f.OpenView();
    f.view->SetValueTextAndUnit("440", " Hz", 0);
    f.view->SetValueTextAndUnit("3", " dB", 1);
    std::string x, y;
    p->GetTipLines(x, y);
    EXPECT_EQ(x, "Freq : 440 Hz");
    EXPECT_EQ(y, "Gain1: 3 dB");
}

TEST(GraphPointDrawing, ArrowsPointOnlyWhereThePointCanStillMove) {
    struct Case {
        uint8_t mask;
        size_t arrows;
    };
    for (const Case c : {Case{15, 3}, {3, 1}, {12, 2}}) {
        PointFixture f;
        auto* p = GAGVsPoint::Create(f.layer, 1, Bound(-1, -1), 6, 1.0, 0.5, c.mask);
        f.OpenView();
        p->SetHovered(true);
        f.view->paths.clear();
        GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
        GRP<GPort> port = GPort::CreateForImage(image);
        p->Draw(*port);
        // The handle's circle, then one closed triangle per open direction.
        ASSERT_EQ(f.view->paths.size(), 1 + c.arrows) << int(c.mask);
        for (size_t i = 1; i < f.view->paths.size(); ++i) EXPECT_EQ(f.view->paths[i].elements.size(), 4u);
    }
}

TEST(GraphPointDrawing, ARadiusOfZeroDrawsNoHandle) {
    PointFixture f;
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(-1, -1), 0, 0.5, 0.5);
    f.OpenView();
    f.view->paths.clear();
    GRP<GImage> image = GImage::CreateBlank(200, 100, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    p->Draw(*port);
    EXPECT_TRUE(f.view->paths.empty());
}

// A 20 x 20 picture, opaque but for its right half's alpha 100.
GRP<GImage> HalfOpaque() {
    GRP<GImage> image = GImage::CreateBlank(20, 20, kPixelFormatARGB);
    image->Fill(GRGB(255, 200, 0, 0));
    for (long y = 0; y < 20; ++y)
        for (long x = 10; x < 20; ++x) image->SetPixel(x, y, GRGB(100, 200, 0, 0), GMode(kModeSrc, 255));
    return image;
}

TEST(GraphImageShape, AButtonHoldsItsValueWhilePressedAndAToggleFlips) {
    struct Step {
        double afterPress, afterRelease;
    };
    struct Case {
        bool toggle;
        std::vector<Step> steps;
    };
    for (const Case& c : {Case{false, {{1, 0}, {1, 0}}}, Case{true, {{1, 1}, {1, 0}, {1, 1}}}}) {
        PointFixture f;
        f.view->SetValuesViaControl(false);
        // Top-left corner at (0.25, 0.75): pixel (50, 25).
        auto* button = GAGAsImage::Create(f.layer, 3, -1, nullptr, 0.25, 0.75, {0, 0}, c.toggle);
        button->SetImage(GAGAsImage::kImage, HalfOpaque(), 0);
        f.OpenView();
        for (const Step& step : c.steps) {
            f.PressAt(55, 30);
            EXPECT_EQ(button->GetValue(), step.afterPress) << c.toggle;
            EXPECT_EQ(button->IsSelected(), step.afterPress > 0);
            f.ReleaseAt(55, 30);
            EXPECT_EQ(button->GetValue(), step.afterRelease) << c.toggle;
        }
        // The translucent half and the space beside are not the button.
        EXPECT_EQ(button->HitTest(f.layer->XYPxToNm(65, 30), 0, true), 0);
        EXPECT_EQ(button->HitTest(f.layer->XYPxToNm(49, 30), 0, true), 0);
        EXPECT_EQ(button->HitTest(f.layer->XYPxToNm(51, 26), 0, true), 3);
    }
}

TEST(GraphImageShape, ABoundButtonWritesItsValueAndFollowsItBack) {
    PointFixture f;
    f.view->SetValueRange(0, 0, 1, 0);
    GRP<GAGVmLinear> linear(new GAGVmLinear);
    auto* button = GAGAsImage::Create(f.layer, 3, 0, linear.Get(), 0.25, 0.75, {0, 0}, false);
    button->SetImage(GAGAsImage::kImage, HalfOpaque(), 0);
    f.OpenView();
    f.PressAt(55, 30);
    EXPECT_EQ(f.view->GetValue(0), 1);
    EXPECT_EQ(button->GetValue(), 1.0);  // back from the view's value change
    f.ReleaseAt(55, 30);
    EXPECT_EQ(f.view->GetValue(0), 0);
    EXPECT_EQ(button->GetValue(), 0.0);
}

TEST(GraphImageShape, AnImagePointIsHitOnItsHandleImageOnly) {
    PointFixture f;
    auto* p = GAGVsImagePoint::Create(f.layer, 1, Bound(-1, -1), 6, 0.5, 0.5);  // pixel (100, 50)
    f.OpenView();
    EXPECT_EQ(p->HitTest(f.layer->XYPxToNm(100, 50), 2, false), 0);  // no image: never hit
    p->SetImage(GAGVsImagePoint::kHandleImage, HalfOpaque(), 0);
    EXPECT_TRUE(p->SetHandleOffset({10.7f, 10.2f}));
    EXPECT_EQ(p->GetHandleOffset(), (GGeoPoint<float>{10, 10}));
    struct Case {
        float x, y;
        long expected;
    };
    // The picture spans (90, 40)-(110, 60); its right half is translucent.
    for (const Case c : {Case{92, 45, 3}, {99, 59, 3}, {101, 45, 0}, {89, 45, 0}, {92, 60, 0}})
        EXPECT_EQ(p->HitTest(f.layer->XYPxToNm(c.x, c.y), 0, false), c.expected) << c.x << ", " << c.y;
}

class GraphPointTip : public ::testing::Test {
protected:
    void SetUp() override {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
    }
    void TearDown() override { GFont::ShutdownFonts(); }
    GStartupFonts fonts_;
};

TEST_F(GraphPointTip, ATipBoxShowsAboveRightOfThePointOnlyWhenItFits) {
    GRP<GAGVmLinear> linear(new GAGVmLinear);
    for (bool wide : {false, true}) {
        PointFixture f;
        f.layer->GIText::SetFont(fonts_.bitmap);  // the shapes take the layer's font
        auto* p = GAGVsPoint::Create(f.layer, 1, Bound(0, 1, linear.Get(), linear.Get()), 6, 0.25, 0.25);
        p->SetLabelX(wide ? std::string(60, 'W') : "Freq");
        p->SetLabelY("Gain1");
        p->SetTipMode(3);
        f.OpenView();
        f.view->SetValueTextAndUnit("440", " Hz", 0);
        f.view->SetValueTextAndUnit("3", " dB", 1);
        // Values 25 of 0..100 put the point at (0.25, 0.25): pixel (50, 75).
        f.view->SetValue(25, false, false, false, 0, GControl::kMouseEdit);
        f.view->SetValue(25, false, false, false, 1, GControl::kMouseEdit);
        ASSERT_EQ(p->GetValueXY(), (NmPoint{0.25, 0.25}));
        f.root.RedrawAll();
        // The box's left edge lies 1.5 radii right of the point, its bottom
        // as far above it; its frame one pixel outside the box.
        const long left = long(kLeft) + 50 + 9, bottom = long(kTop) + 75 - 9;
        const GRGB frame = f.ScreenPixel(left - 1, bottom);
        const GRGB inside = f.ScreenPixel(left + 1, bottom - 1);
        if (wide) {
            EXPECT_NE(frame, GRGB(255, 0, 0, 0)) << "a tip wider than the layer is not drawn";
        } else {
            EXPECT_EQ(frame, GRGB(255, 0, 0, 0));
            EXPECT_GT(inside.r, 150);  // white at alpha 180 over the dark face
        }
    }
}

// No font set anywhere: the layer and its shapes start on the standard
// outline font, so a labelled point shows its tip; a layer font the cache
// does not hold gives its shapes the outline font too.
TEST_F(GraphPointTip, WithTheStandardFontsATipIsDrawnWithoutAFontBeingSet) {
    GRP<GAGVmLinear> linear(new GAGVmLinear);
    PointFixture f;
    EXPECT_EQ(f.layer->GetTextFont(), fonts_.type1);
    auto* p = GAGVsPoint::Create(f.layer, 1, Bound(0, 1, linear.Get(), linear.Get()), 6, 0.25, 0.25);
    EXPECT_EQ(p->GetTextFont(), fonts_.type1);
    p->SetLabelX("Freq");
    p->SetLabelY("Gain");
    p->SetTipMode(3);
    f.OpenView();
    f.view->SetValueTextAndUnit("440", " Hz", 0);
    f.view->SetValue(25, false, false, false, 0, GControl::kMouseEdit);
    f.view->SetValue(25, false, false, false, 1, GControl::kMouseEdit);
    f.root.RedrawAll();
    // The frame one pixel left of the box, whose left edge lies 1.5 radii
    // right of the point at (50, 75).
    EXPECT_EQ(f.ScreenPixel(long(kLeft) + 50 + 9 - 1, long(kTop) + 75 - 9), GRGB(255, 0, 0, 0));

    f.layer->GIText::SetFont(fonts_.type1 + 100);
    auto* q = GAGVsPoint::Create(f.layer, 2, Bound(-1, -1), 6, 0.5, 0.5);
    EXPECT_EQ(q->GetTextFont(), fonts_.type1);
}

}  // namespace
