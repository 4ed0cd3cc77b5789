// The multi-band EQ control in a headless view tree: the nearest switched-on
// band becomes the action band (lower index on a tie), its curve and handle
// are emphasised and the others dimmed by the mode's levels, leaving clears
// it, bands show and hide with their on values and the master switch, and
// curves are replaced only by real point lists.

#include "toolkit/shape-graph/controls/multi_band_eq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/shape-graph/core/appearance.h"
#include "toolkit/shape-graph/values/rational_value.h"
#include "toolkit/shape-graph/values/value_model.h"
#include "toolkit/views/controls/value.h"

namespace {

namespace appkit = platform::appkit;

constexpr unsigned long kReadWrite = ZUZValue::kReadFromControl | ZUZValue::kWriteToControl;
constexpr float kWidth = 400, kHeight = 200;
// Reference looks the builder puts in style 0.
const GRGB kLineColour(200, 10, 20, 30);
constexpr float kLineWidth = 2.5f;
const GRGB kPointFill(180, 40, 50, 60);

appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

// Four bands over a value space of [0, 1] x [0, 1] (y upwards) on a
// 400 x 200 graph; band i is switched by control value 3 + i, its handle
// sits on control values 20 + i (x) and 30 + i (y).
struct Equaliser {
    CRecordingHost host;
    CRecordingRoot root{static_cast<long>(kWidth), static_cast<long>(kHeight)};
    ZUZCtMultiBandEQ* eq = new ZUZCtMultiBandEQ(&root, 5, {0, 0, kWidth, kHeight}, "GraphMultiBandEQ");
    GRP<ZUZVmRational> linear = ZUZVmRational::Create(eq, 0, 1);
    std::vector<GRP<ZUZVaRational>> values;
    ZUZShCustomLine_XY* sum = nullptr;

    Equaliser() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        AddValue(ZUZCtMultiBandEQ::kValueMasterSwitch, 1, 1);
        AddValue(ZUZCtMultiBandEQ::kValueActionBand, 8, 0);
        eq->SetCoordSystem(0, ZUZCoordSystem::CreateFromRects("eq", {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight},
                                                              {0, 1, 1, 0}, {false, true}));
        eq->SetActiveCoordSystem(0);
        sum = new ZUZShCustomLine_XY("Sum", eq, 0, 0, {}, {});
        const double xs[] = {0.2, 0.4, 0.6, 0.8};
        for (long i = 0; i < 4; ++i) AddBandAt(i, xs[i], 0.7);
        eq->Synchronize();
    }
    void AddValue(long id, long max, long value) {
        eq->SetValueObject(GValue::Create("", "", 0, 0, max, 1), id);
        eq->SetValue(value, false, false, true, id, 1);
    }
    GRP<ZUZVaRational> Value(long id, double start) {
        values.push_back(ZUZVaRational::Create("", start, id, kReadWrite, linear, 1, 0, 1, false, -1));
        return values.back();
    }
    void AddBandAt(long i, double x, double y) {
        AddValue(3 + i, 1, 1);
        auto* line = new ZUZShCustomLine_XYFGQ("Line" + std::to_string(i + 1), eq, 0, 10 + i);
        const GRP<ZUZValue> xValue(Value(20 + i, x).Get());
        const GRP<ZUZValue> yValue(Value(30 + i, y).Get());
        auto* point = new ZUZShPoint_XY("Point" + std::to_string(i + 1), eq, 0, 20 + i, xValue, yValue);
        point->SetRadius(5);
        GILine lineStyle;
        lineStyle.SetColor(kLineColour);
        lineStyle.SetWidth(kLineWidth);
        GIFill fill;
        fill.SetColor(kPointFill);
        for (ZUZAppeareance* shape : {static_cast<ZUZAppeareance*>(line), static_cast<ZUZAppeareance*>(point)}) {
            shape->SetLineInfo(lineStyle, ZUZCtMultiBandEQ::kStyleReference, 0);
            shape->SetFillInfo(fill, ZUZCtMultiBandEQ::kStyleReference, 0);
        }
        const double curveX[] = {0, x, 1}, curveY[] = {0.5, y, 0.5};
        line->SetPoints(3, curveX, curveY);
        eq->AddBand(i, GRP<ZUZShCustomLine_XYFGQ>(line), GRP<ZUZShPoint_XY>(point), 3 + i);
    }
    // The handle of band i in control pixels.
    GGeoPoint<float> HandlePx(long i) const {
        const ZUZCoPointXY at = eq->GetBandPoint(i)->GetCoPosition();
        return {static_cast<float>(at.x * kWidth), static_cast<float>((1 - at.y) * kHeight)};
    }
    GILine DrawnLine(ZUZAppeareance& shape) { return shape.GetLineInfo(ZUZCtMultiBandEQ::kStyleDrawn, 0xf0); }
};

