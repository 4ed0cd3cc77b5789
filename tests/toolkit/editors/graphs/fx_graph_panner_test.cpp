// The panners' pictures: the front view's thumb placed from azimuth and
// elevation and hidden behind the background when the source is in front,
// and the perspective ring's rotation, projection and draw order.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/toolkit/editors/graphs/graph_screen.h"
#include "toolkit/editors/graphs/fx_graph_binaural_pan.h"
#include "toolkit/editors/graphs/fx_graph_panner.h"

namespace {

using XYZ = GFXGraphPanner::TPointXYZ;
using Sphere = GFXGraphBinauralPanSpherical;

constexpr long kLeft = 20, kTop = 20;
constexpr float kCentreX = 57, kCentreY = 49, kRadius = 43;
constexpr GRGB kBackdrop(255, 200, 40, 40);
constexpr GRGB kThumb(255, 30, 60, 220);
constexpr double kPi = 3.14159265358979323846;

double Rad(double degrees) { return degrees * kPi / 180.0; }

// Binds value id to a parameter and hands it the parameter's value, as the
// editor's refresh does.
void Feed(GControl& control, long id, float value, long min, long max) {
    if (!control.HasValue(id) || control.GetMaxValue(id) != max)
        control.SetValueObject(GValue::Create("", "", 0, min, max, 0), id);
    control.SetValueParamId(100 + id, id);
    control.GetValueObject(id)->SetParameterValue(value);
    // A change of the step reaches the graph; move it away and back so the
    // graph hears it even when the step stays.
    control.SetValue(min, false, false, false, id, 0);
    control.SetValue(max, false, false, false, id, 0);
    control.SetValue(static_cast<long>(value), false, false, false, id, 0);
}

struct PannerScreen : FxGraphScreen {
    GFXGraphPanner* panner;
    PannerScreen() {
        panner = new GFXGraphPanner(&root, FxGraphInfo(5, kLeft, kTop, 113, 92), 1);
        panner->SetCentre(kCentreX, kCentreY);
        panner->SetRadius(kRadius);
        panner->SetImage(0, FlatPicture(30, 30, kBackdrop, "backdrop"), 0);
        panner->SetImageOffset(0, {15, 15});
        panner->SetImage(1, FlatPicture(6, 6, kThumb, "thumb"), 0);
        panner->SetImageOffset(1, {3, 3});
        Open();
    }
    void Aim(float azimuth, float elevation) {
        Feed(*panner, 0, azimuth, -180, 180);
        Feed(*panner, 1, elevation, -90, 90);
        root.RedrawAll();
    }
    GRGB At(float x, float y) { return Pixel(kLeft + static_cast<long>(x), kTop + static_cast<long>(y)); }
};

struct AimCase {
    const char* what;
    float azimuth, elevation;
    float thumbX, thumbY;  // where the thumb's middle lies
    bool thumbOnTop;
};

TEST(FxGraphPanner, ThumbFollowsTheAnglesAndHidesBehindTheBackgroundInFront) {
    PannerScreen s;
    const AimCase cases[] = {
        {"ahead: under the background", 0, 0, kCentreX, kCentreY, false},
        {"behind: over the background", 180, 0, kCentreX, kCentreY, true},
        {"straight up: r above the centre", 30, 90, kCentreX, kCentreY - kRadius, true},
        {"right, level", 90, 0, kCentreX + kRadius, kCentreY, true},
    };
    for (const AimCase& c : cases) {
        s.Aim(c.azimuth, c.elevation);
        const XYZ& p = s.panner->GetPoint();
        const double az = Rad(c.azimuth), el = Rad(c.elevation);
        EXPECT_NEAR(p.x, std::cos(el) * std::sin(az), 1e-5) << c.what;
        EXPECT_NEAR(p.y, std::cos(el) * std::cos(az), 1e-5) << c.what;
        EXPECT_NEAR(p.z, std::sin(el), 1e-5) << c.what;
        EXPECT_TRUE(Near(s.At(c.thumbX, c.thumbY), c.thumbOnTop ? kThumb : kBackdrop)) << c.what;
    }
    // Away from the background the thumb shows wherever it is.
    s.Aim(90, 0);
    EXPECT_TRUE(Near(s.At(kCentreX + kRadius - 2, kCentreY + 2), kThumb));
    EXPECT_TRUE(Near(s.At(kCentreX + kRadius - 5, kCentreY), kFxWhite));
}

// A thumb of two 6 x 6 tiles, laid out as the artwork lays film strips:
// one pixel of key colour round and between the tiles.
GRP<GImage> TwoTileThumb(const GRGB& near, const GRGB& far) {
    constexpr long kTile = 6;
    GRP<GImage> strip = GImage::CreateBlank(2 * (kTile + 1) + 1, kTile + 2, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    for (long column = 0; column < 2; ++column)
        for (long y = 0; y < kTile; ++y)
            for (long x = 0; x < kTile; ++x)
                strip->SetPixel(column * (kTile + 1) + 1 + x, 1 + y, column == 0 ? near : far, GMode(kModeSrc, 255));
    strip->SetTileGrid(2, 1, kTile, kTile);
    return strip;
}

// The depth picks the column: trunc(2 (1 + y) / 2), kept within the two
// columns. Without a background the thumb shows even at the centre.
TEST(FxGraphPanner, TheDepthPicksTheThumbsTile) {
    constexpr GRGB kBehind(255, 240, 120, 0), kAhead(255, 0, 160, 90);
    PannerScreen s;
    s.panner->RemoveImage(0);
    s.panner->SetImage(1, TwoTileThumb(kBehind, kAhead), 0);
    struct Case {
        float azimuth, elevation;
        GRGB expected;
    };
    for (const Case& c : {Case{60, 0, kAhead}, Case{120, 0, kBehind}, Case{0, 0, kAhead}}) {
        s.Aim(c.azimuth, c.elevation);
        const double az = Rad(c.azimuth);
        const float x = kCentreX + kRadius * float(std::sin(az));
        EXPECT_TRUE(Near(s.At(x, kCentreY), c.expected)) << c.azimuth;
    }
}

TEST(FxGraphPanner, AnUnboundValueReadsZero) {
    PannerScreen s;
    s.panner->SetValueObject(GValue::Create("", "", 0, -180, 180, 0), 0);
    s.panner->GetValueObject(0)->SetParameterValue(90);
    EXPECT_EQ(s.panner->Value(0), 0.0f);
    EXPECT_EQ(s.panner->Value(3), 0.0f);
}

struct TurnCase {
    XYZ p, axis;
    float degrees;
    XYZ expected;
};

TEST(FxGraphBinauralPan, RotatesRightHandedAndProjectsFromTheEye) {
    const TurnCase turns[] = {
        {{1, 0, 0}, {0, 0, 1}, 90, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, 90, {0, 0, 1}},
        {{0, 0, -1}, {0, 1, 0}, 90, {-1, 0, 0}},
        {{0.3f, -0.2f, 0.5f}, {0, 1, 0}, 0, {0.3f, -0.2f, 0.5f}},
    };
    for (const TurnCase& t : turns) {
        const XYZ r = Sphere::Rotate(t.p, t.axis, t.degrees);
        EXPECT_NEAR(r.x, t.expected.x, 1e-5);
        EXPECT_NEAR(r.y, t.expected.y, 1e-5);
        EXPECT_NEAR(r.z, t.expected.z, 1e-5);
    }
    const XYZ eye(0, 0, 8);
    // Half way to the eye a point looks twice as far out; its depth stays.
    const XYZ seen = Sphere::Project({1, -1, 4}, eye);
    EXPECT_FLOAT_EQ(seen.x, 2);
    EXPECT_FLOAT_EQ(seen.y, -2);
    EXPECT_FLOAT_EQ(seen.z, 4);
    const XYZ atEye = Sphere::Project({3, 3, 8}, eye);
    EXPECT_EQ(atEye.x, 0);
    EXPECT_EQ(atEye.z, 8);
}

struct SphereScreen : FxGraphScreen {
    Sphere* sphere;
    SphereScreen() {
        sphere = new Sphere(&root, FxGraphInfo(6, kLeft, kTop, 113, 92), 1);
        sphere->SetCentre(58, 43);
        sphere->SetSphereRadius(40);
        sphere->SetValueObject(GValue::Create("", "", 0, 0, 100, 0), 0);
        sphere->SetValue(100, false, false, false, 0, 0);
        Open();
    }
};

TEST(FxGraphBinauralPan, TheTiltDecidesWhetherTheRingIsSeenAndWhatLiesOnTop) {
    SphereScreen s;
    Feed(*s.sphere, 2, 0, -180, 180);
    Feed(*s.sphere, 3, 0, -90, 90);
    // Edge-on: every ring point on the centre's height, the thumb on top.
    for (long i = 0; i < Sphere::kRingPoints; ++i) EXPECT_FLOAT_EQ(s.sphere->GetRingPoint(i).y, 43) << i;
    EXPECT_FALSE(s.sphere->IsSourceBehind());
    Feed(*s.sphere, 3, 30, -90, 90);
    EXPECT_LT(s.sphere->GetRingPoint(0).y, 43);
    EXPECT_FALSE(s.sphere->IsSourceBehind());
    Feed(*s.sphere, 3, -30, -90, 90);
    EXPECT_GT(s.sphere->GetRingPoint(0).y, 43);
    EXPECT_TRUE(s.sphere->IsSourceBehind());
    // Ring point 0 by the definition: (0, 0, -1) tilted by -(-30) about x,
    // seen from the eye, scaled by the radius.
    const double y = std::sin(Rad(30)), z = -std::cos(Rad(30));
    EXPECT_NEAR(s.sphere->GetRingPoint(0).y, 43 + 40 * y * 8 / (8 - z), 1e-3);
}

TEST(FxGraphBinauralPan, TheDistanceScalesTheRadiusWithoutMovingThePoint) {
    SphereScreen s;
    Feed(*s.sphere, 1, 90, -180, 180);
    const XYZ before = s.sphere->GetPoint();
    EXPECT_FLOAT_EQ(s.sphere->GetRadius(), 40);
    s.sphere->SetValue(25, false, false, false, 0, 0);
    EXPECT_FLOAT_EQ(s.sphere->GetRadius(), 10);
    EXPECT_EQ(s.sphere->GetPoint().x, before.x);
    // A quarter turn takes (0, 0, -1) to (1, 0, 0): at the eye's distance
    // of 8 the projection keeps it there.
    EXPECT_NEAR(before.x, -std::sin(Rad(-90)) * 8 / (8 - 0), 1e-5);
}

TEST(FxGraphBinauralPan, AnEdgeOnRingDrawsNoDisc) {
    SphereScreen s;
    s.sphere->SetFillColor(GRGB(255, 0, 0, 0), 1, 0);
    s.sphere->SetLineWidth(0, 0, 0);
    Feed(*s.sphere, 3, 0, -90, 90);
    s.root.RedrawAll();
    EXPECT_TRUE(Near(s.Pixel(kLeft + 58, kTop + 30), kFxWhite));
    Feed(*s.sphere, 3, 60, -90, 90);
    s.root.RedrawAll();
    // Tilted, the disc covers the points between the centre and the ring.
    EXPECT_TRUE(Near(s.Pixel(kLeft + 58, kTop + 38), kFxBlack));
}

}  // namespace
