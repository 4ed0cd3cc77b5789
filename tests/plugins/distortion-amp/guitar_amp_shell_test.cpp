// Vultarin as the host drives it: its slots, the defaults that reach the
// DSP, the EQ and speaker links, the microphone menus that follow the
// speaker, and the setting record with its chunk, old records and refused
// ones.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "dsp/amp_tone_stack.h"
#include "dsp/cabinet_table.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/setting_data.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/guitar_amp_model_fx.h"
#include "plugins/distortion-amp/guitar_amp_models.h"
#include "plugins/distortion-amp/guitar_amp_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using S = CGuitarAmpModelShell;

class GuitarAmpShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});
        ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    // `hostFlag`: as a host that asks for the easy faces sets it, before init.
    std::unique_ptr<CPlugInShell> Start(long channels, bool hostFlag = false) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(S::kPlugInId));
        if (!shell) return shell;
        shell->SetHostFlag(hostFlag);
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
    static float Value(CPlugInShell& shell, long index) { return shell.GetController(index)->GetValue(); }
    static CGuitarAmpModelFX& Dsp(CPlugInShell& shell) { return *static_cast<S&>(shell).GetDSP(); }
    static void PutValue(std::vector<unsigned char>& record, long slot, float value) {
        std::memcpy(record.data() + kSettingHeaderSize + 4 * slot, &value, sizeof value);
    }
    // A record of `count` slots as an older or other layout wrote it.
    static std::vector<unsigned char> Record(uint16_t version, long count, uint32_t chunk) {
        std::vector<unsigned char> record(size_t(kSettingHeaderSize + 4 * count + (chunk ? 8 : 0)), 0);
        TSettingHeader header{};
        header.totalLength = uint32_t(record.size());
        header.version = version;
        header.count = int32_t(count);
        header.makerCode = kSettingMakerCode;
        header.tag = kSettingTag;
        header.plugInId = S::kPlugInId;
        WriteSettingHeader(record.data(), header);
        if (chunk) {
            TSettingChunkWriter writer(record.data() + kSettingHeaderSize + 4 * count, 8);
            writer.BeginChunk(chunk, 8);
        }
        return record;
    }
    CTestHost host;
};

TEST_F(GuitarAmpShellTest, SlotsNamesAndDefaultsThatReachTheDsp) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Vultarin");
    EXPECT_STREQ(shell->GetCategory(), "Amp Modeling");
    ASSERT_EQ(shell->GetControllerCount(), S::kControllerSlots);
    for (long i : {1L, 5L, 14L, 23L, 27L, 37L, 38L}) EXPECT_EQ(shell->GetController(i), nullptr) << i;
    struct Row {
        long index;
        const char* name;
        long steps;
    };
    const Row rows[] = {{7, "Gain", 100},     {13, "Output Gain", 150},    {16, "Amp", 10},
                        {18, "EQ Model", 3},  {20, "Speaker", 14},         {21, "Microphone type", 2},
                        {33, "FX Speed", 0}, {35, "Reverb Mode", 2}};
    for (const Row& r : rows) {
        char name[64] = {};
        shell->GetAnyParameterName(r.index, name, sizeof name);
        EXPECT_STREQ(name, r.name) << r.index;
        if (r.index != 33) {
            EXPECT_EQ(shell->GetParameterMaxStep(r.index), r.steps) << r.index;
        }
    }
    // The first amp listed, the "Modern" tone stack (the defaults come after
    // the link), speaker 18.
    EXPECT_EQ(Value(*shell, S::kAmp), 6.0f);
    EXPECT_EQ(Dsp(*shell).Model(), 6);
    EXPECT_EQ(Value(*shell, S::kEqModel), 0.0f);
    EXPECT_EQ(Dsp(*shell).ToneStack().Parameter(0), 0.0f);
    EXPECT_EQ(Dsp(*shell).Speaker(), 18);
    EXPECT_TRUE(Dsp(*shell).CompressorOn());
    EXPECT_EQ(Dsp(*shell).Cabinet()->speakerSlot, 18);
    EXPECT_EQ(S::LiveInstances(), 1);
    shell.reset();
    EXPECT_EQ(S::LiveInstances(), 0);
}

