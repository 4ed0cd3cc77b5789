// Grelvo driven as the engine's host node drives a built-in plug-in:
// created through the plug-in table, configured and started, then its
// controllers, its compressor and fuzz stages, their order, the pedal
// range as the host sets it, and its settings.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dsp/dynamics_detector.h"
#include "dsp/fuzz_distortion.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/wah/modulated_filter_shell.h"
#include "plugins/eq-filter/wah/wah_family.h"
#include "plugins/eq-filter/wah/wah_filter_network.h"
#include "plugins/eq-filter/wah/wah_pedal_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using P = CWahPedalShell::Parameter;

class WahPedalShellTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CWahPedalShell> Start(CTestHost& host, long channels) {
        CPlugTab::ReplaceRows({{nullptr, CWahPedalShell::kPlugInId, 0}, {nullptr, CModulatedFilterShell::kPlugInId, 0}});
        EXPECT_TRUE(RegisterWahFilterPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CWahPedalShell> shell(
            dynamic_cast<CWahPedalShell*>(CPlugTab::CreateByID(CWahPedalShell::kPlugInId)));
        EXPECT_NE(shell, nullptr);
        if (!shell) return shell;
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    // Blocks of `in` on every main input and `side` on every side-chain
    // input; answers the last block's left output.
    static std::vector<float> Run(CWahPedalShell& shell, const std::vector<float>& in, const std::vector<float>& side,
                                  int blocks) {
        const long channels = shell.GetOutputChannels(0);
        std::vector<std::vector<float>> ins, outs(channels, std::vector<float>(in.size()));
        for (long c = 0; c < channels; ++c) ins.push_back(in);
        for (long c = 0; c < shell.GetInputChannels(1); ++c) ins.push_back(side);
        std::vector<float*> inPtrs, outPtrs;
        for (auto& v : ins) inPtrs.push_back(v.data());
        for (auto& v : outs) outPtrs.push_back(v.data());
        for (int b = 0; b < blocks; ++b) {
            TBufferList list{0, static_cast<int32_t>(in.size()), inPtrs.data(), outPtrs.data()};
            shell.Process(list);
        }
        return outs[0];
    }

    static std::vector<float> Sine(size_t n, double step, double amplitude) {
        std::vector<float> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = float(amplitude * std::sin(step * double(i)));
        return v;
    }

    static float Get(CWahPedalShell& shell, long index) {
        float v = 0.0f;
        shell.GetParameter(index, &v);
        return v;
    }

    CTestHost host;
};

TEST_F(WahPedalShellTest, IdentityConfigurationsAndDefaults) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Grelvo");
    EXPECT_STREQ(shell->GetShortName(), "Grelvo");
    EXPECT_STREQ(shell->GetCategory(), "Filter");
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetControllerCount(), 15);
    EXPECT_EQ(FindShellConstants(CWahPedalShell::kPlugInId)->controllerCount, shell->GetControllerCount());
    ASSERT_EQ(shell->GetConfigurationCount(), 2);
    EXPECT_EQ(shell->GetInputChannels(1), 2) << "stereo side chain";
    EXPECT_EQ(shell->GetEditorSize().width, 295);
    EXPECT_EQ(shell->GetEditorSize().height, 195);

    const std::pair<long, float> defaults[] = {
        {P::kWahMode, 0}, {P::kWahLevel, -2}, {P::kPedalPosition, 0}, {P::kRangeStart, 0}, {P::kRangeEnd, 1},
        {P::kRelativeQ, 0}, {P::kDepth, 0}, {P::kAutoGain, 0.4f}, {P::kCompRatio, 1}, {P::kFuzzGain, 0},
        {P::kFxOrder, 0},
    };
    for (auto [index, value] : defaults) EXPECT_NEAR(Get(*shell, index), value, 1e-5) << index;
    Run(*shell, std::vector<float>(256), std::vector<float>(256), 2);
    EXPECT_EQ(shell->GetNetwork()->GetModel(), 0) << "CryB";
    EXPECT_FALSE(shell->IsCompressorOn());
    EXPECT_FALSE(shell->IsFuzzOn());
    EXPECT_TRUE(shell->IsWahFirst());
    EXPECT_EQ(shell->GetTailLength(), 44100) << "the filters ring out; nothing is delayed";
    EXPECT_EQ(shell->GetLatency(), 0);
}

