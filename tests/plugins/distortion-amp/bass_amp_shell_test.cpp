// Grumbal as the host drives it: the controller slots and what is shown,
// the model presets, the microphone menu that follows the speaker, the
// silent -60 dB levels, performance values, the setting record with its
// chunk, and refused or damaged records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dsp/cabinet_table.h"
#include "dsp/amp_tone_stack.h"
#include "dsp/mixer.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/setting_data.h"
#include "plugins/distortion-amp/bass_amp_model_fx.h"
#include "plugins/distortion-amp/bass_amp_shell.h"
#include "plugins/distortion-amp/bass_pre_amp_stage.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using S = CBassAmpModelShell;

class BassAmpShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's own rows: the family registers all of its plug-ins at once.
        CPlugTab::ReplaceRows({});
        ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    std::unique_ptr<CPlugInShell> Start(long channels) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(S::kPlugInId));
        if (!shell) return shell;
        shell->SetSampleRate(44100.0f);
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
    static void Process(CPlugInShell& shell, long channels) {
        std::vector<std::vector<float>> in(channels, std::vector<float>(512, 0.1f)), out = in;
        std::vector<float*> ins, outs;
        for (auto& v : in) ins.push_back(v.data());
        for (auto& v : out) outs.push_back(v.data());
        TBufferList list{0, 512, ins.data(), outs.data()};
        shell.Process(list);
    }
    static float Value(CPlugInShell& shell, long index) {
        float value = -12345.0f;
        shell.GetParameter(index, &value);
        return value;
    }
    static CBassAmpModelFX& Dsp(CPlugInShell& shell) { return *static_cast<S&>(shell).GetDSP(); }
    CTestHost host;
};

TEST_F(BassAmpShellTest, SlotsNamesAndTheSevenShownParameters) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Grumbal");
    EXPECT_STREQ(shell->GetCategory(), "Amp Modeling");
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    ASSERT_EQ(shell->GetControllerCount(), S::kControllerSlots);
    struct Row {
        long index;
        const char* name;
        long steps;
    };
    const Row rows[] = {{2, "Model", 8},        {5, "Pre Gain", 100},  {42, "Threshold", 160}, {67, "Bass", 100},
                        {79, "Mid Freq", 4},    {110, "Speaker", 5},   {111, "Microphone type", 2},
                        {127, "Mic Level", 140}, {130, "Output Level", 150}};
    for (const Row& r : rows) {
        char name[64] = {};
        shell->GetAnyParameterName(r.index, name, sizeof name);
        EXPECT_STREQ(name, r.name) << r.index;
        EXPECT_EQ(shell->GetParameterMaxStep(r.index), r.steps) << r.index;
    }
    for (long i : {11L, 13L, 28L, 100L, 128L}) EXPECT_EQ(shell->GetController(i), nullptr) << i;
    std::vector<long> shown;
    for (long i = 1; i < S::kControllerSlots; ++i) {
        float value;
        if (shell->GetVisibleParameter(i, &value)) shown.push_back(i);
    }
    EXPECT_EQ(shown, (std::vector<long>{2, 5, 67, 77, 79, 88, 130}));
    // The speaker menu names the cabinet table's slots.
    for (long step = 0; step < 6; ++step) {
        char text[128] = {};
        shell->GetAnyParameterStepText(S::kSpeaker, text, sizeof text, step);
        EXPECT_STREQ(text, CBassAmpModelFX::Table().SpeakerName(int(step + 1))) << step;
    }
    EXPECT_EQ(Value(*shell, S::kPreAmpBDirect), -60.0f);
    EXPECT_EQ(S::LiveInstances(), 1);
    shell.reset();
    EXPECT_EQ(S::LiveInstances(), 0);
}

TEST_F(BassAmpShellTest, ModelPresetSetsItsRowAndLeavesTheDashes) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    for (long i : {S::kBright, S::kExtraLow, S::kExtraHigh, S::kCompressorOn}) shell->SetParameter(i, 1.0f);
    shell->SetParameter(S::kMaster, 8.0f);
    shell->SetParameter(S::kModel, 7.0f);  // "Top Class DI Deep"
    const std::pair<long, float> expected[] = {
        {S::kPreAmpAModel, 6}, {S::kToneSelect, 2}, {S::kHFDamp, 0}, {S::kEqModel, 3}, {S::kSpeaker, 6},
        {S::kMicrophone, 0},   {S::kBright, 1},     {S::kExtraLow, 1}, {S::kExtraHigh, 1}, {S::kCompressorOn, 0},
        {S::kMaster, 5},       {S::kEqOn, 1},       {S::kABBalance, 0}, {S::kMicLevel, 0}, {S::kPreAmpBDirect, -60}};
    for (const auto& [index, value] : expected) EXPECT_EQ(Value(*shell, index), value) << index;
    // The deferred model menus reach the DSP with the next block.
    Process(*shell, 2);
    EXPECT_EQ(Dsp(*shell).PreAmpA().GetParameter(CBassPreAmpStage::kModel), 6.0f);
    EXPECT_EQ(Dsp(*shell).ToneStack().Parameter(0), 7.0f);
    EXPECT_EQ(Dsp(*shell).Cabinet(), &CBassAmpModelFX::Table().Record(0));
    // A value outside 0..8 sets only the common controllers.
    shell->SetParameter(S::kMaster, 8.0f);
    static_cast<S&>(*shell).ParameterChanged(S::kModel);
    EXPECT_EQ(Value(*shell, S::kMaster), 5.0f);
}

