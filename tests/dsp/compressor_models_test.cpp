// The compressor circuit models on their own: static curves from steady DC
// against the curve definitions written out here, ballistics against
// TimeConstant, ramps, the output stage and the meter scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "dsp/class_a_curves.h"
#include "dsp/compressor_class_a.h"
#include "dsp/compressor_feedback.h"
#include "dsp/compressor_lp.h"
#include "dsp/meter_value.h"
#include "dsp/time_constant.h"
#include "plugin-framework/proc_data.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 441;

// One model on its own context, fed block by block with a detector signal.
template <typename Model>
struct ModelRig {
    template <typename... Args>
    explicit ModelRig(Args... args) : context(kBlock), detector(kBlock, 0.0f), gains(kBlock, 0.0f) {
        context.SetSampleRate(kRate);
        model = std::make_unique<Model>(&context, args...);
        model->Init();
        model->SetDetectorInput(detector.data());
        model->SetGainOutput(gains.data());
    }
    void Set(std::initializer_list<std::pair<long, float>> parameters) {
        for (auto [type, value] : parameters) model->SetParameter(type, value);
        model->Reset();  // starts from rest, no ramp pending
    }
    // Runs `blocks` blocks of a constant detector level; answers the last gain.
    float RunDc(float level, int blocks) {
        std::fill(detector.begin(), detector.end(), level);
        for (int b = 0; b < blocks; ++b) {
            context.BeginBlock(kBlock, 0);
            model->Process();
        }
        return gains.back();
    }
    CProcData context;
    std::vector<float> detector, gains;
    std::unique_ptr<Model> model;
};

// The digital model's curve: unity up to the (knee-lowered) threshold T,
// then 1 - (1 - x^-(1 - 1/ratio))^(1 + knee) for x = level / T.
double DigitalCurve(double level, double thresholdDb, double ratio, double knee) {
    double t = std::pow(10.0, thresholdDb / 20.0);
    if (knee != 0.0) t *= (1.0 - 1.0 / ratio) / (knee + 1.0);
    const double x = level / t;
    if (x <= 1.0) return 1.0;
    if (ratio < 1.0) return std::pow(std::pow(x, (1.0 - ratio) / (1.0 + knee)) - 1.0, 1.0 + knee) + 1.0;
    return 1.0 - std::pow(1.0 - std::pow(x, -(1.0 - 1.0 / ratio)), 1.0 + knee);
}

TEST(CompressorLP, SteadyDcFollowsTheCurve) {
    struct Case { float thresholdDb, ratio, knee, level; };
    const Case cases[] = {
        {-20.0f, 4.0f, 0.0f, 0.5f},  {-20.0f, 4.0f, 0.0f, 0.9f}, {-30.0f, 2.0f, 1.0f, 0.3f},
        {-10.0f, 30.0f, 0.5f, 0.8f}, {-40.0f, 0.5f, 0.0f, 0.2f}, {-20.0f, 1.0f, 0.0f, 0.9f},
    };
    for (const Case& c : cases) {
        ModelRig<CCompressorLP> rig;
        rig.Set({{CCompressorBase::kThreshold, c.thresholdDb}, {CCompressorBase::kRatio, c.ratio},
                 {CCompressorBase::kKnee, c.knee}, {CCompressorBase::kAttack, 1.0f},
                 {CCompressorBase::kRelease, 10.0f}, {CCompressorBase::kAutoGain, 1.0f}});
        const double expected = DigitalCurve(c.level, c.thresholdDb, c.ratio, c.knee);
        EXPECT_NEAR(rig.RunDc(c.level, 100), expected, 2e-3 * expected)
            << c.thresholdDb << " dB, " << c.ratio << ":1, knee " << c.knee << ", level " << c.level;
        float curve = 0.0f;
        rig.model->GetStaticGain(&curve, &c.level, 1);
        EXPECT_NEAR(curve, expected, 2e-3 * expected);
    }
}

TEST(CompressorLP, RatioOneWithoutKneeIsUnityEverywhere) {
    ModelRig<CCompressorLP> rig;
    rig.Set({{CCompressorBase::kThreshold, -50.0f}, {CCompressorBase::kRatio, 1.0f}});
    for (long i = 0; i < CCompressorLP::kTableSize; ++i) ASSERT_EQ(rig.model->TableAt(i), 1.0f) << i;
}

