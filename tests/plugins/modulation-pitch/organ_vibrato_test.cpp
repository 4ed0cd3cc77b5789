// Wavrelos (scanner vibrato): the chorus-off gain against the shelf
// formula, the V3 vibrato's pitch swing found by the pitch detector, the
// right LFO locked or free, the cost by mode, hostile input and settings.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "dsp/pitch_detector.h"
#include "plugin-framework/proc_data.h"
#include "plugins/modulation-pitch/organ_vibrato_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

using P = COrganVibratoShell::Parameter;
constexpr double kRate = 44100.0;

Signal Sine(double hz, size_t n, double level = 0.5) {
    Signal s(n);
    for (size_t t = 0; t < n; ++t) s[t] = static_cast<float>(level * std::sin(2.0 * std::numbers::pi * hz * t / kRate));
    return s;
}

double Rms(const Signal& s, size_t from) {
    double sum = 0.0;
    for (size_t t = from; t < s.size(); ++t) sum += double(s[t]) * s[t];
    return std::sqrt(sum / double(s.size() - from));
}

class OrganVibratoTest : public ModulationShellTest {};

TEST_F(OrganVibratoTest, ChorusOffIsTheLiftedInputThroughTheShelf) {
    auto shell = Start<COrganVibratoShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kMode, 0.0f);  // C0
    // 1.45 x (1 + (G - 1) HP), HP the first-order high pass at 4200 Hz on
    // the prewarped frequency axis, G = +6 dB.
    const double g = std::pow(10.0, 6.0 / 20.0), wc = std::tan(std::numbers::pi * 4200.0 / kRate);
    for (double hz : {200.0, 2000.0, 4200.0, 12000.0}) {
        shell->ResetDSP();
        const Signal out = Run(*shell, {Sine(hz, 16384)}, 1)[0];
        const double w = std::tan(std::numbers::pi * hz / kRate);
        const std::complex<double> hp = std::complex<double>(0.0, w) / std::complex<double>(wc, w);
        const double expected = 1.45 * std::abs(1.0 + (g - 1.0) * hp);
        EXPECT_NEAR(Rms(out, 4096) / Rms(Sine(hz, 16384), 4096), expected, 0.01 * expected) << hz;
    }
}

TEST_F(OrganVibratoTest, V3SwingsThePitchAsItsSweepSays) {
    auto shell = Start<COrganVibratoShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kMode, 5.0f);  // V3
    shell->SetParameter(P::kRateLeft, 2.0f);
    const Signal out = Run(*shell, {Sine(441.0, 4 * 44100)}, 1)[0];
    CProcData context(1024);
    context.SetSampleRate(static_cast<float>(kRate));
    CPitchDetector detector(&context, 1);
    detector.Update();
    detector.Reset();
    std::vector<float> block(1024);
    detector.SetInput(0, block.data());
    double lo = 1e9, hi = 0.0;
    for (size_t at = 0; at + 1024 <= out.size(); at += 1024) {
        std::copy_n(out.begin() + at, 1024, block.begin());
        context.BeginBlock(1024, static_cast<long>(at) + 1);
        detector.Process();
        if (at < 44100) continue;  // past the first analyses
        lo = std::min(lo, double(detector.GetFrequency()));
        hi = std::max(hi, double(detector.GetFrequency()));
    }
    // A triangle sweep of 0.833 x 1.2 ms each half period (1 / (2 x 2 Hz))
    // shifts the pitch by that share of the half period, up and down.
    const double swing = 441.0 * 0.833 * 0.0012 / 0.25;
    EXPECT_NEAR(hi - 441.0, swing, 0.35 * swing);
    EXPECT_NEAR(441.0 - lo, swing, 0.35 * swing);
}

