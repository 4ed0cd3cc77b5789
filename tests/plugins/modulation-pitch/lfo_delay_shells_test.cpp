// Melvar (chorus) and Jetrova (flanger): identity, parameters, what they
// hand the modulated delay, settings, and surround layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/chorus_shell.h"
#include "plugins/modulation-pitch/flanger_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

class LfoDelayShellsTest : public ModulationShellTest {
protected:
    // Exports a changed shell's setting, refuses it truncated, then takes it
    // whole into a fresh shell and compares every parameter.
    template <typename Shell>
    void RoundTrip(const std::vector<std::pair<long, float>>& changed) {
        auto shell = Start<Shell>(host, 2, 2);
        ASSERT_NE(shell, nullptr);
        for (auto [index, value] : changed) ASSERT_TRUE(shell->SetParameter(index, value));
        std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
        ASSERT_GT(setting.size(), 0u);
        shell->ExportSetting(setting.data());

        CTestHost otherHost;
        auto other = Start<Shell>(otherHost, 2, 2);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
        float mix = 0.0f;
        other->GetParameter(1, &mix);
        EXPECT_EQ(mix, 50.0f) << "a refused setting changes nothing";
        ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
        for (auto [index, value] : changed) {
            float got = 0.0f;
            other->GetParameter(index, &got);
            EXPECT_EQ(got, value) << index;
        }
        Signal noise(6000);
        for (size_t t = 0; t < noise.size(); ++t) noise[t] = static_cast<float>(std::sin(0.11 * t) * 0.5);
        shell->ResetDSP();
        other->ResetDSP();
        EXPECT_EQ(Run(*other, {noise, noise}, 2), Run(*shell, {noise, noise}, 2)) << "both sound the same";
    }
};

TEST_F(LfoDelayShellsTest, IdentityParametersAndWhatAFreshInstanceSends) {
    auto chorus = Start<CChorusShell>(host, 1, 1);
    auto flanger = Start<CFlangerShell>(host, 1, 2);
    ASSERT_NE(chorus, nullptr);
    ASSERT_NE(flanger, nullptr);
    EXPECT_STREQ(chorus->GetLongName(), "Melvar");
    EXPECT_STREQ(flanger->GetLongName(), "Jetrova");
    EXPECT_STREQ(chorus->GetCategory(), "Modulation");
    EXPECT_EQ(chorus->GetParameterCount(), 4);
    EXPECT_EQ(flanger->GetParameterCount(), 5);
    EXPECT_EQ(chorus->GetPerformance(), 2.0f);
    EXPECT_EQ(flanger->GetPerformance(), 3.0f);
    struct Expect { long index; float value; };
    for (auto [index, value] : {Expect{1, 50.0f}, Expect{2, 10.0f}, Expect{3, 0.5f}}) {
        float got = -1.0f;
        chorus->GetParameter(index, &got);
        EXPECT_EQ(got, value) << index;
        flanger->GetParameter(index, &got);
        EXPECT_EQ(got, value) << index;
    }
    // Feedback's grid (-99..99 in steps of 2) has no 0: the default lands
    // on the step above it.
    float feedback = -1.0f;
    flanger->GetParameter(CFlangerShell::kFeedback, &feedback);
    EXPECT_EQ(feedback, -99.0f + 2.0f * 50);
    // Offsets 101 and 21 samples, depth 10 x 10: the tail is 5 x their sum;
    // none of it is latency.
    EXPECT_EQ(chorus->GetTailLength(), (101 + 100) * 5);
    EXPECT_EQ(flanger->GetTailLength(), (21 + 100) * 5);
    EXPECT_EQ(chorus->GetLatency(), 0);
    // The fresh chorus's impulse: dry half at once, the wet half from 101 on.
    Signal impulse(300, 0.0f);
    impulse[0] = 1.0f;
    const Signal out = Run(*chorus, {impulse}, 1)[0];
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[101] + out[102] + out[103], 0.5f, 0.01f);
}

TEST_F(LfoDelayShellsTest, ControllersFollowTheirTwoSegmentScales) {
    auto flanger = Start<CFlangerShell>(host, 2, 2);
    ASSERT_NE(flanger, nullptr);
    struct Case { long index; long step; float value; };
    // Intensity: 0..20 over 40 steps, 20..100 over 80; rate 0..2 over 60,
    // 2..20 over 60; feedback -99..99 in 99 steps of 2 percent.
    const Case cases[] = {{2, 40, 20.0f}, {2, 120, 100.0f}, {2, 80, 60.0f}, {3, 60, 2.0f},  {3, 90, 11.0f},
                          {3, 15, 0.5f},  {4, 0, -99.0f},   {4, 49, -1.0f}, {4, 50, 1.0f},  {4, 99, 99.0f}};
    for (const Case& c : cases) {
        float value = 0.0f;
        ASSERT_TRUE(flanger->ParameterStepToValue(c.index, c.step, &value));
        EXPECT_NEAR(value, c.value, 1e-4f) << c.index << " step " << c.step;
    }
}

TEST_F(LfoDelayShellsTest, SettingsRoundTripAndTruncatedSettingsAreRefused) {
    RoundTrip<CChorusShell>({{CChorusShell::kMix, 80.0f}, {CChorusShell::kIntensity, 60.0f},
                             {CChorusShell::kRate, 11.0f}});
    RoundTrip<CFlangerShell>({{CFlangerShell::kMix, 30.0f}, {CFlangerShell::kIntensity, 5.0f},
                              {CFlangerShell::kRate, 2.0f}, {CFlangerShell::kFeedback, -55.0f}});
}

TEST_F(LfoDelayShellsTest, SurroundLayoutsTakeTheHostsAnglesAndProcessEveryChannel) {
    const float angles[6] = {-30, 30, 0, 1000, -110, 110};
    host.channelPosition = [&](long, long c) { return c < 6 ? angles[c] : CHost::kNoChannelPosition; };
    for (long inputs : {1L, 2L, 6L}) {
        auto shell = Start<CChorusShell>(host, inputs, 6);
        ASSERT_NE(shell, nullptr) << inputs;
        ASSERT_NE(shell->GetDSP(), nullptr);
        EXPECT_NEAR(shell->GetDSP()->GetChannelBalance(4), (-30.0 + 110.0) * -0.5 / 150.0 + 1.0, 1e-6);
        Signals ins(inputs, Signal(4096));
        for (auto& in : ins)
            for (size_t t = 0; t < in.size(); ++t) in[t] = static_cast<float>(std::sin(0.05 * t));
        const Signals outs = Run(*shell, ins, 6);
        for (long c = 0; c < 6; ++c) {
            double energy = 0.0;
            for (float y : outs[c]) {
                ASSERT_TRUE(std::isfinite(y));
                energy += y * y;
            }
            // Routed from fewer inputs, the low-frequency channel stays silent.
            if (c == 3 && inputs < 6) EXPECT_EQ(energy, 0.0) << inputs;
            else EXPECT_GT(energy, 100.0) << inputs << " inputs, channel " << c;
        }
    }
}

}  // namespace
