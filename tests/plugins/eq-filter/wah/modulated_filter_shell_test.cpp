// Movikelor, the modulated filter, driven as the engine's host node drives
// a built-in plug-in: its identity and layouts, typed LFO rates, the legacy
// LFO delay's translation, the retrigger switch that a loaded setting turns
// off, the hand-over that only runs on a change, and its settings.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/eq-filter/wah/modulated_filter_shell.h"
#include "plugins/eq-filter/wah/wah_family.h"
#include "plugins/eq-filter/wah/wah_pedal_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using P = CModulatedFilterShell::Parameter;

class ModulatedFilterShellTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CModulatedFilterShell> Start(CTestHost& host, long in, long out) {
        CPlugTab::ReplaceRows({{nullptr, CWahPedalShell::kPlugInId, 0}, {nullptr, CModulatedFilterShell::kPlugInId, 0}});
        EXPECT_TRUE(RegisterWahFilterPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CModulatedFilterShell> shell(
            dynamic_cast<CModulatedFilterShell*>(CPlugTab::CreateByID(CModulatedFilterShell::kPlugInId)));
        EXPECT_NE(shell, nullptr);
        if (!shell) return shell;
        shell->SetSampleRate(44100.0f);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(in, out)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    // One block of quiet noise-free input through every input.
    static void Block(CModulatedFilterShell& shell) {
        std::vector<float> in(256, 0.1f);
        std::vector<std::vector<float>> outs(shell.GetOutputChannels(0), std::vector<float>(256));
        std::vector<float*> inPtrs(shell.GetTotalInputChannels(), in.data()), outPtrs;
        for (auto& v : outs) outPtrs.push_back(v.data());
        TBufferList list{0, 256, inPtrs.data(), outPtrs.data()};
        shell.Process(list);
        for (auto& v : outs)
            for (float s : v) ASSERT_TRUE(std::isfinite(s));
    }

    static float Get(CModulatedFilterShell& shell, long index) {
        float v = 0.0f;
        shell.GetParameter(index, &v);
        return v;
    }
    static double Rate(CModulatedFilterShell& shell) {
        return double(Get(shell, P::kRateCoarse)) * double(Get(shell, P::kRateFine)) / 100.0;
    }

    CTestHost host;
};

TEST_F(ModulatedFilterShellTest, IdentityLayoutsAndDefaults) {
    auto shell = Start(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Movikelor");
    EXPECT_STREQ(shell->GetShortName(), "Movikel");
    EXPECT_STREQ(shell->GetCategory(), "Filter");
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetInfoFlags(), 1u);
    EXPECT_EQ(shell->GetEditorSize().width, 750);
    EXPECT_EQ(shell->GetEditorSize().height, 367);
    EXPECT_EQ(shell->GetControlCount(), 76);
    EXPECT_EQ(shell->GetRatePanel(), nullptr) << "no editor yet";
    EXPECT_EQ(shell->GetControllerCount(), 31);
    EXPECT_EQ(shell->GetController(29), nullptr) << "index 29 stays empty";
    EXPECT_EQ(shell->GetConfigurationCount(), 3);
    EXPECT_EQ(shell->GetPerformance(), 5.0f);
    char unit[16] = {};
    shell->GetParameterUnit(P::kStereophase, unit, sizeof unit);
    EXPECT_STREQ(unit, "\xC2\xB0") << "the degree sign in UTF-8";
    // The rate defaults (1 Hz, 100 %) sit on the nearest steps: 100 equal
    // ratios over 0.01 .. 10000 Hz kept to two digits, and 127 steps over
    // 87 .. 113 % (100 % lies halfway between two of them).
    const double coarseStep = std::round(std::log10(1.0 / 0.01) / 6.0 * 100.0);
    const double coarse = std::round(0.01 * std::pow(10.0, coarseStep * 6.0 / 100.0) * 100.0) / 100.0;
    EXPECT_NEAR(Get(*shell, P::kRateFine), 100.0, 13.0 / 127.0 + 1e-4);
    const std::pair<long, float> defaults[] = {{P::kCutoff, 50}, {P::kFilterMode, 3}, {P::kRateCoarse, float(coarse)},
                                               {P::kWaveform, 3}, {P::kThreshold, -20},
                                               {P::kRegionGate, 1}, {P::kSyncPhase, 180}, {P::kDecayDelay, 0}};
    for (auto [index, value] : defaults) EXPECT_NEAR(Get(*shell, index), value, 1e-4) << index;

    // Mono in, stereo out (and plain mono) start as well.
    for (auto [in, out, cost] : {std::tuple{1L, 2L, 5.0f}, std::tuple{1L, 1L, 2.0f}}) {
        CTestHost h;
        auto other = Start(h, in, out);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->GetPerformance(), cost) << in << " to " << out;
        Block(*other);
    }
}