TEST_F(GuitarAmpShellTest, LinkedAmpBringsItsToneStackAndSpeaker) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(S::kAmp, 3.0f);
    EXPECT_EQ(Value(*shell, S::kEqModel), 3.0f);
    EXPECT_EQ(Value(*shell, S::kSpeaker), 18.0f) << "the speaker link starts off";
    shell->SetParameter(S::kLinkSpeaker, 1.0f);
    shell->SetParameter(S::kAmp, 5.0f);
    EXPECT_EQ(Value(*shell, S::kSpeaker), 11.0f);
    EXPECT_EQ(Dsp(*shell).Cabinet()->storedLength, 1) << "the direct record";
    EXPECT_FALSE(Dsp(*shell).CompressorOn());
    EXPECT_EQ(Value(*shell, S::kMicrophoneType), 0.0f) << "the direct record has no microphone";
    shell->SetParameter(S::kLinkEq, 0.0f);
    shell->SetParameter(S::kEqModel, 2.0f);
    shell->SetParameter(S::kAmp, 9.0f);
    EXPECT_EQ(Value(*shell, S::kEqModel), 2.0f);
    EXPECT_EQ(Value(*shell, S::kSpeaker), 13.0f);
    // Amp to speaker as the link defines it.
    const int expected[12] = {0, 4, 3, 8, 5, 11, 18, 16, 16, 13, 14, 14};
    for (int amp = 1; amp <= 11; ++amp) EXPECT_EQ(S::LinkedSpeaker(amp), expected[amp]) << amp;
}

TEST_F(GuitarAmpShellTest, MicrophoneMenusFollowTheSpeakerAndRememberTheLastChoice) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    // Type entries: 0 "condenser" (2), 1 "dynamic" (1), 2 "undefined" (0).
    shell->SetParameter(S::kSpeaker, 14.0f);
    EXPECT_TRUE(shell->IsParameterStepEnabled(S::kMicrophoneType, 0));
    EXPECT_TRUE(shell->IsParameterStepEnabled(S::kMicrophoneType, 1));
    EXPECT_FALSE(shell->IsParameterStepEnabled(S::kMicrophoneType, 2));
    EXPECT_NE(Value(*shell, S::kMicrophoneType), 0.0f) << "undefined is not offered";
    shell->SetParameter(S::kMicrophoneType, 1.0f);
    shell->SetParameter(S::kMicrophonePosition, 2.0f);
    EXPECT_EQ(Dsp(*shell).Cabinet()->microphone, 1);
    EXPECT_EQ(Dsp(*shell).Cabinet()->variant, 2);
    shell->SetParameter(S::kSpeaker, 7.0f);
    EXPECT_EQ(Value(*shell, S::kMicrophoneType), 0.0f);
    EXPECT_EQ(Dsp(*shell).Cabinet()->speakerSlot, 7);
    shell->SetParameter(S::kSpeaker, 3.0f);
    EXPECT_EQ(Value(*shell, S::kMicrophoneType), 1.0f);
    EXPECT_EQ(Value(*shell, S::kMicrophonePosition), 2.0f);
    EXPECT_EQ(Dsp(*shell).Cabinet()->speakerSlot, 3);
    EXPECT_EQ(Dsp(*shell).Cabinet()->variant, 2);
}