TEST(ShapeGraphMultiBandEQ, TheNearestSwitchedOnBandIsTheActionBand) {
    Equaliser e;
    // Halfway between the handles of bands 0 and 1: equal distances.
    const GGeoPoint<float> a = e.HandlePx(0), b = e.HandlePx(1);
    e.eq->HitTestHotSpot({(a.x + b.x) / 2, a.y});
    EXPECT_EQ(e.eq->GetValue(2), 1) << "the lower index wins a tie";
    EXPECT_EQ(e.eq->GetActionBandID(), 0);

    // On a handle: the handle is the target; a little farther out than its
    // reach, its curve is.
    const GGeoPoint<float> c = e.HandlePx(2);
    e.eq->HitTestHotSpot({c.x + 1, c.y});
    EXPECT_EQ(e.eq->GetActionBandID(), 2);
    EXPECT_EQ(e.eq->GetTouchedObject().Get(), static_cast<ZUZObject*>(e.eq->GetBandPoint(2).Get()));

    // A switched-off band is passed over.
    e.eq->SetValue(0, false, false, false, 5, 1);
    e.eq->HitTestHotSpot({c.x, c.y});
    EXPECT_NE(e.eq->GetActionBandID(), 2);

    for (long id = 3; id <= 6; ++id) e.eq->SetValue(0, false, false, false, id, 1);
    e.eq->HitTestHotSpot({c.x, c.y});
    EXPECT_EQ(e.eq->GetValue(2), 0) << "no band on";
    EXPECT_EQ(e.eq->GetActionBandID(), -1);
}

TEST(ShapeGraphMultiBandEQ, AHandleInTheMiddleIsNeverTheTarget) {
    Equaliser e;
    e.values[3]->SetValue(0.5, false, true, false);  // band 1's y value
    ASSERT_EQ(e.eq->GetBandPoint(1)->GetCoPosition().y, 0.5);
    const GGeoPoint<float> p = e.HandlePx(1);
    e.eq->HitTestHotSpot({p.x, p.y});
    EXPECT_EQ(e.eq->GetActionBandID(), 1);
    EXPECT_NE(e.eq->GetTouchedObject().Get(), static_cast<ZUZObject*>(e.eq->GetBandPoint(1).Get()));
    EXPECT_TRUE(e.eq->GetBandPoint(1)->IsEnabled()) << "enabled again after the test";
}

TEST(ShapeGraphMultiBandEQ, EmphasisLevelsByMode) {
    Equaliser e;
    e.eq->SetValue(2, false, false, false, 2, 1);  // band 1
    e.eq->FadeBands(ZUZCtMultiBandEQ::kFadeHover);
    for (long i = 0; i < 4; ++i) {
        auto& line = *e.eq->GetBandLine(i);
        const float f = i == 1 ? 1.0f : 0.2f;
        EXPECT_FLOAT_EQ(e.DrawnLine(line).GetLineWidth(), kLineWidth * f) << i;
        EXPECT_EQ(e.DrawnLine(line).GetLineColor().a, static_cast<uint8_t>(std::trunc(kLineColour.a * f))) << i;
        EXPECT_EQ(e.DrawnLine(line).GetLineColor().r, kLineColour.r);
        // The curve's area at half the line's strength.
        EXPECT_EQ(line.GetFillInfo(1, 0xffff).GetFillColor().a, static_cast<uint8_t>(std::trunc(kPointFill.a * f * 0.5)))
            << i;
    }
    // The handle away from the mouse fades over 100 px; at the mouse it is full.
    e.eq->FindBand(1)->distance = 25;
    e.eq->FadeBands(ZUZCtMultiBandEQ::kFadeHover);
    auto& handle = *e.eq->GetBandPoint(1);
    EXPECT_FLOAT_EQ(e.DrawnLine(handle).GetLineWidth(), kLineWidth * 0.75f);
    EXPECT_EQ(handle.GetFillInfo(1, 0xf0).GetFillColor().a, static_cast<uint8_t>(std::trunc(kPointFill.a * 0.75 * 0.5)));
    EXPECT_EQ(handle.GetLineInfo(1, 0xffff).GetLineWidth(), 0);
    EXPECT_EQ(e.DrawnLine(*e.eq->GetBandPoint(0)).GetLineWidth(), 0) << "other handles are hidden";

    e.eq->FadeBands(ZUZCtMultiBandEQ::kFadeDrag);
    EXPECT_FLOAT_EQ(e.DrawnLine(*e.eq->GetBandLine(1)).GetLineWidth(), kLineWidth);
    EXPECT_EQ(e.DrawnLine(*e.eq->GetBandLine(0)).GetLineWidth(), 0);
    EXPECT_EQ(e.DrawnLine(handle).GetLineWidth(), 0) << "no handle while dragging";

    e.eq->FadeBands(ZUZCtMultiBandEQ::kFadeNone);
    for (long i = 0; i < 4; ++i) EXPECT_EQ(e.DrawnLine(*e.eq->GetBandLine(i)).GetLineColor().a, 0) << i;
}

