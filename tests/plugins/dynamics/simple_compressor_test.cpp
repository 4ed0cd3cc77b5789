// The Drossel compressor: steady levels against the digital model's
// compression table with knee 1 and auto gain computed here, the snapped
// ratio, the reduction meter and settings round trips.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/simple_compressor_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using P = CSimpleCompressorShell::Parameter;
constexpr float kRate = 44100.0f;
constexpr long kTable = 1024;

// The digital model's compression table with knee k: the threshold moves
// down by (1 - 1/ratio) / (k + 1), above it the gain is
// 1 - (1 - x^-(1 - 1/ratio))^(1 + k) with x the level over that threshold.
std::array<float, kTable> CompressionTable(float thresholdDb, float ratio, float knee) {
    std::array<float, kTable> table{};
    const float threshold = std::pow(10.0f, thresholdDb / 20.0f) * (1.0f - 1.0f / ratio) / (knee + 1.0f);
    const float scaled = threshold * (kTable - 1);
    for (long i = 0; i < kTable; ++i) {
        const float x = static_cast<float>(i) / scaled;
        const float under = std::max(1.0f - std::pow(x, -(1.0f - 1.0f / ratio)), 0.0f);
        table[i] = i <= static_cast<long>(scaled) ? 1.0f : 1.0f - std::pow(under, 1.0f + knee);
    }
    return table;
}

float LookUp(const std::array<float, kTable>& table, float level) {
    const float a = level * (kTable - 1);
    const long i = std::min(static_cast<long>(a), kTable - 2);
    return table[i] + (table[i + 1] - table[i]) * (a - static_cast<float>(i));
}

class SimpleCompressorTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CSimpleCompressorShell> Start(long channels) {
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, 199, 0}, {nullptr, 193, 0}, {nullptr, 194, 0},
                               {nullptr, 254, 0}, {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0},
                               {nullptr, 156, 0}, {nullptr, CSimpleCompressorShell::kPlugInId, 0}, {nullptr, 160, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CSimpleCompressorShell> shell(
            dynamic_cast<CSimpleCompressorShell*>(CPlugTab::CreateByID(CSimpleCompressorShell::kPlugInId)));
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

TEST_F(SimpleCompressorTest, SteadyLevelsAndSquaresFollowTheModelsTable) {
    struct Case { float ratio, level; bool square; };
    const Case cases[] = {{4.0f, 0.03f, false}, {4.0f, 0.3f, false}, {4.0f, 0.8f, true}, {30.0f, 0.5f, true},
                          {1.0f, 0.6f, true}};
    for (const Case& c : cases) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kRatio, c.ratio);
        float ratio = 0.0f;
        shell->GetParameter(P::kRatio, &ratio);  // the value the ratio's step snapped to
        ASSERT_NEAR(ratio, c.ratio, 0.05f * c.ratio);
        std::vector<float> in(30000, c.level);
        if (c.square)
            for (size_t j = 0; j < in.size(); ++j) in[j] = (j / 50) % 2 ? c.level : -c.level;
        const auto out = Run(*shell, in);
        const auto table = CompressionTable(-20.0f, ratio, 1.0f);
        const float autoGain = 1.0f / table[kTable - 1];
        const float expected = c.level * LookUp(table, c.level) * autoGain;
        EXPECT_NEAR(std::fabs(out.back()), expected, 2e-3f * expected) << c.ratio << " " << c.level;
    }
}

TEST_F(SimpleCompressorTest, FullScaleKeepsItsLevelAndTheMeterReadsTheReduction) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kRatio, 8.0f);
    const auto out = Run(*shell, std::vector<float>(30000, 1.0f));
    EXPECT_NEAR(out.back(), 1.0f, 2e-3f) << "auto gain refers to 0 dB";
    const long position = shell->ReadReductionMeter();
    EXPECT_GE(position, 0);
    EXPECT_LE(position, 216);
}

TEST_F(SimpleCompressorTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kThreshold, -35.0f);
    shell->SetParameter(P::kRatio, 10.0f);
    shell->SetParameter(P::kRelease, 700.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = Start(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    float threshold = 0.0f;
    other->GetParameter(P::kThreshold, &threshold);
    EXPECT_EQ(threshold, -20.0f) << "a refused setting changes nothing";
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (long i = P::kThreshold; i < P::kParameterCount; ++i) {
        float a = 0.0f, b = 1.0f;
        shell->GetParameter(i, &a);
        other->GetParameter(i, &b);
        EXPECT_EQ(a, b) << i;
    }
}

}  // namespace