TEST_F(ModulatedFilterShellTest, LegacyLfoDelayDrivesTheDecayDelay) {
    auto shell = Start(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    CCTRLController* target = shell->GetController(P::kDecayDelay);
    // sign(v) x (2v)^4 x 0.00001 ms, on the target's own step grid.
    for (auto [v, ms] : {std::pair{25.0f, 62.5}, std::pair{-50.0f, -1000.0}, std::pair{0.0f, 0.0}}) {
        ASSERT_TRUE(shell->SetParameter(P::kLegacyDelay, v));
        long step = 0;
        float onGrid = 0.0f;
        ASSERT_TRUE(target->ValueToStep(float(ms), &step));
        ASSERT_TRUE(target->StepToValue(step, &onGrid));
        EXPECT_EQ(Get(*shell, P::kDecayDelay), onGrid) << v;
        EXPECT_NEAR(onGrid, ms, std::fabs(ms) * 0.1) << v;
    }
}

TEST_F(ModulatedFilterShellTest, TypedRatesSetCoarseAndFine) {
    auto shell = Start(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    // Fine steps are 26/127 % apart: the rate lands within a tenth of one.
    struct Case {
        const char* text;
        bool accepted;
        double hz;
    } cases[] = {
        {"2.5", true, 2.5}, {"2,5", true, 2.5}, {" 440", true, 440.0}, {"0.05", true, 0.05},
        {"", false, 0},     {"fast", false, 0}, {"-3", false, 0},      {"0", false, 0},
    };
    for (const Case& c : cases) {
        const double before = Rate(*shell);
        EXPECT_EQ(shell->SetRateFromText(c.text), c.accepted) << '"' << c.text << '"';
        if (c.accepted) {
            EXPECT_NEAR(Rate(*shell) / c.hz, 1.0, 0.002) << c.text;
            EXPECT_GE(Get(*shell, P::kRateFine), 87.0f);
            EXPECT_LE(Get(*shell, P::kRateFine), 113.0f);
        } else {
            EXPECT_EQ(Rate(*shell), before) << "'" << c.text << "' leaves the rate alone";
        }
    }
    // A desktop locale with a decimal comma does not change what "2.5" reads.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_TRUE(shell->SetRateFromText("3.5"));
        EXPECT_NEAR(Rate(*shell) / 3.5, 1.0, 0.002);
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST_F(ModulatedFilterShellTest, ALoadedSettingTurnsRetriggerOffAndResetsTheRate) {
    auto shell = Start(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetRateFromHz(7.0f);
    shell->SetParameter(P::kCutoff, 30.0f);
    auto exported = [&] {
        std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
        shell->ExportSetting(setting.data());
        return setting;
    };
    const std::vector<unsigned char> free = exported();
    shell->SetParameter(P::kRetrigger, 1.0f);
    const std::vector<unsigned char> retriggered = exported();

    CTestHost otherHost;
    auto other = Start(otherHost, 2, 2);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->ImportSetting(free.data(), static_cast<long>(free.size()), 0));
    EXPECT_NEAR(Rate(*other), 7.0, 0.02) << "without retrigger the rate is kept";
    ASSERT_TRUE(other->ImportSetting(retriggered.data(), static_cast<long>(retriggered.size()), 0));
    EXPECT_EQ(Get(*other, P::kRetrigger), 0.0f);
    CTestHost freshHost;
    auto fresh = Start(freshHost, 2, 2);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Get(*other, P::kRateCoarse), Get(*fresh, P::kRateCoarse)) << "back to the default rate";
    EXPECT_EQ(Get(*other, P::kRateFine), Get(*fresh, P::kRateFine));
    EXPECT_NEAR(Rate(*other), 1.0, 0.06);
    EXPECT_NEAR(Get(*other, P::kCutoff), 30.0f, 1e-5) << "the rest of the setting holds";

    EXPECT_FALSE(other->ImportSetting(free.data(), static_cast<long>(free.size()) - 4, 0));
    EXPECT_EQ(Get(*other, P::kRateCoarse), Get(*fresh, P::kRateCoarse)) << "a cut-short setting changes nothing";
}

TEST_F(ModulatedFilterShellTest, TheFilterHearsOnlyOfChanges) {
    auto shell = Start(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    Block(*shell);
    const long first = shell->GetUpdateCount();
    EXPECT_EQ(first, 1) << "the defaults reach the filter once";
    shell->SetParameter(P::kCutoff, Get(*shell, P::kCutoff));
    Block(*shell);
    EXPECT_EQ(shell->GetUpdateCount(), first) << "the same value again";
    shell->SetParameter(P::kCutoff, 70.0f);
    Block(*shell);
    EXPECT_EQ(shell->GetUpdateCount(), first + 1);
    // The filter rings for half a second after the input; a strong
    // resonance rings on for good (the framework's endless tail); the
    // region gate cuts it.
    EXPECT_EQ(shell->GetTailLength(), 22050);
    shell->SetParameter(P::kResonance, 80.0f);
    Block(*shell);
    EXPECT_EQ(shell->GetTailLength(), -1);
    shell->SetParameter(P::kRegionGate, 0.0f);
    Block(*shell);
    EXPECT_EQ(shell->GetTailLength(), 0);
}

}  // namespace

namespace {

// A setting stores values, not steps: the value of every step of every
// controller must lead back to a step of that value.
TEST_F(ModulatedFilterShellTest, EveryStepSurvivesItsValue) {
    auto shell = Start(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    for (long index = 1; index < shell->GetControllerCount(); ++index) {
        CCTRLController* controller = shell->GetController(index);
        if (!controller) continue;
        for (long step = 0; step <= controller->GetStepCount(); ++step) {
            float value = 0.0f;
            long back = -1;
            if (!controller->IsStepEnabled(step) || !controller->StepToValue(step, &value)) continue;
            ASSERT_TRUE(controller->ValueToStep(value, &back));
            // Neighbouring steps may share a value (note values spread over
            // several steps, short times rounded alike): the value must come
            // back.
            float again = 0.0f;
            ASSERT_TRUE(controller->StepToValue(back, &again));
            EXPECT_EQ(again, value) << "controller " << index << " step " << step << " came back as " << back;
        }
    }
}

}  // namespace
