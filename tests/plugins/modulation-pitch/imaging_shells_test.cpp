// Lateska, Breitan and Richtane as the host runs them: their parameter
// tables and what each change hands to the DSP, the band spread's editor
// curve, settings that survive a round trip while truncated ones are
// refused, and hostile input through all three and the pitch shifter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/band_spread_curve.h"
#include "plugins/modulation-pitch/band_spread_shell.h"
#include "plugins/modulation-pitch/delay_spread_shell.h"
#include "plugins/modulation-pitch/mid_side_direction_shell.h"
#include "plugins/modulation-pitch/pitch_shift_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

std::string StepText(CPlugInShell& shell, long index, long step) {
    char text[64] = {};
    shell.GetParameterStepText(index, text, sizeof text, step);
    return text;
}

class ImagingShellTest : public ModulationShellTest {
protected:
    // Every parameter away from its default, stored, read into a second
    // instance that then sounds the same; one byte short is refused.
    template <typename Shell>
    void ExpectSettingRoundTrip(const std::vector<std::pair<long, long>>& steps) {
        CTestHost firstHost, otherHost;
        auto shell = Start<Shell>(firstHost, 2, 2);
        auto other = Start<Shell>(otherHost, 2, 2);
        ASSERT_TRUE(shell && other);
        for (auto [index, step] : steps) shell->SetParameterStep(index, step, 3);
        std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
        shell->ExportSetting(setting.data());
        EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
        for (auto [index, step] : steps) EXPECT_NE(other->GetParameterStep(index), step) << "untouched " << index;
        ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
        for (auto [index, step] : steps) EXPECT_EQ(other->GetParameterStep(index), step) << index;
        Signal tone(5000);
        for (size_t t = 0; t < tone.size(); ++t) tone[t] = static_cast<float>(0.5 * std::sin(0.05 * t));
        shell->FlushParameterChanges();
        other->FlushParameterChanges();
        shell->ResetDSP();
        other->ResetDSP();
        EXPECT_EQ(Run(*other, {tone, tone}, 2), Run(*shell, {tone, tone}, 2));
    }
};

TEST_F(ImagingShellTest, SpreaderOffers181SpeedsFromAQuarterTo25Hertz) {
    auto shell = Start<CDelaySpreadShell>(host, 1, 2);
    ASSERT_NE(shell, nullptr);
    using P = CDelaySpreadShell::Parameter;
    ASSERT_EQ(shell->GetParameterMaxStep(P::kSpeed), 180);
    struct Case { long step; const char* text; };
    for (const Case c : {Case{0, "0.250"}, Case{100, "1.000"}, Case{180, "25.000"}, Case{150, "4.000"}}) {
        EXPECT_EQ(StepText(*shell, P::kSpeed, c.step), c.text) << c.step;
    }
    for (long i = 0; i <= 180; i += 9) {
        float value = 0.0f;
        shell->SetParameterStep(P::kSpeed, i, 3);
        shell->GetParameter(P::kSpeed, &value);
        EXPECT_NEAR(value, 10000.0 / ((200.0 - i) * (200.0 - i)), 1e-6 * value) << i;
    }
    // Defaults: intensity 20 %, 1 Hz, no channel delay, full mix.
    CTestHost other;
    auto fresh = Start<CDelaySpreadShell>(other, 2, 2);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetParameterStep(P::kSpeed), 100);
    EXPECT_NEAR(fresh->GetDSP()->GetTargetDepth(), 20.0 * 5.53, 1e-3);
    EXPECT_FLOAT_EQ(fresh->GetDSP()->GetCurrentMix(0), 1.0f);
    // A change reaches the DSP at the next block: 100 % at 0.25 Hz sweeps
    // 553 / 0.25 samples.
    fresh->SetParameter(P::kIntensity, 100.0f);
    fresh->SetParameterStep(P::kSpeed, 0, 3);
    fresh->FlushParameterChanges();
    EXPECT_NEAR(fresh->GetDSP()->GetTargetDepth(), 553.0 / 0.25, 1e-2);
    // The tail covers the longest channel delay and the deepest sweep at
    // any setting.
    EXPECT_EQ(fresh->GetTailLength(), 250 + 2212 + 3);
    EXPECT_EQ(shell->GetTailLength(), 250 + 2212 + 3);
}

TEST_F(ImagingShellTest, CostFollowsTheOutputCount) {
    struct Case { long in, out; float cost; };
    for (const Case c : {Case{1, 1, 2.0f}, Case{1, 2, 3.0f}, Case{2, 2, 3.0f}}) {
        CTestHost own;
        auto shell = Start<CDelaySpreadShell>(own, c.in, c.out);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->GetPerformance(), c.cost) << c.in << "->" << c.out;
    }
    EXPECT_LT(CDelaySpreadShell().FindConfiguration(2, 1), 0);
    EXPECT_LT(CBandSpreadShell().FindConfiguration(1, 1), 0);
    EXPECT_LT(CMidSideDirectionShell().FindConfiguration(1, 1), 0);
}