TEST(CompressorLP, AttackAndReleaseFollowTimeConstantAndSwapBelowRatioOne) {
    ModelRig<CCompressorLP> rig;
    rig.Set({{CCompressorBase::kThreshold, -20.0f}, {CCompressorBase::kRatio, 4.0f},
             {CCompressorBase::kAttack, 10.0f}, {CCompressorBase::kRelease, 200.0f},
             {CCompressorBase::kAutoGain, 1.0f}});
    const float c = TimeConstant(10.0f, kRate);
    EXPECT_EQ(rig.model->GetAttackCoefficient(), c);
    EXPECT_EQ(rig.model->GetReleaseCoefficient(), TimeConstant(200.0f, kRate));
    // Never sent: the second release equals the release.
    EXPECT_EQ(rig.model->GetSecondReleaseCoefficient(), TimeConstant(200.0f, kRate));

    // A step from rest: e_n = F + (1 - F)(1 - c)^n, 90 % closed after 10 ms.
    rig.RunDc(0.5f, 1);
    const double target = DigitalCurve(0.5, -20.0, 4.0, 0.0);
    for (long n : {1L, 100L, 441L}) {
        const double expected = target + (1.0 - target) * std::pow(1.0 - c, static_cast<double>(n));
        EXPECT_NEAR(rig.gains[n - 1], expected, 2e-4) << n;
    }
    EXPECT_NEAR((1.0 - rig.gains[440]) / (1.0 - target), 0.9, 2e-3);

    rig.Set({{CCompressorBase::kRatio, 0.5f}});
    EXPECT_EQ(rig.model->GetAttackCoefficient(), TimeConstant(200.0f, kRate));
    EXPECT_EQ(rig.model->GetReleaseCoefficient(), c);
}

// The feedback models' knee and ratio slope, written out from their
// definitions.
double KneeOf(double r, double knee) {
    const double k = (1.0 - knee) * 0.057022;
    const double t = std::max(0.0, r - 1.0);
    if (r > 0.6151 && r <= 1.1925) {
        const double u = std::pow(r - 0.6151, 3.0) - k;
        if (u > t) return u;
    }
    return t;
}

double SlopeOf(double v) {
    return std::max(0.0, std::max(0.445 * v - 1.3, 0.2695 * std::pow(1.0 + std::pow(v - 1.0, 1.4), -2.0) +
                                                       0.3325 * v - 0.602));
}

// Solves g = G(level x g) for a gain G that falls with its argument.
template <typename Gain>
double FixedPoint(Gain gainOfLevel, double level) {
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double g = 0.5 * (lo + hi);
        (g - gainOfLevel(level * g) > 0.0 ? hi : lo) = g;
    }
    return 0.5 * (lo + hi);
}

TEST(CompressorFeedback, RatioSlopeMatchesItsQuotedValues) {
    EXPECT_EQ(CCompressorBase::RatioSlope(1.0f), 0.0f);
    for (float v : {2.0f, 4.0f, 30.0f}) EXPECT_NEAR(CCompressorBase::RatioSlope(v), SlopeOf(v), 1e-4 * (1 + SlopeOf(v)));
    EXPECT_NEAR(SlopeOf(2.0), 0.130, 1e-3);
    EXPECT_NEAR(SlopeOf(4.0), 0.736, 1e-3);
    EXPECT_NEAR(SlopeOf(30.0), 12.05, 1e-2);
}

TEST(CompressorFeedback, SteadyDcSettlesOnTheCircuitsFixedPoint) {
    const double slope = SlopeOf(4.0), knee = 0.5, inverseThreshold = std::pow(10.0, 20.0 / 20.0);
    auto vca = [&](double r) { return std::pow(10.0, -slope * KneeOf(r * inverseThreshold, knee)); };
    auto fetOf = [](double b) { return (0.665397 * std::pow(b + 1.0, -4.0) + 0.08) * 1.341567; };
    auto fet = [&](double r) { return fetOf(slope * KneeOf(r * inverseThreshold, knee)); };
    auto opto = [&](double r) {
        const double q = slope * KneeOf(r * inverseThreshold, knee);
        const double resistance = 37.15 * std::pow(std::max(q, 0.001), -1.2);
        return resistance / (resistance + 100.0);
    };
    const std::initializer_list<std::pair<long, float>> parameters = {
        {CCompressorBase::kThreshold, -20.0f}, {CCompressorBase::kRatio, 4.0f}, {CCompressorBase::kKnee, 0.5f},
        {CCompressorBase::kAttack, 1.0f},      {CCompressorBase::kRelease, 100.0f}, {CCompressorBase::kAutoGain, 1.0f}};
    for (float level : {0.05f, 0.3f, 1.0f}) {
        ModelRig<CCompressorVCA> v;
        v.Set(parameters);
        EXPECT_NEAR(v.RunDc(level, 200), FixedPoint(vca, level), 2e-3) << "VCA " << level;
        ModelRig<CCompressorFET> f;
        f.Set(parameters);
        EXPECT_NEAR(f.RunDc(level, 200), FixedPoint(fet, level), 2e-3) << "FET " << level;
        ModelRig<CCompressorOpto> o;
        o.Set(parameters);
        EXPECT_NEAR(o.RunDc(level, 200), FixedPoint(opto, level), 5e-3) << "Opto " << level;
    }
}

