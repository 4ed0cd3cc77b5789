// The panner control in a headless view tree: angle arithmetic, the action
// modes the modifier keys choose and the values they lock, the half-turn
// flip and the spread mirror, a press on the field that moves the centre
// thumb, option-click resets, the tip text, and the spread models that
// compare directions across the seam and turn the source on overflow.

#include "toolkit/shape-graph/controls/surround_pan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/shape-graph/controls/surround_pan_fixture.h"
#include "toolkit/shape-graph/controls/surround_pan_separation.h"
#include "toolkit/shape-graph/shapes/point_xy.h"

namespace {

using namespace surround_pan_test;

TEST(ShapeGraphSurroundPan, AnglesIntoOneTurnAndTheDiversityAngles) {
    struct Case {
        double in, out;
    };
    for (const Case& c : {Case{0, 0}, Case{360, 0}, Case{725, 5}, Case{-90, 270}, Case{-0.5, 359.5},
                          Case{-360, 0}, Case{-725, 355}}) {
        EXPECT_DOUBLE_EQ(ZUZCtSurroundPan::GetCoAngle360(c.in), c.out) << c.in;
    }

    Panner p;
    p.pan->SetValue(1800, false, false, false, 1, 1);  // 0.5
    p.pan->SetValue(750, false, false, false, 3, 1);   // 0.75
    p.pan->SetValue(250, false, false, false, 4, 1);   // 0.25
    double angle = 0, spread = 0, diversity = 0;
    EXPECT_TRUE(p.pan->GetDiversityAngles(angle, spread, diversity));
    EXPECT_DOUBLE_EQ(angle, 90);
    EXPECT_DOUBLE_EQ(spread, 45);
    EXPECT_DOUBLE_EQ(diversity, 45);
    EXPECT_FLOAT_EQ(p.pan->GetInvertedDiversity(), 0.75f);
}

TEST(ShapeGraphSurroundPan, FlipTurnsHalfTheRangeAndMirrorReflectsTheSpread) {
    Panner p;
    p.pan->SetValueRange(300, 0, 360, 1);
    EXPECT_TRUE(p.pan->FlipAngle());
    EXPECT_EQ(p.pan->GetValue(1), 120);
    p.pan->SetValue(100, false, false, false, 1, 1);
    EXPECT_TRUE(p.pan->FlipAngle());
    EXPECT_EQ(p.pan->GetValue(1), 280);

    for (const long max : {100L, 101L}) {
        p.pan->SetValueRange(30, 0, max, 3);
        EXPECT_TRUE(p.pan->MirrorSpread()) << max;
        EXPECT_EQ(p.pan->GetValue(3), 70) << "half the range is truncated: " << max;
    }

    // A drag that locked the angle does not stop the flip, and keeps its lock.
    p.angle->SetFlags(0);
    EXPECT_TRUE(p.pan->FlipAngle());
    EXPECT_EQ(p.angle->GetFlags(), 0u);
}

TEST(ShapeGraphSurroundPan, ModifiersChooseTheModeItsShapeAndItsLocks) {
    Panner p;
    // Without a touched object the mode is kept but reports nothing.
    EXPECT_FALSE(p.pan->SetActionMode(ZUZCtSurroundPan::kModeRadiusFixed));
    EXPECT_EQ(p.pan->GetActionMode(), ZUZCtSurroundPan::kModeRadiusFixed);
    EXPECT_EQ(p.pan->GetBackShapeKind(), ZUZCtSurroundPan::kBackSector);
    p.pan->SetActionMode(ZUZCtSurroundPan::kModeFree);

    p.pan->SetTouchedObject(GRP<ZUZObject>(p.centre));
    struct Case {
        int modifiers;
        long mode, shape;
        const ZUZVaRational* follows;
    };
    const Case cases[] = {
        {GModifier::kCommand, 1, ZUZCtSurroundPan::kBackCircle, p.radius.Get()},
        {GModifier::kCommand | GModifier::kOption, 2, ZUZCtSurroundPan::kBackLine, p.angle.Get()},
        {GModifier::kCommand | GModifier::kShift, 0, ZUZCtSurroundPan::kBackSector, nullptr},
        {GModifier::kCommand | GModifier::kOption | GModifier::kControl, 0, ZUZCtSurroundPan::kBackSector, nullptr},
        {GModifier::kOption, 0, ZUZCtSurroundPan::kBackSector, nullptr},
    };
    for (const Case& c : cases) {
        appkit::Modifiers keys{(c.modifiers & GModifier::kCommand) != 0, (c.modifiers & GModifier::kOption) != 0,
                               (c.modifiers & GModifier::kControl) != 0, (c.modifiers & GModifier::kShift) != 0};
        p.pan->UpdateActionMode(GModifier(keys));
        EXPECT_EQ(p.pan->GetActionMode(), c.mode) << c.modifiers;
        EXPECT_EQ(p.pan->GetBackShapeKind(), c.shape) << c.modifiers;
        // The circle takes the radius, the line the direction.
        const ZUZCtSurroundPan::TBackShapeInfo& back = p.pan->GetBackShape();
        EXPECT_EQ(c.shape == ZUZCtSurroundPan::kBackCircle ? back.circleRadius : back.lineAngle,
                  c.follows ? c.follows->GetValue() : 0.0)
            << c.modifiers;
    }
    // A spread thumb's own direction is the line's reference.
    p.pan->SetTouchedObject(GRP<ZUZObject>(p.left));
    p.pan->UpdateActionMode(GModifier(CommandOption()));
    EXPECT_EQ(p.pan->GetBackShape().lineAngle, p.spreadL->GetValue());

    // Locks while dragging: the mode's fixed quantity on every thumb.
    struct Lock {
        long mode;
        unsigned long radius, direction;
    };
    for (const Lock& l : {Lock{0, 0x11, 0x11}, Lock{1, 0, 0x11}, Lock{2, 0x11, 0}}) {
        p.pan->ZUZObject::SetActionMode(l.mode);
        p.pan->LockThumbValues(true);
        EXPECT_EQ(p.radius->GetFlags(), l.radius) << l.mode;
        for (const ZUZVaRational* direction : {p.angle.Get(), p.spreadL.Get(), p.spreadR.Get()})
            EXPECT_EQ(direction->GetFlags(), l.direction) << l.mode;
        p.pan->LockThumbValues(false);
        EXPECT_EQ(p.radius->GetFlags(), 0x11u);
        EXPECT_EQ(p.angle->GetFlags(), 0x11u);
    }
}

TEST(ShapeGraphSurroundPan, APressOnTheFieldMovesTheCentreThumbThere) {
    Panner p;
    // The radius comes back from a control value of 1000 steps over 0..88.
    const double step = 88.0 / 1000;
    const double y = Panner::kCentre;
    EXPECT_EQ(p.pan->HitTestHotSpot({static_cast<float>(Panner::kCentre + 100), static_cast<float>(y)}),
              (GControl::GHotSpot{0, -1}))
        << "beyond the largest radius";
    EXPECT_EQ(p.pan->HitTestHotSpot({static_cast<float>(Panner::kCentre + 50), static_cast<float>(y + 30)}),
              (GControl::GHotSpot{ZUZCtSurroundPan::kPartField, 0}));

    p.root.OnHostMouseDown(GMouseDownEvent(Mouse(Panner::kCentre + 50, y)));
    EXPECT_NEAR(p.radius->GetValue(), 50, step);
    EXPECT_NEAR(p.angle->GetValue(), 0, 0.05);
    EXPECT_NEAR(p.pan->GetNormValue(1), 0.75, 1e-3) << "0 degrees is three quarters up the angle's range";
    // The drag that follows moves the centre thumb.
    p.root.OnHostMouseDrag(GMouseDragEvent(Mouse(Panner::kCentre, y - 40), {0, 0}));
    p.root.OnHostMouseUp(GMouseUpEvent(Mouse(Panner::kCentre, y - 40)));
    EXPECT_NEAR(p.radius->GetValue(), 40, step);
    EXPECT_NEAR(p.angle->GetValue(), 90, 0.05);
    EXPECT_EQ(p.radius->GetFlags(), 0x11u) << "released";
}

// The keys held at the press choose the mode: command keeps the distance,
// command and option the direction.
TEST(ShapeGraphSurroundPan, ModifierDragsKeepTheLockedQuantity) {
    Panner p;
    const double c = Panner::kCentre;
    // Spread thumbs 45 degrees either side, clear of the source.
    p.pan->SetValue(750, false, false, false, ZUZCtSurroundPan::kValueSpread, 1);
    p.root.OnHostMouseDown(GMouseDownEvent(Mouse(c + 50, c)));
    p.root.OnHostMouseUp(GMouseUpEvent(Mouse(c + 50, c)));
    ASSERT_NEAR(p.radius->GetValue(), 50, 0.1);

    p.root.OnHostMouseDown(GMouseDownEvent(Mouse(c + 50, c, Command())));
    EXPECT_EQ(p.pan->GetActionMode(), ZUZCtSurroundPan::kModeRadiusFixed);
    EXPECT_EQ(p.radius->GetFlags(), 0u) << "locked while the button is down";
    p.root.OnHostMouseDrag(GMouseDragEvent(Mouse(c + 50, c - 50, Command()), {0, 0}));
    p.root.OnHostMouseUp(GMouseUpEvent(Mouse(c + 50, c - 50, Command())));
    EXPECT_NEAR(p.radius->GetValue(), 50, 0.1);
    EXPECT_NEAR(p.angle->GetValue(), 45, 0.5);
    EXPECT_EQ(p.radius->GetFlags(), 0x11u);

    const double r = p.radius->GetValue();
    const double x = c + r * std::cos(M_PI / 4), y = c - r * std::sin(M_PI / 4);
    p.root.OnHostMouseDown(GMouseDownEvent(Mouse(x, y, CommandOption())));
    EXPECT_EQ(p.pan->GetActionMode(), ZUZCtSurroundPan::kModeAngleFixed);
    p.root.OnHostMouseDrag(GMouseDragEvent(Mouse(c + 20, c - 20, CommandOption()), {0, 0}));
    p.root.OnHostMouseUp(GMouseUpEvent(Mouse(c + 20, c - 20, CommandOption())));
    EXPECT_NEAR(p.angle->GetValue(), 45, 0.5);
    EXPECT_NEAR(p.radius->GetValue(), std::hypot(20, 20), 0.5) << "within the pixel the press gripped";
}

TEST(ShapeGraphSurroundPan, OptionClickResetsTheSourceAndAnActiveSeparation) {
    Panner p;
    const auto scatter = [&p] {
        for (long id = 1; id <= 7; ++id) p.pan->SetValue(id * 11, false, false, false, id, 1);
    };
    // Below the centre, on the source's side: a press that kept the
    // direction fixed and crossed the centre would turn the source.
    const auto click = [&p](appkit::Modifiers keys) {
        p.root.OnHostMouseDown(GMouseDownEvent(Mouse(Panner::kCentre, Panner::kCentre + 20, keys)));
        p.root.OnHostMouseUp(GMouseUpEvent(Mouse(Panner::kCentre, Panner::kCentre + 20, keys)));
    };
    struct Case {
        long separationOn;
        appkit::Modifiers keys;
        long lastReset;
    };
    for (const Case& c : {Case{1, OptionOnly(), 7}, Case{0, OptionOnly(), 4}, Case{1, CommandOption(), 0}}) {
        scatter();
        p.pan->SetValue(c.separationOn, false, false, false, ZUZCtSurroundPan::kValueSeparationOn, 1);
        click(c.keys);
        // Without a reset the press is an ordinary one and may move the
        // source; the spread, diversity and separation stay.
        for (long id = c.lastReset == 0 ? 3 : 1; id <= 7; ++id) {
            const long expected = id <= c.lastReset ? p.pan->GetResetValue(id) : id * 11;
            EXPECT_EQ(p.pan->GetValue(id), expected) << "value " << id << ", last reset " << c.lastReset;
        }
    }
}

TEST(ShapeGraphSurroundPan, TipTextNamesTheThumbsQuantities) {
    Panner p;
    p.pan->SetValueTextAndUnit("45.0", "\xC2\xB0", 1);
    p.pan->SetValueTextAndUnit("30", "%", 4);
    p.pan->SetValueTextAndUnit("12", "\xC2\xB0", 3);
    EXPECT_EQ(p.pan->GetTipText(), "") << "nothing touched";
    p.pan->SetTouchedObject(GRP<ZUZObject>(p.centre));
    EXPECT_EQ(p.pan->GetTipText(), "Angle: 45.0\xC2\xB0\nDiversity: 30%");
    p.pan->SetTouchedObject(GRP<ZUZObject>(p.right));
    EXPECT_EQ(p.pan->GetTipText(), "Spread: 12\xC2\xB0\nDiversity: 30%");
    auto* speaker = new ZUZShPoint_XY("Speaker3", p.pan, 0, 6, GRP<ZUZValue>(p.radius.Get()),
                                      GRP<ZUZValue>(p.angle.Get()));
    p.pan->SetTouchedObject(GRP<ZUZObject>(speaker));
    EXPECT_EQ(p.pan->GetTipText(), "Speaker3");
}

// The spread models over values that hold their states without a model of
// their own, so that each case places the angle and the direction exactly.
struct SpreadCase {
    Panner p;
    GRP<ZUZVaRational> Held(long id, double state, double span, double min, double max, bool wrap = false) {
        return ZUZVaRational::Create("", state, id, kReadWrite, GRP<ZUZVmRational>(), span, min, max, wrap, -1);
    }
    float Norm(double offset, double scale, double angle, double direction) {
        const GRP<ZUZVmRational> model = ZUZVmSrndPan::Create(p.pan, offset, scale);
        const GRP<ZUZVaRational> a = Held(1, angle, 360, 270, -90, true);
        const GRP<ZUZVaRational> d = Held(3, direction, 180, -kUnbounded, kUnbounded);
        auto* relative = static_cast<ZUZVmRelativ*>(model.Get());
        relative->AddRefValue(0, GRP<ZUZValue>(a.Get()));
        relative->AddRefValue(1, GRP<ZUZValue>(d.Get()));
        return model->GetNormValue(d.Get());
    }
};

TEST(ShapeGraphSurroundPan, SpreadModelsUnwrapAndTurnTheSourceOnOverflow) {
    SpreadCase s;
    struct Case {
        double offset, scale, angle, direction;
        double norm;
    };
    const Case cases[] = {
        {-90, 1, 90, 135, (135.0 - 0) / 180},     // left thumb, spread 45
        {90, -1, 90, 45, (45.0 - 180) / -180},     // right thumb, the same spread
        {-90, 1, -60, 250, (-110.0 + 150) / 180},  // 250 is -110 across the seam
    };
    for (const Case& c : cases) {
        const long before = s.p.pan->GetValue(1);
        EXPECT_FLOAT_EQ(s.Norm(c.offset, c.scale, c.angle, c.direction), static_cast<float>(c.norm))
            << c.angle << " " << c.direction;
        EXPECT_EQ(s.p.pan->GetValue(1), before) << "no overflow, no turn";
    }

    // 200 against 90 is past the top: the source turns half its range and
    // the thumb keeps its direction against the turned angle.
    s.p.pan->SetValue(900, false, false, false, 1, 1);
    EXPECT_NEAR(s.Norm(-90, 1, 90, 200), (200.0 - 0) / 180 - 1, 1e-6);
    EXPECT_EQ(s.p.pan->GetValue(1), 900 + 1800);

    // The first reference value has nothing to be relative to: the control
    // keeps its position.
    const GRP<ZUZVmRational> model = ZUZVmSrndPan::Create(s.p.pan, -90, 1);
    const GRP<ZUZVaRational> first = s.Held(3, 10, 180, 0, 180);
    static_cast<ZUZVmRelativ*>(model.Get())->AddRefValue(0, GRP<ZUZValue>(first.Get()));
    EXPECT_FLOAT_EQ(model->GetNormValue(first.Get()), s.p.pan->GetNormValue(3));

    // The linear twin is not clamped.
    const GRP<ZUZVmRational> linear = ZUZVmSrndPanLinear::Create(s.p.pan, 0, 1);
    EXPECT_FLOAT_EQ(linear->GetNormValue(s.Held(3, 150, 100, 0, 100).Get()), 1.5f);
}

// The separation frame on the panner: corners (-60, 45), (60, 45), (-30, -45),
// (30, -45) through control values 5 (top x), 6 (bottom x) and 7 (y), each
// 0..880 for 0..88 units.
struct Separated : Panner {
    std::vector<GRP<ZUZVaRational>> values;
    ZUZShSrndPanSeparation* frame = nullptr;

