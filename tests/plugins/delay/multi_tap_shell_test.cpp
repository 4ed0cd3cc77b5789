// The Tappolin shell: its controller layout and first tap, the controllers
// reaching the engine, settings with one chunk per used tap (sizes, round
// trips, short global lists, damaged records refused), the tempo grid moved
// on the idle thread, pitch split, copy and paste, and tap recording.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "plugin-framework/multi_tap_dependencies.h"
#include "plugin-framework/setting_data.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "tests/plugins/delay/delay_test_support.h"

namespace {

using namespace delay_test;
using Shell = CMultiTapDelayShell;

long Tap(long tap, long offset) { return Shell::TapIndex(tap, offset); }

void PutWord(std::vector<unsigned char>& record, size_t at, uint32_t word) {
    std::memcpy(record.data() + at, &word, sizeof word);
}

float Get(CPlugInShell& shell, long index) {
    float value = NAN;
    shell.GetParameter(index, &value);
    return value;
}

class MultiTapShellTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFamily(); }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    std::unique_ptr<Shell> Make(long inputs = 2, long outputs = 2) { return Start<Shell>(host, inputs, outputs); }
    CTestHost host;
};

TEST_F(MultiTapShellTest, NewInstanceHasOneTapAtOneSecond) {
    auto shell = Make();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetControllerCount(), 710);
    EXPECT_STREQ(shell->GetLongName(), "Tappolin");
    EXPECT_EQ(shell->GetParameterStep(Tap(0, 0)), 1);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(0, 1)), 1000.0f);
    EXPECT_NEAR(Get(*shell, Tap(0, 3)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(0, 5)), 0.0f);
    for (long t = 1; t < 26; ++t) EXPECT_EQ(shell->GetParameterStep(Tap(t, 0)), 0) << t;
    // Indexes without a controller answer none.
    for (long gap : {0L, 18L, 23L, Tap(0, 10), Tap(3, 13), Tap(25, 24), 705L})
        EXPECT_EQ(shell->GetController(gap), nullptr) << gap;
    char name[64];
    shell->GetController(Tap(0, 1))->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Tap Time A");
    shell->GetController(Tap(26, 1))->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Tap Time");
}

