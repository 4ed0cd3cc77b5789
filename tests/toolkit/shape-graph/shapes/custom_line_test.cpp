// Custom lines: area and line hits, rectangle intersection and bounds.

#include "toolkit/shape-graph/shapes/custom_line.h"

#include <gtest/gtest.h>

#include "tests/toolkit/shape-graph/core/tree_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/values/rational_value.h"

namespace {

// A root whose system shows one value unit per pixel: a catch tolerance of
// 2 px is a radius of sqrt(8) value units.
struct Curve {
    RecordingHost host;
    GRP<CountedObject> root{new CountedObject("root", nullptr, -1, 0, &host)};
    ZUZShCustomLine_XY* line = new ZUZShCustomLine_XY("curve", root.Get(), 0, 1, {}, {});
    Curve() {
        root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {100, 100}, {1, 1}, {}));
        const double x[] = {0, 10, 10, 0}, y[] = {0, 0, 10, 10};
        line->SetPoints(4, x, y);
    }
    void ShowFill() { line->SetPartMask(line->GetPartMask() | ZUZShCustomLine_XY::kPartArea); }
};

TEST(ShapeGraphCustomLine, AreaIsAnEvenOddTest) {
    Curve c;
    c.ShowFill();
    struct Case {
        ZUZCoPointXY point;
        bool inside;
    };
    // (15, 5) lies right of the square, level with its middle.
    for (const Case& k : {Case{{5, 5}, true}, Case{{15, 5}, false}, Case{{-1, 5}, false}, Case{{5, 11}, false},
                          Case{{9.9, 0.1}, true}}) {
        EXPECT_EQ(c.line->HitTest(k.point), k.inside) << k.point.x << ", " << k.point.y;
    }
    // A concave outline: the notch is outside.
    const double x[] = {0, 10, 10, 5, 0}, y[] = {0, 0, 10, 5, 10};
    c.line->SetPoints(5, x, y);
    EXPECT_FALSE(c.line->HitTest({5, 8}));
    EXPECT_TRUE(c.line->HitTest({5, 3}));
}

TEST(ShapeGraphCustomLine, LineWithinTheCatchRadiusOfTheUnboundedSegment) {
    Curve c;
    EXPECT_TRUE(c.line->HitTest({5, 1}));
    EXPECT_FALSE(c.line->HitTest({5, 5}));
    const double x[] = {0, 10}, y[] = {0, 0};
    c.line->SetPoints(2, x, y);
    EXPECT_TRUE(c.line->HitTest({20, 0.5})) << "beyond the end, on the line's extension";
}

TEST(ShapeGraphCustomLine, RectanglesAndTheClosingSegment) {
    Curve c;
    const double x[] = {0, 10, 10}, y[] = {0, 0, 10};
    c.line->SetPoints(3, x, y);
    // A rectangle crossed only by the closing segment from (10, 10) to (0, 0).
    const ZUZCoRectXY onDiagonal(3.5, 4.5, 4.5, 3.5);
    EXPECT_FALSE(c.line->IntersectsRect(onDiagonal));
    c.ShowFill();
    EXPECT_TRUE(c.line->IntersectsRect(onDiagonal));
    EXPECT_FALSE(c.line->IntersectsRect({50, 60, 60, 50}));
}

TEST(ShapeGraphCustomLine, PointsAndBounds) {
    const GRP<CountedObject> loose(new CountedObject("loose", nullptr, -1, 0));
    auto* line = new ZUZShCustomLine_XY("curve", loose.Get(), 0, 1, {}, {});
    EXPECT_FALSE(line->SetPoints(0, static_cast<const double*>(nullptr), nullptr));
    const float x[] = {1, 5, 9}, y[] = {-12, -3, 0};
    EXPECT_TRUE(line->SetPoints(3, x, y));
    EXPECT_TRUE(line->SetPoints(2, x, y));
    EXPECT_EQ(line->GetPoints().size(), 2u);
    line->UpdateValueRect();
    EXPECT_EQ(line->GetCoRect(), ZUZCoRectXY(1, -3, 5, -12)) << "no system: not grown by the line width";
}

TEST(ShapeGraphCustomLine, WithoutAValueItIsNeverHit) {
    Curve c;
    EXPECT_FALSE(c.line->OnZUZTestAction({5, 0}).object);

    const GRP<ZUZVaRational> x = ZUZVaRational::Create("", 0, 3, 0x11, {}, 1, -100, 100, false, -1);
    auto* dragged = new ZUZShCustomLine_XY("band", c.root.Get(), 0, 2, GRP<ZUZValue>(x.Get()), {});
    const double px[] = {0, 10, 10, 0}, py[] = {20, 20, 30, 30};
    dragged->SetPoints(4, px, py);
    dragged->SetPartMask(dragged->GetPartMask() | ZUZShCustomLine_XY::kPartArea);
    const uint32_t mask = dragged->GetPartMask();
    EXPECT_EQ(dragged->OnZUZTestAction({5, 20.5}).part, ZUZShCustomLine_XY::kPartLine);
    EXPECT_EQ(dragged->OnZUZTestAction({5, 25}).part, ZUZShCustomLine_XY::kPartArea);
    EXPECT_EQ(dragged->OnZUZTestAction({5, 25}).valueId, 3);
    EXPECT_EQ(dragged->GetPartMask(), mask);
}

TEST(ShapeGraphCustomLine, AreaFilledOnlyWhenItsPartIsShown) {
    Curve c;
    c.root->SetCoordSystem(0, ZUZCoordSystem::Create("cs", {0, 0}, {20, 20}, {1, 1}, {}));
    c.line->SetFillColor(GRGB(255, 0, 255, 0), 0, ZUZAppeareance::kKeyPlain);
    const auto centre = [&c] {
        GRP<GImage> image = GImage::CreateBlank(20, 20, kPixelFormatARGB);
        GRP<GPort> port = GPort::CreateForImage(image);
        const bool drawn = c.line->DrawBack(*port, GGeoRect<float>(0, 0, 20, 20));
        GRGB pixel;
        image->GetPixel(5, 5, pixel);
        return std::make_pair(drawn, pixel.g);
    };
    EXPECT_EQ(centre(), std::make_pair(false, uint8_t(0)));
    c.ShowFill();
    EXPECT_EQ(centre(), std::make_pair(true, uint8_t(255)));
}

}  // namespace
