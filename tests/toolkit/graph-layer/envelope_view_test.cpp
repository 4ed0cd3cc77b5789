// The envelope view in a root on a recording host: what its build hook
// makes, the curve drag and its command variant, the option-click resets
// on the curve, the zoom drag and the option-click fit on empty area, the
// selector, the loop display, and the time axis texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/toolkit/graph-layer/envelope_values.h"
#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/shapes/custom_relative_curve.h"
#include "toolkit/graph-layer/synth-editor/kessa_arrow.h"
#include "toolkit/graph-layer/synth-editor/kessa_envelope_view.h"
#include "toolkit/graph-layer/synth-editor/kessa_time_axis.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

using Strings = striptest::Strings;

// A view of 206 x 106 at the root's origin: the layers' pixel rectangle is
// (3, 3)-(203, 103), 200 px for the 8000 graph units of unit A = 1000.
struct EnvelopeFixture : striptest::RootFixture {
    GAGKessaEnvelopeView* view;
    EnvelopeFixture() {
        new striptest::CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        GView::TInfo info;
        info.Set(7, 0, 0, 206, 106, true, true, false, false, false, false);
        view = new GAGKessaEnvelopeView(&root, info, 1000.0f, 125.0f);
        envelopetest::SetValues(*view);
        Open(view);
        view->OnValueChanged(1, false);  // the owner's first selection
        spy.log.clear();
    }
    GAGLayer* Layer(long id) const { return view->GetLayer(id); }
    GAGVsPoint* Point(long id, long layer = 0) const {
        return static_cast<GAGVsPoint*>(Layer(layer)->GetShape(id));
    }
};

TEST(EnvelopeView, BuildsTwoLayersOf29ShapesTheSecondCurrent) {
    striptest::RootFixture f;
    GView::TInfo info;
    info.Set(7, 0, 0, 206, 106, true, true, false, false, false, false);
    auto* view = new GAGKessaEnvelopeView(&f.root, info, 0.125f, 1.0f);
    f.Open(view);
    ASSERT_EQ(view->GetLayerCount(), 2);
    EXPECT_EQ(view->GetCurrentLayerIndex(), 1);
    for (long e = 0; e < 2; ++e) {
        GAGLayer* layer = view->GetLayer(e);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetShapeCount(), 29);
        for (long id = 1; id <= 30; ++id) EXPECT_EQ(layer->GetShape(id + 30 * e) != nullptr, id != 26) << id;
        // A unit of 0.125 gives a range of 0..1.
        EXPECT_EQ(layer->GetNmMax().x, 1.0);
        EXPECT_EQ(layer->GetShape(1 + 30 * e)->GetMoveMask(), 0);
        EXPECT_EQ(layer->GetShape(3 + 30 * e)->GetMoveMask(), 3);
    }
    EXPECT_EQ(view->GetLayer(0)->GetShape(18)->GetLineWidth(), 0.5f);
    EXPECT_EQ(view->GetLayer(1)->GetShape(48)->GetLineWidth(), 1.0f);
    // All times 0: every breakpoint stands at x 0.
    EXPECT_EQ(static_cast<GAGVsPoint*>(view->GetLayer(0)->GetShape(23))->GetValueXY().x, 0.0);
}

TEST(EnvelopeView, PositionsAddUpAlongTheStages) {
    EnvelopeFixture f;
    auto* c = static_cast<GAGAsCustomRelativ*>(f.Layer(0)->GetShape(18));
    for (long k = 1; k <= 4; ++k) EXPECT_EQ(f.Point(19 + k)->GetValueXY().x, 1000.0 * k) << k;
    EXPECT_EQ(f.Point(2 * 4 + 1)->GetValueXY().x, 4000.0);  // lower marker of breakpoint 4
    f.view->SetValue(1500, false, false, false, 12, 0);      // Time2
    EXPECT_EQ(f.Point(22)->GetValueXY().x, 3500.0);
    EXPECT_EQ(f.Point(9)->GetValueXY().x, 4500.0);
}

TEST(EnvelopeView, ACurveDragMovesItsParameterOneAndAHalfStepsAPixel) {
    struct Case {
        platform::appkit::Modifiers keys;
        float dy;
        long id, expected;
    };
    const platform::appkit::Modifiers optionCommand{true, true, false, false};
    for (const Case c : {Case{striptest::keys::kNone, -10, 13, 35}, {striptest::keys::kNone, 10, 13, 5},
                         {striptest::keys::kCommand, -10, 14, 35}, {optionCommand, -10, 13, 35}}) {
        EnvelopeFixture f;
        f.view->SetValue(20, false, false, false, 13, 0);
        f.view->SetValue(20, false, false, false, 14, 0);
        // Stage 2 runs from (28, 3) to (53, 53) px.
        f.Press(40.5, 28, c.keys);
        f.Drag(40.5, 28 + c.dy, c.keys);
        EXPECT_EQ(f.view->GetValue(c.id), c.expected) << c.id << " " << c.dy;
        EXPECT_EQ(f.view->GetValue(c.id == 13 ? 14 : 13), 20);
        f.Release(40.5, 28 + c.dy, c.keys);
        EXPECT_TRUE(std::find(f.spy.log.begin(), f.spy.log.end(), "-17:7:" + std::to_string(c.id)) ==
                    f.spy.log.end());
    }
}