TEST_F(MultiTapShellTest, ControllersDriveTheEngine) {
    auto shell = Make(1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(Tap(0, 1), 5.0f);  // 220 frames
    shell->SetParameter(Shell::kDrySignal, -100.0f);  // "mute"
    shell->SetParameter(multitap::kFeedbackTapMenu, 0.0f);
    shell->SetParameter(Shell::kFeedbackAmount, -6.0f);
    shell->SetParameter(multitap::kFeedbackSwitch, 1.0f);
    shell->ResetDSP();
    const auto out = RunShell(*shell, {Impulse(2048, 1.0f)}, 1)[0];
    const double g = std::pow(10.0, -6.0 / 20.0);
    EXPECT_NEAR(out[0], 0.0, 1e-9);
    EXPECT_NEAR(out[220], 1.0, 1e-5);
    EXPECT_NEAR(out[440], g, 1e-5);
    EXPECT_NEAR(out[660], g * g, 1e-5);
}

// The tail the host is told: up to the latest tap's echo, and with feedback
// until the echoes going round have fallen 96 dB; endless when the loop
// loses nothing. Each case gives the span its last audible echo lies in.
TEST_F(MultiTapShellTest, TailLastsUntilTheLastEchoAboveTheFloor) {
    constexpr double kRate = 44100.0;
    const auto ms = [&](double t) { return static_cast<long>(t * kRate / 1000.0); };
    struct Case {
        const char* what;
        bool secondTap;       // tap B at 800 ms beside tap A at 100 ms
        float feedbackDb;     // above 6: no feedback
        long shortest, longest;
    };
    // -6 dB a trip reaches -96 dB after 16 trips of tap A; -20 dB after 5.
    const Case cases[] = {
        {"one tap", false, 99.0f, ms(100), ms(100) + 1024},
        {"two taps", true, 99.0f, ms(800), ms(800) + 1024},
        {"feedback -6 dB", false, -6.0f, ms(100 + 15 * 100), ms(100 + 16 * 100) + 1024},
        {"feedback -20 dB after the later tap", true, -20.0f, ms(800 + 4 * 100), ms(800 + 5 * 100) + 1024},
    };
    for (const Case& c : cases) {
        auto shell = Make(1, 1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(Tap(0, 1), 100.0f);
        if (c.secondTap) {
            shell->SetParameter(Tap(1, 0), 1.0f);
            shell->SetParameter(Tap(1, 1), 800.0f);
        }
        if (c.feedbackDb <= 6.0f) {
            shell->SetParameter(multitap::kFeedbackTapMenu, 0.0f);
            shell->SetParameter(Shell::kFeedbackAmount, c.feedbackDb);
            shell->SetParameter(multitap::kFeedbackSwitch, 1.0f);
        }
        EXPECT_GE(shell->GetTailLength(), c.shortest) << c.what;
        EXPECT_LE(shell->GetTailLength(), c.longest) << c.what;
    }
    auto shell = Make(1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(multitap::kFeedbackTapMenu, 0.0f);
    shell->SetParameter(Shell::kFeedbackAmount, 0.0f);
    shell->SetParameter(multitap::kFeedbackSwitch, 1.0f);
    EXPECT_EQ(shell->GetTailLength(), CMultiTapDelayFX::kEndlessTail) << "a loop at 0 dB never dies away";
    shell->SetParameter(multitap::kFeedbackSwitch, 0.0f);
    shell->SetParameter(Tap(0, 0), 0.0f);
    EXPECT_EQ(shell->GetTailLength(), 0) << "no tap, no echo";
}

// Levels step finer towards the top, with "mute" below their lowest level:
// the feedback amount and a tap's level from -62 to +6 dB, the dry and wet
// signals from -64 to 0 dB. The lowest level still sounds; mute removes the
// tap.
TEST_F(MultiTapShellTest, LevelsRunFromMuteThroughTheirLowestLevelToTheTop) {
    auto shell = Make(1, 1);
    ASSERT_NE(shell, nullptr);
    struct Case {
        long index;
        float lowest, top, atdB;  // the step of `atdB` follows from the law
        long stepAtdB;
    };
    // -20 dB: past 11 steps of 2 dB and 20 of 1 dB (from -62) or 12 and 20
    // (from -64); -3 dB: then 28 (or 20) half-dB steps and 15 (or 35) of 0.2.
    const Case cases[] = {
        {Tap(0, 3), -62.0f, 6.0f, -20.0f, 32},         {Shell::kFeedbackAmount, -62.0f, 6.0f, -3.0f, 75},
        {Shell::kDrySignal, -64.0f, 0.0f, -20.0f, 33}, {Shell::kWetSignal, -64.0f, 0.0f, -3.0f, 88},
    };
    for (const Case& c : cases) {
        CCTRLController* level = shell->GetController(c.index);
        ASSERT_NE(level, nullptr) << c.index;
        float value = 0.0f;
        char text[32];
        ASSERT_TRUE(level->StepToValue(0, &value));
        EXPECT_EQ(value, -100.0f) << c.index;
        ASSERT_TRUE(level->StepToText(text, sizeof text, 0));
        EXPECT_STREQ(text, "mute") << c.index;
        ASSERT_TRUE(level->StepToValue(1, &value));
        EXPECT_EQ(value, c.lowest) << c.index;
        ASSERT_TRUE(level->StepToValue(level->GetStepCount(), &value));
        EXPECT_EQ(value, c.top) << c.index;
        long step = -1;
        ASSERT_TRUE(level->ValueToStep(c.atdB, &step));
        EXPECT_EQ(step, c.stepAtdB) << c.index;
    }

    shell->SetParameter(Tap(0, 1), 5.0f);  // 220 frames
    shell->SetParameter(Shell::kDrySignal, -100.0f);
    for (const auto& [levelStep, expected] : {std::pair{1L, std::pow(10.0, -62.0 / 20.0)}, std::pair{0L, 0.0}}) {
        shell->GetController(Tap(0, 3))->SetStep(levelStep, kReasonUser, nullptr);
        shell->FlushParameterChanges();
        shell->ResetDSP();
        const auto out = RunShell(*shell, {Impulse(1024, 1.0f)}, 1)[0];
        EXPECT_NEAR(out[220], expected, 1e-7) << "level step " << levelStep;
    }
}

// A tap's filters at their open ends, its pan at the centre and the coarse
// pitch at no transposition read as words, with no unit after them; the
// steps just inside read as numbers in the unit, the filters to three
// digits (no decimals from 100 Hz up).
TEST_F(MultiTapShellTest, OpenFiltersCentredPanAndNoTranspositionReadAsWords) {
    auto shell = Make(2, 6);
    ASSERT_NE(shell, nullptr);
    auto stereo = Make(2, 2);
    ASSERT_NE(stereo, nullptr);
    struct Case {
        CPlugInShell* shell;
        long index, step;
        const char* text;
        const char* unit;
    };
    const Case cases[] = {
        {shell.get(), Tap(0, 14), 0, "0Hz", ""},
        {shell.get(), Tap(0, 14), 480, "20000", "Hz"},
        {shell.get(), Tap(0, 15), 480, "22000Hz", ""},
        {shell.get(), Tap(0, 15), 0, "20.0", "Hz"},
        {shell.get(), Tap(0, 7), 180, "center", ""},
        {shell.get(), Tap(0, 7), 181, "1", "deg"},
        {stereo.get(), Tap(0, 5), 100, "center", ""},
        {stereo.get(), Tap(0, 5), 99, "-1", "%"},
        {shell.get(), multitap::kCoarsePitch, 12, "0", ""},
        {shell.get(), multitap::kCoarsePitch, 13, "1", "s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " step " << c.step);
        CCTRLController* controller = c.shell->GetController(c.index);
        ASSERT_NE(controller, nullptr);
        char text[32] = {}, unit[16] = {};
        ASSERT_TRUE(controller->StepToText(text, sizeof text, c.step));
        EXPECT_STREQ(text, c.text);
        controller->GetUnit(unit, sizeof unit);
        EXPECT_STREQ(unit, c.unit);
        // Typed back, the word selects its step again.
        long step = -1;
        ASSERT_TRUE(controller->TextToStep(c.text, &step));
        EXPECT_EQ(step, c.step);
    }
}

TEST_F(MultiTapShellTest, SettingSizeFollowsTheUsedTaps) {
    auto shell = Make();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(Export(*shell).size(), 188u);
    shell->SetParameter(Tap(0, 0), 0.0f);
    EXPECT_EQ(Export(*shell).size(), 100u);
    shell->SetParameter(Tap(2, 0), 1.0f);
    shell->SetParameter(Tap(0, 0), 1.0f);
    const auto record = Export(*shell);
    ASSERT_EQ(record.size(), 276u);
    const TSettingHeader header = ReadSettingHeader(record.data());
    EXPECT_EQ(header.totalLength, 276u);
    EXPECT_EQ(header.count, 13);
    EXPECT_EQ(header.plugInId, 248);
    EXPECT_EQ(WordAt(record, 76), MakeFourCharCode('I', 'n', 'f', 'o'));
    EXPECT_EQ(WordAt(record, 80), 24u);
    EXPECT_EQ(WordAt(record, 100), MakeFourCharCode('T', 'a', 'p', 'A'));
    EXPECT_EQ(WordAt(record, 104), 88u);
    EXPECT_EQ(WordAt(record, 188), MakeFourCharCode('T', 'a', 'p', 'C'));
}

TEST_F(MultiTapShellTest, SettingsRoundTrip) {
    auto shell = Make();
    ASSERT_NE(shell, nullptr);
    const std::pair<long, float> values[] = {
        {Tap(0, 1), 333.3f}, {Tap(2, 0), 1.0f},  {Tap(2, 1), 750.0f},   {Tap(2, 3), -12.0f}, {Tap(2, 4), 1.0f},
        {Tap(2, 5), -40.0f}, {Tap(2, 6), -20.0f}, {Tap(2, 14), 2000.0f}, {Tap(2, 16), 1.0f}, {Tap(2, 17), 60.0f},
        {Tap(2, 18), 1.0f},  {Tap(2, 19), -7.0f}, {Tap(2, 20), 1.0f},    {Shell::kDrySignal, -20.0f},
        {Shell::kWetSignal, -3.0f}, {multitap::kFeedbackTapMenu, 2.0f}, {multitap::kFeedbackSwitch, 1.0f},
        {Shell::kFeedbackAmount, -10.0f},
    };
    for (const auto& [index, value] : values) shell->SetParameter(index, value);
    const auto record = Export(*shell);
    auto other = Make();
    ASSERT_TRUE(other->ImportSetting(record.data(), long(record.size()), 0));
    for (long index = 1; index < Shell::kControllerCount; ++index) {
        if (!shell->GetController(index) || index == Shell::kCopyPasteAction) continue;
        EXPECT_FLOAT_EQ(Get(*other, index), Get(*shell, index)) << index;
    }
    EXPECT_EQ(Export(*other), record);
    // A setting with no tap chunks at all switches every tap off.
    std::vector<unsigned char> bare(record.begin(), record.begin() + 76);
    PutWord(bare, 0, 76);
    ASSERT_TRUE(other->ImportSetting(bare.data(), long(bare.size()), 0));
    for (long t = 0; t < 26; ++t) EXPECT_EQ(other->GetParameterStep(Tap(t, 0)), 0) << t;
}

TEST_F(MultiTapShellTest, ShortGlobalListResetsTheRest) {
    auto shell = Make();
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(14, 500.0f);
    shell->SetParameter(Shell::kDrySignal, -30.0f);
    auto record = Export(*shell);
    // Ten global values (controllers 3..12): drop the last three slots.
    record.erase(record.begin() + 24 + 40, record.begin() + 24 + 52);
    PutWord(record, 0, uint32_t(record.size()));
    PutWord(record, 8, 10);
    auto other = Make();
    other->SetParameter(14, 700.0f);
    ASSERT_TRUE(other->ImportSetting(record.data(), long(record.size()), 0));
    EXPECT_FLOAT_EQ(Get(*other, Shell::kDrySignal), -30.0f);
    EXPECT_FLOAT_EQ(Get(*other, 14), 1.0f);  // back to its default
    EXPECT_EQ(other->GetParameterStep(Tap(0, 0)), 1);
}

TEST_F(MultiTapShellTest, DamagedSettingsAreRefusedAndChangeNothing) {
    auto shell = Make();
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(Tap(2, 0), 1.0f);
    const auto good = Export(*shell);  // 276 bytes: Info at 76, TapA at 100, TapC at 188
    struct Damage {
        const char* what;
        size_t cut;        // new length (0: keep)
        size_t at;         // word to overwrite (0: none)
        uint32_t word;
    } damages[] = {
        {"cut inside a tap chunk", 150, 0, 0},
        {"cut inside a chunk header", 192, 0, 0},
        {"chunk shorter than its header", 0, 104, 4},
        {"chunk running past the end", 0, 192, 200},
        {"chunk length not whole words", 0, 104, 90},
        {"value count past the end", 0, 8, 100},
        {"negative value count", 0, 8, 0xFFFFFFFFu},
        {"another plug-in", 0, 20, 147},
        {"a later version", 0, 4, 2},
    };
    for (const Damage& d : damages) {
        auto other = Make();
        other->SetParameter(Tap(0, 1), 42.0f);
        const auto before = Export(*other);
        std::vector<unsigned char> record = good;
        if (d.cut) record.resize(d.cut);
        PutWord(record, 0, uint32_t(record.size()));
        if (d.at) PutWord(record, d.at, d.word);
        EXPECT_FALSE(other->ImportSetting(record.data(), long(record.size()), 0)) << d.what;
        EXPECT_EQ(Export(*other), before) << d.what;
    }
}

TEST_F(MultiTapShellTest, SyncedTimesSnapToTheGridAndTheGridFollowsTempoOnIdle) {
    auto shell = Make();
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(multitap::kQuantizeSwitch, 1.0f);
    shell->SetParameter(multitap::kGridValue, 1.0f / 16.0f);  // 125 ms at 120 bpm
    struct Case {
        float asked, snapped;
    } cases[] = {{130.0f, 125.0f}, {190.0f, 250.0f}, {1000.0f, 1000.0f}};
    for (const Case& c : cases) {
        shell->SetParameter(Tap(0, 1), c.asked);
        EXPECT_NEAR(Get(*shell, Tap(0, 1)), c.snapped, 0.05f) << c.asked;
    }
    // A new tempo seen while processing moves the grid only on idle.
    shell->SetTempo(60.0f);
    RunShell(*shell, {std::vector<float>(512), std::vector<float>(512)}, 2);
    EXPECT_DOUBLE_EQ(shell->GetQuantizer()->GetWholeNoteMs(), 2000.0);
    shell->Idle();
    EXPECT_DOUBLE_EQ(shell->GetQuantizer()->GetWholeNoteMs(), 4000.0);
}

TEST_F(MultiTapShellTest, PitchShowsAsCoarseAndFine) {
    auto shell = Make();
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(multitap::kDisplayedTap, 0.0f);
    shell->SetParameter(multitap::kEditPitch, 3.5f);
    const float coarse = Get(*shell, multitap::kCoarsePitch), fine = Get(*shell, multitap::kFinePitch);
    EXPECT_TRUE((coarse == 3.0f && fine == 50.0f) || (coarse == 4.0f && fine == -50.0f)) << coarse << " " << fine;
    EXPECT_FLOAT_EQ(Get(*shell, Tap(0, 19)), 3.5f);
}

TEST_F(MultiTapShellTest, CopyPasteResetScaleAndDelete) {
    auto shell = Make();
    ASSERT_NE(shell, nullptr);
    auto act = [&](long which, long action) {
        shell->SetParameter(Shell::kCopyPasteWhich, float(which));
        shell->SetParameter(Shell::kCopyPasteAction, float(action));
        EXPECT_EQ(shell->GetParameterStep(Shell::kCopyPasteAction), Shell::kNoAction);
    };
    for (long t : {1L, 2L}) {
        shell->SetParameter(Tap(t, 0), 1.0f);
        shell->SetParameter(Tap(t, 1), 100.0f * float(t + 1));
    }
    shell->SetParameter(Tap(0, 3), -6.0f);
    shell->SetParameter(Tap(0, 17), 40.0f);
    act(1, Shell::kPaste);  // nothing copied yet
    EXPECT_NEAR(Get(*shell, Tap(1, 3)), 0.0f, 1e-4f);
    act(0, Shell::kCopy);
    act(1, Shell::kPaste);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(1, 3)), -6.0f);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(1, 17)), 40.0f);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(1, 1)), 200.0f);  // times are not sound parameters
    act(1, Shell::kResetSound);
    EXPECT_NEAR(Get(*shell, Tap(1, 3)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(1, 17)), 5.0f);
    // Paste by selection: A's sound onto C.
    shell->SetParameter(Shell::kTapsToCopy, 1.0f);
    shell->GetController(Shell::kTapsToPaste)->SetStep(1 << 2, kReasonUser, nullptr);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(2, 3)), -6.0f);
    // Doubling is limited by the time controller; halving is exact.
    shell->SetParameter(Tap(1, 1), 6000.0f);
    act(1, Shell::kDoubleTime);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(1, 1)), 10000.0f);
    act(2, Shell::kHalveTime);
    EXPECT_FLOAT_EQ(Get(*shell, Tap(2, 1)), 150.0f);
    act(2, Shell::kDelete);
    EXPECT_EQ(shell->GetParameterStep(Tap(2, 0)), 0);
    EXPECT_NEAR(Get(*shell, Tap(2, 3)), 0.0f, 1e-4f);
    act(30, Shell::kCopy);  // no such tap: the menu only returns to rest
}

