// The gain utility, harmonic exciter and sub-octave shells as the host drives
// them: controllers per channel configuration, the coupling of the gain
// utility's older parameter layout, the sound of its switches, parameters
// reaching the DSP objects, delay and tail reports, settings round trips and
// refused settings, and instances whose initialisation failed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/metering-utility/gain_utility_shell.h"
#include "plugins/metering-utility/harmonic_exciter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/sub_octave_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using Tolp = CGainUtilityShell;

std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

class UtilityShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
        ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    template <typename Shell>
    std::unique_ptr<Shell> Start(long in, long out, float rate = 44100.0f, bool init = true) {
        std::unique_ptr<Shell> shell(dynamic_cast<Shell*>(CPlugTab::CreateByID(Shell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(rate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(in, out))) << in << "->" << out;
        if (init) {
            EXPECT_EQ(shell->Init(), 0);
        }
        return shell;
    }

    // Runs the inputs through the shell in blocks of 256; one output per output channel.
    static std::vector<std::vector<float>> Run(CPlugInShell& shell, std::vector<std::vector<float>> ins, long outs) {
        const size_t n = ins[0].size();
        std::vector<std::vector<float>> result(static_cast<size_t>(outs), std::vector<float>(n, 0.0f));
        for (size_t at = 0; at < n; at += 256) {
            const long frames = static_cast<long>(std::min<size_t>(256, n - at));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data() + at);
            for (auto& v : result) out.push_back(v.data() + at);
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(frames), in.data(), out.data()};
            shell.Process(list);
        }
        return result;
    }

    static std::string Name(CPlugInShell& shell, long index) {
        CCTRLController* c = shell.GetController(index);
        return c ? c->GetLongName() : "(none)";
    }

    CTestHost host;
};

TEST_F(UtilityShellTest, GainUtilityControllersPerConfiguration) {
    struct Case { long in, out, count; const char* pan; const char* phase; const char* right; };
    const Case cases[] = {
        {1, 1, 7, "Pan", "Phase Invert", "(none)"},
        {1, 2, 10, "Pan", "Phase Invert", "(none)"},
        {2, 2, 10, "Balance", "Phase Left", "Phase Right"},
    };
    for (const Case& c : cases) {
        auto shell = Start<Tolp>(c.in, c.out);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->GetControllerCount(), c.count) << c.in << "->" << c.out;
        EXPECT_EQ(Name(*shell, Tolp::kBalance), c.pan);
        EXPECT_EQ(Name(*shell, Tolp::kPhaseLeft), c.phase);
        EXPECT_EQ(Name(*shell, Tolp::kPhaseRight), c.right);
        if (c.out == 2) {
            EXPECT_EQ(Name(*shell, Tolp::kSwap), "Swap L/R");
            EXPECT_EQ(Name(*shell, Tolp::kMono), "Make Mono");
        }
        // Old controllers are hidden; the old options menu only where it is coupled.
        EXPECT_TRUE(shell->GetController(Tolp::kOldGain)->IsHidden());
        EXPECT_TRUE(shell->GetController(Tolp::kOldPhase)->IsHidden());
        EXPECT_EQ(shell->GetController(Tolp::kOldOptions)->IsHidden(), c.in == 2);
        EXPECT_FALSE(shell->GetController(Tolp::kGain)->IsHidden());
        for (long i = 1; i < c.count; ++i)
            if (CCTRLController* controller = shell->GetController(i)) {
                EXPECT_EQ(controller->GetValue(), 0.0f) << i;
            }
        EXPECT_EQ(shell->GetDelaySamples(), 0);
        EXPECT_FLOAT_EQ(shell->GetPerformance(), 0.5f);
    }
}