TEST(EnvelopeView, OptionClickOnTheCurveAsksToResetCurveThenVariation) {
    EnvelopeFixture f;
    f.Press(40.5, 28, striptest::keys::kOption);
    f.Release(40.5, 28, striptest::keys::kOption);
    EXPECT_EQ(f.spy.log, (Strings{"-12:7:13", "-17:7:13", "-13:7:13", "-12:7:14", "-17:7:14", "-13:7:14"}));
}

TEST(EnvelopeView, AZoomDragScalesTheStartZoomAndSwitchesFitOff) {
    struct Case {
        float dx;
        double zoom;
    };
    for (const Case c : {Case{100, 4}, {-200, 1}, {100000, 400}}) {
        EnvelopeFixture f;
        f.view->SetValue(1, false, false, false, 0, 0);
        // Fit puts the breakpoints at x 3, 53 .. 203 px: (128, 95) is empty.
        ASSERT_DOUBLE_EQ(f.Layer(0)->GetNmZoom().x, 2);
        f.view->SetValue(0, false, false, false, 0, 0);
        f.Press(128, 95);
        f.Drag(128 + c.dx, 95);
        EXPECT_DOUBLE_EQ(f.Layer(0)->GetNmZoom().x, c.zoom) << c.dx;
        EXPECT_DOUBLE_EQ(f.Layer(1)->GetNmZoom().x, c.zoom) << c.dx;
        f.Release(128 + c.dx, 95);
        EXPECT_EQ(f.view->GetValue(0), 0);
    }
}

TEST(EnvelopeView, OptionClickOnEmptyAreaFitsTheLastBreakpointToTheRightEdge) {
    for (const bool allZero : {false, true}) {
        EnvelopeFixture f;
        if (allZero)
            for (long k = 1; k <= 4; ++k) f.view->SetValue(0, false, false, false, 4 * k + 4, 0);
        f.Press(150, 20, striptest::keys::kOption);
        f.Release(150, 20, striptest::keys::kOption);
        EXPECT_EQ(f.view->GetValue(0), 1);
        // The last breakpoint at 4000 of 8000 fits at zoom 2; at 0 the largest zoom.
        EXPECT_DOUBLE_EQ(f.Layer(0)->GetNmZoom().x, allZero ? 400 : 2) << allZero;
    }
}

TEST(EnvelopeView, TheLoopModeChoosesArrowHeadsAndMarkers) {
    struct Case {
        long mode;
        uint8_t flags;
        bool arrow, sustain, loop;
    };
    EnvelopeFixture f;
    auto* arrow = static_cast<GAGAsKessaArrow*>(f.Layer(0)->GetShape(25));
    for (const Case c : {Case{0, 0, false, true, false}, {1, 0, false, false, false}, {2, 2, true, true, true},
                         {3, 1, true, true, true}, {4, 3, true, true, true}}) {
        f.view->SetValue(c.mode, false, false, true, 26, 0);
        f.view->OnValueChanged(26, false);
        EXPECT_EQ(arrow->GetArrowFlags(), c.flags) << c.mode;
        EXPECT_EQ((arrow->GetFlags() & GAGShape::kVisible) != 0, c.arrow) << c.mode;
        EXPECT_EQ((f.Layer(0)->GetShape(27)->GetFlags() & GAGShape::kVisible) != 0, c.sustain) << c.mode;
        EXPECT_EQ((f.Layer(0)->GetShape(28)->GetFlags() & GAGShape::kVisible) != 0, c.loop) << c.mode;
    }
    // Sustain on breakpoint 3, loop on 1: the arrow still runs left to right.
    f.view->SetValue(3, false, false, false, 24, 0);
    f.view->SetValue(1, false, false, false, 25, 0);
    EXPECT_LT(arrow->GetVsPoint(0)->GetValueXY().x, arrow->GetVsPoint(1)->GetValueXY().x);
}

TEST(EnvelopeView, TheSelectorEnablesOneEnvelopeAndShowsTheOtherOnlyWithEqualUnits) {
    EnvelopeFixture f;
    f.view->SetValue(1, false, false, false, 1, 0);
    EXPECT_EQ(f.view->GetCurrentLayerIndex(), 1);
    EXPECT_FALSE(f.Layer(0)->GetFlags() & GAGLayer::kEnabled);
    EXPECT_TRUE(f.Layer(0)->GetFlags() & GAGLayer::kVisible);
    f.view->SetValue(200, false, false, false, 29, 0);  // scales now differ
    f.view->SetValue(0, false, false, false, 1, 0);
    EXPECT_EQ(f.view->GetCurrentLayerIndex(), 0);
    EXPECT_FALSE(f.Layer(1)->GetFlags() & GAGLayer::kVisible);
}