TEST_F(GuitarAmpShellTest, SettingRoundTripWithItsChunkAndSyncBackToFree) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(S::kGain, 8.0f);
    shell->SetParameter(S::kAmp, 11.0f);
    shell->SetParameter(S::kReverbEnable, 1.0f);
    shell->SetParameter(S::kFxSyncMode, 1.0f);
    std::vector<unsigned char> record = Export(*shell);
    ASSERT_EQ(long(record.size()), S::kSettingSize);
    const TSettingHeader header = ReadSettingHeader(record.data());
    EXPECT_EQ(header.version, 2);
    EXPECT_EQ(header.count, S::kControllerSlots);
    uint32_t tag = 0, length = 0;
    std::memcpy(&tag, record.data() + record.size() - 8, 4);
    std::memcpy(&length, record.data() + record.size() - 4, 4);
    EXPECT_EQ(tag, MakeFourCharCode('C', 'P', 'R', 'O'));
    EXPECT_EQ(length, 8u);
    auto other = Start(2);
    ASSERT_TRUE(other->ImportSetting(record.data(), long(record.size()), 0));
    EXPECT_EQ(Value(*other, S::kGain), 8.0f);
    EXPECT_EQ(Value(*other, S::kAmp), 11.0f);
    EXPECT_EQ(Dsp(*other).Model(), 11);
    EXPECT_EQ(Value(*other, S::kReverbEnable), 1.0f);
    EXPECT_EQ(Value(*other, S::kFxSyncMode), 0.0f) << "reading a setting leaves the sync free";

    // Another plug-in's record, or a damaged one, changes nothing.
    std::vector<unsigned char> foreign = record;
    TSettingHeader wrong = header;
    wrong.plugInId = 257;
    WriteSettingHeader(foreign.data(), wrong);
    EXPECT_FALSE(other->ImportSetting(foreign.data(), long(foreign.size()), 0));
    EXPECT_FALSE(other->ImportSetting(record.data(), 40, 0));
    EXPECT_EQ(Value(*other, S::kGain), 8.0f);
}

TEST_F(GuitarAmpShellTest, EasyLayoutRecordsReplayTheirPreset) {
    // A version-1 easy-layout record of model 2 ("American Clean"): amp 3 with its
    // tone stack, speaker 8, condenser, centered; the output level lowered
    // by the model's correction.
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    std::vector<unsigned char> old = Record(1, 15, MakeFourCharCode('C', 'X', 'P', 'R'));
    PutValue(old, 7, 6.0f);
    PutValue(old, 13, 10.0f);
    PutValue(old, 14, 2.0f);
    ASSERT_TRUE(shell->ImportSetting(old.data(), long(old.size()), 0));
    EXPECT_EQ(Value(*shell, S::kGain), 6.0f);
    EXPECT_NEAR(Value(*shell, S::kOutputGain), 10.0f - 8.270992f, 0.25f) << "the nearest of 150 steps";
    EXPECT_EQ(Value(*shell, S::kAmp), 3.0f);
    EXPECT_EQ(Value(*shell, S::kEqModel), 3.0f);
    EXPECT_EQ(Value(*shell, S::kSpeaker), 8.0f);
    EXPECT_EQ(Value(*shell, S::kMicrophoneType), 2.0f);
    EXPECT_EQ(Value(*shell, S::kMicrophonePosition), 1.0f);

    // A version-2 record with the easy chunk: "British Bright Gain" loads amp
    // 10 with tone stack 2, speaker 14, dynamic, centered; the stored menus
    // of amp, speaker and microphones are not restored.
    std::vector<unsigned char> easy = Record(2, S::kControllerSlots, MakeFourCharCode('C', 'X', 'P', 'R'));
    PutValue(easy, 14, 4.0f);
    PutValue(easy, S::kAmp, 1.0f);
    PutValue(easy, S::kSpeaker, 17.0f);
    PutValue(easy, S::kGain, 3.0f);
    ASSERT_TRUE(shell->ImportSetting(easy.data(), long(easy.size()), 0));
    EXPECT_EQ(Value(*shell, S::kGain), 3.0f);
    EXPECT_EQ(Value(*shell, S::kAmp), 10.0f);
    EXPECT_EQ(Value(*shell, S::kEqModel), 2.0f);
    EXPECT_EQ(Value(*shell, S::kSpeaker), 14.0f);
    EXPECT_EQ(Value(*shell, S::kMicrophoneType), 1.0f);
    EXPECT_EQ(Value(*shell, S::kMicrophonePosition), 1.0f);
    EXPECT_EQ(Dsp(*shell).Model(), 10);
}