TEST_F(ImagingShellTest, BandSpreadKeepsTheLowerFrequencyAtOrBelowTheUpperAndHandsAllFive) {
    auto shell = Start<CBandSpreadShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    using P = CBandSpreadShell::Parameter;
    shell->SetParameterStep(P::kLowerFrequency, 40, 3);
    shell->SetParameterStep(P::kUpperFrequency, 70, 3);
    // The upper one set below the lower pulls the lower down to its step.
    shell->SetParameterStep(P::kUpperFrequency, 30, 3);
    EXPECT_EQ(shell->GetParameterStep(P::kLowerFrequency), 30);
    // The lower one raised above the upper pushes the upper up.
    shell->SetParameterStep(P::kLowerFrequency, 80, 3);
    EXPECT_EQ(shell->GetParameterStep(P::kUpperFrequency), 80);

    shell->SetParameterStep(P::kLowerFrequency, 20, 3);
    shell->SetParameter(P::kOrder, 5.0f);
    shell->SetParameter(P::kLowerIntensity, -60.0f);
    shell->SetParameter(P::kUpperIntensity, 40.0f);
    shell->FlushParameterChanges();
    float low = 0, high = 0;
    shell->GetParameter(P::kLowerFrequency, &low);
    shell->GetParameter(P::kUpperFrequency, &high);
    CBandSpreadDSP expected(44100.0f, 2, 2);
    expected.SetBands(low, high, 5.0f, -60.0f, 40.0f);
    ASSERT_EQ(shell->GetDSP()->GetSectionCount(), 4);
    for (long k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(shell->GetDSP()->GetBand(k).gain, expected.GetBand(k).gain) << k;
        EXPECT_FLOAT_EQ(shell->GetDSP()->GetBand(k).a1, expected.GetBand(k).a1) << k;
    }
    // The bands ring on for half a second: a tail, not a latency.
    EXPECT_EQ(shell->GetTailLength(), 22050);
    EXPECT_EQ(shell->GetLatency(), 0);
}

TEST(BandSpreadCurveTest, TheCurveFollowsTheCosineBetweenTheFrequencies) {
    TSpreadCurveInput in;
    in.width = 280, in.height = 170, in.lowerStepCount = in.upperStepCount = 100;
    in.lowerStep = 20, in.upperStep = 60, in.lowerIntensity = 100.0, in.upperIntensity = 50.0;
    for (const double order : {2.0, 5.0, 12.0}) {
        in.order = order;
        const std::vector<long> curve = SpreadCurve(in);
        ASSERT_EQ(curve.size(), 280u);
        const long x0 = 20 * 280 / 100, x1 = 60 * 280 / 100;
        const double span = x1 - x0, slope = (50.0 - 100.0) / span;
        int crossings = 0;
        for (long x = x0; x <= x1; ++x) {
            const double k = x - x0;
            const double raw = (k * slope + 100.0) * std::cos(k / span * (order - 1.0) * 3.1415) * -0.004 * 170.0;
            EXPECT_EQ(curve[x], static_cast<long>(raw) - 1) << order << " x " << x;
            if (x > x0 && (curve[x] + 1 > 0) != (curve[x - 1] + 1 > 0)) ++crossings;
        }
        // One sign change per band border: order - 1 half periods.
        EXPECT_EQ(crossings, static_cast<int>(order) - 1) << order;
        for (long value : curve) EXPECT_LE(std::labs(value), 170 / 2) << order;
    }
}

TEST(BandSpreadCurveTest, MeetingOrOutOfRangeStepsStillGiveABoundedCurve) {
    struct Case { long lower, upper, width; };
    for (const Case c : {Case{50, 50, 280}, Case{0, 0, 280}, Case{100, 100, 280}, Case{90, 10, 280},
                         Case{-5, 200, 280}, Case{3, 3, 2}}) {
        TSpreadCurveInput in;
        in.width = c.width, in.height = 170, in.lowerStepCount = in.upperStepCount = 100;
        in.lowerStep = c.lower, in.upperStep = c.upper;
        in.lowerIntensity = 100.0, in.upperIntensity = -100.0, in.order = 12.0;
        const std::vector<long> curve = SpreadCurve(in);
        ASSERT_EQ(curve.size(), static_cast<size_t>(c.width)) << c.lower << " " << c.upper;
        for (long value : curve) ASSERT_LE(std::labs(value), 70) << c.lower << " " << c.upper;
    }
    // Steps that meet still span a few columns (0.99 and 1.01 of the step).
    TSpreadCurveInput in;
    in.width = 280, in.height = 170, in.lowerStepCount = in.upperStepCount = 100;
    in.lowerStep = in.upperStep = 50, in.lowerIntensity = in.upperIntensity = 100.0, in.order = 2.0;
    const std::vector<long> curve = SpreadCurve(in);
    EXPECT_EQ(curve[49 * 280 / 100], static_cast<long>(100.0 * -0.004 * 170.0) - 1);
    EXPECT_TRUE(SpreadCurve({}).empty());
}