TEST(CompressorFeedback, RatioOneNeverReducesButTheLimiterStillActs) {
    ModelRig<CCompressorVCA> rig;
    rig.Set({{CCompressorBase::kThreshold, -40.0f}, {CCompressorBase::kRatio, 1.0f},
             {CCompressorBase::kAutoGain, 1.0f}});
    EXPECT_EQ(rig.RunDc(1.0f, 10), 1.0f);
    rig.Set({{CCompressorBase::kLimiterThreshold, -6.0f}, {CCompressorBase::kLimiterOn, 1.0f}});
    // Limiter level L = 2 at full scale: min(1 - (1 - 1/(1.58 L))^2, 1/L).
    const double l = std::pow(10.0, 6.0 / 20.0);
    const double u = 1.0 - 1.0 / (1.58 * l);
    EXPECT_NEAR(rig.RunDc(1.0f, 10), std::min(1.0 - u * u, 1.0 / l), 1e-5);
    EXPECT_GT(rig.model->ReadLimiterActivity(), 1.0f);
    EXPECT_EQ(rig.model->ReadLimiterActivity(), 1.0f);  // the read reset it
}

TEST(CompressorFeedback, VcaReleaseDecaysTheLogGainWithTimeConstant) {
    ModelRig<CCompressorVCA> rig;
    rig.Set({{CCompressorBase::kThreshold, -30.0f}, {CCompressorBase::kRatio, 8.0f},
             {CCompressorBase::kAttack, 0.1f}, {CCompressorBase::kRelease, 50.0f},
             {CCompressorBase::kAutoGain, 1.0f}});
    const double b0 = -std::log10(rig.RunDc(0.5f, 20));
    ASSERT_GT(b0, 0.1);
    rig.RunDc(0.0f, 1);
    const double c = TimeConstant(50.0f, kRate);
    for (long n : {1L, 200L, 441L}) {
        const double expected = std::pow(10.0, -b0 * std::pow(1.0 - c, static_cast<double>(n)));
        EXPECT_NEAR(rig.gains[n - 1], expected, 1e-4) << n;
    }
}

TEST(CompressorFeedback, SetGainContinuesAtTheGivenGain) {
    EXPECT_NEAR(CCompressorFET::FetGain(0.0f), 1.0f, 1e-6);
    const std::initializer_list<std::pair<long, float>> quiet = {
        {CCompressorBase::kThreshold, 0.0f}, {CCompressorBase::kRatio, 4.0f}, {CCompressorBase::kAttack, 1.0f},
        {CCompressorBase::kRelease, 1000.0f}, {CCompressorBase::kAutoGain, 1.0f}};
    for (float g : {0.9f, 0.5f, 0.25f}) {
        // Seeded at g, a model fed silence starts its release from g.
        ModelRig<CCompressorVCA> vca;
        vca.Set(quiet);
        vca.model->SetGain(g);
        vca.RunDc(0.0f, 1);
        EXPECT_NEAR(vca.gains[0], g, 1e-3) << g;
        ModelRig<CCompressorFET> fet;
        fet.Set(quiet);
        fet.model->SetGain(g);
        fet.RunDc(0.0f, 1);
        EXPECT_NEAR(fet.gains[0], g, 1e-3) << g;
    }
}

// Rows that were measured, as published, for the checks below.
struct MeasuredRow { long set; int row; std::vector<float> db; };
const MeasuredRow kMeasuredRows[] = {
    {0, 0, {23.20f, -0.96f, -2.52f, -3.23f, -3.54f}},
    {0, 30, {-6.80f, -10.50f, -7.37f, -6.97f, -6.82f}},
    {0, 50, {-26.80f, -26.80f, -26.80f, -26.80f, -26.80f}},
    {1, 10, {1.10f, -7.39f, -9.80f, -13.70f, -17.00f, -20.20f, -23.80f}},
    {1, 50, {-38.90f, -38.90f, -39.10f, -39.10f, -39.20f, -39.30f, -39.30f}},
    {2, 25, {-34.30f, -35.38f, -35.21f, -34.87f, -34.31f, -33.46f, -31.97f, -30.39f, -28.42f}},
    {2, 50, {-59.30f, -59.31f, -59.12f, -58.70f, -57.96f, -56.87f, -54.57f, -51.85f, -47.23f}},
};

