// The Widmaro expander: its static curve on steady DC against the digital
// model's gain table computed here, unity at ratio 1, the attack acting on
// the fall of the gain, and settings round trips.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/expander_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using P = CExpanderShell::Parameter;
constexpr float kRate = 44100.0f;
constexpr long kTable = 1024;

// The digital model's expansion table: unity up to the threshold, then
// rising as x^((1 - ratio) / (1 + knee)) with x the level over the threshold.
std::array<float, kTable> ExpansionTable(float thresholdDb, float ratio) {
    std::array<float, kTable> table{};
    const float scaled = std::pow(10.0f, thresholdDb / 20.0f) * (kTable - 1);
    for (long i = 0; i < kTable; ++i) {
        const float x = static_cast<float>(i) / scaled;
        table[i] = i <= static_cast<long>(scaled) ? 1.0f : std::pow(x, 1.0f - ratio);
    }
    return table;
}

float LookUp(const std::array<float, kTable>& table, float level) {
    const float a = level * (kTable - 1);
    const long i = static_cast<long>(a);
    return table[i] + (table[i + 1] - table[i]) * (a - static_cast<float>(i));
}

class ExpanderTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CExpanderShell> Start(long channels) {
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, 199, 0}, {nullptr, 193, 0}, {nullptr, 194, 0},
                               {nullptr, 254, 0}, {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0},
                               {nullptr, CExpanderShell::kPlugInId, 0}, {nullptr, 176, 0}, {nullptr, 160, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CExpanderShell> shell(
            dynamic_cast<CExpanderShell*>(CPlugTab::CreateByID(CExpanderShell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<float> Run(CPlugInShell& shell, std::vector<float> in) {
        std::vector<float> out(in.size(), 0.0f);
        for (size_t at = 0; at < in.size(); at += 512) {
            const long n = static_cast<long>(std::min<size_t>(512, in.size() - at));
            float* ins[] = {in.data() + at, nullptr};
            float* outs[] = {out.data() + at};
            TBufferList list{0, static_cast<int32_t>(n), ins, outs};
            shell.Process(list);
        }
        return out;
    }

    CTestHost host;
};

TEST_F(ExpanderTest, SteadyLevelsFollowTheModelsTableWithAutoGain) {
    const auto table = ExpansionTable(-20.0f, 0.5f);
    const float autoGain = 1.0f / table[kTable - 1];
    for (float level : {0.03f, 0.08f, 0.2f, 0.5f, 0.9f}) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kRatio, 0.5f);
        shell->SetParameter(P::kSoftKnee, 0.0f);
        shell->SetParameter(P::kThreshold, -20.0f);
        shell->SetParameter(P::kOutputClip, 0.0f);
        const auto out = Run(*shell, std::vector<float>(30000, level));
        const float expected = level * LookUp(table, level) * autoGain;
        EXPECT_NEAR(out.back(), expected, 2e-3f * expected) << level;
    }
}

TEST_F(ExpanderTest, RatioOnePassesTheSignalUnchanged) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kRatio, 1.0f);
    shell->SetParameter(P::kOutputClip, 0.0f);
    std::vector<float> in(20000);
    for (size_t j = 0; j < in.size(); ++j) in[j] = (j / 100) % 2 ? 0.7f : -0.05f;  // a square over two levels
    const auto out = Run(*shell, in);
    for (size_t j = 0; j < in.size(); ++j) ASSERT_NEAR(out[j], in[j], 1e-5f) << j;
}

TEST_F(ExpanderTest, AttackShapesTheRiseOfTheGainOnALoudOnset) {
    // From quiet to loud the expander raises its gain back; the attack time
    // sets how fast, as a user of an expander expects.
    std::vector<float> in(20000, 0.05f);
    in.resize(24000, 0.9f);
    const auto table = ExpansionTable(-20.0f, 0.8f);
    const float settled = 0.9f * LookUp(table, 0.9f) / table[kTable - 1];
    std::vector<float> at;
    for (float attackMs : {0.0f, 200.0f}) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kOutputClip, 0.0f);
        shell->SetParameter(P::kSoftKnee, 0.0f);
        shell->SetParameter(P::kAttack, attackMs);
        at.push_back(Run(*shell, in)[20000 + 200]);
    }
    EXPECT_NEAR(at[0], settled, 2e-3f * settled) << "no attack: the gain is there at once";
    EXPECT_LT(at[1], at[0] * 0.9f) << "a long attack is still rising";
}

TEST_F(ExpanderTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kRatio, 0.6f);
    shell->SetParameter(P::kAutoGain, 0.0f);
    shell->SetParameter(P::kPeakRms, 1.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = Start(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    float autoGain = 0.0f;
    other->GetParameter(P::kAutoGain, &autoGain);
    EXPECT_EQ(autoGain, 1.0f) << "a refused setting changes nothing";
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (long i = P::kThreshold; i < P::kParameterCount; ++i) {
        float a = 0.0f, b = 1.0f;
        shell->GetParameter(i, &a);
        other->GetParameter(i, &b);
        EXPECT_EQ(a, b) << i;
    }
    EXPECT_EQ(other->GetPerformance(), 3.0f) << "RMS detection costs more";
}

}  // namespace