TEST_F(UtilityShellTest, GainUtilitySoundPerSwitch) {
    const auto left = Noise(4000, 1), right = Noise(4000, 2);
    struct Case {
        long in, out;
        std::vector<std::pair<long, float>> settings;
        float ll, lr, rl, rr;  // out L = ll x inL + lr x inR, out R = rl x inL + rr x inR
    };
    const float g6 = std::pow(10.0f, -6.0f / 20.0f);
    const Case cases[] = {
        {1, 2, {{Tolp::kBalance, -100}}, 1, 0, 0, 0},          // pan hard left silences the right
        {1, 2, {{Tolp::kBalance, 100}}, 0, 0, 1, 0},
        {1, 2, {{Tolp::kPhaseLeft, 1}}, -1, 0, -1, 0},         // the only phase switch inverts both
        {1, 2, {{Tolp::kSwap, 1}, {Tolp::kBalance, -50}}, 0.5f, 0, 1, 0},  // pan first, then swap
        {2, 2, {{Tolp::kMono, 1}, {Tolp::kSwap, 1}}, 0.5f, 0.5f, 0.5f, 0.5f},  // mono wins over swap
        {2, 2, {{Tolp::kSwap, 1}}, 0, 1, 1, 0},
        {2, 2, {{Tolp::kPhaseRight, 1}, {Tolp::kGain, -6}}, g6, 0, 0, -g6},
        {2, 2, {{Tolp::kBalance, 50}}, 0.5f, 0, 0, 1},
        {1, 1, {{Tolp::kPhaseLeft, 1}, {Tolp::kBalance, -100}, {Tolp::kOldOptions, 2}}, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto shell = Start<Tolp>(c.in, c.out);
        ASSERT_NE(shell, nullptr);
        for (auto [index, value] : c.settings) shell->SetParameter(index, value);
        shell->Reset();  // the gains jump to their targets
        std::vector<std::vector<float>> ins{left};
        if (c.in == 2) ins.push_back(right);
        const auto outs = Run(*shell, ins, c.out);
        const auto& inR = c.in == 2 ? right : left;
        for (size_t i = 0; i < left.size(); ++i) {
            ASSERT_NEAR(outs[0][i], c.ll * left[i] + c.lr * inR[i], 1e-5) << c.in << "->" << c.out << " at " << i;
            if (c.out == 2) {
                ASSERT_NEAR(outs[1][i], c.rl * left[i] + c.rr * inR[i], 1e-5) << i;
            }
        }
    }
}

TEST_F(UtilityShellTest, GainUtilityOldLayoutCoupling) {
    auto shell = Start<Tolp>(2, 2);
    ASSERT_NE(shell, nullptr);
    // An old setting (loaded with the restore reason) with "L-  R+".
    shell->SetParameterStep(Tolp::kOldPhase, 2, kReasonRestore);
    EXPECT_EQ(shell->GetParameterStep(Tolp::kPhaseLeft), 1);
    EXPECT_EQ(shell->GetParameterStep(Tolp::kPhaseRight), 0);
    // Switching the right channel on from the editor moves the old menu to "Inv".
    shell->SetParameterStep(Tolp::kPhaseRight, 1, kReasonUser);
    EXPECT_EQ(shell->GetParameterStep(Tolp::kOldPhase), 1);
    shell->SetParameterStep(Tolp::kPhaseLeft, 0, kReasonUser);
    EXPECT_EQ(shell->GetParameterStep(Tolp::kOldPhase), 3);

    // A new setting does not rewrite the old menu.
    auto fresh = Start<Tolp>(2, 2);
    fresh->SetParameterStep(Tolp::kPhaseLeft, 1, kReasonRestore);
    EXPECT_EQ(fresh->GetParameterStep(Tolp::kOldPhase), 0);

    // Old options: swap and mono follow, nothing couples back.
    struct Case { long old, swap, mono; };
    for (Case c : {Case{1, 1, 0}, {2, 0, 1}, {0, 0, 0}}) {
        fresh->SetParameterStep(Tolp::kOldOptions, c.old, kReasonRestore);
        EXPECT_EQ(fresh->GetParameterStep(Tolp::kSwap), c.swap) << c.old;
        EXPECT_EQ(fresh->GetParameterStep(Tolp::kMono), c.mono) << c.old;
    }
    fresh->SetParameterStep(Tolp::kSwap, 1, kReasonUser);
    EXPECT_EQ(fresh->GetParameterStep(Tolp::kOldOptions), 0);

    // The old and the new gain copy each other both ways.
    fresh->SetParameter(Tolp::kOldGain, -12.0f);
    float value = 0;
    ASSERT_TRUE(fresh->GetParameter(Tolp::kGain, &value));
    EXPECT_FLOAT_EQ(value, -12.0f);
    fresh->SetParameter(Tolp::kGain, 6.0f);
    ASSERT_TRUE(fresh->GetParameter(Tolp::kOldGain, &value));
    EXPECT_FLOAT_EQ(value, 6.0f);
    fresh->Reset();  // hands the pending changes to the gain stage
    EXPECT_FLOAT_EQ(fresh->GetStage()->GetTargetGain(1), std::pow(10.0f, 0.3f));  // right: not inverted

    // Mono in: the only phase switch is coupled to the old menu's left half.
    auto mono = Start<Tolp>(1, 2);
    mono->SetParameterStep(Tolp::kOldPhase, 3, kReasonRestore);
    EXPECT_EQ(mono->GetParameterStep(Tolp::kPhaseLeft), 0);
    mono->SetParameterStep(Tolp::kOldPhase, 1, kReasonRestore);
    EXPECT_EQ(mono->GetParameterStep(Tolp::kPhaseLeft), 1);
}

TEST_F(UtilityShellTest, SettingsRoundTripAndDamagedSettingsAreRefused) {
    auto roundTrip = [this](auto start, std::vector<std::pair<long, long>> steps) {
        auto shell = start();
        for (auto [index, step] : steps) shell->SetParameterStep(index, step, kReasonUser);
        std::vector<unsigned char> setting(static_cast<size_t>(shell->ExportSetting(nullptr)));
        shell->ExportSetting(setting.data());
        auto other = start();
        EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
        EXPECT_FALSE(other->ImportSetting(setting.data(), 3, 0));
        EXPECT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
        for (auto [index, step] : steps) {
            float sent = 0, received = 1;
            EXPECT_TRUE(shell->GetParameter(index, &sent) && other->GetParameter(index, &received));
            EXPECT_FLOAT_EQ(received, sent) << index;
        }
        other->Reset();  // hands the loaded values to the DSP object
        return other;
    };
    roundTrip([this] { return Start<Tolp>(2, 2); },
              {{Tolp::kGain, 700}, {Tolp::kBalance, 50}, {Tolp::kPhaseRight, 1}, {Tolp::kMono, 1}});
    roundTrip([this] { return Start<Tolp>(1, 2); }, {{Tolp::kGain, 100}, {Tolp::kSwap, 1}});
    roundTrip([this] { return Start<Tolp>(1, 1); }, {{Tolp::kPhaseLeft, 1}});
    auto exciter = roundTrip([this] { return Start<CHarmonicExciterShell>(2, 2); },
                             {{CHarmonicExciterShell::kFrequency, 30}, {CHarmonicExciterShell::kColor, 1},
                              {CHarmonicExciterShell::kHarmonics, 50}, {CHarmonicExciterShell::kInput, 0}});
    EXPECT_EQ(exciter->GetDSP()->GetShape(), -1.0f);
    EXPECT_EQ(exciter->GetDSP()->GetDryGain(), 0.0f);
    auto sub = roundTrip([this] { return Start<CSubOctaveShell>(1, 1); },
                         {{CSubOctaveShell::kRatioHigh, 3}, {CSubOctaveShell::kRatioLow, 7}, {CSubOctaveShell::kWet, 40}});
    EXPECT_EQ(sub->GetDSP()->GetDivideCount(0), 4);
    EXPECT_EQ(sub->GetDSP()->GetDivideCount(1), 8);
}

TEST_F(UtilityShellTest, ExciterDefaultsReachTheDSP) {
    auto shell = Start<CHarmonicExciterShell>(1, 1);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetControllerCount(), 5);
    // The defaults sit on the controllers' grids: 1000 Hz, about 20 %.
    float frequency = 0, harmonics = 0, value = 0;
    ASSERT_TRUE(shell->GetParameter(CHarmonicExciterShell::kFrequency, &frequency));
    EXPECT_NEAR(frequency, 1000.0f, 1.0f);
    ASSERT_TRUE(shell->GetParameter(CHarmonicExciterShell::kHarmonics, &harmonics));
    EXPECT_NEAR(harmonics, 20.0f, 1.0f);
    CHarmonicExciterDSP reference(44100.0f, 1, 1);
    reference.SetParameters(frequency, 0.0f, harmonics, 1.0f);
    EXPECT_NEAR(shell->GetDSP()->GetSplitA(), reference.GetSplitA(), 1e-7f);
    EXPECT_NEAR(shell->GetDSP()->GetHarmonicGain(), reference.GetHarmonicGain(), 1e-7f);
    EXPECT_EQ(shell->GetDSP()->GetDryGain(), 1.0f);
    EXPECT_EQ(shell->GetLastParameterStatus(), 0);
    // The harmonics controller follows a square curve from 0 to 200 %.
    shell->SetParameterStep(CHarmonicExciterShell::kHarmonics, 50, kReasonUser);
    ASSERT_TRUE(shell->GetParameter(CHarmonicExciterShell::kHarmonics, &value));
    EXPECT_NEAR(value, 50.0f, 0.01f);
    EXPECT_FLOAT_EQ(shell->GetPerformance(), 4.0f);
    EXPECT_FLOAT_EQ(Start<CHarmonicExciterShell>(2, 2)->GetPerformance(), 8.0f);
    EXPECT_EQ(shell->GetDelaySamples(), 0);
}

