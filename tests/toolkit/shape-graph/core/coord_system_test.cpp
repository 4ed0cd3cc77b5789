// Coordinate systems: the linear mapping in its precisions, creation from
// rectangles, the scale limits, the origin held inside the range, and the
// values bound to scrolling and zooming.

#include "toolkit/shape-graph/core/coord_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/shape-graph/core/constants.h"

namespace {

// A bound value that stores what it is told and records the writes.
class RecordingValue : public ZUZValue {
public:
    RecordingValue(long id, double value, double min, double max)
        : ZUZValue(id, kReadFromControl | kWriteToControl, -1), value_(value), min_(min), max_(max) {}
    double GetValue() const override { return value_; }
    double GetMin() const override { return min_; }
    double GetMax() const override { return max_; }
    GGeoRect<float> SetValue(double v, bool, bool, bool) override {
        writes.push_back(v);
        value_ = v;
        return {0, 0, 1, 1};
    }
    GGeoRect<float> ResetToDefault() override { return {}; }
    GGeoRect<float> ReadFromControl() override { return {}; }
    bool WriteToControl(bool, bool) override { return false; }
    GControl* GetControl() const override { return nullptr; }
    bool Attach() override {
        ++attaches;
        return false;
    }
    GGeoRect<float> UpdateFromControl(bool) override {
        if (controlValue == value_) return ZUZ::PxRectEmpty;
        value_ = controlValue;
        return {0, 0, 1, 1};
    }