TEST(ShapeGraphMultiBandEQ, HoveringAndLeavingThroughTheView) {
    Equaliser e;
    const GGeoPoint<float> p = e.HandlePx(3);
    e.root.OnHostMouseMoved(GMouseEvent(appkit::Point{p.x + 2.0, p.y}, {}));
    EXPECT_EQ(e.eq->GetActionBandID(), 3);
    EXPECT_EQ(e.DrawnLine(*e.eq->GetBandLine(3)).GetLineColor().a, kLineColour.a);
    // Leaving the control clears the action band and hides every band.
    e.root.OnHostMouseMoved(GMouseEvent(appkit::Point{kWidth + 50.0, p.y}, {}));
    EXPECT_EQ(e.eq->GetValue(2), 0);
    for (long i = 0; i < 4; ++i) EXPECT_EQ(e.DrawnLine(*e.eq->GetBandLine(i)).GetLineColor().a, 0) << i;
}

TEST(ShapeGraphMultiBandEQ, BandsFollowTheirSwitchesAndTheMaster) {
    Equaliser e;
    e.eq->SetValue(0, false, false, false, 4, 1);  // band 1 off
    EXPECT_FALSE(e.eq->GetBandLine(1)->IsVisible());
    EXPECT_FALSE(e.eq->GetBandPoint(1)->IsVisible());
    EXPECT_TRUE(e.eq->GetBandLine(0)->IsVisible());

    e.eq->SetValue(0, false, false, false, 1, 1);  // master off
    EXPECT_FALSE(e.sum->IsVisible());
    for (long i = 0; i < 4; ++i) EXPECT_FALSE(e.eq->GetBandLine(i)->IsVisible()) << i;
    e.eq->SetValue(1, false, false, false, 1, 1);
    EXPECT_TRUE(e.sum->IsVisible());
    EXPECT_TRUE(e.eq->GetBandLine(0)->IsVisible());
    EXPECT_FALSE(e.eq->GetBandLine(1)->IsVisible()) << "still switched off";
}

TEST(ShapeGraphMultiBandEQ, AccessorsAndCurves) {
    Equaliser e;
    EXPECT_EQ(e.eq->GetBandLine(ZUZCtMultiBandEQ::kSumLine).Get(), e.sum);
    for (const long band : {-1L, 4L}) EXPECT_FALSE(e.eq->GetBandLine(band)) << band;
    for (const long band : {-2L, 4L}) EXPECT_FALSE(e.eq->GetBandPoint(band)) << band;
    EXPECT_FALSE(e.eq->AddBand(0, {}, {}, 3)) << "an existing index is replaced, not added";
    EXPECT_TRUE(e.eq->RemoveBand(0));
    EXPECT_FALSE(e.eq->RemoveBand(0));

    const double xs[] = {0, 0.5, 1}, ys[] = {0.1, 0.9, 0.1};
    const std::vector<ZUZCoPointXY> before = e.eq->GetBandLine(2)->GetPoints();
    EXPECT_FALSE(e.eq->SetBandPoints(2, 0, xs, ys));
    EXPECT_EQ(e.eq->GetBandLine(2)->GetPoints().size(), before.size());
    EXPECT_TRUE(e.eq->SetBandPoints(2, 3, xs, ys));
    EXPECT_EQ(e.eq->GetBandLine(2)->GetPoints()[1].y, 0.9);
    EXPECT_FALSE(e.eq->SetBandPoints(0, 3, xs, ys)) << "a removed band has no curve";
}

TEST(ShapeGraphMultiBandEQ, ShiftAloneDragsAtThreeTenths) {
    Equaliser e;
    e.root.OnHostMouseDown(GMouseDownEvent(Mouse(10, 10, {false, false, false, true})));
    EXPECT_FLOAT_EQ(e.eq->GetMouseScale(0, 1), 0.3f);
    e.root.OnHostMouseUp(GMouseUpEvent(Mouse(10, 10, {false, false, false, true})));
    e.root.OnHostMouseDown(GMouseDownEvent(Mouse(10, 10, {true, false, false, true})));
    EXPECT_FLOAT_EQ(e.eq->GetMouseScale(0, 1), 1.0f) << "shift with command";
    e.root.OnHostMouseUp(GMouseUpEvent(Mouse(10, 10)));
}

}  // namespace
