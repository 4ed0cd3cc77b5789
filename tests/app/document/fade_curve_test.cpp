#include "app/document/fade_curve.h"

#include <gtest/gtest.h>

#include "app/document/plist_forms.h"

namespace {

using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

// The control value by linear interpolation between the breakpoints
// (0, 0.5), (6, 0.41), (12, 0.354), (24, 0.284), (48, 0.205), (99, 0.131).
double expectedValue(int m) {
    const int ms[] = {0, 6, 12, 24, 48, 99};
    const double vs[] = {0.5, 0.41, 0.354, 0.284, 0.205, 0.131};
    int i = 4;
    while (i > 0 && m < ms[i]) --i;
    const double t = static_cast<double>(m - ms[i]) / (ms[i + 1] - ms[i]);
    return (1.0 - t) * (vs[i] - vs[i + 1]) + vs[i + 1];
}

TEST(FadeCurve, ParametricCurveFollowsTheBreakpoints) {
    struct Case {
        int param;
        double v;
    };
    const Case cases[] = {{0, 0.5}, {5, (1.0 - 5.0 / 6.0) * 0.09 + 0.41}, {6, 0.41}, {12, 0.354},
                          {24, 0.284}, {30, 0.26425}, {48, 0.205}, {99, 0.131}};
    for (const auto& c : cases) {
        EXPECT_NEAR(expectedValue(c.param), c.v, 1e-12) << c.param;
        SvFadeCurve curve;
        curve.setOldFadeParam(c.param);
        EXPECT_NEAR(curve.x1(), 1.0 - c.v, 1e-12) << c.param;
        EXPECT_NEAR(curve.y1(), c.v, 1e-12) << c.param;
        EXPECT_EQ(curve.x2(), curve.x1());
        EXPECT_EQ(curve.y2(), curve.y1());
        curve.setOldFadeParam(-c.param);
        EXPECT_NEAR(curve.x1(), c.v, 1e-12) << -c.param;
        EXPECT_NEAR(curve.y1(), 1.0 - c.v, 1e-12) << -c.param;
    }
}

TEST(FadeCurve, ParametersAreClampedToNinetyNine) {
    SvFadeCurve curve;
    curve.setOldFadeParam(150);
    EXPECT_EQ(curve.curveParam(), 99);
    EXPECT_NEAR(curve.x1(), 0.869, 1e-12);
    EXPECT_NEAR(curve.y1(), 0.131, 1e-12);
    curve.setOldFadeParam(-150);
    EXPECT_EQ(curve.curveParam(), -99);
    EXPECT_NEAR(curve.x1(), 0.131, 1e-12);
    EXPECT_NEAR(curve.y1(), 0.869, 1e-12);
}

TEST(FadeCurve, SCurveMirrorsTheSecondPoint) {
    SvFadeCurve curve;
    curve.setSFadeParam(48);
    EXPECT_EQ(curve.curveType(), SvFadeCurve::kSCurve);
    EXPECT_NEAR(curve.x1(), 0.795, 1e-12);
    EXPECT_NEAR(curve.y1(), 0.205, 1e-12);
    EXPECT_NEAR(curve.x2(), 0.205, 1e-12);
    EXPECT_NEAR(curve.y2(), 0.795, 1e-12);
}

TEST(FadeCurve, FadeOutInvertsAParametricCurve) {
    SvFadeCurve curve;
    curve.setOldFadeParam(24);
    curve.updateControlPoints(false);
    EXPECT_NEAR(curve.x1(), 0.284, 1e-12);
    EXPECT_NEAR(curve.x2(), 0.284, 1e-12);
    EXPECT_NEAR(curve.y1(), 0.716, 1e-12);
    EXPECT_NEAR(curve.y2(), 0.716, 1e-12);
    curve.updateControlPoints(true);
    EXPECT_NEAR(curve.x1(), 0.716, 1e-12);
}

TEST(FadeCurve, DefaultCurveSitsInTheMiddleOfTheFadeRectangle) {
    for (bool fadeIn : {true, false}) {
        SvFadeCurve curve;
        SvViewPoint a, b;
        curve.getControlPoints(a, b, SvViewRect{10, 20, 100, 50}, fadeIn);
        EXPECT_DOUBLE_EQ(a.x, 60);
        EXPECT_DOUBLE_EQ(a.y, 45);
        EXPECT_DOUBLE_EQ(b.x, 60);
        EXPECT_DOUBLE_EQ(b.y, 45);
    }
}

TEST(FadeCurve, ViewPointsMapBackToTheSameCurve) {
    SvFadeCurve curve;
    const SvViewRect rect{0, 0, 200, 100};
    curve.setControlPoints({50, 25}, {150, 75}, rect, false);
    EXPECT_DOUBLE_EQ(curve.x1(), 0.75);
    EXPECT_DOUBLE_EQ(curve.y1(), 0.75);
    SvViewPoint a, b;
    curve.getControlPoints(a, b, rect, false);
    EXPECT_DOUBLE_EQ(a.x, 50);
    EXPECT_DOUBLE_EQ(b.y, 75);
}

PropertyList curveDict(std::initializer_list<std::pair<const char*, PropertyList>> entries) {
    PlistDictionary dict;
    for (const auto& [key, value] : entries) dict[key] = value;
    return PropertyList(std::move(dict));
}

TEST(FadeCurve, DictionariesAreCheckedBeforeTheyApply) {
    struct Case {
        const char* name;
        PropertyList dict;
        bool accepted;
    };
    const Case cases[] = {
        {"two points", curveDict({{"sv_FadeCurveType", 3}, {"sv_FadeCurve_x1", 0.1}, {"sv_FadeCurve_y1", 0.2},
                                  {"sv_FadeCurve_x2", 0.3}, {"sv_FadeCurve_y2", 0.4}}), true},
        {"y2 above one", curveDict({{"sv_FadeCurveType", 3}, {"sv_FadeCurve_x1", 0.1}, {"sv_FadeCurve_y1", 0.2},
                                    {"sv_FadeCurve_x2", 0.3}, {"sv_FadeCurve_y2", 1.5}}), false},
        {"missing x2", curveDict({{"sv_FadeCurveType", 3}, {"sv_FadeCurve_x1", 0.1}, {"sv_FadeCurve_y1", 0.2},
                                  {"sv_FadeCurve_y2", 0.4}}), false},
        {"parametric", curveDict({{"sv_FadeCurveType", 1}, {"sv_FadeCurveParam", -40}}), true},
        {"param out of range", curveDict({{"sv_FadeCurveType", 2}, {"sv_FadeCurveParam", 100}}), false},
        {"no param", curveDict({{"sv_FadeCurveType", 2}}), false},
        {"no type", curveDict({{"sv_FadeCurveParam", 3}}), false},
        {"not a dictionary", PropertyList("x"), false},
    };
    for (const auto& c : cases) {
        SvFadeCurve curve;
        curve.setOldFadeParam(12);
        const SvFadeCurve before = curve;
        EXPECT_EQ(curve.setDocDict(&c.dict), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(curve, before) << c.name;
        }
    }
}

TEST(FadeCurve, UnknownTypeResetsToTheDefault) {
    SvFadeCurve curve;
    curve.setOldFadeParam(12);
    const PropertyList dict = curveDict({{"sv_FadeCurveType", 7}});
    EXPECT_FALSE(curve.setDocDict(&dict));
    EXPECT_EQ(curve, SvFadeCurve());
    EXPECT_EQ(SvFadeCurve::fadeCurveWithDocDict(dict), nullptr);
}

TEST(FadeCurve, DictionaryRoundTripKeepsTypeAndValues) {
    SvFadeCurve twoPoints;
    twoPoints.set2pntsParam(0.1, 1.7, -0.2, 0.4);
    EXPECT_DOUBLE_EQ(twoPoints.y1(), 1.0);
    EXPECT_DOUBLE_EQ(twoPoints.x2(), 0.0);
    SvFadeCurve sCurve;
    sCurve.setSFadeParam(-33);
    for (const SvFadeCurve* curve : {&twoPoints, &sCurve}) {
        auto copy = SvFadeCurve::fadeCurveCloningFadeCurve(curve);
        ASSERT_NE(copy, nullptr);
        copy->updateControlPoints(true);
        EXPECT_EQ(*copy, *curve);
    }
    const auto dict = sCurve.docDict();
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->find("sv_FadeCurve_x1"), nullptr);
    EXPECT_EQ(sv::getLong(*dict, "sv_FadeCurveParam"), -33);
}

}  // namespace
