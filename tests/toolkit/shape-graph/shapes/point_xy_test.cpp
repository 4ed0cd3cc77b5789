// XY points: arrow geometry, when the arrows show, the strict hit box, a
// drag through the position handler, and points drawn and hit from an
// image.

#include "toolkit/shape-graph/shapes/point_xy.h"

#include <gtest/gtest.h>

#include <limits>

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

// A bell handle is crossed by a bar in its line colour; a shelf handle's
// centre shows only its fill. Styles other than these two are refused.
TEST(ShapeGraphPointXY, BellStyleCrossesTheCircleWithABar) {
    Point p;
    p.root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {100, 60}, {1, 0.5}, {}));
    p.point->SetRadius(4);
    p.point->UpdateGeometry();
    const GRGB fill(255, 255, 0, 0), line(255, 0, 0, 255);
    p.point->SetFillColor(fill, 1, ZUZAppeareance::kKeyEnabled);
    p.point->SetLineColor(line, 1, ZUZAppeareance::kKeyEnabled);
    p.point->SetLineWidth(2, 1, ZUZAppeareance::kKeyEnabled);
    const auto centre = [&p] {
        GRP<GImage> image = GImage::CreateBlank(100, 60, kPixelFormatARGB);
        GRP<GPort> port = GPort::CreateForImage(image);
        p.point->DrawBack(*port, GGeoRect<float>(0, 0, 100, 60));
        GRGB c;
        image->GetPixel(50, 25, c);  // the point (50, 50) covers pixel (50, 25)
        return c;
    };
    EXPECT_EQ(p.point->GetStyle(), ZUZShPoint_XY::kStyleShelf);
    EXPECT_EQ(centre(), fill);
    EXPECT_TRUE(p.point->SetStyle(ZUZShPoint_XY::kStyleBell));
    EXPECT_EQ(centre(), line);
    for (long refused : {-1L, 1L, 2L, 4L}) EXPECT_FALSE(p.point->SetStyle(refused)) << refused;
    EXPECT_EQ(p.point->GetStyle(), ZUZShPoint_XY::kStyleBell);
}

// ---- Points drawn from an image ----

constexpr GRGB kOpaque(255, 0, 160, 0), kCircle(255, 255, 0, 0);

// A 10 x 8 picture whose left half is opaque and right half clear, its
// pixel (2, 3) on the point's position.
GRP<GImage> HalfImage() {
    GRP<GImage> image = GImage::CreateBlank(10, 8, kPixelFormatARGB);
    image->Fill(GRGB(0, 0, 0, 0), kChannelsAll);
    for (long y = 0; y < 8; ++y)
        for (long x = 0; x < 5; ++x) image->SetPixel(x, y, kOpaque, GMode());
    return image;
}

struct ImagePoint : Point {
    ImagePoint() {
        point->SetRadius(3);
        point->SetFillColor(kCircle, 1, ZUZAppeareance::kKeyEnabled);
        point->SetImage(ZUZShPoint_XY::kImagePoint, HalfImage(), 0);
        point->SetImageOffset(ZUZShPoint_XY::kImagePoint, {2, 3});
    }
    // (50, 50) lies at pixel (50, 25) of a 100 x 60 picture.
    GRP<GImage> Draw() {
        GRP<GImage> image = GImage::CreateBlank(100, 60, kPixelFormatARGB);
        image->Fill(GRGB(0, 0, 0, 0), kChannelsAll);
        GRP<GPort> port = GPort::CreateForImage(image);
        drew = point->DrawBack(*port, GGeoRect<float>(0, 0, 100, 60));
        return image;
    }
    bool drew = false;
};

GRGB PixelOf(const GRP<GImage>& image, long x, long y) {
    GRGB c;
    image->GetPixel(x, y, c);
    return c;
}

TEST(ShapeGraphPointXY, StateWordSelectsTheImageTile) {
    struct Case {
        uint32_t state;
        bool shown;
        long column, row;
    };
    for (const Case& k : {Case{0x0, false, 0, 0}, Case{0x1, true, 0, 0}, Case{0xff, true, 0, 0},
                          Case{0x100, true, 1, 0}, Case{0xfff, true, 1, 0}, Case{0x1000, true, 2, 0},
                          Case{0xffff, true, 2, 0}, Case{0x100000, false, 0, 0}, Case{0x1000ff, true, 0, 1},
                          Case{0x800f00, true, 1, 1}, Case{0xf0ffff, true, 2, 1}, Case{0x10000ff, true, 0, 0}}) {
        const auto frame = ZUZShPoint_XY::GetStateFrame(k.state);
        ASSERT_EQ(frame.has_value(), k.shown) << std::hex << k.state;
        if (frame) {
            EXPECT_EQ(frame->column, k.column) << std::hex << k.state;
            EXPECT_EQ(frame->row, k.row) << std::hex << k.state;
        }
    }
}