    std::vector<double> writes;
    double controlValue = 0;
    int attaches = 0;

private:
    double value_, min_, max_;
};

GRP<ZUZCoordSystem> Identity(ZUZCoordSystem::AxisFlags flags = {}) {
    return ZUZCoordSystem::Create("Test: CoordSystem[Default]", {0, 0}, {100, 100}, {1, 1}, flags);
}

// A view 4 by 4 value units over the range (0, 10, 10, 0), y growing upwards.
GRP<ZUZCoordSystem> FourByFourInTen() {
    GRP<ZUZCoordSystem> cs = ZUZCoordSystem::Create("Test", {0, 10}, {4, 4}, {1, 1}, {false, true});
    cs->SetRangeRect({0, 10, 10, 0});
    return cs;
}

TEST(ShapeGraphCoordSystem, IdentityMapsPointsOntoThemselves) {
    const GRP<ZUZCoordSystem> cs = Identity();
    EXPECT_EQ(cs->CoToPx(ZUZCoPointXY(12.5, -3)), ZUZPxPoint(12.5f, -3));
    EXPECT_EQ(cs->PxToCo(ZUZPxPoint(7, 9)), ZUZCoPointXY(7, 9));
    EXPECT_EQ(Identity({false, true})->YCoToPx(5), -5.0f);
}

TEST(ShapeGraphCoordSystem, MappingRoundsTheProductToFloat) {
    const GRP<ZUZCoordSystem> cs = ZUZCoordSystem::Create("Test", {0.1, 0}, {100, 100}, {3, 1}, {});
    EXPECT_EQ(cs->XCoToPx(1.0), static_cast<float>((1.0 - 0.1) * 3));
    EXPECT_EQ(cs->XPxToCo(2.7f), 2.7f / 3.0 + 0.1);
    EXPECT_EQ(cs->DXCoToPx(0.5), 1.5f);
    EXPECT_EQ(cs->DXPxToCo(1.5f), 0.5);
    // Far outside the pixel range the result saturates instead of
    // converting out of range.
    EXPECT_EQ(cs->XCoToPx(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(cs->XCoToPx(-1e300), -std::numeric_limits<float>::max());
}

TEST(ShapeGraphCoordSystem, CreateFromRectsPlacesTheValueRectangle) {
    const GGeoRect<float> frame(0, 0, 200, 100);
    const GRP<ZUZCoordSystem> cs =
        ZUZCoordSystem::CreateFromRects("Test", frame, frame, {20, 30, 20000, -30}, {false, true});
    EXPECT_EQ(cs->GetOrigin(), ZUZCoPointXY(20, 30));
    EXPECT_DOUBLE_EQ(cs->GetScale().x, 200.0 / 19980.0);
    EXPECT_DOUBLE_EQ(cs->GetScale().y, -100.0 / 60.0);
    EXPECT_FLOAT_EQ(cs->XCoToPx(20000), 200);
    EXPECT_FLOAT_EQ(cs->YCoToPx(-30), 100);
    EXPECT_EQ(cs->GetPxSize(), ZUZPxPoint(200, 100));
    // The reference keeps the unsigned scale; home and alternate the signed.
    EXPECT_GT(cs->GetZoomReference().y, 0);
    EXPECT_EQ(cs->GetHomeScale(), cs->GetScale());
    EXPECT_EQ(cs->GetAlternateScale(), cs->GetScale());
}

TEST(ShapeGraphCoordSystem, CreateFromRectsWithAnAreaInsideTheFrame) {
    // The area starts 10 px into the frame: value 0 sits at pixel 10.
    const GRP<ZUZCoordSystem> cs =
        ZUZCoordSystem::CreateFromRects("Test", {0, 0, 120, 60}, {10, 5, 110, 55}, {0, 1, 100, 0}, {false, true});
    EXPECT_FLOAT_EQ(cs->XCoToPx(0), 10);
    EXPECT_FLOAT_EQ(cs->XCoToPx(100), 110);
    EXPECT_FLOAT_EQ(cs->YCoToPx(1), 5);
    EXPECT_FLOAT_EQ(cs->YCoToPx(0), 55);
}

TEST(ShapeGraphCoordSystem, AValueRectangleWithoutExtentDividesNothing) {
    const GGeoRect<float> frame(0, 0, 200, 100);
    const GRP<ZUZCoordSystem> cs =
        ZUZCoordSystem::CreateFromRects("Test", frame, frame, {5, 30, 5, -30}, {false, true});
    EXPECT_EQ(cs->GetScale().x, 0);
    EXPECT_EQ(cs->GetOrigin().x, 5);
    EXPECT_EQ(cs->XPxToCo(150), 5);
    EXPECT_EQ(cs->DXPxToCo(150), 0);
    EXPECT_EQ(cs->XCoToPx(7), 0);
    EXPECT_EQ(cs->GetScaleToFit({1, 1, 1, 0}).x, 0);
    EXPECT_TRUE(std::isfinite(cs->GetCoRect().x2));
}

TEST(ShapeGraphCoordSystem, SetScaleKeepsTheLimitsAndTheDirection) {
    const GRP<ZUZCoordSystem> cs = Identity({false, true});
    EXPECT_TRUE(cs->SetScale({0, 0}));
    EXPECT_EQ(cs->GetScale(), ZUZCoPointXY(std::ldexp(1.0, -1024), -std::ldexp(1.0, -1024)));
    EXPECT_TRUE(cs->SetScale({1e9, -1e9}));
    EXPECT_EQ(cs->GetScale(), ZUZCoPointXY(10000, -10000));
    EXPECT_FALSE(cs->SetScale({-1e9, 1e9})) << "the requested sign is ignored";

    EXPECT_TRUE(cs->SetMaxScale({-50, 0}));
    EXPECT_EQ(cs->GetMaxScale(), ZUZCoPointXY(50, std::ldexp(1.0, -1024)));
    EXPECT_EQ(cs->GetScale(), ZUZCoPointXY(10000, -10000)) << "new limits do not re-clamp";
}

TEST(ShapeGraphCoordSystem, SetOriginHoldsTheViewInTheRange) {
    struct Case {
        ZUZCoPointXY requested, expected;
    };
    const Case cases[] = {{{8, 2}, {6, 4}}, {{-3, 12}, {0, 10}}, {{3, 7}, {3, 7}}, {{10, 0}, {6, 4}}};
    for (const Case& c : cases) {
        const GRP<ZUZCoordSystem> cs = FourByFourInTen();
        cs->SetOrigin(c.requested);
        EXPECT_EQ(cs->GetOrigin(), c.expected) << c.requested.x << ", " << c.requested.y;
    }
    // A view wider than the range lines up with the range's right side.
    const GRP<ZUZCoordSystem> wide = ZUZCoordSystem::Create("Test", {0, 10}, {20, 4}, {1, 1}, {false, true});
    wide->SetRangeRect({0, 10, 10, 0});
    wide->SetOrigin({0, 10});
    EXPECT_EQ(wide->GetOrigin().x, -10);
}

TEST(ShapeGraphCoordSystem, RangeAndPixelSize) {
    const GRP<ZUZCoordSystem> cs = FourByFourInTen();
    cs->SetOrigin({3, 7});
    EXPECT_FALSE(cs->SetRangeRect({0, 10, 10, 0}));
    EXPECT_EQ(cs->GetOrigin(), ZUZCoPointXY(3, 7));

    // An extent larger than the range in value units is cut to the range.
    EXPECT_TRUE(cs->SetPxSize({20, 30}));
    EXPECT_EQ(cs->GetPxSize(), ZUZPxPoint(10, 10));
    EXPECT_EQ(cs->GetOrigin(), ZUZCoPointXY(0, 10));
    EXPECT_FALSE(cs->SetPxSize({10, 10}));
}

TEST(ShapeGraphCoordSystem, ResetAndSwap) {
    const GRP<ZUZCoordSystem> cs = Identity();
    cs->SetScale({2, 2});
    cs->SetOrigin({5, 5});
    EXPECT_TRUE(cs->SwapScale());
    EXPECT_EQ(cs->GetScale(), ZUZCoPointXY(1, 1));
    EXPECT_EQ(cs->GetAlternateScale(), ZUZCoPointXY(2, 2));
    EXPECT_TRUE(cs->SwapOrigin());
    EXPECT_EQ(cs->GetOrigin(), ZUZCoPointXY(0, 0));
    cs->SetScale({4, 4});
    EXPECT_TRUE(cs->ResetScale());
    EXPECT_EQ(cs->GetScale(), ZUZCoPointXY(1, 1));
    cs->SetOrigin({1, 1});
    EXPECT_TRUE(cs->ResetOrigin());
    EXPECT_EQ(cs->GetOrigin(), ZUZCoPointXY(0, 0));
}

TEST(ShapeGraphCoordSystem, ZoomValueCountsInReferenceScales) {
    const GRP<ZUZCoordSystem> cs = ZUZCoordSystem::Create("Test", {0, 0}, {100, 100}, {3, 1}, {});
    GRP<RecordingValue> zoom(new RecordingValue(7, 2, 1, 20));
    EXPECT_TRUE(cs->BindZoomValues(GRP<ZUZValue>(zoom.Get()), {}));
    EXPECT_EQ(cs->GetScale().x, 6);
    EXPECT_EQ(cs->GetMinScale().x, 3);
    EXPECT_EQ(cs->GetMaxScale().x, 60);
    EXPECT_EQ(zoom->writes, std::vector<double>{2.0}) << "the new scale is written back in reference units";
    EXPECT_TRUE(cs->HasValueID(7));
    EXPECT_FALSE(cs->HasValueID(8));

    // A parameter change moves the view.
    zoom->controlValue = 4;
    EXPECT_TRUE(cs->OnValueChanged(7));
    EXPECT_EQ(cs->GetScale().x, 12);
    EXPECT_FALSE(cs->OnValueChanged(8));
}

// A y axis growing upward has a negative scale; its zoom still counts the
// magnification, and a zoom out that would show past the range brings the
// view and the scroll value back inside it.
TEST(ShapeGraphCoordSystem, ZoomOnAnUpwardAxisKeepsTheViewInItsRange) {
    const GRP<ZUZCoordSystem> cs = FourByFourInTen();
    GRP<RecordingValue> scroll(new RecordingValue(3, 10, 0, 10));
    GRP<RecordingValue> zoom(new RecordingValue(4, 2, 1, 4));
    cs->BindScrollValues({}, GRP<ZUZValue>(scroll.Get()));
    EXPECT_TRUE(cs->BindZoomValues({}, GRP<ZUZValue>(zoom.Get())));
    EXPECT_EQ(cs->GetScale().y, -2);
    ASSERT_FALSE(zoom->writes.empty());
    EXPECT_EQ(zoom->writes.back(), 2) << "the magnification, not the signed scale";

    // Scrolled down: the view shows 3 .. 1, two units at twice the scale.
    scroll->controlValue = 3;
    EXPECT_TRUE(cs->OnValueChanged(3));
    EXPECT_EQ(cs->GetOrigin().y, 3);
    EXPECT_EQ(cs->YCoToPx(1), 4);
    // Back to 1x the view would reach -1: it stops at the range's bottom.
    zoom->controlValue = 1;
    EXPECT_TRUE(cs->OnValueChanged(4));
    EXPECT_EQ(cs->GetScale().y, -1);
    EXPECT_EQ(zoom->writes.back(), 1);
    EXPECT_EQ(cs->GetOrigin().y, 4);
    EXPECT_EQ(scroll->writes.back(), 4);
}

TEST(ShapeGraphCoordSystem, ScrollValueMovesTheOriginWithinItsRange) {
    const GRP<ZUZCoordSystem> cs = ZUZCoordSystem::Create("Test", {0, 0}, {4, 4}, {1, 1}, {});
    GRP<RecordingValue> scroll(new RecordingValue(3, 2, 0, 10));
    EXPECT_TRUE(cs->BindScrollValues(GRP<ZUZValue>(scroll.Get()), {}));
    EXPECT_EQ(cs->GetOrigin().x, 2);
    EXPECT_EQ(cs->GetRangeRect().x1, 0);
    EXPECT_EQ(cs->GetRangeRect().x2, 10);
    scroll->controlValue = 9;
    EXPECT_TRUE(cs->OnValueChanged(3));
    EXPECT_EQ(cs->GetOrigin().x, 6) << "the view's right side stops at the range";
    EXPECT_EQ(scroll->writes.back(), 6);

    EXPECT_FALSE(cs->SyncValues());
    EXPECT_EQ(scroll->attaches, 1);
}

TEST(ShapeGraphCoordSystem, BoundValuesAreReleasedWithTheSystem) {
    GRP<RecordingValue> scroll(new RecordingValue(3, 0, 0, 10));
    {
        const GRP<ZUZCoordSystem> cs = Identity();
        cs->BindScrollValues(GRP<ZUZValue>(scroll.Get()), {});
        EXPECT_EQ(scroll->GetRefCount(), 2);
    }
    EXPECT_EQ(scroll->GetRefCount(), 1);
}

TEST(ShapeGraphCoordSystem, DistanceToSegmentsAndOutlines) {
    const GRP<ZUZCoordSystem> cs = Identity();
    EXPECT_EQ(cs->GetCoDistance({5, 3}, ZUZCoLineXY({0, 0}, {10, 0})), ZUZCoPointXY(0, -3));
    EXPECT_EQ(cs->GetCoDistance({-4, 3}, ZUZCoLineXY({0, 0}, {10, 0})), ZUZCoPointXY(4, -3)) << "beyond the start";
    EXPECT_EQ(cs->GetCoDistance({1, 5}, ZUZCoLineXY({0, 0}, {0, 2})), ZUZCoPointXY(-1, -3)) << "beyond the end";
    // (3, 1) over the diagonal: the foot is (2, 2).
    const ZUZCoPointXY diagonal = cs->GetCoDistance({3, 1}, ZUZCoLineXY({0, 0}, {4, 4}));
    EXPECT_NEAR(diagonal.x, -1, 1e-6);
    EXPECT_NEAR(diagonal.y, 1, 1e-6);

    const ZUZCoRectXY r(0, 10, 10, 0);
    EXPECT_EQ(cs->GetCoDistance({5, 5}, r, true), ZUZ::CoPointZero);
    EXPECT_EQ(cs->GetCoDistance({5, 5}, r, false), ZUZCoPointXY(0, 5)) << "ties go to the top edge";
    EXPECT_EQ(cs->GetCoDistance({9, 5}, r, false), ZUZCoPointXY(1, 0));
    EXPECT_EQ(cs->GetCoDistance({5, -2}, r, true), ZUZCoPointXY(0, 2));
}

}  // namespace