TEST_F(ImagingShellTest, DirectionMixerHandsTheNegatedDirection) {
    auto shell = Start<CMidSideDirectionShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    using P = CMidSideDirectionShell::Parameter;
    // Defaults hand (0, 0, 1): left/right input, straight ahead, unchanged width.
    EXPECT_TRUE(shell->GetDSP()->IsLeftRightInput());
    EXPECT_FLOAT_EQ(shell->GetDSP()->GetTargetSine(), 0.0f);
    EXPECT_FLOAT_EQ(shell->GetDSP()->GetSideGain(), 1.0f);
    EXPECT_FLOAT_EQ(shell->GetDSP()->GetMidGain(), 1.0f);
    EXPECT_EQ(StepText(*shell, P::kInput, 1), "MS");
    shell->SetParameter(P::kDirection, 90.0f);
    shell->FlushParameterChanges();
    EXPECT_NEAR(shell->GetDSP()->GetTargetSine(), -1.0f, 1e-6f) << "+90 in the editor is -90 for the DSP";
    // So a centred (mid) signal leaves on the right alone.
    shell->ResetDSP();
    const Signal mid = Signal(2000, 0.3f);
    const Signals outs = Run(*shell, {mid, mid}, 2);
    EXPECT_NEAR(outs[0].back(), 0.0f, 1e-6f);
    EXPECT_NEAR(outs[1].back(), 0.6f, 1e-6f);
}

TEST_F(ImagingShellTest, SettingsRoundTripAndTruncatedSettingsAreRefused) {
    ExpectSettingRoundTrip<CDelaySpreadShell>({{1, 55}, {2, 130}, {3, 40}, {4, 70}});
    ExpectSettingRoundTrip<CBandSpreadShell>({{1, 25}, {2, 75}, {3, 3}, {4, 20}, {5, 90}});
    ExpectSettingRoundTrip<CMidSideDirectionShell>({{1, 1}, {2, 80}, {3, 15}});
}

TEST_F(ImagingShellTest, SilenceDcAndHostileInputThroughEveryShell) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Signal hostile(20000);
    for (size_t t = 0; t < hostile.size(); ++t) hostile[t] = static_cast<float>(std::sin(0.01 * t));
    for (size_t t = 0; t < hostile.size(); t += 17) hostile[t] = t % 3 == 0 ? nan : (t % 3 == 1 ? -inf : 3.0e38f);
    for (const int32_t id : {258, 198, 182, 159, 235, 249}) {
        CTestHost own;
        CPlugTab::ReplaceRows({{nullptr, 258, 0}, {nullptr, 198, 0}, {nullptr, 182, 0}, {nullptr, 159, 0},
                               {nullptr, 145, 0}, {nullptr, 146, 0}, {nullptr, 181, 0}, {nullptr, 152, 0},
                               {nullptr, 152, 34}, {nullptr, 230, 0}, {nullptr, 185, 0}, {nullptr, 161, 0},
                               {nullptr, 229, 0},
                               {nullptr, 252, 0}, {nullptr, 235, 0}, {nullptr, 249, 0}});
        ASSERT_TRUE(RegisterModulationPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
        ASSERT_NE(shell, nullptr) << id;
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&own);
        ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(2, 2)));
        ASSERT_EQ(shell->Init(), 0) << id;
        // Extreme settings: every parameter at its top step.
        for (long p = 1; p < shell->GetParameterCount(); ++p) shell->SetParameterStep(p, shell->GetParameterMaxStep(p), 3);
        for (const Signal& out : Run(*shell, {hostile, hostile}, 2))
            for (float y : out) ASSERT_TRUE(std::isfinite(y)) << id;
        shell->ResetDSP();
        for (const Signal& out : Run(*shell, {Signal(20000, 0.0f), Signal(20000, 0.0f)}, 2))
            for (float y : out) ASSERT_LT(std::fabs(y), 1e-6f) << id;
        // DC stays bounded: none of them amplifies beyond a few times.
        for (const Signal& out : Run(*shell, {Signal(20000, 0.5f), Signal(20000, 0.5f)}, 2))
            for (float y : out) ASSERT_LT(std::fabs(y), 3.0f) << id;
    }
}

}  // namespace
