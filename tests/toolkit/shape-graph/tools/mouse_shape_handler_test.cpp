// The cursor table: a shape per key, replaced only by a different picture or
// hot spot, and owned by the table.

#include "toolkit/shape-graph/tools/mouse_shape_handler.h"

#include <gtest/gtest.h>

namespace {

using Key = std::pair<unsigned long, unsigned long>;

TEST(ShapeGraphMouseShapes, AddReplaceLookUpAndClear) {
    ZUZMouseShapePairHandler shapes;
    const GRP<GImage> arrows = GImage::CreateBlank(16, 16, kPixelFormatARGB);
    const GRP<GImage> other = GImage::CreateBlank(16, 16, kPixelFormatARGB);
    EXPECT_FALSE(shapes.ClearMouseShapes()) << "empty";
    EXPECT_FALSE(shapes.AddMouseShape({1, 0}, GRP<GImage>(), {8, 8})) << "no picture";
    EXPECT_EQ(shapes.GetMouseShape({1, 0}), nullptr) << "a refused add leaves no entry";

    struct Step {
        Key key;
        const GRP<GImage>* image;
        GGeoPoint<float> hotSpot;
        bool changed;
    };
    for (const Step& s : {Step{{1, 0}, &arrows, {8, 8}, true}, Step{{1, 0}, &arrows, {8, 8}, false},
                          Step{{1, 0}, &arrows, {8, 7}, true}, Step{{1, 0}, &other, {8, 7}, true},
                          Step{{0, 1}, &arrows, {8, 7}, true}}) {
        EXPECT_EQ(shapes.AddMouseShape(s.key, *s.image, s.hotSpot), s.changed)
            << s.key.first << "," << s.key.second << " at " << s.hotSpot.y;
        const auto* shape = shapes.GetMouseShape(s.key);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->image.Get(), s.image->Get());
        EXPECT_EQ(shape->hotSpot, s.hotSpot);
    }
    EXPECT_EQ(shapes.GetMouseShape({1, 1}), nullptr);
    EXPECT_EQ(arrows->GetRefCount(), 2) << "the replaced shape let go of its picture";

    EXPECT_TRUE(shapes.ClearMouseShapes());
    EXPECT_EQ(arrows->GetRefCount(), 1);
    EXPECT_EQ(other->GetRefCount(), 1);
    EXPECT_EQ(shapes.GetMouseShape({1, 0}), nullptr);
}

}  // namespace
