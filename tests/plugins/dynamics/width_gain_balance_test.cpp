// The Sarvik width, gain and balance stage: the mixing factors against their
// definitions, channel swap and mid fold, the controllers through the shell
// as the host drives it, settings round trips and hostile input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/width_gain_balance_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using P = CWidthGainBalanceShell::Parameter;

std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

class WidthGainBalanceTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CWidthGainBalanceShell> Start() {
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, 199, 0}, {nullptr, 193, 0}, {nullptr, 194, 0},
                               {nullptr, CWidthGainBalanceShell::kPlugInId, 0}, {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0}, {nullptr, 156, 0}, {nullptr, 176, 0}, {nullptr, 160, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CWidthGainBalanceShell> shell(
            dynamic_cast<CWidthGainBalanceShell*>(CPlugTab::CreateByID(CWidthGainBalanceShell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(2, 2)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<std::vector<float>> Run(CPlugInShell& shell, std::vector<float> left, std::vector<float> right) {
        std::vector<std::vector<float>> outs(2, std::vector<float>(left.size(), 0.0f));
        for (size_t at = 0; at < left.size(); at += 512) {
            const long n = static_cast<long>(std::min<size_t>(512, left.size() - at));
            float* in[] = {left.data() + at, right.data() + at};
            float* out[] = {outs[0].data() + at, outs[1].data() + at};
            TBufferList list{0, static_cast<int32_t>(n), in, out};
            shell.Process(list);
        }
        return outs;
    }

    CTestHost host;
};

TEST_F(WidthGainBalanceTest, OutputsFollowTheMixingDefinition) {
    struct Case { float width, gain, balance; };
    const Case cases[] = {{100, 0, 0}, {0, 0, 0}, {-100, 0, 0}, {50, -6, 0}, {100, 0, 50}, {-40, 6, -50},
                          {100, -96, 0}, {20, 3, 100}, {20, 3, -100}};
    const std::vector<float> left = Noise(2000, 1), right = Noise(2000, 2);
    for (const Case& c : cases) {
        auto shell = Start();
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kWidth, c.width);
        shell->SetParameter(P::kGain, c.gain);
        shell->SetParameter(P::kBalance, c.balance);
        const auto outs = Run(*shell, left, right);
        const double g = std::pow(10.0, c.gain / 20.0), w = c.width / 100.0, bal = c.balance / 100.0 + 1.0;
        const double direct = (w + 1) / 2, cross = (1 - w) / 2;
        const double leftGain = g * std::min(1.0, 2 - bal), rightGain = g * std::min(1.0, bal);
        for (size_t j = 0; j < left.size(); ++j) {
            ASSERT_NEAR(outs[0][j], (left[j] * direct + right[j] * cross) * leftGain, 1e-5 * g)
                << c.width << "/" << c.gain << "/" << c.balance << " at " << j;
            ASSERT_NEAR(outs[1][j], (left[j] * cross + right[j] * direct) * rightGain, 1e-5 * g)
                << c.width << "/" << c.gain << "/" << c.balance << " at " << j;
        }
    }
}

TEST_F(WidthGainBalanceTest, DefaultsPassAndFullNegativeWidthSwapsBitExactly) {
    const std::vector<float> left = Noise(1500, 3), right = Noise(1500, 4);
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    auto outs = Run(*shell, left, right);
    EXPECT_EQ(outs[0], left);
    EXPECT_EQ(outs[1], right);
    shell->SetParameter(P::kWidth, -100.0f);
    outs = Run(*shell, left, right);
    EXPECT_EQ(outs[0], right);
    EXPECT_EQ(outs[1], left);
}

TEST_F(WidthGainBalanceTest, ZeroWidthGivesTheMidOnBothSides) {
    const std::vector<float> left = Noise(1000, 5), right = Noise(1000, 6);
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kWidth, 0.0f);
    const auto outs = Run(*shell, left, right);
    for (size_t j = 0; j < left.size(); ++j) {
        ASSERT_EQ(outs[0][j], outs[1][j]);
        ASSERT_NEAR(outs[0][j], (left[j] + right[j]) / 2.0f, 1e-7f);
    }
}

TEST_F(WidthGainBalanceTest, StageFactorsAtTheEdges) {
    CWidthGainBalance stage;
    stage.SetParameters(100.0f, -96.0f, 0.0f);
    EXPECT_FLOAT_EQ(stage.GetLeftGain(), std::pow(10.0f, -4.8f));
    EXPECT_FLOAT_EQ(stage.GetRightGain(), std::pow(10.0f, -4.8f));
    stage.SetParameters(100.0f, 0.0f, 50.0f);
    EXPECT_FLOAT_EQ(stage.GetLeftGain(), 0.5f);
    EXPECT_FLOAT_EQ(stage.GetRightGain(), 1.0f);
    // A value that is not finite changes nothing.
    stage.SetParameters(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(stage.GetLeftGain(), 0.5f);
    EXPECT_FLOAT_EQ(stage.GetDirect(), 1.0f);
}

TEST_F(WidthGainBalanceTest, HostileInputStaysFiniteAndDoesNotCrossOver) {
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kWidth, 0.0f);
    shell->SetParameter(P::kGain, 6.0f);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> left(1024), right(1024);
    for (size_t j = 0; j < left.size(); ++j) {
        const float pattern[] = {nan, inf, -inf, 1e38f, 1e-40f, 1.0f, -1.0f, 0.0f};
        left[j] = pattern[j % 8];
        right[j] = j % 2 ? 1.0f : -1.0f;
    }
    for (const auto& out : Run(*shell, left, right))
        for (float y : out) ASSERT_TRUE(std::isfinite(y));
}

TEST_F(WidthGainBalanceTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kWidth, -40.0f);
    shell->SetParameter(P::kGain, -12.0f);
    shell->SetParameter(P::kBalance, 30.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = Start();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    for (long i = P::kWidth; i < P::kParameterCount; ++i) {
        float value = 1.0f;
        other->GetParameter(i, &value);
        float untouched = 0.0f;
        Start()->GetParameter(i, &untouched);
        EXPECT_EQ(value, untouched) << "a refused setting changes nothing, controller " << i;
    }
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    const std::vector<float> left = Noise(512, 7), right = Noise(512, 8);
    EXPECT_EQ(Run(*other, left, right), Run(*shell, left, right));
    for (long i = P::kWidth; i < P::kParameterCount; ++i) {
        float a = 0.0f, b = 1.0f;
        shell->GetParameter(i, &a);
        other->GetParameter(i, &b);
        EXPECT_EQ(a, b) << i;
    }
}

}  // namespace
