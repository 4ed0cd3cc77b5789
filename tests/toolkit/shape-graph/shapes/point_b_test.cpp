// Polar points: the value rectangle of an image's frame in whole pixels,
// centred whatever the offset; no extent and no hit at radius 0; a drag
// moves the radius and the angle.

#include "toolkit/shape-graph/shapes/point_b.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/core/constants.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

struct Polar {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> model = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVaRational> radius = ZUZVaRational::Create("", 10, 1, 0x11, model, 100, 0, 100, false, -1);
    GRP<ZUZVaRational> angle = ZUZVaRational::Create("", 0, 2, 0x11, model, 360, 270, -90, true, -1);
    ZUZShPointB* point = new ZUZShPointB("thumb", root.Get(), 0, 1, GRP<ZUZValue>(radius.Get()),
                                         GRP<ZUZValue>(angle.Get()));
    Polar() {
        AddControlValue(*control, 1, 0, 100000);
        AddControlValue(*control, 2, 0, 36000);
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {-300, -200}, {600, 400}, {1, 1}, {}));
    }
};

// The stored value rectangle as (half width, half height) around the point.
std::pair<double, double> HalfSizes(const ZUZShPointB& p) {
    const ZUZCoRectXY r = p.GetCoRect();
    const ZUZCoPointXY at = p.GetCoPosition();
    EXPECT_NEAR((r.x1 + r.x2) / 2, at.x, 1e-9) << "centred";
    EXPECT_NEAR((r.y1 + r.y2) / 2, at.y, 1e-9) << "centred";
    return {std::abs(r.x2 - r.x1) / 2, std::abs(r.y2 - r.y1) / 2};
}

TEST(ShapeGraphPointB, ImageFramesInWholePixelsCentred) {
    struct Case {
        long w, h;
        double hx, hy;
    };
    // Half sizes (W + 1) / 2 and (H + 1) / 2 in whole pixels, grown by one
    // plus the line width (0) on every side.
    for (const Case& c : {Case{16, 14, 8 + 1, 7 + 1}, Case{17, 15, 9 + 1, 8 + 1}}) {
        Polar p;
        GRP<GImage> image = GImage::CreateBlank(c.w, c.h, kPixelFormatARGB);
        p.point->SetImage(ZUZShPoint_XY::kImagePoint, image, 0);
        p.point->SetImageOffset(ZUZShPoint_XY::kImagePoint, {2, 3});  // off centre
        p.point->SetRadius(5);
        EXPECT_TRUE(p.point->UpdateValueRect() || !p.point->GetCoRect().IsEmpty());
        const auto half = HalfSizes(*p.point);
        EXPECT_DOUBLE_EQ(half.first, c.hx) << c.w;
        EXPECT_DOUBLE_EQ(half.second, c.hy) << c.h;
    }
    Polar bare;
    bare.point->SetRadius(6);
    const auto half = HalfSizes(*bare.point);
    EXPECT_DOUBLE_EQ(half.first, 7) << "without an image the radius";
}

TEST(ShapeGraphPointB, RadiusZeroHasNoExtentAndDragsArePolar) {
    Polar p;
    EXPECT_FALSE(p.point->UpdateValueRect());
    EXPECT_EQ(p.point->OnZUZTestAction(p.point->GetCoPosition()).part, 0);

    p.point->SetRadius(5);
    EXPECT_NEAR(p.point->GetCoPosition().x, 10, 1e-9);
    const ZUZHotSpot hit = p.point->OnZUZTestAction({10, 0});
    ASSERT_EQ(hit.part, ZUZShPoint_XY::kPartPoint);
    EXPECT_EQ(hit.valueId, 1) << "the radius value names the hot spot";
    p.point->OnZUZBeginAction(hit, {10, 0});
    p.point->OnZUZAction(hit, {0, 20}, true, true);
    p.point->OnZUZEndAction(hit, {0, 20}, true);
    EXPECT_NEAR(p.radius->GetValue(), 20, 1e-3);
    EXPECT_NEAR(p.angle->GetValue(), 90, 1e-2);
    EXPECT_EQ(p.point->GetPartMask(), static_cast<uint32_t>(ZUZShPoint_XY::kPartPoint)) << "no arrows";
}

}  // namespace
