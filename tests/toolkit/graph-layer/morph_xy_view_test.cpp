// The morph pad in a root on a recording host: the layers each mode shows
// and the one it makes active, a press on an envelope point selecting it
// and raising the press flag until the release, the envelope zoom about
// the plane's corner with its lower limit, envelope 1 following the XY
// point in mode 3, and the segment shapes' null arrays.

#include <gtest/gtest.h>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/graph-layer/synth-editor/kessa_morph_xy_view.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

using View = GAGKessaMorphXYView;

// A pad of 208 x 208: the layers' pixels span 4..204, 200 px for -1..1.
struct PadFixture : striptest::RootFixture {
    View* view;
    PadFixture() {
        new striptest::CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        GView::TInfo info;
        info.Set(7, 0, 0, 208, 208, true, true, false, false, false, false);
        view = new View(&root, info);
        view->SetValueRange(2, 0, 5, 0);
        view->SetValueRange(0, 0, 4, 1);
        view->SetValueRange(0, 0, 8, 2);
        for (long id = 3; id <= 24; ++id) view->SetValueRange(50, 0, 100, id);
        view->SetValueRange(100, 0, 1000, 25);
        view->SetValueRange(0, 0, 1, 26);
        view->SetValueRange(0, 0, 1, 27);
        // Envelope point 3 (values 11, 12) at (0.5, 0.5): 150 px right, 50 down.
        view->SetValueRange(75, 0, 100, 11);
        view->SetValueRange(75, 0, 100, 12);
        Open(view);
        view->OnValueChanged(0, false);
        spy.log.clear();
    }
    bool Shown(long index) const { return (view->GetLayerAt(index)->GetFlags() & GAGLayer::kVisible) != 0; }
};

TEST(MorphXYView, EachModeShowsItsLayersAndActivatesTheLastShown) {
    struct Case {
        long mode;
        bool shown[4];
        long active;
    };
    PadFixture f;
    for (const Case c : {Case{0, {false, false, false, false}, -1}, {1, {true, true, false, false}, 1},
                         {2, {true, false, true, false}, 2}, {3, {true, true, true, false}, 2},
                         {4, {true, false, false, true}, 3}, {5, {true, false, false, true}, 3}}) {
        f.view->SetValue(c.mode, false, false, true, 0, 0);
        for (long i = 0; i < 4; ++i) {
            EXPECT_EQ(f.Shown(i), c.shown[i]) << c.mode << " layer " << i;
            EXPECT_EQ(f.view->GetLayerAt(i)->IsActive(), i == c.active) << c.mode << " layer " << i;
        }
        const GAGShape* curveB = f.view->GetLayer(3)->GetShape(View::kCurveB);
        EXPECT_EQ((curveB->GetFlags() & GAGShape::kEnabled) != 0, c.mode != 5) << c.mode;
    }
}

TEST(MorphXYView, PressingAnEnvelopePointSelectsItAndRaisesThePressFlagUntilRelease) {
    PadFixture f;
    f.Press(154, 54);
    EXPECT_EQ(f.view->GetValue(2), 3);
    EXPECT_EQ(f.view->GetValue(26), 1);
    f.Release(154, 54);
    EXPECT_EQ(f.view->GetValue(26), 0);
    EXPECT_EQ(f.view->GetValue(2), 3);
    EXPECT_FALSE(f.spy.log.empty());
}

TEST(MorphXYView, TheEnvelopeZoomKeepsThePlanesCornerAndHoldsItsLowerLimit) {
    struct Case {
        long percent;
        double zoom, offset;
    };
    PadFixture f;
    f.view->SetValueRange(0, 0, 1000, 25);
    for (const Case c : {Case{100, 1, -1}, {200, 2, -0.5}, {0, 0.0001, -10000}}) {
        f.view->SetValue(c.percent, false, false, true, 25, 0);
        for (long i : {2L, 3L}) {
            GAGLayer* layer = f.view->GetLayerAt(i);
            EXPECT_DOUBLE_EQ(layer->GetNmZoom().x, c.zoom) << c.percent;
            EXPECT_NEAR(layer->GetNmOffset().y, c.offset, 1e-6) << c.percent;
        }
        EXPECT_DOUBLE_EQ(f.view->GetLayerAt(1)->GetNmZoom().x, 1) << "the XY point never zooms";
    }
}

TEST(MorphXYView, InModeThreeEnvelopeOneFollowsTheXYPoint) {
    PadFixture f;
    f.view->SetValue(3, false, false, true, 0, 0);
    f.view->SetValue(75, false, false, true, 3, 0);  // XY point x 0.5
    EXPECT_NEAR(f.view->GetLayer(2)->GetNmOffset().x, -1 - 0.5, 1e-6);
    f.view->SetValue(2, false, false, true, 0, 0);
    EXPECT_NEAR(f.view->GetLayer(2)->GetNmOffset().x, -1, 1e-6);
}

TEST(MorphXYView, SegmentShapesNeedBothArrays) {
    PadFixture f;
    const float ys[3] = {0, 0.1f, 0};
    EXPECT_FALSE(f.view->SetSegmentShape(0, nullptr, ys, 3));
    EXPECT_FALSE(f.view->SetSegmentShape(0, ys, nullptr, 3));
    EXPECT_TRUE(f.view->SetSegmentShape(0, ys, ys, 3));
    EXPECT_EQ(f.view->GetRect(), (GGeoRect<float>(0, 0, 0, 0)));
}

}  // namespace