TEST_F(UtilityShellTest, SubOctaveReportsAnEndlessTailAndNoLatency) {
    for (long channels : {1L, 2L}) {
        auto shell = Start<CSubOctaveShell>(channels, channels);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->GetControllerCount(), 10);
        EXPECT_EQ(shell->GetLatency(), 0);
        EXPECT_EQ(shell->GetDelaySamples(), 0);
        EXPECT_EQ(shell->GetTailLength(), 2147483647);
        EXPECT_EQ(shell->GetDSP()->GetDivideCount(0), 2);
        // High gain = wet x mix, dry = dry, from the controllers' grid values.
        float wet = 0, mix = 0, dry = 0;
        ASSERT_TRUE(shell->GetParameter(CSubOctaveShell::kWet, &wet) &&
                    shell->GetParameter(CSubOctaveShell::kFreqMix, &mix) &&
                    shell->GetParameter(CSubOctaveShell::kDry, &dry));
        EXPECT_NEAR(wet, 100.0f, 2.0f);
        EXPECT_FLOAT_EQ(shell->GetDSP()->GetTargetGain(0), wet / 100 * mix / 100);
        EXPECT_FLOAT_EQ(shell->GetDSP()->GetTargetGain(2), dry / 100);
    }
}

TEST_F(UtilityShellTest, FailedInitialisationLeavesProcessAndResetInert) {
    // A sample rate of 0 cannot make an exciter: Init fails and the instance
    // neither processes nor resets.
    auto shell = Start<CHarmonicExciterShell>(1, 1, 0.0f, false);
    ASSERT_NE(shell, nullptr);
    EXPECT_NE(shell->Init(), 0);
    std::vector<float> in(64, 0.5f), out(64, 7.0f);
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    TBufferList list{0, 64, ins, outs};
    shell->Process(list);
    shell->Reset();
    for (float y : out) EXPECT_EQ(y, 7.0f);
}

}  // namespace