TEST_F(OrganVibratoTest, TheRightLfoFollowsTheLeftAtThePhaseOrRunsFree) {
    struct Case { float phase; float rateRight; float expectedOffset; bool locked; };
    for (const Case c : {Case{180.0f, 3.0f, 0.5f, true}, Case{0.0f, 3.0f, 0.0f, true},
                         Case{COrganVibratoShell::kFreePhase, 3.0f, 0.0f, false}}) {
        CTestHost h;
        auto shell = Start<COrganVibratoShell>(h, 1, 2);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kRateLeft, 6.0f);
        shell->SetParameter(P::kRateRight, c.rateRight);
        shell->SetParameter(P::kStereoPhase, c.phase);
        for (int block = 0; block < 7; ++block) {
            Run(*shell, {Signal(700, 0.1f)}, 2, 700);
            const float left = shell->GetDSP()->Core(0).GetPhase(), right = shell->GetDSP()->Core(1).GetPhase();
            float gap = right - left;
            gap -= std::floor(gap);
            // Locked: the right LFO starts every block at the left's phase
            // plus the offset, so the two stay that far apart.
            if (c.locked)
                EXPECT_NEAR(std::min(gap, 1.0f - gap), std::min(c.expectedOffset, 1.0f - c.expectedOffset), 1e-3f)
                    << c.phase << " " << block;
        }
        if (!c.locked) {
            // Free: after 7 x 700 frames the right LFO has moved at its own
            // rate from the centre: 3 Hz against the left's 6 Hz.
            const float right = shell->GetDSP()->Core(1).GetPhase();
            const double expected = std::fmod(0.25 + 3.0 * 4900.0 / kRate, 1.0);
            EXPECT_NEAR(right, expected, 2e-3) << "free";
        }
    }
}

TEST_F(OrganVibratoTest, CostFollowsModeAndChannels) {
    struct Seen { float cost = 0; unsigned long reason = 0; } seen;
    auto mono = Start<COrganVibratoShell>(host, 1, 1);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->GetPerformance(), 2.0f);
    EXPECT_EQ(mono->GetController(P::kRateRight), nullptr);
    EXPECT_EQ(mono->GetControllerCount(), 6);
    CTestHost h;
    auto stereo = Start<COrganVibratoShell>(h, 2, 2);
    ASSERT_NE(stereo, nullptr);
    stereo->SetPerformanceCallback([](void* d, float cost, unsigned long reason) -> long {
        static_cast<Seen*>(d)->cost = cost, static_cast<Seen*>(d)->reason = reason;
        return 0;
    }, &seen);
    for (auto [mode, cost] : {std::pair{1.0f, 5.0f}, {3.0f, 4.0f}, {6.0f, 4.0f}, {2.0f, 5.0f}}) {
        stereo->SetParameter(P::kMode, mode);
        EXPECT_EQ(seen.cost, cost) << mode;
        EXPECT_EQ(seen.reason, 8u);
    }
    char text[32];
    stereo->GetParameterStepText(P::kStereoPhase, text, sizeof text, 0);
    EXPECT_STREQ(text, "free");
}

TEST_F(OrganVibratoTest, HostileInputAndSettingRoundTrip) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Signal hostile(20000);
    for (size_t t = 0; t < hostile.size(); ++t) hostile[t] = (t / 20) % 2 ? 1.0f : -1.0f;
    for (size_t t = 0; t < hostile.size(); t += 11) hostile[t] = t % 2 ? nan : inf;
    auto shell = Start<COrganVibratoShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    const std::vector<std::pair<long, float>> changed = {
        {P::kMode, 2.0f}, {P::kChorusIntensity, 1.0f}, {P::kRateLeft, 5.0f}, {P::kStereoPhase, 90.0f}};
    for (auto [index, value] : changed) ASSERT_TRUE(shell->SetParameter(index, value));
    for (const Signal& out : Run(*shell, {hostile, hostile}, 2, 9000))
        for (float y : out) ASSERT_TRUE(std::isfinite(y));

    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    CTestHost otherHost;
    auto other = Start<COrganVibratoShell>(otherHost, 2, 2);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (auto [index, value] : changed) {
        float got = 0.0f;
        other->GetParameter(index, &got);
        EXPECT_NEAR(got, value, 1e-4f) << index;
    }
    // A stereo setting keeps its length for a mono instance.
    CTestHost monoHost;
    auto mono = Start<COrganVibratoShell>(monoHost, 1, 1);
    EXPECT_EQ(mono->ExportSetting(nullptr), static_cast<long>(setting.size()));
    EXPECT_TRUE(mono->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
}

}  // namespace
