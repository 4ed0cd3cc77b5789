// The morph time view in a root on a recording host: nine time points each
// a span after the one before, the zoom drag and the option-click fit on
// empty area, the loop display by envelope and loop mode, the arrow's ends
// in order, and the grid step by zoom and unit.

#include <gtest/gtest.h>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/synth-editor/kessa_arrow.h"
#include "toolkit/graph-layer/synth-editor/kessa_morph_time_view.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

using View = GAGKessaMorphTimeView;

// A view of 206 x 106: the layer's pixels span x 3..203, 200 px for the
// 8000 units of unit A = 1000. Spans of 100: time point n at 100 n.
struct MorphFixture : striptest::RootFixture {
    View* view;
    MorphFixture() {
        new striptest::CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        GView::TInfo info;
        info.Set(7, 0, 0, 206, 106, true, true, false, false, false, false);
        view = new View(&root, info, 1000.0f, 64.0f);
        view->SetValueRange(0, 0, 1, 0);
        view->SetValueRange(3, 0, 5, 1);
        view->SetValueRange(0, 0, 8, 2);
        for (long id = 3; id <= 10; ++id) view->SetValueRange(100, 0, 1000, id);
        view->SetValueRange(0, 0, 1000, 11);
        view->SetValueRange(1, 0, 8, 12);
        view->SetValueRange(5, 0, 8, 13);
        view->SetValueRange(0, 0, 4, 14);
        view->SetValueRange(0, 0, 1, 15);
        view->SetValueRange(100, 0, 1000, 16);
        view->SetValueRange(0, 0, 1, 17);
        Open(view);
        for (long id : {1L, 13L, 14L}) view->OnValueChanged(id, false);
        spy.log.clear();
    }
    GAGLayer* Layer() const { return view->GetLayer(0); }
    GAGShape* Shape(long id) const { return Layer()->GetShape(id); }
    bool Shown(long id) const { return (Shape(id)->GetFlags() & GAGShape::kVisible) != 0; }
};

TEST(MorphTimeView, TimePointsFollowEachOtherAndASpanShiftsTheRest) {
    MorphFixture f;
    ASSERT_EQ(f.view->GetValueCount(), 18);
    for (long n = 0; n <= 8; ++n)
        EXPECT_EQ(static_cast<GAGVsPoint*>(f.Shape(View::kFirstTimePoint + n))->GetValueXY().x, 100.0 * n) << n;
    f.view->SetValue(300, false, false, false, 4, 0);  // span of time point 2
    EXPECT_EQ(static_cast<GAGVsPoint*>(f.Shape(View::kLastTimePoint))->GetValueXY().x, 1000.0);
    EXPECT_EQ(f.Layer()->GetMaxZoom().x, 800.0);
}

TEST(MorphTimeView, AZoomDragDoublesTheStartZoomAndSwitchesFitOff) {
    struct Case {
        float dx;
        double zoom;
    };
    for (const Case c : {Case{100, 2}, {-200, 1}}) {
        MorphFixture f;
        f.view->SetValue(1, false, false, false, 0, 0);
        ASSERT_DOUBLE_EQ(f.Layer()->GetNmZoom().x, 10);  // 8000 / 800
        f.view->SetValue(0, false, false, false, 0, 0);
        f.view->SetNmZoom({1, 1});
        f.Press(150, 20);
        f.Drag(150 + c.dx, 20);
        f.Release(150 + c.dx, 20);
        EXPECT_DOUBLE_EQ(f.Layer()->GetNmZoom().x, c.zoom) << c.dx;
        EXPECT_EQ(f.view->GetValue(0), 0);
    }
}

TEST(MorphTimeView, OptionClickOnEmptyAreaFitsAndAllSpansZeroTakeTheLargestZoom) {
    for (const bool zero : {false, true}) {
        MorphFixture f;
        if (zero)
            for (long id = 3; id <= 10; ++id) f.view->SetValue(0, false, false, false, id, 0);
        f.Press(150, 20, striptest::keys::kOption);
        f.Release(150, 20, striptest::keys::kOption);
        EXPECT_EQ(f.view->GetValue(0), 1);
        EXPECT_DOUBLE_EQ(f.Layer()->GetNmZoom().x, zero ? 800 : 10) << zero;
    }
}

TEST(MorphTimeView, TheLoopDisplayFollowsEnvelopeAndLoopMode) {
    struct Case {
        long mode, loop;
        uint8_t flags;
        bool arrow, sustain, loopMarker;
    };
    MorphFixture f;
    auto* arrow = static_cast<GAGAsKessaArrow*>(f.Shape(View::kArrow));
    // Outside modes 2..4 the heads are left as they were (here 0).
    for (const Case c : {Case{3, 0, 0, false, true, false}, {3, 2, 2, true, true, true}, {3, 3, 1, true, true, true},
                         {4, 4, 3, true, true, true}, {3, 1, 0, false, false, false}, {5, 4, 0, false, false, false}}) {
        f.view->SetValue(c.mode, false, false, true, 1, 0);
        f.view->SetValue(c.loop, false, false, true, 14, 0);
        f.view->OnValueChanged(14, false);
        EXPECT_EQ(arrow->GetArrowFlags(), c.flags) << c.mode << "/" << c.loop;
        EXPECT_EQ(f.Shown(View::kArrow), c.arrow) << c.mode << "/" << c.loop;
        EXPECT_EQ(f.Shown(View::kSustainMarker), c.sustain) << c.mode << "/" << c.loop;
        EXPECT_EQ(f.Shown(View::kLoopMarker), c.loopMarker) << c.mode << "/" << c.loop;
    }
    EXPECT_TRUE(f.Layer()->GetFlags() & GAGLayer::kEnabled);  // mode 5 still takes input
    // The loop point moved before the sustain point: the arrow still runs right.
    f.view->SetValue(6, false, false, false, 12, 0);
    f.view->SetValue(2, false, false, false, 13, 0);
    EXPECT_LT(arrow->GetVsPoint(0)->GetValueXY().x, arrow->GetVsPoint(1)->GetValueXY().x);
}

TEST(MorphTimeView, TheGridStepFollowsZoomAndUnit) {
    MorphFixture f;
    struct Case {
        long beats;
        double zoom, step;
    };
    for (const Case c : {Case{1, 10, 25 / 100.0}, {1, 8, 100 / 100.0}, {0, 6, 10000 / 100.0}, {0, 5, 100000 / 100.0}}) {
        f.view->SetValue(c.beats, false, false, true, 15, 0);
        f.view->SetNmZoom({c.zoom, 1});
        f.view->UpdateZoomAndGrid();
        EXPECT_DOUBLE_EQ(static_cast<GAGAsGrid*>(f.Shape(View::kGrid))->GetStep().x, c.step) << c.zoom;
    }
}

}  // namespace
