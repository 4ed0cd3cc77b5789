// Larynthe as the host runs it: its parameter table, the Pitch menu that
// names notes while Robotize is on, the robot switch returning tracking and
// base to 0, its cost, the latency the host compensates, its settings and
// the detected-pitch exchange with its size checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugin-framework/setting_data.h"
#include "plugins/modulation-pitch/formant_pitch_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

using Shell = CFormantPitchShell;
using P = CFormantPitchShell::Parameter;

class FormantPitchShellTest : public ModulationShellTest {
protected:
    static std::string StepText(Shell& shell, long index, long step) {
        char text[64] = {};
        shell.GetParameterStepText(index, text, sizeof text, step);
        return text;
    }

    // The chromatic names from A 0 upwards, counted out afresh: sharps
    // only, a blank after a plain letter, the octave turning at C.
    static std::vector<std::string> NoteNames() {
        const char* fromA[12] = {"A ", "A#", "B ", "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#"};
        std::vector<std::string> names;
        int octave = 0;
        for (int i = 0; i < 49; ++i) {
            if (std::string(fromA[i % 12]) == "C ") ++octave;
            names.push_back(fromA[i % 12] + std::to_string(octave));
        }
        return names;
    }

    static std::vector<std::string> Numbers() {
        std::vector<std::string> texts;
        for (int v = -24; v <= 24; ++v) texts.push_back((v > 0 ? "+" : "") + std::to_string(v));
        return texts;
    }

    static std::vector<std::string> Texts(Shell& shell, long index) {
        std::vector<std::string> texts;
        for (long step = 0; step <= shell.GetParameterMaxStep(index); ++step) texts.push_back(StepText(shell, index, step));
        return texts;
    }
};

TEST_F(FormantPitchShellTest, IdentityTableAndDefaults) {
    auto shell = Start<Shell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Larynthe");
    EXPECT_STREQ(shell->GetShortName(), "Larynth");
    EXPECT_STREQ(shell->GetCategory(), "Pitch");
    EXPECT_EQ(shell->GetInfoFlags(), 1u) << "an editor of its own";
    EXPECT_NE(shell->HasEditor(), 0);
    EXPECT_EQ(shell->GetEditorSize().width, 400);
    EXPECT_EQ(shell->GetEditorSize().height, 166);
    EXPECT_EQ(shell->GetControlCount(), 23);
    EXPECT_EQ(shell->GetControllerCount(), 10);
    for (long i : {0L, 10L, -1L}) EXPECT_EQ(shell->GetController(i), nullptr) << i;

    struct Case { long index; const char* name; const char* shortName; float value; long maxStep; };
    for (const Case c : {Case{1, "Pitch", "Pitch", 0, 48}, Case{2, "Formant", "Formant", 0, 48},
                         Case{3, "Mix", "Mix", 100, 100}, Case{4, "Robotize", "Robot", 0, 1},
                         Case{5, "PitchBase", "PitBase", 0, 48}, Case{6, "PitchTracking", "PitTrck", 0, 300},
                         Case{7, "Glide", "Glide", 0, 100}, Case{8, "Grain Size", "GS", 0, 20},
                         Case{9, "Formants", "Fmts", 0, 1}}) {
        CCTRLController* controller = shell->GetController(c.index);
        ASSERT_NE(controller, nullptr) << c.name;
        EXPECT_STREQ(controller->GetLongName(), c.name);
        EXPECT_STREQ(controller->GetShortName(), c.shortName);
        EXPECT_EQ(controller->GetValue(), c.value) << c.name;
        EXPECT_EQ(shell->GetParameterMaxStep(c.index), c.maxStep) << c.name;
    }
    // Glide: 1000 ms x t^2 over 100 steps.
    float glide = 0.0f;
    ASSERT_TRUE(shell->ParameterStepToValue(P::kGlide, 50, &glide));
    EXPECT_NEAR(glide, 1000.0 * 0.5 * 0.5, 1e-3);
    EXPECT_EQ(StepText(*shell, P::kGrainSize, 0), "Auto");
    EXPECT_EQ(StepText(*shell, P::kFormants, 1), "Keep Unvoiced Formants");
    EXPECT_EQ(StepText(*shell, P::kFormant, 30).substr(0, 2), "+6") << "positive formant shifts carry a plus";
    EXPECT_EQ(shell->GetController(P::kPitch)->GetStateFlags() & kCtrlMenu, 0u);
    EXPECT_EQ(shell->GetController(P::kPitchBase)->GetStateFlags() & kCtrlMenu, 0u);
    for (long p : {P::kGlide, P::kGrainSize}) EXPECT_NE(shell->GetController(p)->GetStateFlags() & 0x40u, 0u) << p;
    EXPECT_EQ(shell->GetController(P::kFormants)->GetStateFlags() & 0x46u, 0x46u);

    // Mono and stereo, never one into two.
    EXPECT_LT(shell->FindConfiguration(1, 2), 0);
    EXPECT_LT(shell->FindConfiguration(2, 1), 0);
    // The dry voice waits for the grain engine: a latency (compensated by
    // the host), not a tail. At 44.1 kHz the engine's is a twentieth of a
    // second, 2, and 4096 less half of (4096 - 512); one control step of 16
    // frames more for the whole-step feeder.
    const long latency = 44100 / 20 + 2 + 4096 - (4096 - 512) / 2 + 16;
    EXPECT_EQ(shell->GetDelaySamples(), latency);
    EXPECT_EQ(shell->GetLatency(), latency);
    EXPECT_EQ(shell->GetTailLength(), 0);
}

