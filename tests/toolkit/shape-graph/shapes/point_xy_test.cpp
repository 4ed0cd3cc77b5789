// XY points: arrow geometry, when the arrows show, the strict hit box, and
// a drag through the position handler.

#include "toolkit/shape-graph/shapes/point_xy.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "tests/toolkit/shape-graph/values/value_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

// One value unit per pixel on x; y runs upwards at two units per pixel.
struct Point {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    GRP<ValueControl> control{new ValueControl};
    GRP<ZUZVmRational> model = ZUZVmRational::Create(control.Get(), 0, 1);
    GRP<ZUZVaRational> x = ZUZVaRational::Create("", 50, 1, 0x11, model, 100, 0, 100, false, -1);
    GRP<ZUZVaRational> y = ZUZVaRational::Create("", 50, 2, 0x11, model, 100, 0, 100, false, -1);
    ZUZShPoint_XY* point =
        new ZUZShPoint_XY("p", root.Get(), 0, 1, GRP<ZUZValue>(x.Get()), GRP<ZUZValue>(y.Get()));
    Point() { root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {600, 400}, {1, -0.5}, {})); }
    void Hover() {
        point->SetPartMask(point->GetPartMask() | ZUZShPoint_XY::kPartArrows);
        point->SetTouched(true);
    }
};

void ExpectRect(const GGeoRect<float>& r, float l, float t, float rt, float b) {
    EXPECT_NEAR(r.left, l, 1e-5);
    EXPECT_NEAR(r.top, t, 1e-5);
    EXPECT_NEAR(r.right, rt, 1e-5);
    EXPECT_NEAR(r.bottom, b, 1e-5);
}

TEST(ShapeGraphPointXY, ArrowsAreSquaresOfSideOnePointSixRadiusOneAndAHalfRadiiOut) {
    Point p;
    p.point->SetRadius(3);
    p.point->UpdateGeometry();
    // r = 3: c = 1.5, b = 2.4; inner edge at 4.5, outer at 4.5 + 4.8.
    const ZUZShPoint_XY::TGeometry& g = p.point->GetGeometry();
    ExpectRect(g.left, -9.3f, -2.4f, -4.5f, 2.4f);
    ExpectRect(g.top, -2.4f, -9.3f, 2.4f, -4.5f);
    ExpectRect(g.right, 4.5f, -2.4f, 9.3f, 2.4f);
    ExpectRect(g.bottom, -2.4f, 4.5f, 2.4f, 9.3f);
}

TEST(ShapeGraphPointXY, ArrowsShowUnderThePointerTowardsRoomLeft) {
    Point p;
    EXPECT_FALSE(p.point->IsLeftArrowShown());
    p.Hover();
    struct Case {
        double x, y;
        bool left, top, right, bottom;
    };
    for (const Case& k : {Case{50, 50, true, true, true, true}, Case{0, 50, false, true, true, true},
                          Case{100, 100, true, false, false, true}, Case{50, 0, true, true, true, false}}) {
        p.x->SetValue(k.x, false, true, false);
        p.y->SetValue(k.y, false, true, false);
        EXPECT_EQ(p.point->IsLeftArrowShown(), k.left) << k.x << ", " << k.y;
        EXPECT_EQ(p.point->IsTopArrowShown(), k.top) << k.x << ", " << k.y;
        EXPECT_EQ(p.point->IsRightArrowShown(), k.right) << k.x << ", " << k.y;
        EXPECT_EQ(p.point->IsBottomArrowShown(), k.bottom) << k.x << ", " << k.y;
    }
    p.point->SetTouched(false);
    EXPECT_FALSE(p.point->IsTopArrowShown());
}

