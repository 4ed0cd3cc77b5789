// Pegmora as the host drives it: identity, configurations, the bar-mode
// menu, pass-through, readings through the shell's exchange, its setting
// round trip and refusals, and the readout texts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kDsp = 2;
using R = CLevelMeterDSP::Request;

class BarMeterShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({{nullptr, CBarMeterShell::kPlugInId, 0}, {nullptr, 239, 0}});
        ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CBarMeterShell> Start(long channels) {
        std::unique_ptr<CBarMeterShell> shell(
            dynamic_cast<CBarMeterShell*>(CPlugTab::CreateByID(CBarMeterShell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(record.data());
        return record;
    }

    static void Process(CPlugInShell& shell, std::vector<std::vector<float>>& ins,
                        std::vector<std::vector<float>>& outs) {
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        TBufferList list{0, static_cast<int32_t>(ins[0].size()), in.data(), out.data()};
        shell.Process(list);
    }

    static float BarMode(CPlugInShell& shell) {
        float mode = -1.0f;
        shell.GetParameter(CBarMeterShell::kBarMode, &mode);
        return mode;
    }

    CTestHost host;
};

TEST_F(BarMeterShellTest, IdentityMenuAndConfigurations) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Pegmora");
    EXPECT_STREQ(shell->GetShortName(), "Pegmor");
    EXPECT_STREQ(shell->GetCategory(), "Metering");
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetControllerCount(), 2);
    char text[64];
    shell->GetParameterName(CBarMeterShell::kBarMode, text, sizeof text);
    EXPECT_STREQ(text, "Analyzer Bar Mode");
    EXPECT_EQ(shell->GetParameterMaxStep(CBarMeterShell::kBarMode), 2);
    const char* entries[] = {"Peak", "RMS", "Peak&RMS"};
    for (long step = 0; step < 3; ++step) {
        shell->GetParameterStepText(CBarMeterShell::kBarMode, text, sizeof text, step);
        EXPECT_STREQ(text, entries[step]) << step;
    }
    EXPECT_EQ(BarMode(*shell), 0.0f);
    EXPECT_EQ(shell->GetController(2), nullptr);

    // Eight configurations, each with the same layout in and out.
    const long codes[] = {3, 10, 23, 17, 29, 35, 41, 47};
    const long channels[] = {1, 2, 4, 4, 6, 7, 8, 8};
    ASSERT_EQ(shell->GetConfigurationCount(), 8);
    for (long i = 0; i < 8; ++i) {
        EXPECT_EQ(shell->GetConfigurations()[i]->identifier, codes[i]) << i;
        EXPECT_EQ(shell->GetInputBusLayout(i, 0), shell->GetOutputBusLayout(i, 0)) << i;
    }
    // Editor sizes by configuration.
    struct Size {
        long config, width, height;
    };
    for (const Size& s : {Size{0, 300, 94}, Size{1, 300, 116}, Size{4, 270, 367}, Size{7, 270, 367}}) {
        std::unique_ptr<CBarMeterShell> sized(
            dynamic_cast<CBarMeterShell*>(CPlugTab::CreateByID(CBarMeterShell::kPlugInId)));
        sized->SetSampleRate(kRate);
        sized->SetHost(&host);
        ASSERT_TRUE(sized->SelectConfiguration(s.config));
        ASSERT_EQ(sized->Init(), 0);
        EXPECT_EQ(sized->GetEditorSize().width, s.width) << s.config;
        EXPECT_EQ(sized->GetEditorSize().height, s.height) << s.config;
        EXPECT_EQ(sized->GetMeterDSP()->GetChannels(), channels[s.config]);
    }
    // No configuration carries 9 channels or differing counts.
    EXPECT_LT(shell->FindConfiguration(9, 9), 0);
    EXPECT_LT(shell->FindConfiguration(1, 2), 0);
}

TEST_F(BarMeterShellTest, PassesAudioAndReadsTheMeasurementsByChannel) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    std::vector<std::vector<float>> ins = {std::vector<float>(1024, 0.0f), std::vector<float>(1024, 0.0f)};
    for (size_t i = 0; i < 1024; ++i) {
        ins[0][i] = 0.5f * std::sin(0.05f * float(i));
        ins[1][i] = (i % 2 ? 0.25f : -0.25f);
    }
    std::vector<std::vector<float>> outs(2, std::vector<float>(1024, 9.0f));
    Process(*shell, ins, outs);
    EXPECT_EQ(outs, ins);
    EXPECT_TRUE(shell->GetExchangeBool(R::kNewData, 0, kDsp));
    EXPECT_NEAR(shell->GetExchangeFloat(R::kPeak, 1, kDsp), 20 * std::log10(0.25), 1e-4);
    float largest = 0.0f;
    for (float x : ins[0]) largest = std::max(largest, std::fabs(x));
    EXPECT_NEAR(shell->GetExchangeFloat(R::kMaximumHeadroom, 0, kDsp), -20 * std::log10(largest), 1e-4);
    // The host's reset starts every measurement over.
    shell->Reset();
    EXPECT_EQ(shell->GetExchangeFloat(R::kMaximumHeadroom, 0, kDsp), 1.0e30f);
}

TEST_F(BarMeterShellTest, ABarModeChangeClearsTheMaxima) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    std::vector<std::vector<float>> ins = {std::vector<float>(256, 0.5f)}, outs = ins;
    Process(*shell, ins, outs);
    ASSERT_NEAR(shell->GetExchangeFloat(R::kMaximumHeadroom, 0, kDsp), 6.0206, 1e-3);
    shell->SetParameter(CBarMeterShell::kBarMode, 1.0f);
    shell->FlushParameterChanges();
    EXPECT_EQ(BarMode(*shell), 1.0f);
    EXPECT_EQ(shell->GetExchangeFloat(R::kMaximumHeadroom, 0, kDsp), 1.0e30f);
}

TEST_F(BarMeterShellTest, SettingRoundTripAndDamagedSettingsRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(CBarMeterShell::kBarMode, 2.0f);
    const std::vector<unsigned char> setting = Export(*shell);
    EXPECT_EQ(setting.size(), 32u);
    // A mono meter takes the stereo meter's setting.
    auto other = Start(1);
    ASSERT_NE(other, nullptr);
    for (long cut : {0L, 4L, 31L}) {
        EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - cut - 1, 0)) << cut;
        EXPECT_EQ(BarMode(*other), 0.0f);  // a refused setting changes nothing
    }
    EXPECT_FALSE(other->ImportSetting(nullptr, 32, 0));
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    EXPECT_EQ(BarMode(*other), 2.0f);
    EXPECT_EQ(Export(*other), setting);
}

TEST(BarMeterReadoutTest, WholeDecibelsFarFromFullScaleTenthsNearIt) {
    struct Case {
        float db;
        const char* text;
    };
    const Case cases[] = {{-3.27f, "-3.3"}, {-12.7f, " -12"}, {0.0f, "0.0"}, {2.46f, "2.5"}, {10.0f, "  10"},
                          {-99.0f, " -99"}, {-99.5f, ""}, {-1.0e30f, ""}, {std::nanf(""), ""}};
    for (const Case& c : cases) EXPECT_EQ(CBarMeterShell::ReadoutText(c.db), c.text) << c.db;
}

}  // namespace
