// The panner's thumbs: the spread arc's points, the catch box, the value
// rectangle over the arc, the drag along the line that turns the source
// when it crosses the centre, the repeat filter and the release.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/shape-graph/controls/surround_pan_fixture.h"

namespace {

using namespace surround_pan_test;

constexpr double kDegree = M_PI / 180;

ZUZCoPointXY Polar(double r, double degrees) {
    return {r * std::cos(degrees * kDegree), r * std::sin(degrees * kDegree)};
}

void ExpectPoint(const ZUZCoPointXY& got, const ZUZCoPointXY& expected, const char* what) {
    // Polar points are computed in single precision.
    EXPECT_NEAR(got.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-5) << what;
}

// Values that are not bound to any control value keep what they are given.
struct LooseValues {
    Panner p;
    GRP<ZUZVmRational> model = ZUZVmRational::Create(p.pan, 0, 1);

    GRP<ZUZValue> Value(double v) {
        return GRP<ZUZValue>(
            ZUZVaRational::Create("v", v, 77, kReadWrite, model, 360, -kUnbounded, kUnbounded, false, -1).Get());
    }
};

TEST(ShapeGraphSurroundPanThumbs, SpreadPointsComeWithinHalfATurnOfTheAngle) {
    LooseValues v;
    struct SpreadCase {
        double own, angle, h;
    };
    // |300 - 10| = 290 is more than half a turn: h = 70.
    for (const SpreadCase& c : {SpreadCase{120, 90, 30}, SpreadCase{300, 10, 70}}) {
        const GRP<ZUZShSrndPanPointB> thumb =
            ZUZShSrndPanPointB::Create("PointL", v.p.pan, 1, 11, v.Value(40), v.Value(c.own), v.Value(c.angle));
        ZUZCoPointXY middle, plus, minus;
        ASSERT_TRUE(thumb->GetSpreadPoints(middle, plus, minus));
        ExpectPoint(middle, Polar(40, c.angle), "middle");
        ExpectPoint(plus, Polar(40, c.angle + c.h), "plus");
        ExpectPoint(minus, Polar(40, c.angle - c.h), "minus");
    }
    // The centre thumb: 250 is brought to -110 beside an angle of -60; the
    // larger direction comes first.
    const GRP<ZUZShSrndPanPointA> centre =
        ZUZShSrndPanPointA::Create("PointC", v.p.pan, 2, 12, v.Value(30), v.Value(-60), v.Value(250), v.Value(-10));
    ZUZCoPointXY first, second;
    ASSERT_TRUE(centre->GetSpreadPoints(first, second));
    ExpectPoint(first, Polar(30, -10), "first");
    ExpectPoint(second, Polar(30, -110), "second");
    // Without the spread values there is no arc.
    const GRP<ZUZShSrndPanPointA> bare =
        ZUZShSrndPanPointA::Create("PointC", v.p.pan, 2, 13, v.Value(30), v.Value(-60), {}, {});
    EXPECT_FALSE(bare->GetSpreadPoints(first, second));
    EXPECT_FALSE(bare->IsSpreadShown());
    EXPECT_TRUE(centre->GetSpreadPoints(first, second));
}

// Radius 5 and tolerance 2 reach 7 pixels, tolerance 10 reaches 15, both
// exclusive and on either axis alone; the image plays no part.
TEST(ShapeGraphSurroundPanThumbs, TheCatchBoxReachesRadiusPlusTolerance) {
    Panner p;
    p.pan->SetValue(500, false, false, true, ZUZCtSurroundPan::kValueSpread, 1);
    p.pan->SetValue(0, false, false, true, ZUZCtSurroundPan::kValueRadius, 1);
    struct Case {
        ZUZShSrndPanPoint* thumb;
        double dx, dy;
        bool hit;
    };
    const Case cases[] = {
        {p.left, 14, 0, true},   {p.left, 15, 0, false},   {p.left, 0, -14, true},  {p.left, 0, -15, false},
        {p.left, 14, 14, true},  {p.right, -14.9, 0, true}, {p.centre, 6.9, 0, true}, {p.centre, 7, 0, false},
        {p.centre, 0, 7, false}, {p.centre, -6, 6, true},
    };
    for (const Case& c : cases) {
        const ZUZCoPointXY at = c.thumb->GetCoPosition();
        EXPECT_EQ(c.thumb->HitTestCatchBox({at.x + c.dx, at.y + c.dy}), c.hit)
            << c.thumb->GetName() << " " << c.dx << ", " << c.dy;
    }
    // The same box for a rubber band.
    EXPECT_TRUE(p.left->IntersectsRect(ZUZCoRectXY(14, 20, 30, -20)));
    EXPECT_FALSE(p.left->IntersectsRect(ZUZCoRectXY(15, 20, 30, -20)));
}

// The centre thumb at 171 degrees with ends at 207 and 135, radius 44: the
// arc passes 180, so the box reaches -44 on the left (or the thumb's own
// box, if further); it keeps the field's centre and grows by half its own
// size plus 4.
TEST(ShapeGraphSurroundPanThumbs, TheValueRectCoversTheSpreadArc) {
    Panner p;
    p.pan->SetValue(990, false, false, true, ZUZCtSurroundPan::kValueAngle, 1);
    p.pan->SetValue(700, false, false, true, ZUZCtSurroundPan::kValueSpread, 1);
    p.pan->SetValue(500, false, false, true, ZUZCtSurroundPan::kValueRadius, 1);
    ASSERT_NEAR(p.angle->GetValue(), 171, 1e-5);
    ASSERT_NEAR(p.spreadL->GetValue(), 207, 1e-4);

    // The thumb's own box, without the spread.
    p.centre->SetPartMask(p.centre->GetPartMask() & ~1u);
    EXPECT_FALSE(p.centre->IsSpreadShown());
    p.centre->UpdateValueRect();
    const ZUZCoRectXY own = p.centre->GetCoRect();
    const ZUZCoPointXY at = p.centre->GetCoPosition();
    const double hx = (own.x2 - own.x1) / 2, hy = (own.y1 - own.y2) / 2;
    EXPECT_NEAR(own.x1 + hx, at.x, 1e-4) << "centred on the thumb";

    p.centre->SetPartMask(p.centre->GetPartMask() | ZUZShSrndPanPoint::kSpreadShown);
    p.centre->UpdateValueRect();
    const ZUZCoRectXY arc = p.centre->GetCoRect();
    const double r = p.radius->GetValue();
    const double gx = std::max(hx, 1.0) + 4, gy = std::max(hy, 1.0) + 4;
    EXPECT_NEAR(arc.x1, std::min(-r, own.x1) - gx, 1e-4);
    EXPECT_NEAR(arc.y1, std::max(Polar(r, 135).y, own.y1) + gy, 1e-4);
    EXPECT_NEAR(arc.x2, 0 + gx, 1e-4) << "the field's centre";
    EXPECT_NEAR(arc.y2, std::min(Polar(r, 207).y, own.y2) - gy, 1e-4);

    // The left spread thumb at 207: its arc runs from 135 to 207 around
    // 171, again over 180; it grows by 1.
    p.left->UpdateValueRect();
    // Its own box is the centre thumb's, moved to where it sits.
    const ZUZCoRectXY left = p.left->GetCoRect();
    const ZUZCoPointXY thumb = p.left->GetCoPosition();
    EXPECT_NEAR(left.x1, std::min(-r, thumb.x - hx) - 1, 1e-4);
    EXPECT_NEAR(left.x2, std::max({Polar(r, 135).x, Polar(r, 207).x, thumb.x + hx}) + 1, 1e-4);
    EXPECT_NEAR(left.y2, std::min(Polar(r, 207).y, thumb.y - hy) - 1, 1e-4);
}

// Angle fixed: the drag point drops onto the line through the centre; past
// the centre the source turns half a turn and the spread mirrors, and only
// the distance follows.
TEST(ShapeGraphSurroundPanThumbs, AngleFixedDragsSlideOnTheLineAndTurnAtTheCentre) {
    Panner p;
    p.pan->SetValue(1800, false, false, true, ZUZCtSurroundPan::kValueAngle, 1);
    p.pan->SetValue(700, false, false, true, ZUZCtSurroundPan::kValueSpread, 1);
    p.pan->SetValue(500, false, false, true, ZUZCtSurroundPan::kValueRadius, 1);
    ASSERT_NEAR(p.angle->GetValue(), 90, 1e-5);
    p.pan->SetTouchedObject(GRP<ZUZObject>(p.centre));
    p.pan->ZUZObject::SetActionMode(ZUZCtSurroundPan::kModeAngleFixed);
    p.pan->LockThumbValues(true);

    const ZUZHotSpot hit(GRP<ZUZObject>(p.centre), ZUZShPoint_XY::kPartPoint, ZUZCtSurroundPan::kValueRadius);
    p.centre->OnZUZBeginAction(hit, p.centre->GetCoPosition());
    // Off the line: (10, 30) drops to (0, 30).
    EXPECT_FALSE(p.centre->OnZUZAction(hit, {10, 30}, true, true).IsEmpty());
    EXPECT_NEAR(p.radius->GetValue(), 30, 88.0 / 1000);
    EXPECT_NEAR(p.angle->GetValue(), 90, 1e-5);
    // Below the centre: the foot (0, -20) lies at 270, half a turn away.
    p.centre->OnZUZAction(hit, {0, -20}, true, true);
    EXPECT_EQ(p.pan->GetValue(ZUZCtSurroundPan::kValueAngle), 0) << "270 degrees";
    EXPECT_EQ(p.pan->GetValue(ZUZCtSurroundPan::kValueSpread), 300) << "mirrored about 500";
    EXPECT_NEAR(p.radius->GetValue(), 20, 88.0 / 1000);
    EXPECT_EQ(p.angle->GetFlags(), 0u) << "the drag's lock is kept";

    // The same point again changes nothing.
    EXPECT_TRUE(p.centre->OnZUZAction(hit, {0, -20}, true, true).IsEmpty());

    // The release writes, clears the clicked state and opens the values.
    p.centre->OnZUZEndAction(hit, {0, -20}, true);
    EXPECT_FALSE(p.centre->IsClicked());
    for (const ZUZVaRational* value : {p.radius.Get(), p.angle.Get(), p.spreadL.Get(), p.spreadR.Get()})
        EXPECT_EQ(value->GetFlags(), 0x11u) << value->GetName();
    p.pan->ZUZObject::SetActionMode(ZUZCtSurroundPan::kModeFree);

    // A new drag whose first step lands on the last drag's final point
    // still moves the thumb, which has been moved away meanwhile.
    p.pan->SetValue(500, false, false, true, ZUZCtSurroundPan::kValueRadius, 1);
    p.centre->OnZUZBeginAction(hit, p.centre->GetCoPosition());
    EXPECT_FALSE(p.centre->OnZUZAction(hit, {0, -20}, true, true).IsEmpty());
    EXPECT_NEAR(p.radius->GetValue(), 20, 88.0 / 1000);
}

// A spread thumb dragged across the centre with the direction fixed turns
// the source; its own spread follows through the models.
TEST(ShapeGraphSurroundPanThumbs, ASpreadThumbCrossingTheCentreTurnsTheSource) {
    Panner p;
    p.pan->SetValue(1800, false, false, true, ZUZCtSurroundPan::kValueAngle, 1);
    p.pan->SetValue(750, false, false, true, ZUZCtSurroundPan::kValueSpread, 1);
    p.pan->SetValue(500, false, false, true, ZUZCtSurroundPan::kValueRadius, 1);
    ASSERT_NEAR(p.spreadL->GetValue(), 135, 1e-4);
    p.pan->SetTouchedObject(GRP<ZUZObject>(p.left));
    p.pan->ZUZObject::SetActionMode(ZUZCtSurroundPan::kModeAngleFixed);
    p.pan->LockThumbValues(true);
    const ZUZHotSpot hit(GRP<ZUZObject>(p.left), ZUZShPoint_XY::kPartPoint, ZUZCtSurroundPan::kValueRadius);
    p.left->OnZUZBeginAction(hit, p.left->GetCoPosition());
    p.left->OnZUZAction(hit, Polar(20, 135 + 180), true, true);
    EXPECT_EQ(p.pan->GetValue(ZUZCtSurroundPan::kValueAngle), 0) << "the source at 270";
    EXPECT_EQ(p.pan->GetValue(ZUZCtSurroundPan::kValueSpread), 750) << "not mirrored";
    EXPECT_NEAR(p.radius->GetValue(), 20, 88.0 / 1000);
    p.left->OnZUZEndAction(hit, Polar(20, 135 + 180), true);
    EXPECT_EQ(p.spreadL->GetFlags(), 0x11u);
}

}  // namespace