TEST_F(BassAmpShellTest, MicrophoneMenuFollowsTheSpeaker) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    // Entries: 0 "condenser" (2), 1 "dynamic" (1), 2 "undefined" (0).
    shell->SetParameter(S::kSpeaker, 6.0f);
    EXPECT_FALSE(shell->IsParameterStepEnabled(S::kMicrophone, 0));
    EXPECT_FALSE(shell->IsParameterStepEnabled(S::kMicrophone, 1));
    EXPECT_TRUE(shell->IsParameterStepEnabled(S::kMicrophone, 2));
    EXPECT_EQ(Value(*shell, S::kMicrophone), 0.0f);
    EXPECT_EQ(Dsp(*shell).Cabinet(), &CBassAmpModelFX::Table().Record(0));
    shell->SetParameter(S::kSpeaker, 2.0f);
    EXPECT_TRUE(shell->IsParameterStepEnabled(S::kMicrophone, 0));
    EXPECT_TRUE(shell->IsParameterStepEnabled(S::kMicrophone, 1));
    EXPECT_FALSE(shell->IsParameterStepEnabled(S::kMicrophone, 2));
    EXPECT_EQ(Value(*shell, S::kMicrophone), 1.0f);
    EXPECT_EQ(Dsp(*shell).Cabinet(), &CBassAmpModelFX::Table().Record(10));
    shell->SetParameter(S::kMicrophone, 2.0f);
    EXPECT_EQ(Dsp(*shell).Cabinet(), &CBassAmpModelFX::Table().Record(8));
}

TEST_F(BassAmpShellTest, LevelsAtMinus60AreSilent) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(S::kMicLevel, -60.0f);
    EXPECT_LT(Dsp(*shell).OutputMixer().GetChannel(0).gain, 1e-40f);
    EXPECT_LT(Dsp(*shell).OutputMixer().GetChannel(1).gain, 1e-40f);  // pre-amp B direct, -60 since init
    shell->SetParameter(S::kMicLevel, -59.5f);
    EXPECT_NEAR(Dsp(*shell).OutputMixer().GetChannel(0).gain, std::pow(10.0, -59.5 / 20.0), 1e-6);
}

long RecordReason(void* userData, float cost, unsigned long reason) {
    static_cast<std::vector<std::pair<float, unsigned long>>*>(userData)->push_back({cost, reason});
    return 0;
}

TEST_F(BassAmpShellTest, PerformanceFollowsTheModelAndChannels) {
    for (long channels : {1L, 2L}) {
        auto shell = Start(channels);
        ASSERT_NE(shell, nullptr);
        std::vector<std::pair<float, unsigned long>> reports;
        shell->SetPerformanceCallback(&RecordReason, &reports);
        const float mono[] = {8, 8, 8, 8, 10, 10, 2, 2, 2}, stereo[] = {12, 12, 12, 12, 14, 14, 2, 2, 2};
        for (int m = 8; m >= 0; --m) {
            shell->SetParameter(S::kModel, float(m));
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(reports.back().first, channels == 1 ? mono[m] : stereo[m]) << channels << " " << m;
            EXPECT_EQ(reports.back().second, 8ul);
        }
    }
}

