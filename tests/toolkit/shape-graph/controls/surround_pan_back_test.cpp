// The panner's background: the sector that follows the spread thumbs, the
// guide shapes of the fixed modes, the diversity arcs' bounding box and
// colours, and what the background actually paints.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/shape-graph/controls/surround_pan_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/image.h"

namespace {

using namespace surround_pan_test;

constexpr double kDegree = M_PI / 180;

// The fixture's pixel of a polar value point.
GGeoPoint<float> Pixel(double radius, double degrees) {
    return {static_cast<float>(Panner::kCentre + radius * std::cos(degrees * kDegree)),
            static_cast<float>(Panner::kCentre - radius * std::sin(degrees * kDegree))};
}

TEST(ShapeGraphSurroundPanBack, TheSectorFollowsTheSpreadThumbsAndTheModesShowTheirGuides) {
    Panner p;
    Place(p, 90, 45, 0, 44);
    const ZUZCtSurroundPan::TBackShapeInfo& back = p.pan->GetBackShape();
    EXPECT_EQ(back.kind, ZUZCtSurroundPan::kBackSector);
    // Stored in the control's own frame: drawn through its parent system
    // they land on the field's pixels at 135, 90 and 45 degrees.
    const GRP<ZUZCoordSystem> own = p.pan->GetParentCoordSystem();
    ASSERT_TRUE(own);
    const double directions[3] = {135, 90, 45};
    for (int i = 0; i < 3; ++i) {
        const ZUZPxPoint px = own->CoToPx(back.sectorPoints[i]);
        const GGeoPoint<float> expected = Pixel(44, directions[i]);
        EXPECT_NEAR(px.x, expected.x, 0.05) << directions[i];
        EXPECT_NEAR(px.y, expected.y, 0.05) << directions[i];
    }

    // The fixed modes: the circle of the touched thumb's radius, the line
    // of its direction; a spread thumb's own direction.
    struct Case {
        ZUZShSrndPanPoint* touched;
        long mode, kind;
        double circle, line;
    };
    const double radius = p.radius->GetValue();
    for (const Case& c : {Case{p.centre, 1, ZUZCtSurroundPan::kBackCircle, radius, 0},
                          Case{p.centre, 2, ZUZCtSurroundPan::kBackLine, 0, 90},
                          Case{p.left, 2, ZUZCtSurroundPan::kBackLine, 0, 135},
                          Case{p.right, 1, ZUZCtSurroundPan::kBackCircle, radius, 0}}) {
        p.pan->SetTouchedObject(GRP<ZUZObject>(c.touched));
        p.pan->SetActionMode(0);
        p.pan->SetActionMode(c.mode);
        EXPECT_EQ(back.kind, c.kind) << c.touched->GetName() << " mode " << c.mode;
        if (c.kind == ZUZCtSurroundPan::kBackCircle) EXPECT_DOUBLE_EQ(back.circleRadius, c.circle);
        else EXPECT_NEAR(back.lineAngle, c.line, 1e-9) << c.touched->GetName();
    }
    // Back to the sector; kind 0 is a request for it.
    EXPECT_TRUE(p.pan->SetBackShape(0, 0));
    EXPECT_EQ(back.kind, ZUZCtSurroundPan::kBackSector);
    EXPECT_EQ(back.circleRadius, 0);
    EXPECT_FALSE(p.pan->SetBackShape(ZUZCtSurroundPan::kBackSector, 0)) << "nothing changed";
}

// An editor builds the panner, places its thumbs and only then sets the
// view up: the set-up puts the sector on the thumbs and measures the arcs.
TEST(ShapeGraphSurroundPanBack, SettingUpTheViewPutsTheSectorOnTheThumbs) {
    Panner p(false);
    Dress(*p.pan);
    p.angle->SetValue(90, false, true, false);
    p.radius->SetValue(44, false, true, false);
    p.pan->Synchronize();
    const ZUZCtSurroundPan::TBackShapeInfo& back = p.pan->GetBackShape();
    p.root.Open(true, true, true);

    const GRP<ZUZCoordSystem> own = p.pan->GetParentCoordSystem();
    ASSERT_TRUE(own);
    const ZUZPxPoint middle = own->CoToPx(back.sectorPoints[1]);
    EXPECT_NEAR(middle.x, Pixel(44, 90).x, 0.05);
    EXPECT_NEAR(middle.y, Pixel(44, 90).y, 0.05);
    for (const ZUZCoPointXY& end : {back.sectorPoints[0], back.sectorPoints[2]}) {
        const ZUZPxPoint px = own->CoToPx(end);
        EXPECT_NEAR(std::hypot(px.x - Panner::kCentre, px.y - Panner::kCentre), 44, 0.05) << "on the thumbs' radius";
    }
    // Unbound, the arcs sit where the control values' floors put them; the
    // set-up measured their box all the same.
    EXPECT_FALSE(back.diversityRect.IsEmpty());
}

TEST(ShapeGraphSurroundPanBack, ArcPointCountsGrowWithLength) {
    struct Case {
        float radius;
        int32_t points;
    };
    // 2 pi r: 62.8 gives the minimum, 251.3 one point per 10 pixels.
    for (const Case& c : {Case{10, 10}, Case{15.9f, 10}, Case{16, 10}, Case{40, 25}, Case{88, 55}})
        EXPECT_EQ(ZUZCtSurroundPan::GetSectorArcPoints(c.radius), c.points) << c.radius;
    for (const Case& c : {Case{49.9f, 10}, Case{50, 10}, Case{51, 10}, Case{100, 20}, Case{323.6f, 64}})
        EXPECT_EQ(ZUZCtSurroundPan::GetDiversityArcPoints(c.radius), c.points) << c.radius;
}

// The box around the arcs: their four ends at the largest arc radius plus
// the line width, pushed to the full radius where an arc passes an axis,
// then 3 pixels more.
TEST(ShapeGraphSurroundPanBack, TheDiversityRectReachesOutWhereAnArcPassesAnAxis) {
    Panner p;
    Dress(*p.pan);
    struct Case {
        double angle, spread, diversity;
    };
    // Right arc around 9 degrees, 36 either side: it crosses 0 (right side
    // at R); the left one around 171 crosses 180. The others pass the
    // front; the rear and 0 from 315 degrees; no axis.
    for (const Case& c : {Case{90, 81, 36}, Case{90, 0, 9}, Case{270, 45, 54}, Case{45, 9, 18}}) {
        Place(p, c.angle, c.spread, c.diversity, 44);
        double a = 0, s = 0, d = 0;
        p.pan->GetDiversityAngles(a, s, d);
        ASSERT_NEAR(d, c.diversity, 1e-4);
        // The box of both arcs, sampled every hundredth of a degree.
        const double r = 103 + 2;
        double left = 1e9, top = -1e9, right = -1e9, bottom = 1e9;
        for (const double centre : {a - s, a + s}) {
            for (double t = centre - d; t <= centre + d + 1e-9; t += 0.01) {
                left = std::min(left, r * std::cos(t * kDegree));
                right = std::max(right, r * std::cos(t * kDegree));
                top = std::max(top, r * std::sin(t * kDegree));
                bottom = std::min(bottom, r * std::sin(t * kDegree));
            }
        }
        const GGeoRect<float>& box = p.pan->GetBackShape().diversityRect;
        const std::string at = "angle " + std::to_string(c.angle) + " spread " + std::to_string(c.spread);
        EXPECT_NEAR(box.left, Panner::kCentre + left - 3, 1e-2) << at;
        EXPECT_NEAR(box.right, Panner::kCentre + right + 3, 1e-2) << at;
        EXPECT_NEAR(box.top, Panner::kCentre - top - 3, 1e-2) << at;
        EXPECT_NEAR(box.bottom, Panner::kCentre - bottom + 3, 1e-2) << at;
    }
}

TEST(ShapeGraphSurroundPanBack, ArcColoursBlendTowardsTheSecondStyleWithDistance) {
    Panner p;
    Dress(*p.pan);
    Place(p, 90, 0, 0, 0);
    EXPECT_EQ(p.pan->GetDiversityBlend(), 55);
    // (55 (q + 1) + 200 (p + 1)) / 256 per byte: alpha (55 * 256 + 200 * 51)
    // / 256 = 94.8; a hue byte h gives 255 (h + 1) / 256.
    const GILine near = p.pan->GetBlendedArcLine(1, 2);
    EXPECT_EQ(near.GetLineColor().a, 94);
    EXPECT_EQ(near.GetLineColor().r, 66);
    EXPECT_EQ(near.GetLineColor().g, 194);
    EXPECT_EQ(near.GetLineColor().b, 196);
    EXPECT_FLOAT_EQ(near.GetLineWidth(), 2);
    Place(p, 90, 0, 0, 88);
    EXPECT_EQ(p.pan->GetDiversityBlend(), 255);
    const GILine far = p.pan->GetBlendedArcLine(5, 6);
    EXPECT_EQ(far.GetLineColor().a, 255) << "the second style";
    EXPECT_EQ(far.GetLineColor().b, 181);
}

// What the background paints, read back from the pixels.
struct Picture {
    GRP<GImage> image = GImage::CreateBlank(249, 249, kPixelFormatARGB);
    bool drawn = false;

