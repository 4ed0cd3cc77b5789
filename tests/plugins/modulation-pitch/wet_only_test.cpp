// A modulation effect used wet only: its mix goes to fully wet when the
// request is switched on, after a reset of all parameters and after a
// setting import, and every other parameter keeps its value.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/chorus_shell.h"
#include "plugins/modulation-pitch/delay_spread_shell.h"
#include "plugins/modulation-pitch/flanger_shell.h"
#include "plugins/modulation-pitch/modulation_delay_shell.h"
#include "plugins/modulation-pitch/multi_voice_chorus_shell.h"
#include "plugins/modulation-pitch/phaser_shell.h"
#include "plugins/modulation-pitch/rotary_speaker_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

constexpr float kFullyWet = 100.0f;

long FindParameter(CPlugInShell& shell, const char* name) {
    for (long i = 1; i < shell.GetControllerCount(); ++i) {
        CCTRLController* controller = shell.GetController(i);
        if (controller && std::strcmp(controller->GetLongName(), name) == 0) return i;
    }
    return 0;
}

float ValueOf(CPlugInShell& shell, long index) { return shell.GetController(index)->GetValue(); }

// Every parameter's value but the mix's.
std::vector<float> OthersThan(CPlugInShell& shell, long mix) {
    std::vector<float> values;
    for (long i = 1; i < shell.GetControllerCount(); ++i)
        if (i != mix && shell.GetController(i)) values.push_back(ValueOf(shell, i));
    return values;
}

// Moves every parameter but the mix one step off its default, so that a
// request that touched them shows.
void MoveOthers(CPlugInShell& shell, long mix) {
    for (long i = 1; i < shell.GetControllerCount(); ++i) {
        CCTRLController* controller = shell.GetController(i);
        if (i == mix || !controller || controller->IsFixed() || controller->GetStepCount() <= 0) continue;
        const long step = controller->GetCurrentStep();
        controller->SetStep(step > 0 ? step - 1 : step + 1, kReasonUser, nullptr);
    }
}

std::vector<unsigned char> Export(CPlugInShell& shell) {
    std::vector<unsigned char> setting(static_cast<size_t>(shell.ExportSetting(nullptr)));
    shell.ExportSetting(setting.data());
    return setting;
}

class ModulationWetOnlyTest : public ModulationShellTest {
protected:
    struct Case {
        const char* mixName;
        std::function<std::unique_ptr<CPlugInShell>(ModulationWetOnlyTest&)> start;
    };

    template <typename Shell>
    static Case For(const char* mixName) {
        return {mixName, [](ModulationWetOnlyTest& test) -> std::unique_ptr<CPlugInShell> {
                    return test.Start<Shell>(test.host, 1, 2);
                }};
    }

    std::vector<Case> Cases() {
        return {For<CChorusShell>("Mix"),           For<CFlangerShell>("Mix"),
                For<CLfoDelayShell>("Output Mix"), For<CPhaserShell>("Output Mix"),
                For<CMultiVoiceChorusShell>("Mix"), For<CDelaySpreadShell>("Mix")};
    }
};

TEST_F(ModulationWetOnlyTest, SwitchingOnSetsTheMixFullyWetAndLeavesTheRest) {
    for (const Case& c : Cases()) {
        std::unique_ptr<CPlugInShell> shell = c.start(*this);
        ASSERT_NE(shell, nullptr) << c.mixName;
        const std::string name = shell->GetLongName();
        const long mix = FindParameter(*shell, c.mixName);
        ASSERT_NE(mix, 0) << name;
        EXPECT_FALSE(shell->IsWetOnly()) << name;
        MoveOthers(*shell, mix);
        ASSERT_TRUE(shell->SetParameter(mix, 30.0f)) << name;
        const std::vector<float> others = OthersThan(*shell, mix);

        shell->SetWetOnly(true);
        EXPECT_TRUE(shell->IsWetOnly()) << name;
        EXPECT_EQ(ValueOf(*shell, mix), kFullyWet) << name;
        EXPECT_EQ(OthersThan(*shell, mix), others) << name;

        // The request runs when the flag is switched on, not on every set:
        // a mix the user lowers afterwards stays where it was put.
        ASSERT_TRUE(shell->SetParameter(mix, 20.0f));
        shell->SetWetOnly(true);
        EXPECT_EQ(ValueOf(*shell, mix), 20.0f) << name;
        shell->SetWetOnly(false);
        EXPECT_EQ(ValueOf(*shell, mix), 20.0f) << name << ": switching off leaves the mix";
    }
}