    Separated() {
        AddValue(ZUZCtSurroundPan::kValueSeparationOn, "On", 0, 1, 1);
        for (long id : {5L, 6L, 7L}) AddValue(id, "Separation", 0, 880, 0);
        const auto make = [this](long id, double max) {
            values.push_back(ZUZVaRational::Create("", 0, id, kReadWrite, linear, 88, 0, max, false, -1));
            return GRP<ZUZValue>(values.back().Get());
        };
        const GRP<ZUZValue> xtl = make(5, -88), xtr = make(5, 88), xbl = make(6, -88), xbr = make(6, 88);
        const GRP<ZUZValue> yt = make(7, 88), yb = make(7, -88);
        frame = new ZUZShSrndPanSeparation("Separation", pan, 0, ZUZCtSurroundPan::kSeparation, xtl, xtr, xbl, xbr,
                                           yt, yb);
        frame->SetPxTolerance(3);
        pan->Synchronize();
        pan->SetValue(600, false, false, false, 5, 1);
        pan->SetValue(300, false, false, false, 6, 1);
        pan->SetValue(450, false, false, false, 7, 1);
        frame->UpdateValueRect();
    }
    ZUZPxPoint Px(double x, double y) const { return pan->GetActiveCoordSystem()->CoToPx({x, y}); }
};

TEST(ShapeGraphSurroundPan, SeparationCornersEdgesAndTheSwitch) {
    Separated s;
    const auto& g = s.frame->GetGeometry().pxPoints;
    // The top-left corner's triangle at a third of its two sides.
    const ZUZCoPointXY triangle[] = {{-60, 45}, {-20, 45}, {-50, 15}};
    for (size_t i = 0; i < 3; ++i) {
        const ZUZPxPoint want = s.Px(triangle[i].x, triangle[i].y);
        EXPECT_NEAR(g[i].x, want.x, 1e-3) << i;
        EXPECT_NEAR(g[i].y, want.y, 1e-3) << i;
    }
    EXPECT_EQ(s.frame->FindPart({-55, 40}).part, ZUZShSrndPanSeparation::kPartTopLeft);
    EXPECT_EQ(s.frame->FindPart({28, -43}).part, ZUZShSrndPanSeparation::kPartBottomRight);

    // Beside the middle of the left edge, along its outward normal.
    const double ex = 30, ey = -90, length = std::hypot(ex, ey);
    const double nx = ey / length, ny = -ex / length;  // points left of the edge
    struct Case {
        double away;
        long part;
    };
    for (const Case& c : {Case{0, 256}, Case{3, 256}, Case{4, 0}}) {
        const ZUZHotSpot hit = s.frame->FindPart({-45 + nx * c.away, 0 + ny * c.away});
        EXPECT_EQ(hit.part, c.part) << c.away << " px beside the edge";
    }
    EXPECT_FALSE(s.frame->IntersectsRect({-100, 100, 100, -100}));

    EXPECT_TRUE(s.frame->IsVisible());
    s.pan->SetValue(0, false, false, false, ZUZCtSurroundPan::kValueSeparationOn, 1);
    EXPECT_FALSE(s.frame->IsVisible()) << "the separation is off";
}

TEST(ShapeGraphSurroundPan, SeparationEdgeDragMovesAcrossItselfAndMirrors) {
    Separated s;
    const ZUZPxPoint mid = s.Px(-45, 0);
    s.root.OnHostMouseDown(GMouseDownEvent(Mouse(mid.x, mid.y)));
    EXPECT_EQ(s.pan->GetTouchedObject().Get(), static_cast<ZUZObject*>(s.frame));
    s.root.OnHostMouseDrag(GMouseDragEvent(Mouse(mid.x - 10, mid.y - 7), {0, 0}));
    s.root.OnHostMouseUp(GMouseUpEvent(Mouse(mid.x - 10, mid.y - 7)));
    // Control steps of 0.1 unit.
    EXPECT_NEAR(s.values[0]->GetValue(), -70, 0.1) << "top-left x";
    EXPECT_NEAR(s.values[2]->GetValue(), -40, 0.1) << "bottom-left x";
    EXPECT_NEAR(s.values[1]->GetValue(), 70, 0.1) << "the right edge mirrors through value 5";
    EXPECT_NEAR(s.values[3]->GetValue(), 40, 0.1) << "and value 6";
    EXPECT_NEAR(s.values[4]->GetValue(), 45, 0.1) << "the vertical movement is not taken";
    for (const GRP<ZUZVaRational>& v : s.values) EXPECT_EQ(v->GetFlags(), kReadWrite) << "all open after the drag";
}

}  // namespace