TEST(EnvelopeView, ATimeUnitSwitchMarksOnlyItsOwnViewForARefit) {
    EnvelopeFixture a;
    EnvelopeFixture b;
    a.view->SetValue(1, false, false, false, 28, 0);
    EXPECT_TRUE(a.view->IsUnitChanged());
    EXPECT_TRUE(a.view->IsRefitPending());
    EXPECT_DOUBLE_EQ(a.view->GetEndRatio(), 0.5);  // 4000 of 8000
    EXPECT_EQ(a.Layer(0)->GetNmMax().x, 256.0);
    EXPECT_FALSE(b.view->IsUnitChanged());
    b.view->SetValue(1500, false, false, false, 20, 0);
    EXPECT_FALSE(b.view->IsUnitChanged());
    // The owner's next last-stage time, in the new unit, takes the refit.
    a.view->SetValue(30, false, false, false, 20, 0);
    EXPECT_FALSE(a.view->IsUnitChanged());
    EXPECT_FALSE(a.view->IsRefitPending());
}

TEST(EnvelopeView, InfoRowsFollowTheDraggedPoint) {
    EnvelopeFixture f;
    f.view->SetValueTextAndUnit("250", " ms", 12);
    f.view->SetValueTextAndUnit("-3", " dB", 15);
    EXPECT_TRUE(f.view->SetPointInfo(21));
    EXPECT_EQ(f.view->GetInfoLabel(0), "Time2");
    EXPECT_EQ(f.view->GetInfoValue(0), "250 ms");
    EXPECT_EQ(f.view->GetInfoLabel(1), "Level2");
    EXPECT_EQ(f.view->GetInfoValue(1), "-3 dB");
    EXPECT_FALSE(f.view->SetPointInfo(13));  // a Def line shows nothing
    EXPECT_TRUE(f.view->ClearInfo());
    EXPECT_TRUE(f.view->SetPointInfo(19));
    EXPECT_EQ(f.view->GetInfoLabel(0), "");
    EXPECT_EQ(f.view->GetInfoLabel(1), "Level0");
}

TEST(EnvelopeTimeAxis, TextsInMillisecondsBarsAndQuarters) {
    struct Case {
        double end, gridStep;
        bool musical;
        const char* extent;
        const char* grid;
    };
    // Grid steps as UpdateZoomAndGrid sets them, shown at a scale s as
    // step / s * s / 100: 10000 and 100000 on a millisecond axis, 25 and 100
    // on a musical one.
    for (const Case c : {Case{800, 10000 / 100.0, false, "800 ms", "Grid: 100 ms"},
                         {800, 100000 / 100.0, false, "800 ms", "Grid: 1000 ms"},
                         {0.9, 25 / 100.0, true, "3 quarters", "Grid: 1 quarter"},
                         {3.6, 100 / 100.0, true, "3 bars", "Grid: 1 bar"},
                         {0.5, 1.0, true, "1 bar", "Grid: 1 bar"},
                         {1.0, 1.0, true, "1 bar", "Grid: 1 bar"},
                         {2.5, 2.0, true, "2 bars", "Grid: 2 bars"},
                         {100, 123.4, false, "100 ms", "Grid: 130 ms"},
                         {100, 1e300, false, "100 ms", "Grid: 4294967290 ms"}}) {
        const GKessaAxisTexts t = GKessaFormatAxis(c.end, c.gridStep, c.musical);
        EXPECT_EQ(t.extent, c.extent) << c.end;
        EXPECT_EQ(t.grid, c.grid) << c.gridStep;
    }
    EXPECT_EQ(GKessaFormatAxis(1, 1, true).origin, "0 bars");
    EXPECT_EQ(GKessaFormatAxis(1, 1, false).origin, "0 ms");
}

TEST(EnvelopeView, TheGridStepFollowsZoomAndUnit) {
    EnvelopeFixture f;
    struct Case {
        long musical;
        double zoom, step;
    };
    const double s = 100;
    for (const Case c : {Case{0, 5, 100000 / s}, {0, 6, 10000 / s}, {1, 8, 100 / s}, {1, 10, 25 / s}}) {
        f.view->SetValue(c.musical, false, false, true, 28, 0);
        f.view->SetNmZoom({c.zoom, 1});
        f.view->UpdateZoomAndGrid();
        EXPECT_DOUBLE_EQ(static_cast<GAGAsGrid*>(f.Layer(0)->GetShape(24))->GetStep().x, c.step) << c.zoom;
    }
}

}  // namespace