TEST_F(FormantPitchShellTest, PitchMenuNamesNotesOnlyWhileRobotizeIsOn) {
    auto shell = Start<Shell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    const std::vector<std::string> notes = NoteNames(), numbers = Numbers();
    ASSERT_EQ(notes[0], "A 0");
    ASSERT_EQ(notes[24], "A 2");
    ASSERT_EQ(notes[48], "A 4");
    EXPECT_EQ(Texts(*shell, P::kPitch), numbers);
    EXPECT_EQ(Texts(*shell, P::kPitchBase), notes);

    shell->SetParameter(P::kPitch, 7.0f);
    shell->SetParameter(P::kRobotize, 1.0f);
    EXPECT_EQ(Texts(*shell, P::kPitch), notes);
    EXPECT_EQ(Texts(*shell, P::kPitchBase), notes);
    EXPECT_TRUE(shell->GetController(P::kPitch)->IsChanged()) << "the value label must be redrawn";
    // The entries keep their values: the chosen transposition stays.
    EXPECT_EQ(shell->GetController(P::kPitch)->GetValue(), 7.0f);
    EXPECT_EQ(StepText(*shell, P::kPitch, shell->GetParameterStep(P::kPitch)), "E 3");
    for (long step = 0; step <= 48; ++step) {
        float value = 0.0f;
        ASSERT_TRUE(shell->ParameterStepToValue(P::kPitch, step, &value));
        EXPECT_EQ(value, static_cast<float>(step - 24)) << step;
    }
    shell->SetParameter(P::kRobotize, 0.0f);
    EXPECT_EQ(Texts(*shell, P::kPitch), numbers);
}

TEST_F(FormantPitchShellTest, RobotizeOffReturnsTrackingThenBaseToZero) {
    auto shell = Start<Shell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kRobotize, 1.0f);
    shell->SetParameter(P::kPitchBase, -5.0f);
    shell->SetParameter(P::kPitchTracking, 50.0f);
    // Switching it on, or on again, keeps what the user set.
    shell->SetParameter(P::kRobotize, 1.0f);
    EXPECT_EQ(shell->GetController(P::kPitchBase)->GetValue(), -5.0f);
    EXPECT_EQ(shell->GetController(P::kPitchTracking)->GetValue(), 50.0f);

    host.notifications.clear();
    shell->SetParameter(P::kRobotize, 0.0f);
    EXPECT_EQ(shell->GetController(P::kPitchBase)->GetValue(), 0.0f);
    EXPECT_EQ(shell->GetController(P::kPitchTracking)->GetValue(), 0.0f);
    std::vector<long> changed;
    for (const auto& n : host.notifications)
        if (std::find(changed.begin(), changed.end(), n.index) == changed.end()) changed.push_back(n.index);
    EXPECT_EQ(changed, (std::vector<long>{P::kRobotize, P::kPitchTracking, P::kPitchBase}));
}

long RecordCost(void* data, float cost, unsigned long reason) {
    static_cast<std::vector<std::pair<float, unsigned long>>*>(data)->push_back({cost, reason});
    return 0;
}

TEST_F(FormantPitchShellTest, CostFollowsRobotizeAndTheOutputCount) {
    struct Case { long channels; float robot; float cost; };
    for (const Case c : {Case{1, 0, 7}, Case{2, 0, 10}, Case{1, 1, 18}, Case{2, 1, 23}}) {
        CTestHost own;
        auto shell = Start<Shell>(own, c.channels, c.channels);
        ASSERT_NE(shell, nullptr);
        std::vector<std::pair<float, unsigned long>> reported;
        shell->SetPerformanceCallback(&RecordCost, &reported);
        shell->SetParameter(P::kRobotize, c.robot);
        EXPECT_EQ(shell->GetPerformance(), c.cost) << c.channels << " " << c.robot;
        if (c.robot != 0.0f) {
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0], (std::pair<float, unsigned long>{c.cost, 8}));
        }
    }
}