TEST_F(MultiTapShellTest, TapRecordButtonsDriveTheRecorder) {
    double now = 100.0;
    Shell shell([&] { return now; });
    shell.SetSampleRate(44100.0f);
    shell.SetTempo(120.0f);
    shell.SetHost(&host);
    ASSERT_TRUE(shell.SelectConfiguration(shell.FindConfiguration(2, 2)));
    ASSERT_EQ(shell.Init(), 0);
    now += 3.0;
    shell.SetParameter(multitap::kTapRecord, 1.0f);
    ASSERT_TRUE(shell.GetRecorder()->IsRecording());
    EXPECT_EQ(shell.GetParameterStep(multitap::kTapRecord), 0);  // momentary
    now += 0.5;
    shell.SetParameter(multitap::kTapRecord, 1.0f);
    now += 0.7;
    shell.SetParameter(multitap::kLastTap, 1.0f);
    EXPECT_FALSE(shell.GetRecorder()->IsRecording());
    EXPECT_NEAR(Get(shell, Tap(0, 1)), 500.0f, 0.1f);
    EXPECT_NEAR(Get(shell, Tap(1, 1)), 1200.0f, 0.1f);
    EXPECT_EQ(shell.GetParameterStep(Tap(2, 0)), 0);
}

}  // namespace
