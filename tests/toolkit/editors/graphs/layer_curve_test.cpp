// Loading sampled curves into a layered view's shapes: where the samples
// land, when the shape is switched off, and that the view is redrawn only
// when something changed.

#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/graph-layer/graph_fixture.h"
#include "toolkit/editors/graphs/layer_curve.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/shapes/custom_curve.h"

namespace {

using graphtest::ViewFixture;
using NmPoint = GGeoPoint<double>;

// A view with layer 3 holding curves 0 and 1 (shapes 1 and 2) and one
// shape that is not a curve (id 3, curve index 2).
struct LayerCurveFixture : ViewFixture {
    LayerCurveFixture() {
        GAGLayer* layer = WholeLayer(3);
        first = GAGAsCustom::Create(layer, 1);
        second = GAGAsCustom::Create(layer, 2);
        spot = new graphtest::CSpot(layer, 3, {0.5, 0.5}, 0.1);
        layer->AddShape(spot);
        OpenView();
    }
    // Whether the call invalidated the view.
    template <typename Call>
    bool Redrew(Call call) {
        view->ClearDirtyRect();
        call();
        return !view->GetDirtyRect().IsEmpty();
    }
    GAGAsCustom* first;
    GAGAsCustom* second;
    graphtest::CSpot* spot;
};

TEST(LayerCurve, SamplesLieAtEqualStepsOfTheUnitWidth) {
    LayerCurveFixture f;
    // Three samples: a step of 1/3 that a float can only approach, worked
    // out the way the loader must (in double, then rounded once).
    const float values[] = {0.25f, 1.0f, 0.5f};
    EXPECT_TRUE(f.Redrew([&] { SetLayerCurve(*f.view, 3, 1, values, 3); }));
    const float step = float(1.0 / 3.0);
    const std::vector<NmPoint> expected{{0, 0.25}, {double(step), 1.0}, {double(2 * step), 0.5}};
    EXPECT_EQ(f.second->GetCurvePoints(), expected);
    EXPECT_TRUE(f.second->IsEnabled());
    // Curve 0 was not asked for.
    EXPECT_TRUE(f.first->GetCurvePoints().empty());
}

TEST(LayerCurve, RedrawsOnlyWhenTheShapeChanged) {
    LayerCurveFixture f;
    const float values[] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float other[] = {0.1f, 0.2f, 0.3f, 0.9f};
    struct TStep {
        const char* what;
        const float* values;
        unsigned long count;
        bool redraws, enabled;
    };
    const TStep steps[] = {
        {"first load", values, 4, true, true},
        {"the same samples", values, 4, false, true},
        {"one sample differs", other, 4, true, true},
        {"switched off by a null array", nullptr, 4, true, false},
        {"off again", nullptr, 0, false, false},
        {"back on with the points it kept", other, 4, true, true},
        {"values but count 0 switch it off", values, 0, true, false},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(f.Redrew([&] { SetLayerCurve(*f.view, 3, 0, s.values, s.count); }), s.redraws);
        EXPECT_EQ(f.first->IsEnabled(), s.enabled);
    }
}

TEST(LayerCurve, AMissingLayerOrShapeDoesNothing) {
    LayerCurveFixture f;
    const float values[] = {0.5f, 0.5f};
    EXPECT_FALSE(f.Redrew([&] { SetLayerCurve(*f.view, 4, 0, values, 2); }));
    EXPECT_FALSE(f.Redrew([&] { SetLayerCurve(*f.view, 3, 7, values, 2); }));
    EXPECT_FALSE(f.Redrew([&] { SetLayerCurve(*f.view, 3, -1, nullptr, 0); }));
    EXPECT_TRUE(f.first->IsEnabled());
    EXPECT_TRUE(f.first->GetCurvePoints().empty());
}

TEST(LayerCurve, AShapeThatTakesNoSamplesIsOnlySwitched) {
    LayerCurveFixture f;
    const float values[] = {0.5f, 0.5f};
    EXPECT_TRUE(f.Redrew([&] { SetLayerCurve(*f.view, 3, 2, nullptr, 0); }));
    EXPECT_FALSE(f.spot->IsEnabled());
    EXPECT_TRUE(f.Redrew([&] { SetLayerCurve(*f.view, 3, 2, values, 2); }));
    EXPECT_TRUE(f.spot->IsEnabled());
    EXPECT_FALSE(f.Redrew([&] { SetLayerCurve(*f.view, 3, 2, values, 2); }));
}

}  // namespace