TEST(ShapeGraphPointXY, HitBoxIsStrictAndAbsentWithoutRadius) {
    Point p;
    EXPECT_FALSE(p.point->HitTest({50, 50}));
    EXPECT_FALSE(p.point->OnZUZTestAction({50, 50}).object);
    p.point->SetRadius(3);
    // Radius 3 plus tolerance 2: 5 px, which is 5 units on x and 10 on y.
    struct Case {
        ZUZCoPointXY at;
        bool hit;
    };
    for (const Case& k : {Case{{50, 50}, true}, Case{{54.9, 50}, true}, Case{{55, 50}, false}, Case{{45, 50}, false},
                          Case{{50, 59.9}, true}, Case{{50, 60}, false}, Case{{50, 40}, false},
                          Case{{54.9, 59.9}, true}}) {
        EXPECT_EQ(p.point->HitTest(k.at), k.hit) << k.at.x << ", " << k.at.y;
    }
    const ZUZHotSpot hit = p.point->OnZUZTestAction({51, 51});
    EXPECT_EQ(hit.part, ZUZShPoint_XY::kPartPoint);
    EXPECT_EQ(hit.valueId, p.x->GetID());
}

TEST(ShapeGraphPointXY, RadiusBuildsTheValueRectangleAtOnce) {
    Point p;
    EXPECT_FALSE(p.point->SetRadius(0));
    EXPECT_TRUE(p.point->SetRadius(3));
    // Line width 0: w = 1, so 4 px each way; y in units of 2 per pixel.
    const ZUZCoRectXY r = p.point->GetCoRect();
    EXPECT_DOUBLE_EQ(std::min(r.x1, r.x2), 46);
    EXPECT_DOUBLE_EQ(std::max(r.x1, r.x2), 54);
    EXPECT_DOUBLE_EQ(std::min(r.y1, r.y2), 42);
    EXPECT_DOUBLE_EQ(std::max(r.y1, r.y2), 58);
}

TEST(ShapeGraphPointXY, DragKeepsTheGripOffsetAndClampsToTheRanges) {
    Point p;
    p.point->SetRadius(3);
    const ZUZHotSpot hit(GRP<ZUZObject>(p.point), ZUZShPoint_XY::kPartPoint, 1);
    p.point->OnZUZBeginAction(hit, {52, 49});
    p.point->OnZUZAction(hit, {62, 39}, true, true);
    EXPECT_DOUBLE_EQ(p.x->GetValue(), 60);
    EXPECT_DOUBLE_EQ(p.y->GetValue(), 40);
    p.point->OnZUZEndAction(hit, {200, -100}, true);
    EXPECT_DOUBLE_EQ(p.x->GetValue(), 100);
    EXPECT_DOUBLE_EQ(p.y->GetValue(), 0);
    EXPECT_EQ(p.point->GetCoPosition(), ZUZCoPointXY(100, 0));
}

TEST(ShapeGraphPointXY, DrawsItsCircleAndTheArrowsWhileHovered) {
    Point p;
    p.root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {100, 60}, {1, 0.5}, {}));
    p.point->SetRadius(3);
    p.point->UpdateGeometry();
    for (long state : {ZUZAppeareance::kKeyEnabled, ZUZAppeareance::kKeyTouched}) {
        p.point->SetFillColor(GRGB(255, 255, 0, 0), 1, state);
        p.point->SetFillColor(GRGB(255, 0, 0, 255), 2, state);
    }
    const auto draw = [&p] {
        GRP<GImage> image = GImage::CreateBlank(100, 60, kPixelFormatARGB);
        GRP<GPort> port = GPort::CreateForImage(image);
        p.point->DrawBack(*port, GGeoRect<float>(0, 0, 100, 60));
        return image;
    };
    const auto pixel = [](const GRP<GImage>& image, long x, long y) {
        GRGB c;
        image->GetPixel(x, y, c);
        return c;
    };
    // (50, 50) lies at pixel (50, 25). The arrows span 4.5 to 9.3 px out;
    // each probed pixel lies wholly inside its triangle.
    GRP<GImage> plain = draw();
    EXPECT_EQ(pixel(plain, 50, 25).r, 255);
    EXPECT_EQ(pixel(plain, 43, 25).a, 0);
    EXPECT_EQ(pixel(plain, 50, 30).a, 0);
    p.Hover();
    GRP<GImage> hovered = draw();
    EXPECT_EQ(pixel(hovered, 43, 25).b, 255);
    EXPECT_EQ(pixel(hovered, 56, 25).b, 255);
    EXPECT_EQ(pixel(hovered, 50, 18).b, 255);
    EXPECT_EQ(pixel(hovered, 50, 31).b, 255);
}

}  // namespace
