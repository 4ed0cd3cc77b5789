// The factory's poly-line and band-curve makers: an empty line under the
// given object in the given layer, nothing without one.

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/shape-graph/shapes/band_curve.h"
#include "toolkit/shape-graph/shapes/poly_line.h"

namespace {

TEST(FXCreatePolyLine, MakesAnEmptyLineUnderTheParent) {
    RecordingHost host;
    GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0, &host));
    GFXCreate factory(nullptr);
    ZUZShPolyLine_XY* line = factory.CreatePolyLine(3, 1, GRP<ZUZObject>(root.Get()), "Graph: PolyLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetParent(), root.Get());
    EXPECT_EQ(line->GetId(), 3);
    EXPECT_EQ(line->CountLines(), 0);
    EXPECT_EQ(line->GetPartMask(), uint32_t(ZUZShPolyLine_XY::kPartLine));
    EXPECT_EQ(factory.CreatePolyLine(4, 1, {}, "none"), nullptr);
}

TEST(FXCreatePolyLine, MakesABandCurveUnderTheParentInItsLayer) {
    RecordingHost host;
    GRP<CountedObject> root(new CountedObject("root", nullptr, -1, 0, &host));
    GFXCreate factory(nullptr);
    ZUZShCustomLine_XYFGQ* curve = factory.CreateBandCurve(5, 2, GRP<ZUZObject>(root.Get()), "Graph: Line4");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetParent(), root.Get());
    EXPECT_EQ(curve->GetId(), 5);
    EXPECT_EQ(curve->GetName(), "Graph: Line4");
    EXPECT_EQ(root->FindChildById(5).Get(), curve);
    EXPECT_FALSE(root->ActivateChild(2, 5)) << "already the newest child of layer 2";
    EXPECT_EQ(factory.CreateBandCurve(6, 0, {}, "none"), nullptr);
}

}  // namespace