    explicit Picture(ZUZCtSurroundPan& pan) {
        GRP<GPort> port = GPort::CreateForImage(image);
        drawn = pan.DrawBack(*port, GGeoRect<float>(0, 0, 249, 249));
    }
    uint8_t Alpha(GGeoPoint<float> at) const {
        GRGB pixel;
        image->GetPixel(std::lround(at.x), std::lround(at.y), pixel);
        return pixel.a;
    }
};

TEST(ShapeGraphSurroundPanBack, TheBackgroundPaintsTheSectorTheGuidesAndTheArcs) {
    Panner p;
    Dress(*p.pan);
    Place(p, 90, 45, 18, 44);
    {
        const Picture picture(*p.pan);
        EXPECT_TRUE(picture.drawn);
        EXPECT_EQ(picture.Alpha(Pixel(30, 90)), 50) << "inside the sector";
        EXPECT_EQ(picture.Alpha(Pixel(30, 20)), 0) << "beside it";
        EXPECT_EQ(picture.Alpha(Pixel(30, 270)), 0) << "behind the centre";
        // The arcs around 45 and 135 degrees; their blend at radius 44 of 88.
        EXPECT_GT(picture.Alpha(Pixel(100, 45)), 0);
        EXPECT_GT(picture.Alpha(Pixel(103, 135)), 0);
        EXPECT_EQ(picture.Alpha(Pixel(100, 90)), 0) << "between the two arcs";
        EXPECT_EQ(picture.Alpha(Pixel(100, 45 + 25)), 0) << "beyond the diversity";
    }
    // Spread 0: no sector; the arcs shrink to dots on the angle.
    Place(p, 90, 0, 0, 44);
    {
        const Picture picture(*p.pan);
        EXPECT_EQ(picture.Alpha(Pixel(30, 90)), 0);
        EXPECT_GT(picture.Alpha(Pixel(100, 90)), 0);
        EXPECT_EQ(picture.Alpha(Pixel(100, 95)), 0);
    }
    // The radius circle and the angle line.
    p.pan->SetArcRadii(0, 0);
    p.pan->SetBackShape(ZUZCtSurroundPan::kBackCircle, 60);
    {
        const Picture picture(*p.pan);
        EXPECT_EQ(picture.Alpha(Pixel(60, 200)), 100);
        EXPECT_EQ(picture.Alpha(Pixel(50, 200)), 0);
    }
    p.pan->SetBackShape(ZUZCtSurroundPan::kBackLine, 30);
    {
        const Picture picture(*p.pan);
        EXPECT_EQ(picture.Alpha(Pixel(80, 30)), 100);
        EXPECT_EQ(picture.Alpha(Pixel(80, 210)), 100) << "through the centre";
        EXPECT_EQ(picture.Alpha(Pixel(80, 120)), 0);
    }
}

}  // namespace