TEST(ClassACurves, MeasuredRowsExactUnityColumnAndNoOvershootBetween) {
    for (const MeasuredRow& m : kMeasuredRows) {
        const TClassACurveSet& set = GetClassACurveSet(m.set);
        ASSERT_EQ(set.columns, static_cast<int>(m.db.size()));
        for (int c = 0; c < set.columns; ++c) EXPECT_EQ(set.outputDb[m.row][c], m.db[c]) << m.set << "/" << m.row;
    }
    const float top[3] = {23.2f, 11.1f, -9.3f};
    for (long s = 0; s < 3; ++s) {
        const TClassACurveSet& set = GetClassACurveSet(s);
        for (int r = 0; r < TClassACurveSet::kRows; ++r) {
            EXPECT_NEAR(set.outputDb[r][0], top[s] - r, 1e-4) << s << "/" << r;
            const int below = r / 5 * 5, above = std::min(below + 5, 50);
            for (int c = 0; c < set.columns; ++c) {
                const float a = set.outputDb[below][c], b = set.outputDb[above][c];
                EXPECT_GE(set.outputDb[r][c], std::min(a, b) - 1e-4f) << s << "/" << r << "/" << c;
                EXPECT_LE(set.outputDb[r][c], std::max(a, b) + 1e-4f) << s << "/" << r << "/" << c;
            }
        }
    }
}

TEST(CompressorClassA, SteadyDcOnAMeasuredRowGivesTheMeasuredGain) {
    // Curve position 1 takes the last column. Input l dB above the bottom
    // of the curve, for l = 50 - row, gains 10^((out[row] - (out[50] + l)) / 20).
    const float inputScale[3] = {0.039810717f, 0.011885022f, 0.010592537f};
    for (const MeasuredRow& m : kMeasuredRows) {
        if (m.row == 50) continue;
        const MeasuredRow& bottom = *std::find_if(std::begin(kMeasuredRows), std::end(kMeasuredRows),
                                                  [&](const MeasuredRow& r) { return r.set == m.set && r.row == 50; });
        ModelRig<CCompressorClassA> rig(m.set);
        rig.Set({{CCompressorBase::kThreshold, -10.0f}, {CCompressorBase::kCurvePosition, 1.0f},
                 {CCompressorBase::kAttack, 1.0f}, {CCompressorBase::kRelease, 10.0f},
                 {CCompressorBase::kAutoGain, 1.0f}});
        const double l = 50.0 - m.row;
        // Table position 1023 x 10^((l - 50)/20) reached by level x 10^(10/20) x scale x 1023.
        const double level = std::pow(10.0, (l - 50.0) / 20.0) / (std::pow(10.0, 0.5) * inputScale[m.set]);
        const double expected = std::pow(10.0, (m.db.back() - (bottom.db.back() + l)) / 20.0);
        EXPECT_NEAR(rig.RunDc(static_cast<float>(level), 50), expected, 3e-3 * expected) << m.set << "/" << m.row;
    }
}

TEST(CompressorModels, ParameterChangeRampsTheGainStraightOverOneBlock) {
    ModelRig<CCompressorLP> rig;
    rig.Set({{CCompressorBase::kThreshold, -20.0f}, {CCompressorBase::kRatio, 4.0f},
             {CCompressorBase::kAttack, 1.0f}, {CCompressorBase::kAutoGain, 1.0f}});
    const float before = rig.RunDc(0.5f, 20);
    rig.model->SetParameter(CCompressorBase::kThreshold, -30.0f);
    const float after = rig.RunDc(0.5f, 1);
    ASSERT_LT(after, before);
    for (long j = 0; j < kBlock; ++j)
        ASSERT_NEAR(rig.gains[j], before + (j + 1) * (after - before) / kBlock, 1e-5) << j;
    rig.RunDc(0.5f, 1);
    EXPECT_NEAR(rig.gains[0], after, 1e-5);  // no ramp the block after
}