namespace {

// In a graph that is not a panner a thumb neither touches nor drags: it has
// no modes to follow and no source to turn.
TEST(ShapeGraphSurroundPanThumbs, InAnotherControlAThumbStaysStill) {
    CRecordingHost host;
    CRecordingRoot root{100, 100};
    root.AttachToHost(&host);
    root.Open(true, true, true);
    auto* graph = new ZUZControl(&root, 3, {0, 0, 100, 100}, "Graph");
    graph->SetValueObject(GValue::Create("", "", 0, 0, 100, 1), 1);
    const GRP<ZUZVmRational> model = ZUZVmRational::Create(graph, 0, 1);
    const GRP<ZUZVaRational> radius = ZUZVaRational::Create("Radius", 10, 1, kReadWrite, model, 100, 0, 100, false, -1);
    const GRP<ZUZVaRational> angle = ZUZVaRational::Create("Angle", 0, 77, kReadWrite, model, 360, 0, 360, true, -1);
    auto* thumb = new ZUZShSrndPanPointB("PointL", graph, 1, 1, GRP<ZUZValue>(radius.Get()),
                                         GRP<ZUZValue>(angle.Get()), GRP<ZUZValue>(angle.Get()));
    thumb->SetRadius(5);
    const ZUZHotSpot hit(GRP<ZUZObject>(thumb), ZUZShPoint_XY::kPartPoint, 1);
    const double before = radius->GetValue();
    EXPECT_TRUE(thumb->OnZUZTouch(hit, thumb->GetCoPosition(), 0).IsEmpty());
    EXPECT_TRUE(thumb->OnZUZBeginAction(hit, thumb->GetCoPosition()).IsEmpty());
    EXPECT_TRUE(thumb->OnZUZAction(hit, {40, 0}, true, true).IsEmpty());
    EXPECT_EQ(radius->GetValue(), before);
}

}  // namespace