TEST_F(GuitarAmpShellTest, HostFlagGivesTheEasyFaceWithItsModelPresets) {
    auto shell = Start(1, true);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Rokvana");
    EXPECT_STREQ(shell->GetShortName(), "Rokvan");
    EXPECT_TRUE(static_cast<S&>(*shell).IsEasyLayout());
    struct Row { long index; const char* name; long steps; };
    const Row rows[] = {{7, "Pre Gain", 100}, {8, "Low", 100},           {11, "Presence", 100},
                        {12, "Master", 100},  {13, "Output Level", 150}, {14, "Model", 5}};
    for (const Row& r : rows) {
        char name[64] = {};
        shell->GetAnyParameterName(r.index, name, sizeof name);
        EXPECT_STREQ(name, r.name) << r.index;
        EXPECT_EQ(shell->GetParameterMaxStep(r.index), r.steps) << r.index;
    }
    for (long i : {6L, 15L, 16L, 18L, 20L, 21L, 22L, 29L, 33L, 36L}) EXPECT_EQ(shell->GetController(i), nullptr) << i;
    // Only the seven knobs and the model are offered to the host.
    for (long i = S::kGain; i <= S::kModel; ++i) {
        char name[64] = {};
        shell->GetParameterName(i, name, sizeof name);
        EXPECT_STRNE(name, "") << i;
    }
    // The default model "British Gain": amp 2 with its own tone stack,
    // speaker 3, condenser, centered.
    EXPECT_EQ(Value(*shell, S::kModel), 1.0f);
    EXPECT_EQ(Dsp(*shell).Model(), 2);
    EXPECT_EQ(Dsp(*shell).ToneStack().Parameter(0), kGuitarAmpModels[2].values[0]);
    EXPECT_EQ(Dsp(*shell).Speaker(), 3);
    EXPECT_EQ(Dsp(*shell).MicrophoneType(), 2);
    EXPECT_EQ(Dsp(*shell).MicrophonePosition(), 1);
    // "British Bright Gain": amp 10, tone stack 2, speaker 14, dynamic,
    // centered.
    // The menu's change is deferred to the next block's update.
    shell->SetParameterStep(S::kModel, 4, kReasonUser);
    shell->FlushParameterChanges();
    EXPECT_EQ(Dsp(*shell).Model(), 10);
    EXPECT_EQ(Dsp(*shell).ToneStack().Parameter(0), 2.0f);
    EXPECT_EQ(Dsp(*shell).Speaker(), 14);
    EXPECT_EQ(Dsp(*shell).MicrophoneType(), 1);
    EXPECT_EQ(Dsp(*shell).MicrophonePosition(), 1);

    // Its setting carries the easy chunk: the full face reads it as a
    // preset to replay.
    shell->SetParameter(S::kGain, 7.0f);
    std::vector<unsigned char> record = Export(*shell);
    ASSERT_EQ(record.size(), size_t(S::kSettingSize));
    TSettingChunkReader reader(record.data() + kSettingHeaderSize + 4 * S::kControllerSlots, 8, false);
    EXPECT_TRUE(reader.HasChunk(MakeFourCharCode('C', 'X', 'P', 'R')));
    auto full = Start(1);
    ASSERT_NE(full, nullptr);
    ASSERT_TRUE(full->ImportSetting(record.data(), long(record.size()), 0));
    EXPECT_EQ(Value(*full, S::kGain), 7.0f);
    EXPECT_EQ(Value(*full, S::kAmp), 10.0f);
    EXPECT_EQ(Value(*full, S::kSpeaker), 14.0f);
}

TEST_F(GuitarAmpShellTest, FailedInitLeavesProcessAndResetInert) {
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(S::kPlugInId));
    ASSERT_NE(shell, nullptr);
    shell->SetSampleRate(44100.0f);
    shell->SetHost(&host);
    // No channel configuration: the DSP cannot be built for 0 channels.
    EXPECT_NE(shell->Init(), 0);
    EXPECT_EQ(static_cast<S&>(*shell).GetDSP(), nullptr);
    std::vector<float> in(512, 0.5f), out(512, 7.0f);
    float* i = in.data();
    float* o = out.data();
    TBufferList list{0, 512, &i, &o};
    shell->Process(list);
    shell->Reset();
    static_cast<S&>(*shell).ParameterChanged(S::kSpeaker);
    EXPECT_EQ(CGuitarAmpModelFX::Table().LiveCount(), 0);
}

}  // namespace