TEST_F(BassAmpShellTest, SettingRoundTripRestoresTheShownControllersAndTheirPreset) {
    auto a = Start(2);
    ASSERT_NE(a, nullptr);
    a->SetParameter(S::kModel, 5.0f);
    a->SetParameter(S::kPreGain, 7.3f);
    a->SetParameter(S::kMidFrequencySwitch, 4.0f);
    a->SetParameter(S::kOutputLevel, -12.5f);
    std::vector<unsigned char> record = Export(*a);
    ASSERT_EQ(record.size(), 556u);
    const TSettingHeader header = ReadSettingHeader(record.data());
    EXPECT_EQ(header.totalLength, 556u);
    EXPECT_EQ(header.count, 131);
    EXPECT_EQ(header.plugInId, 257);
    uint32_t tag = 0, size = 0;
    std::memcpy(&tag, record.data() + 548, 4);
    std::memcpy(&size, record.data() + 552, 4);
    EXPECT_EQ(tag, MakeFourCharCode('C', 'X', '7', 'x'));
    EXPECT_EQ(size, 8u);
    // A hidden value in the record is not restored: the preset decides.
    const float master = 9.0f;
    std::memcpy(record.data() + 24 + 4 * S::kMaster, &master, 4);

    auto b = Start(2);
    ASSERT_NE(b, nullptr);
    b->SetParameter(S::kExtraHigh, 1.0f);
    ASSERT_TRUE(b->ImportSetting(record.data(), long(record.size()), 0));
    EXPECT_EQ(Value(*b, S::kModel), 5.0f);
    EXPECT_NEAR(Value(*b, S::kPreGain), 7.3f, 1e-5);
    EXPECT_EQ(Value(*b, S::kMidFrequencySwitch), 4.0f);
    EXPECT_NEAR(Value(*b, S::kOutputLevel), -12.5f, 1e-5);
    EXPECT_EQ(Value(*b, S::kMaster), 5.0f);
    EXPECT_EQ(Value(*b, S::kPreAmpAModel), 1.0f);
    EXPECT_EQ(Value(*b, S::kSpeaker), 3.0f);
    EXPECT_EQ(Value(*b, S::kExtraHigh), 1.0f);  // a dash in model 5's row

    // Chunks 'CP7x', 'CR2x' and none at all are read alike.
    for (uint32_t other : {MakeFourCharCode('C', 'P', '7', 'x'), MakeFourCharCode('C', 'R', '2', 'x')}) {
        std::vector<unsigned char> copy = record;
        std::memcpy(copy.data() + 548, &other, 4);
        EXPECT_TRUE(b->ImportSetting(copy.data(), long(copy.size()), 0));
    }
    std::vector<unsigned char> bare(record.begin(), record.begin() + 548);
    uint32_t bareLength = 548;
    std::memcpy(bare.data(), &bareLength, 4);
    EXPECT_TRUE(b->ImportSetting(bare.data(), long(bare.size()), 0));
}

TEST_F(BassAmpShellTest, DamagedOrForeignSettingsAreRefusedAndChangeNothing) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    const std::vector<unsigned char> good = Export(*shell);
    shell->SetParameter(S::kPreGain, 2.0f);
    auto refused = [&](std::vector<unsigned char> record, const char* why) {
        EXPECT_FALSE(shell->ImportSetting(record.data(), long(record.size()), 0)) << why;
        EXPECT_EQ(Value(*shell, S::kPreGain), 2.0f) << why;
    };
    auto patched = [&](size_t offset, uint32_t word) {
        std::vector<unsigned char> record = good;
        std::memcpy(record.data() + offset, &word, 4);
        return record;
    };
    refused(patched(20, 258), "other plug-in");
    refused(patched(16, MakeFourCharCode('X', 'X', 'X', 'X')), "other tag");
    refused(patched(8, 1000), "count beyond the record");
    refused(patched(552, 12), "chunk longer than the record");
    refused(patched(552, 6), "chunk shorter than its header");
    std::vector<unsigned char> shortRecord(good.begin(), good.begin() + 20);
    refused(shortRecord, "no whole header");
    std::vector<unsigned char> versioned = good;
    versioned[4] = 2;
    versioned[5] = 0;
    refused(versioned, "other version");
    EXPECT_FALSE(shell->SetSetting(nullptr, 556, 0));
}

// With the host flag raised the record carries 'CR2x' and refusals say why
// on the standard error stream; without it they are silent.
TEST_F(BassAmpShellTest, HostFlagTagsTheChunkAndExplainsRefusals) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    std::vector<unsigned char> record = Export(*shell);
    const uint32_t otherId = 258;
    std::memcpy(record.data() + 20, &otherId, 4);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(shell->ImportSetting(record.data(), long(record.size()), 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    shell->SetHostFlag(true);
    const std::vector<unsigned char> tagged = Export(*shell);
    uint32_t tag = 0;
    std::memcpy(&tag, tagged.data() + 548, 4);
    EXPECT_EQ(tag, MakeFourCharCode('C', 'R', '2', 'x'));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(shell->ImportSetting(record.data(), long(record.size()), 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n Error in Grumbal - setting is incompatible: ID mismatch\n");
    EXPECT_TRUE(shell->ImportSetting(tagged.data(), long(tagged.size()), 0));
}

TEST_F(BassAmpShellTest, FailedInitLeavesProcessAndResetInert) {
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(S::kPlugInId));
    ASSERT_NE(shell, nullptr);
    shell->SetSampleRate(44100.0f);
    shell->SetHost(&host);
    // No channel configuration: the DSP cannot be built for 0 channels.
    EXPECT_NE(shell->Init(), 0);
    EXPECT_EQ(static_cast<S&>(*shell).GetDSP(), nullptr);
    Process(*shell, 1);
    shell->Reset();
    static_cast<S&>(*shell).ParameterChanged(S::kSpeaker);
    EXPECT_EQ(CBassAmpModelFX::Table().LiveCount(), 0);
}

}  // namespace