TEST(CompressorModels, OutputStageDistortionCurvesAndLimiterClipOnMakeUpChange) {
    struct Case { long type; float in; double out; };
    const Case cases[] = {
        {0, 1.5f, 1.5}, {1, 0.5f, 1.5 * 0.5 - 0.5 * 0.125}, {1, 2.0f, 1.0},
        {2, 0.5f, 0.5 * (7.0 / 6.0 - std::pow(0.5, 6) / 6.0)}, {2, -3.0f, -1.0}, {3, -1.5f, -1.0}, {3, 0.5f, 0.5},
    };
    for (const Case& c : cases) {
        ModelRig<CCompressorLP> rig;
        rig.Set({{CCompressorBase::kOutputDistortion, static_cast<float>(c.type)}, {CCompressorBase::kAutoGain, 1.0f}});
        rig.context.BeginBlock(1, 0);
        float y = c.in;
        rig.model->ProcessOutput(&y);
        EXPECT_NEAR(y, c.out, 1e-6) << c.type << " " << c.in;
    }
    ModelRig<CCompressorFET> rig;
    rig.Set({{CCompressorBase::kLimiterOn, 1.0f}, {CCompressorBase::kAutoGain, 1.0f}});
    std::vector<float> block(kBlock, 0.9f);
    rig.context.BeginBlock(kBlock, 0);
    rig.model->ProcessOutput(block.data());
    EXPECT_EQ(block.back(), 0.9f);
    rig.model->SetParameter(CCompressorBase::kMakeUp, 12.0f);
    std::fill(block.begin(), block.end(), 0.9f);
    rig.model->ProcessOutput(block.data());
    for (float y : block) ASSERT_LE(y, 1.0f);
    EXPECT_EQ(block.back(), 1.0f);
}

TEST(CompressorModels, HostileDetectorSignalsAndParametersStayFinite) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    auto check = [&](auto& rig, const char* name) {
        for (long type : {2L, 3L, 5L, 6L, 7L, 8L, 9L, 24L})
            for (float v : {-1e9f, 1e9f, 0.0f}) rig.model->SetParameter(type, v);
        rig.Set({{CCompressorBase::kThreshold, -20.0f}, {CCompressorBase::kRatio, 4.0f},
                 {CCompressorBase::kMakeUp, 0.0f}, {CCompressorBase::kKnee, 0.5f},
                 {CCompressorBase::kAttack, 1.0f}, {CCompressorBase::kRelease, 10.0f},
                 {CCompressorBase::kLimiterThreshold, 0.0f}, {CCompressorBase::kAutoGain, 1.0f}});
        for (float level : {nan, inf, -inf, 1e30f, 0.0f, 1.0f}) {
            const float g = rig.RunDc(level, 2);
            EXPECT_TRUE(std::isfinite(g)) << name << " " << level;
            for (float x : rig.gains) ASSERT_TRUE(std::isfinite(x)) << name << " " << level;
        }
        EXPECT_LE(rig.RunDc(0.0f, 200), 1.0f + 1e-6f) << name;
        EXPECT_GT(rig.RunDc(0.0f, 200), 0.5f) << name << " recovers after the storm";
    };
    ModelRig<CCompressorLP> lp;
    check(lp, "LP");
    ModelRig<CCompressorClassA> classA(1L);
    check(classA, "ClassA");
    ModelRig<CCompressorVCA> vca;
    check(vca, "VCA");
    ModelRig<CCompressorFET> fet;
    check(fet, "FET");
    ModelRig<CCompressorOpto> opto;
    check(opto, "Opto");
}

TEST(MeterValue, ScaleReadOutAndGlide) {
    CMeterValue meter;
    const std::pair<float, float> scale[] = {{1.0f, 0.0f}, {-0.5f, 12.0f}, {-1.0f, 24.0f}, {-6.0f, 84.0f},
                                             {-10.0f, 108.0f}, {-20.0f, 144.0f}, {-50.0f, 216.0f}, {-80.0f, 216.0f}};
    for (auto [db, position] : scale) EXPECT_NEAR(meter.DecibelsToPosition(db), position, 1e-4) << db;

    meter.Set(0.0f);
    EXPECT_NEAR(meter.ReadDecibels(), -100.0, 1e-5);

    meter.SetResetValue(1.0f);
    meter.Reset();
    meter.Set(0.5f);  // -6 dB: position 84 after one read
    EXPECT_EQ(meter.ReadPosition(), static_cast<long>(meter.DecibelsToPosition(20 * std::log10(0.5f + 1e-5f)) + 0.5f));
    EXPECT_EQ(meter.Get(), 1.0f);  // the read restored the reset value
    // The first interval had 1 read: later reads move on by one step, then stop.
    const float target = meter.DecibelsToPosition(20 * std::log10(0.5f + 1e-5f));
    const long moved = static_cast<long>(target + target / 2 + 0.5f);  // step = target / (1 + 1)
    EXPECT_EQ(meter.ReadPosition(), moved);
    EXPECT_EQ(meter.ReadPosition(), moved);
}

}  // namespace