TEST_F(WahPedalShellTest, ChannelsOtherThanTheConfigurationsAreRefused) {
    // A face of the shell offering mono in, stereo out.
    struct Wide : CWahPedalShell {
        TConfigurationTable GetConfigurations() override { return kConfigurationSetF; }
    } wide;
    wide.SetSampleRate(44100.0f);
    wide.SetHost(&host);
    ASSERT_TRUE(wide.SelectConfiguration(wide.FindConfiguration(1, 2)));
    EXPECT_EQ(wide.Init(), CWahPedalShell::kUnequalChannels);
    EXPECT_EQ(wide.GetWah(), nullptr) << "nothing is built for a refused layout";
}

TEST_F(WahPedalShellTest, ModeMenuSelectsTheNetworksModelAfterTheBlock) {
    auto shell = Start(host, 1);
    ASSERT_NE(shell, nullptr);
    const std::pair<float, long> modes[] = {{-1, -1}, {3, 3}, {4, 4}, {5, 5}, {1, 1}, {2, 2}, {0, 0}};
    for (auto [value, model] : modes) {
        ASSERT_TRUE(shell->SetParameter(P::kWahMode, value));
        Run(*shell, std::vector<float>(64), std::vector<float>(64), 1);
        EXPECT_EQ(shell->GetNetwork()->GetModel(), model) << value;
    }
    shell->SetParameter(P::kWahMode, -1);
    Run(*shell, std::vector<float>(64), std::vector<float>(64), 1);
    EXPECT_EQ(shell->GetTailLength(), 0) << "an idle wah has nothing to ring out";
}

TEST_F(WahPedalShellTest, CompRatioOneSwitchesTheCompressorOffAndKeepsItsRatio) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    auto gainAtFullScale = [&] {
        const float level = 1.0f;
        float gain = 0.0f;
        shell->GetCompressor()->GetStaticCurve(0, &gain, &level, 1);
        return gain;
    };
    EXPECT_FLOAT_EQ(gainAtFullScale(), 1.0f) << "ratio 1 at first";
    shell->SetParameter(P::kCompRatio, 1.2f);
    EXPECT_NEAR(Get(*shell, P::kCompRatio), 1.2f, 1e-5);
    EXPECT_TRUE(shell->IsCompressorOn());
    const float compressed = gainAtFullScale();
    EXPECT_LT(compressed, 1.0f);
    shell->SetParameter(P::kCompRatio, 1.0f);
    EXPECT_FALSE(shell->IsCompressorOn());
    EXPECT_EQ(gainAtFullScale(), compressed) << "the detector keeps its last ratio";
}

TEST_F(WahPedalShellTest, LowFuzzGainsOpenTheToneTowardsHalfTheRate) {
    auto shell = Start(host, 1);
    ASSERT_NE(shell, nullptr);
    const float tone = Get(*shell, P::kFuzzTone);
    struct Case {
        float gain;
        double tone;
    } cases[] = {
        {1.0f, (1.0 * tone + 1.0 * 22050.0) * 0.5},  // about (6000 + 22050) / 2
        {2.0f, (2.0 * tone) * 0.5},
        {3.0f, tone},
        {20.0f, tone},
    };
    for (const Case& c : cases) {
        shell->SetParameter(P::kFuzzGain, c.gain);
        EXPECT_TRUE(shell->IsFuzzOn());
        EXPECT_NEAR(shell->GetFuzzToneSent(), c.tone, 1e-2) << c.gain;
        CFuzzDistortion reference(44100.0f, 1);
        reference.SetParameters(c.gain, float(c.tone), -6.0f);
        EXPECT_EQ(shell->GetFuzz()->GetToneCoefficient(), reference.GetToneCoefficient()) << c.gain;
        EXPECT_EQ(shell->GetFuzz()->GetDriveGain(), reference.GetDriveGain()) << c.gain;
        EXPECT_EQ(shell->GetFuzz()->GetLevelGain(), reference.GetLevelGain()) << c.gain;
    }
    shell->SetParameter(P::kFuzzGain, 0.0f);
    EXPECT_FALSE(shell->IsFuzzOn());
}

TEST_F(WahPedalShellTest, HostKeepsThePedalRangeInOrderTheUserMayNot) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    // The host pushes the start past the end: the end follows.
    ASSERT_TRUE(shell->SetParameter(P::kRangeStart, 1.2f));
    EXPECT_NEAR(Get(*shell, P::kRangeEnd), 1.2f, 1e-5);
    // And pulls the end below the start: the start follows.
    ASSERT_TRUE(shell->SetParameter(P::kRangeEnd, 0.4f));
    EXPECT_NEAR(Get(*shell, P::kRangeStart), 0.4f, 1e-5);
    // The user (as an editor sets a controller) may run the pedal backwards.
    shell->GetController(P::kRangeStart)->SetValue(0.9f, 2, nullptr);
    EXPECT_NEAR(Get(*shell, P::kRangeStart), 0.9f, 1e-5);
    EXPECT_NEAR(Get(*shell, P::kRangeEnd), 0.4f, 1e-5);
    // The network then runs from 0.9 towards 0.4: pedal 1 reads 0.4.
    shell->SetParameter(P::kPedalPosition, 1.0f);
    Run(*shell, std::vector<float>(512), std::vector<float>(512), 40);
    EXPECT_NEAR(shell->GetNetwork()->GetLaneValue(5, 31), 0.4, 1e-3);
}