TEST_F(FormantPitchShellTest, SettingsRoundTripAndDamagedSettingsAreRefused) {
    auto shell = Start<Shell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    const std::vector<std::pair<long, float>> values = {{1, 12}, {2, -7}, {3, 40}, {4, 1}, {5, 3},
                                                        {6, 150}, {8, 9}, {9, 1}};
    for (auto [index, value] : values) shell->SetParameter(index, value);
    shell->SetParameterStep(P::kGlide, 40, 3);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    ASSERT_GT(setting.size(), 0u);
    shell->ExportSetting(setting.data());

    CTestHost otherHost;
    auto other = Start<Shell>(otherHost, 2, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    EXPECT_FALSE(other->ImportSetting(nullptr, 0, 0));
    // Another plug-in's record, and one claiming more values than it holds.
    struct Damage { size_t offset; int32_t word; };
    for (const Damage d : {Damage{offsetof(TSettingHeader, plugInId), 159}, Damage{offsetof(TSettingHeader, count), 11},
                           Damage{offsetof(TSettingHeader, count), 1000}}) {
        std::vector<unsigned char> damaged = setting;
        std::memcpy(damaged.data() + d.offset, &d.word, sizeof d.word);
        EXPECT_FALSE(other->ImportSetting(damaged.data(), static_cast<long>(damaged.size()), 0)) << d.offset << " " << d.word;
    }
    for (long i = 1; i < 10; ++i)
        EXPECT_EQ(other->GetController(i)->GetValue(), other->GetController(i)->GetDefault()) << "refused: untouched " << i;

    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (long i = 1; i < 10; ++i) EXPECT_EQ(other->GetController(i)->GetValue(), shell->GetController(i)->GetValue()) << i;
    EXPECT_EQ(StepText(*other, P::kPitch, 36), "A 3") << "a loaded robot names its notes";
}

// Host blocks that end inside a control step (the engine cuts its slices
// at file and bounce boundaries) must not change what comes out: the same
// voice in blocks of 512 and in ragged blocks gives the same output.
TEST_F(FormantPitchShellTest, RaggedHostBlocksGiveTheSameOutputAsWholeOnes) {
    Signal voice(44100);
    for (size_t t = 0; t < voice.size(); ++t) {
        double s = 0.0;
        for (int h = 1; h <= 5; ++h) s += std::sin(2.0 * M_PI * h * 220.0 * static_cast<double>(t) / 44100.0) / h;
        voice[t] = static_cast<float>(0.2 * s);
    }
    auto run = [&](const std::vector<size_t>& sizes) {
        CTestHost own;
        auto shell = Start<Shell>(own, 2, 2);
        shell->SetParameter(P::kPitch, 12.0f);
        shell->FlushParameterChanges();
        Signals outs(2, Signal(voice.size()));
        Signal left = voice, right = voice;
        size_t k = 0;
        for (size_t at = 0, n = 0; at < voice.size(); at += n) {
            n = std::min(sizes[k++ % sizes.size()], voice.size() - at);
            float* in[2] = {left.data() + at, right.data() + at};
            float* out[2] = {outs[0].data() + at, outs[1].data() + at};
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), in, out};
            shell->Process(list);
        }
        return outs;
    };
    const Signals whole = run({512});
    double peak = 0.0;
    for (float y : whole[0]) peak = std::max(peak, std::fabs(static_cast<double>(y)));
    EXPECT_GT(peak, 0.1) << "the voice comes through";
    for (const std::vector<size_t>& sizes : {std::vector<size_t>{1}, {7, 505, 3, 17, 1}, {4097, 15}}) {
        const Signals ragged = run(sizes);
        for (size_t c = 0; c < 2; ++c)
            for (size_t t = 0; t < voice.size(); ++t)
                ASSERT_NEAR(ragged[c][t], whole[c][t], 1e-4f) << "sizes from " << sizes[0] << ", frame " << t;
    }
}

TEST_F(FormantPitchShellTest, DetectedPitchIsOfferedWithItsSizeChecked) {
    auto shell = Start<Shell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    CDataExchange* exchange = shell->GetDSPObject();
    ASSERT_EQ(exchange, static_cast<CDataExchange*>(shell->GetDSP()));
    struct Case { long id, size, index; bool answered; };
    for (const Case c : {Case{1, 12, 0, true}, Case{1, 16, 0, true}, Case{1, 11, 0, false}, Case{1, 0, 0, false},
                         Case{1, 12, 1, false}, Case{2, 12, 0, false}, Case{0, 12, 0, false}})
        EXPECT_EQ(exchange->GetData(c.id, c.size, c.index, false) != nullptr, c.answered)
            << c.id << "/" << c.size << "/" << c.index;
}

// The graph strip's position: ten units a semitone above A 0 (octave 0,
// pitch class 9); no pitch for a negative octave or class.
TEST(FormantPitchShellPosition, DetectedNotesMapToTenUnitsASemitoneFromA0) {
    struct Case { int32_t octave, pitchClass; };
    for (const Case c : {Case{0, 9}, Case{3, 9}, Case{0, 0}, Case{4, 9}, Case{6, 11}, Case{2, 3}}) {
        const int32_t semitonesAboveA0 = 12 * c.octave + c.pitchClass - 9;
        EXPECT_EQ(Shell::PitchPosition(c.octave, c.pitchClass), 10 * semitonesAboveA0) << c.octave << "/" << c.pitchClass;
    }
    EXPECT_EQ(Shell::PitchPosition(3, 9), 360);
    for (const Case c : {Case{-1, -1}, Case{-1, 9}, Case{2, -1}, Case{2, 12}})
        EXPECT_EQ(Shell::PitchPosition(c.octave, c.pitchClass), Shell::kNoPitchShown) << c.octave << "/" << c.pitchClass;
}

}  // namespace