TEST(ShapeGraphPointXY, ImageIsHitOnItsOpaquePixelsOnly) {
    ImagePoint p;
    // x: one unit per pixel; y: two units per pixel, downwards. The image
    // spans x 48..58 and y 44 (top) .. 60 (bottom); its opaque half ends
    // at x 53.
    struct Case {
        ZUZCoPointXY at;
        bool hit;
    };
    for (const Case& k : {Case{{50, 50}, true}, Case{{48, 50}, true}, Case{{52.9, 50}, true}, Case{{53, 50}, false},
                          Case{{57, 50}, false}, Case{{47.9, 50}, false}, Case{{50, 44.1}, true},
                          Case{{50, 43.9}, false}, Case{{50, 59.9}, true}, Case{{50, 60}, false},
                          Case{{1e300, 50}, false}, Case{{50, -1e300}, false},
                          Case{{std::numeric_limits<double>::quiet_NaN(), 50}, false}}) {
        EXPECT_EQ(p.point->HitTest(k.at), k.hit) << k.at.x << ", " << k.at.y;
    }
    // Without visible and enabled bits the state shows no tile: nothing hits.
    p.point->SetVisible(false);
    p.point->SetEnabled(false);
    EXPECT_FALSE(p.point->HitTest({50, 50}));
    // Without the image the box of radius and tolerance hits again.
    p.point->SetVisible(true);
    p.point->RemoveImage(ZUZShPoint_XY::kImagePoint);
    EXPECT_TRUE(p.point->HitTest({54, 50}));
}

TEST(ShapeGraphPointXY, DrawsTheImageAndFallsBackToTheCircle) {
    ImagePoint p;
    GRP<GImage> drawn = p.Draw();
    EXPECT_TRUE(p.drew);
    // Image pixel (0, 0) lands on (48, 22); the clear half leaves (53..57) bare.
    EXPECT_EQ(PixelOf(drawn, 48, 22), kOpaque);
    EXPECT_EQ(PixelOf(drawn, 52, 29), kOpaque);
    EXPECT_EQ(PixelOf(drawn, 53, 25).a, 0);
    EXPECT_EQ(PixelOf(drawn, 47, 25).a, 0);

    // A blend mode that cannot draw: the circle stands in.
    p.point->SetImageMode(ZUZShPoint_XY::kImagePoint, GMode(kModeUserColor, 15, 255));
    drawn = p.Draw();
    EXPECT_TRUE(p.drew);
    // Pixels wholly inside the circle of radius 3 around (50, 25).
    EXPECT_EQ(PixelOf(drawn, 50, 25), kCircle);
    EXPECT_EQ(PixelOf(drawn, 51, 25), kCircle);
    EXPECT_NE(PixelOf(drawn, 48, 22), kOpaque);

    // A state that shows no tile draws nothing at all.
    p.point->SetImageMode(ZUZShPoint_XY::kImagePoint, GMode());
    p.point->SetVisible(false);
    p.point->SetEnabled(false);
    drawn = p.Draw();
    EXPECT_FALSE(p.drew);
    EXPECT_EQ(PixelOf(drawn, 50, 25).a, 0);
}

TEST(ShapeGraphPointXY, ValueRectangleCoversTheDrawnImage) {
    ImagePoint p;
    // The image covers pixels 48..58 and 22..30 around (50, 25); line
    // width 0 grows it by w = 1 on every side. In value units: x one per
    // pixel, y = 2 py.
    const auto expect = [&p](double left, double right, double top, double bottom) {
        const ZUZCoRectXY r = p.point->GetCoRect();
        EXPECT_DOUBLE_EQ(std::min(r.x1, r.x2), left);
        EXPECT_DOUBLE_EQ(std::max(r.x1, r.x2), right);
        EXPECT_DOUBLE_EQ(std::min(r.y1, r.y2), top);
        EXPECT_DOUBLE_EQ(std::max(r.y1, r.y2), bottom);
    };
    expect(47, 59, 2 * 21, 2 * 31);
    // Every pixel the image drew lies inside that rectangle.
    GRP<GImage> drawn = p.Draw();
    for (long y = 0; y < 60; ++y)
        for (long x = 0; x < 100; ++x) {
            if (PixelOf(drawn, x, y).a == 0) continue;
            EXPECT_TRUE(x >= 47 && x + 1 <= 59 && y >= 21 && y + 1 <= 31) << x << ", " << y;
        }
    // A new offset moves the rectangle at once.
    p.point->SetImageOffset(ZUZShPoint_XY::kImagePoint, {0, 0});
    expect(49, 61, 2 * 24, 2 * 34);
    // The arrows, while they show, reach past the image.
    p.point->SetPartMask(ZUZShPoint_XY::kPartPoint | ZUZShPoint_XY::kPartArrows);
    p.point->SetTouched(true);
    p.point->UpdateGeometry();
    p.point->UpdateValueRect();
    // r = 3: the left arrow starts 9.3 px left, the image ends 10 px right.
    const ZUZCoRectXY r = p.point->GetCoRect();
    EXPECT_NEAR(std::min(r.x1, r.x2), 50 - 9.3 - 1, 1e-5);
    EXPECT_NEAR(std::max(r.x1, r.x2), 61, 1e-5);
}

}  // namespace