TEST_F(ModulationWetOnlyTest, ResetToDefaultsKeepsTheMixFullyWet) {
    for (const Case& c : Cases()) {
        std::unique_ptr<CPlugInShell> shell = c.start(*this);
        ASSERT_NE(shell, nullptr) << c.mixName;
        const std::string name = shell->GetLongName();
        const long mix = FindParameter(*shell, c.mixName);
        const float defaultMix = shell->GetController(mix)->GetDefault();
        shell->ResetParameters(0);
        const std::vector<float> defaults = OthersThan(*shell, mix);

        shell->SetWetOnly(true);
        MoveOthers(*shell, mix);
        ASSERT_TRUE(shell->SetParameter(mix, 10.0f));
        shell->ResetParameters(0);
        EXPECT_EQ(ValueOf(*shell, mix), kFullyWet) << name;
        EXPECT_EQ(OthersThan(*shell, mix), defaults) << name;

        shell->SetWetOnly(false);
        shell->ResetParameters(0);
        EXPECT_EQ(ValueOf(*shell, mix), defaultMix) << name << ": without the flag a reset restores the default";
    }
}

TEST_F(ModulationWetOnlyTest, ImportedSettingIsPlayedFullyWet) {
    for (const Case& c : Cases()) {
        std::unique_ptr<CPlugInShell> shell = c.start(*this);
        ASSERT_NE(shell, nullptr) << c.mixName;
        const std::string name = shell->GetLongName();
        const long mix = FindParameter(*shell, c.mixName);
        MoveOthers(*shell, mix);
        ASSERT_TRUE(shell->SetParameter(mix, 40.0f));
        const std::vector<float> stored = OthersThan(*shell, mix);
        const std::vector<unsigned char> setting = Export(*shell);
        shell->ResetParameters(0);

        shell->SetWetOnly(true);
        ASSERT_TRUE(shell->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0)) << name;
        EXPECT_EQ(ValueOf(*shell, mix), kFullyWet) << name;
        EXPECT_EQ(OthersThan(*shell, mix), stored) << name;

        // A refused setting changes nothing, the mix included.
        ASSERT_TRUE(shell->SetParameter(mix, 20.0f));
        std::vector<unsigned char> foreign = setting;
        foreign[20] ^= 0x7F;  // another plug-in's ID
        EXPECT_FALSE(shell->ImportSetting(foreign.data(), static_cast<long>(foreign.size()), 0)) << name;
        EXPECT_EQ(ValueOf(*shell, mix), 20.0f) << name;

        shell->SetWetOnly(false);
        ASSERT_TRUE(shell->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0)) << name;
        EXPECT_EQ(ValueOf(*shell, mix), 40.0f) << name << ": without the flag the stored mix plays";
    }
}

TEST_F(ModulationWetOnlyTest, FlagSetBeforeInitTakesEffectWithTheFirstReset) {
    // Starting one shell registers the family; the second is made by the
    // table and has its flag set before Init.
    ASSERT_NE(Start<CMultiVoiceChorusShell>(host, 1, 2), nullptr);
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CMultiVoiceChorusShell::kPlugInId));
    ASSERT_NE(shell, nullptr);
    shell->SetSampleRate(44100.0f);
    shell->SetHost(&host);
    ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(2, 2)));
    shell->SetWetOnly(true);
    ASSERT_EQ(shell->Init(), 0);
    EXPECT_EQ(ValueOf(*shell, CMultiVoiceChorusShell::kMix), kFullyWet);
    EXPECT_EQ(ValueOf(*shell, CMultiVoiceChorusShell::kEffectVolume), 0.0f);
    EXPECT_EQ(ValueOf(*shell, CMultiVoiceChorusShell::kVoices), 3.0f);
}

TEST_F(ModulationWetOnlyTest, ShellWithoutARequestIgnoresTheFlag) {
    // The rotary cabinet has no mix: the base request changes nothing.
    std::unique_ptr<CRotarySpeakerShell> shell = Start<CRotarySpeakerShell>(host, 1, 2);
    ASSERT_NE(shell, nullptr);
    const std::vector<float> before = OthersThan(*shell, 0);
    shell->SetWetOnly(true);
    EXPECT_FALSE(shell->ApplyWetOnly());
    shell->ResetParameters(0);
    EXPECT_EQ(OthersThan(*shell, 0), before);
}

}  // namespace
