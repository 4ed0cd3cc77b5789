// The factory's poly-line maker: an empty line under the given object,
// nothing without one.

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/editors/factory/fx_create.h"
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

}  // namespace