TEST_F(WahPedalShellTest, FxOrderMattersOnlyWithAStageBesideTheWah) {
    const std::vector<float> in = Sine(512, 0.07, 0.6);
    auto run = [&](float order, float fuzzGain) {
        CTestHost h;
        auto shell = Start(h, 2);
        shell->SetParameter(P::kFxOrder, order);
        shell->SetParameter(P::kFuzzGain, fuzzGain);
        shell->SetParameter(P::kPedalPosition, 0.6f);
        return Run(*shell, in, in, 20);
    };
    EXPECT_EQ(run(0, 0), run(1, 0)) << "with compressor and fuzz off the wah runs alone";
    const std::vector<float> wahThenFuzz = run(0, 12), fuzzThenWah = run(1, 12);
    EXPECT_NE(wahThenFuzz, fuzzThenWah);
    EXPECT_NE(wahThenFuzz, run(0, 0)) << "the fuzz is heard";
    for (float v : fuzzThenWah) ASSERT_TRUE(std::isfinite(v));
}

TEST_F(WahPedalShellTest, MonoSideChainPushesTheWahNotTheCompressor) {
    auto shell = Start(host, 1);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetInputChannels(1), 1);
    shell->SetParameter(P::kDepth, 1.0f);
    shell->SetParameter(P::kAttack, 10.0f);
    const std::vector<float> quiet(512, 0.0f), loud(512, 0.5f);
    Run(*shell, quiet, loud, 30);
    EXPECT_NEAR(shell->GetNetwork()->GetLaneValue(6, 31), 0.5, 1e-3);
    EXPECT_EQ(shell->GetCompressor()->GetInputChannels(), 1) << "the compressor reads the main input only";
}

TEST_F(WahPedalShellTest, PerformanceCountsModelChannelsAndStages) {
    struct Case {
        long channels;
        float mode, depth, ratio, fuzz;
        float expected;
    } cases[] = {
        {2, 0, 0, 1, 0, 1 + 2},
        {1, 0, 0, 1, 0, 1 + 1},
        {2, 1, 0, 1, 0, 2 + 2},
        {2, 2, 5, 1, 0, 2 + 2 + 1},
        {2, 3, 0, 4, 10, 1 + 2 + 2},
        {1, 5, 0, 4, 10, 1 + 1 + 0.5f * 2},
    };
    for (const Case& c : cases) {
        CTestHost h;
        auto shell = Start(h, c.channels);
        shell->SetParameter(P::kWahMode, c.mode);
        shell->SetParameter(P::kDepth, c.depth);
        shell->SetParameter(P::kCompRatio, c.ratio);
        shell->SetParameter(P::kFuzzGain, c.fuzz);
        EXPECT_NEAR(shell->GetPerformance(), c.expected, 1e-6) << c.channels << " " << c.mode;
    }
}

TEST_F(WahPedalShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(host, 2);
    ASSERT_NE(shell, nullptr);
    const std::pair<long, float> changes[] = {{P::kWahMode, 5}, {P::kWahLevel, 3}, {P::kRangeStart, 0.25f},
                                              {P::kRelativeQ, 0.5f}, {P::kDepth, 20}, {P::kAutoGain, 0},
                                              {P::kCompRatio, 4}, {P::kFuzzGain, 6}, {P::kFxOrder, 1}};
    for (auto [index, value] : changes) ASSERT_TRUE(shell->SetParameter(index, value));
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());

    CTestHost otherHost;
    auto other = Start(otherHost, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    EXPECT_EQ(Get(*other, P::kFxOrder), 0.0f) << "a refused setting changes nothing";
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (long i = P::kWahMode; i < P::kParameterCount; ++i) EXPECT_EQ(Get(*shell, i), Get(*other, i)) << i;
    Run(*other, std::vector<float>(64), std::vector<float>(64), 1);
    EXPECT_EQ(other->GetNetwork()->GetModel(), 5);
    EXPECT_TRUE(other->IsCompressorOn());
    EXPECT_TRUE(other->IsFuzzOn());
    EXPECT_FALSE(other->IsWahFirst());
}

}  // namespace
