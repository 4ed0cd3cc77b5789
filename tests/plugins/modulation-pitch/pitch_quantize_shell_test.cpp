// Intonara as the host runs it: its parameter table, the note grid that a
// scale or chord writes, the user scale and root it remembers, what reaches
// the DSP and when, its settings, and a tone pulled onto the allowed note.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugins/modulation-pitch/pitch_quantize_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

using Shell = CPitchQuantizeShell;
using P = CPitchQuantizeShell::Parameter;

// Menu entry positions of the Scale/Chord Type.
constexpr long kUserEntry = 0, kChromaticEntry = 1, kMajorChordEntry = 7, kDroneEntry = 39, kSingleEntry = 40;
constexpr long kRootA = 10, kRootG = 8;

class PitchQuantizeShellTest : public ModulationShellTest {
protected:
    static void Choose(Shell& shell, long index, long step) { shell.SetParameterStep(index, step, kReasonUser); }

    // The pitch classes whose Use switch is on.
    static std::set<int> Used(Shell& shell) {
        std::set<int> used;
        for (int p = 0; p < 12; ++p)
            if (shell.GetController(P::kUseC + p)->GetValue() != 0.0f) used.insert(p);
        return used;
    }

    static std::set<int> Above(int root, const std::vector<int>& intervals) {
        std::set<int> classes;
        for (int i : intervals) classes.insert((root + i) % 12);
        return classes;
    }

    static long Step(Shell& shell, long index) { return shell.GetController(index)->GetCurrentStep(); }
};

TEST_F(PitchQuantizeShellTest, IdentityTableAndDefaults) {
    auto shell = Start<Shell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->HasEditor(), 1) << "its own editor";
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetControllerCount(), 59);
    EXPECT_EQ(shell->GetPerformance(), 12.0f);
    // The DSP's read lead, told to the host for compensation.
    EXPECT_EQ(shell->GetDelaySamples(), 2048);
    EXPECT_EQ(shell->GetLatency(), 2048);
    EXPECT_EQ(shell->GetController(59), nullptr);
    EXPECT_EQ(shell->GetController(-1), nullptr);
    std::set<long> filled = {4, 17, 18, 27, 31, 37, 44, 57, 58};
    for (long i = 5; i <= 16; ++i) filled.insert(i);
    for (long i = 45; i <= 56; ++i) filled.insert(i);
    for (long i = 0; i < 59; ++i) EXPECT_EQ(shell->GetController(i) != nullptr, filled.count(i) == 1) << i;

    struct Case { long index; const char* name; float value; };
    // Response runs 0 .. 999 ms as 999 (0.028 t + 0.972 t^2) over 100 steps:
    // its default is the step nearest to 118 ms.
    double nearest = 0.0;
    for (int s = 0; s <= 100; ++s) {
        const double t = s / 100.0, v = 999.0 * (0.028 * t + 0.972 * t * t);
        if (std::fabs(v - 118.0) < std::fabs(nearest - 118.0)) nearest = v;
    }
    for (const Case c : {Case{4, "Reference", 0}, Case{5, "Use C", 1}, Case{16, "Use B", 1}, Case{17, "Root Note", 0},
                         Case{18, "Scale/Chord Type", 1}, Case{27, "Detune", 0}, Case{37, "Bypass all", 0},
                         Case{44, "Use Global Tuning", 1}, Case{45, "Bypass C", 0}, Case{56, "Bypass B", 0},
                         Case{57, "Pitch Range", 0}, Case{58, "Display Pitch", 0}}) {
        char name[64] = {};
        shell->GetParameterName(c.index, name, sizeof name);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(shell->GetController(c.index)->GetValue(), c.value) << c.name;
    }
    EXPECT_NEAR(shell->GetController(P::kResponse)->GetValue(), nearest, 0.5);
    EXPECT_EQ(shell->GetController(P::kScaleType)->GetStateFlags() & 6u, 6u);
    char text[32] = {};
    shell->GetParameterStepText(P::kScaleType, text, sizeof text, 3);
    EXPECT_STREQ(text, "major add b7 scale");
    shell->GetParameterStepText(P::kBypassC + 1, text, sizeof text, 1);
    EXPECT_STREQ(text, "bypass");
    // Only "none" can be chosen as the root until a scale or chord is.
    EXPECT_TRUE(shell->IsParameterStepEnabled(P::kRootNote, 0));
    for (long n = 1; n <= 12; ++n) EXPECT_FALSE(shell->IsParameterStepEnabled(P::kRootNote, n)) << n;
    // Mono and stereo, never one into two.
    EXPECT_LT(shell->FindConfiguration(1, 2), 0);
    CTestHost other;
    EXPECT_NE(Start<Shell>(other, 2, 2), nullptr);
}

TEST_F(PitchQuantizeShellTest, EveryScaleAndChordWritesItsPitchClassesOnTheRoot) {
    auto shell = Start<Shell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    // Entry position, then the semitones above the root that it allows.
    const std::vector<std::vector<int>> table = {
        {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 2, 4, 5, 7, 9, 11}, {0, 2, 4, 5, 7, 9, 10, 11},
        {0, 2, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 11}, {0, 2, 3, 5, 7, 9, 11}, {0, 4, 7}, {0, 4, 7, 9},
        {0, 2, 4, 7, 9}, {0, 4, 7, 10}, {0, 5, 7, 10}, {0, 4, 6, 10}, {0, 1, 4, 7, 10}, {0, 2, 4, 7, 10},
        {0, 3, 4, 7, 10}, {0, 4, 6, 7, 10}, {0, 4, 7, 8, 10}, {0, 4, 7, 9, 10}, {0, 4, 7, 11}, {0, 2, 4, 7, 11},
        {0, 4, 6, 7, 11}, {0, 2, 4, 7}, {0, 3, 7}, {0, 3, 7, 9}, {0, 3, 7, 10}, {0, 3, 6, 10}, {0, 2, 3, 7, 10},
        {0, 3, 5, 7, 10}, {0, 3, 7, 11}, {0, 2, 3, 7, 11}, {0, 2, 3, 7}, {0, 3, 6}, {0, 3, 6, 9}, {0, 4, 8},
        {0, 4, 8, 10}, {0, 4, 8, 11}, {0, 2, 7}, {0, 5, 7}, {0, 7}, {0}};
    ASSERT_EQ(table.size(), 41u);
    Choose(*shell, P::kScaleType, kMajorChordEntry);
    Choose(*shell, P::kRootNote, kRootG);
    for (long entry = 2; entry < 41; ++entry) {
        Choose(*shell, P::kScaleType, entry);
        EXPECT_EQ(Used(*shell), Above(7, table[entry])) << "entry " << entry;
        EXPECT_EQ(Step(*shell, P::kRootNote), kRootG) << "entry " << entry;
    }
    // "chromatic" forgets the root; the next chord brings it back.
    Choose(*shell, P::kScaleType, kChromaticEntry);
    EXPECT_EQ(Used(*shell), Above(0, table[1]));
    EXPECT_EQ(Step(*shell, P::kRootNote), 0);
    EXPECT_EQ(shell->GetRememberedRoot(), static_cast<float>(kRootG));
    Choose(*shell, P::kScaleType, kDroneEntry);
    EXPECT_EQ(Step(*shell, P::kRootNote), kRootG);
    EXPECT_EQ(Used(*shell), (std::set<int>{7, 2})) << "drone on G: G and D";
    Choose(*shell, P::kScaleType, kSingleEntry);
    EXPECT_EQ(Used(*shell), (std::set<int>{7}));
}

TEST_F(PitchQuantizeShellTest, RootUserScaleAndForgottenRoot) {
    auto shell = Start<Shell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    // "maj chord" with root "none" builds on C and makes the notes selectable.
    Choose(*shell, P::kScaleType, kMajorChordEntry);
    EXPECT_EQ(Used(*shell), (std::set<int>{0, 4, 7}));
    EXPECT_EQ(Step(*shell, P::kRootNote), 0);
    EXPECT_FALSE(shell->IsParameterStepEnabled(P::kRootNote, 0));
    EXPECT_TRUE(shell->IsParameterStepEnabled(P::kRootNote, kRootA));

    // Back to "chromatic" without a root keeps the notes selectable; a root
    // chosen then turns the type into "major scale" on that root.
    Choose(*shell, P::kScaleType, kChromaticEntry);
    EXPECT_EQ(Used(*shell).size(), 12u);
    shell->SetParameter(P::kRootNote, static_cast<float>(kRootA));
    EXPECT_EQ(Step(*shell, P::kRootNote), kRootA);
    EXPECT_EQ(shell->GetController(P::kScaleType)->GetValue(), static_cast<float>(Shell::kMajorScale));
    EXPECT_EQ(Used(*shell), Above(9, {0, 2, 4, 5, 7, 9, 11})) << "A, B, C#, D, E, F#, G#";

    // A hand-made switch: user scale, stored, and the root forgotten.
    Choose(*shell, P::kUseC + 1, 1);  // C# was already on: D# instead
    Choose(*shell, P::kUseC + 3, 1);
    std::set<int> handMade = Above(9, {0, 2, 4, 5, 7, 9, 11});
    handMade.insert(3);
    EXPECT_EQ(Used(*shell), handMade);
    EXPECT_EQ(Step(*shell, P::kScaleType), kUserEntry);
    EXPECT_EQ(Step(*shell, P::kRootNote), 0);
    EXPECT_TRUE(shell->IsParameterStepEnabled(P::kRootNote, 0));
    for (long n = 1; n <= 12; ++n) EXPECT_FALSE(shell->IsParameterStepEnabled(P::kRootNote, n)) << n;
    for (int p = 0; p < 12; ++p) EXPECT_EQ(shell->GetUserScale()[p], handMade.count(p) ? 1.0f : 0.0f) << p;

    // A chord in between, then "user scale" restores the hand-made switches.
    Choose(*shell, P::kScaleType, kSingleEntry);
    EXPECT_EQ(Step(*shell, P::kRootNote), kRootA) << "the remembered root comes back";
    EXPECT_EQ(Used(*shell), (std::set<int>{9}));
    Choose(*shell, P::kScaleType, kUserEntry);
    EXPECT_EQ(Used(*shell), handMade);
    EXPECT_EQ(Step(*shell, P::kRootNote), 0);
}

TEST_F(PitchQuantizeShellTest, AHostRootOnAFreshChromaticGridBringsAMajorScale) {
    // Straight after init only "none" is open; the editor's own choice of a
    // note is still refused, a host's is taken by either host entry point.
    auto editorSide = Start<Shell>(host, 1, 1);
    ASSERT_NE(editorSide, nullptr);
    Choose(*editorSide, P::kRootNote, kRootA);
    EXPECT_EQ(Step(*editorSide, P::kRootNote), 0);
    EXPECT_EQ(Used(*editorSide).size(), 12u);

    for (bool byStep : {false, true}) {
        CTestHost ownHost;
        auto shell = Start<Shell>(ownHost, 1, 1);
        ASSERT_NE(shell, nullptr);
        if (byStep) shell->SetParameterStepFromHost(P::kRootNote, kRootA, kReasonUser);
        else shell->SetParameter(P::kRootNote, static_cast<float>(kRootA));
        EXPECT_EQ(Step(*shell, P::kRootNote), kRootA) << byStep;
        EXPECT_EQ(shell->GetController(P::kScaleType)->GetValue(), static_cast<float>(Shell::kMajorScale)) << byStep;
        EXPECT_EQ(Used(*shell), Above(9, {0, 2, 4, 5, 7, 9, 11})) << "A, B, C#, D, E, F#, G#";
        // As after any scale with a root: the notes open, "none" closed.
        EXPECT_FALSE(shell->IsParameterStepEnabled(P::kRootNote, 0)) << byStep;
        for (long n = 1; n <= 12; ++n) EXPECT_TRUE(shell->IsParameterStepEnabled(P::kRootNote, n)) << n;
    }
}

TEST_F(PitchQuantizeShellTest, TheDSPLearnsChangesAtTheNextBlockOnly) {
    auto shell = Start<Shell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    CPitchQuantizeDSP* dsp = shell->GetDSP();
    ASSERT_NE(dsp, nullptr);
    shell->SetParameter(P::kDetune, 25.0f);
    shell->SetParameter(P::kBypassAll, 1.0f);
    EXPECT_EQ(dsp->GetDetune(), 0.0f) << "nothing reaches the DSP from the changing thread";
    EXPECT_FALSE(dsp->Detector().hold);
    Run(*shell, {Signal(64, 0.0f)}, 1);
    EXPECT_FLOAT_EQ(dsp->GetDetune(), std::exp2(25.0f / 1200.0f) - 1.0f);
    EXPECT_TRUE(dsp->Detector().hold);
}

TEST_F(PitchQuantizeShellTest, SettingsRoundTripAndDamagedSettingsAreRefused) {
    auto shell = Start<Shell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    Choose(*shell, P::kScaleType, kMajorChordEntry);
    Choose(*shell, P::kRootNote, kRootA);
    shell->SetParameter(P::kReference, 12.0f);
    shell->SetParameter(P::kBypassC + 4, 1.0f);
    shell->SetParameter(P::kPitchRange, 1.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    ASSERT_GT(setting.size(), 0u);
    shell->ExportSetting(setting.data());

    CTestHost otherHost;
    auto other = Start<Shell>(otherHost, 2, 2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    EXPECT_FALSE(other->ImportSetting(nullptr, 0, 0));
    EXPECT_EQ(Used(*other).size(), 12u) << "a refused setting changes nothing";
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    for (long i = 1; i < 59; ++i) {
        if (!shell->GetController(i)) continue;
        EXPECT_EQ(other->GetController(i)->GetValue(), shell->GetController(i)->GetValue()) << i;
    }
    EXPECT_EQ(Used(*other), Above(9, {0, 4, 7}));
}

TEST_F(PitchQuantizeShellTest, DetectorResultsAreOfferedThroughTheShellWithTheirSizesChecked) {
    auto shell = Start<Shell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    CDataExchange* exchange = shell->GetDSPObject();
    ASSERT_EQ(exchange, static_cast<CDataExchange*>(shell->GetDSP()));
    struct Case { long id, size; bool answered; };
    for (const Case c : {Case{1, 4, true}, Case{1, 3, false}, Case{2, 16, true}, Case{2, 15, false},
                         Case{3, 16, true}, Case{3, 12, false}, Case{4, 4, true}, Case{4, 0, false},
                         Case{0, 16, false}, Case{5, 16, false}, Case{-1, 16, false}}) {
        EXPECT_EQ(exchange->GetData(c.id, c.size, 0, false) != nullptr, c.answered) << c.id << "/" << c.size;
    }
}

// Silence has no pitch: the results name no note and no deviation, and
// getting there converts no infinite logarithm to an integer.
TEST_F(PitchQuantizeShellTest, SilenceAtTheDefaultsNamesNoNote) {
    auto shell = Start<Shell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    Run(*shell, {Signal(4096, 0.0f)}, 1);
    CDataExchange* exchange = shell->GetDSPObject();
    for (long id : {2L, 3L}) {
        const auto* words = static_cast<const int32_t*>(exchange->GetData(id, 16, 0, false));
        ASSERT_NE(words, nullptr) << id;
        EXPECT_EQ(words[0], -1) << "octave of result " << id;
        EXPECT_EQ(words[1], -1) << "pitch class of result " << id;
        EXPECT_EQ(words[2], 0) << "cents of result " << id;
        EXPECT_EQ(words[3], 0) << "correction of result " << id;
    }
}

// A sine 40 cents above A4 comes out on the one note allowed, unless that
// note is bypassed.
TEST_F(PitchQuantizeShellTest, AToneIsPulledOntoTheAllowedNoteAndABypassedNoteIsLeft) {
    const double input = 440.0 * std::exp2(40.0 / 1200.0);
    Signal tone(3 * 44100);
    for (size_t t = 0; t < tone.size(); ++t) {
        const double phase = 2.0 * std::numbers::pi * input * t / 44100.0;
        tone[t] = static_cast<float>(0.5 * std::sin(phase));
    }
    // Frequency from the upward zero crossings of the last second.
    auto frequency = [](const Signal& out) {
        std::vector<double> crossings;
        for (size_t t = out.size() - 44100; t < out.size(); ++t)
            if (out[t - 1] < 0.0f && out[t] >= 0.0f)
                crossings.push_back(t - 1 + out[t - 1] / static_cast<double>(out[t - 1] - out[t]));
        return crossings.size() < 2 ? 0.0 : (crossings.size() - 1) * 44100.0 / (crossings.back() - crossings.front());
    };
    struct Case { long rootEntry; bool bypassRoot; double expected; };
    for (const Case c : {Case{kRootA, false, 440.0}, Case{kRootA + 1, false, 440.0 * std::exp2(1.0 / 12.0)},
                         Case{kRootA, true, input}}) {
        CTestHost caseHost;
        auto shell = Start<Shell>(caseHost, 1, 1);
        ASSERT_NE(shell, nullptr);
        Choose(*shell, P::kScaleType, kSingleEntry);
        Choose(*shell, P::kRootNote, c.rootEntry);
        if (c.bypassRoot) shell->SetParameter(P::kBypassC + c.rootEntry - 1, 1.0f);
        const Signal out = Run(*shell, {tone}, 1)[0];
        // Crossings of a tone with overtones: the fundamental's period still
        // rules, so the count holds to a few cents.
        EXPECT_NEAR(1200.0 * std::log2(frequency(out) / c.expected), 0.0, 8.0) << c.rootEntry << " " << c.bypassRoot;
    }
}

}  // namespace

namespace {

// A host whose tuning is 12 cents above standard pitch.
struct SharpHost : CTestHost {
    int8_t GetTuningOffset() override { return 12; }
};

TEST_F(PitchQuantizeShellTest, UseGlobalTuningMakesTheReferenceFollowTheHost) {
    SharpHost sharp;
    auto shell = Start<Shell>(sharp, 1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kGlobalTuning, 0.0f);
    shell->SetParameter(P::kReference, -20.0f);
    shell->FollowHostTuning();
    EXPECT_EQ(shell->GetController(P::kReference)->GetValue(), -20.0f) << "off: typed by hand";
    shell->SetParameter(P::kGlobalTuning, 1.0f);
    shell->FollowHostTuning();
    EXPECT_EQ(shell->GetController(P::kReference)->GetValue(), 12.0f);
}

}  // namespace

namespace {

// A host that asks for the easy faces sets the host flag before init: the
// plug-in is Kantile, and its editor is the easy view with a row for every
// parameter in controller order, each row of the kind its controller asks
// for, one below the other inside the editor.
TEST_F(PitchQuantizeShellTest, HostFlagGivesKantileWithItsMainParametersAsEasyViewRows) {
    auto full = Start<Shell>(host, 1, 1);
    ASSERT_NE(full, nullptr);
    EXPECT_STREQ(full->GetLongName(), "Intonara");
    EXPECT_FALSE(full->IsEasyLayout());
    EXPECT_TRUE(full->GetEasyRows().empty());

    auto shell = Start<Shell>(host, 1, 1, 0, true);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Kantile");
    EXPECT_STREQ(shell->GetShortName(), "Kantile");
    ASSERT_TRUE(shell->IsEasyLayout());
    EXPECT_EQ(shell->GetControllerCount(), 59) << "the same parameters as Intonara";

    // The main settings in controller order; the per-note switches follow
    // the scale or chord, and there is no pitch display to choose for.
    const auto& rows = shell->GetEasyRows();
    std::vector<long> shown;
    const std::vector<long> parameters = {P::kReference, P::kRootNote,   P::kScaleType,    P::kDetune,
                                          P::kResponse,  P::kBypassAll, P::kGlobalTuning, P::kPitchRange};
    for (const Shell::TEasyRow& row : rows) shown.push_back(row.parameter);
    EXPECT_EQ(shown, parameters);

    using Kind = Shell::EasyRowKind;
    // Switches named off/on are pairs of buttons; one whose first step's
    // name the second button would cover (normal/low) is a menu, as are the
    // root and the scale or chord; what is not a menu is a slider.
    const std::set<long> buttons = {P::kBypassAll, P::kGlobalTuning},
                         sliders = {P::kReference, P::kDetune, P::kResponse};
    const auto size = shell->GetEditorSize();
    EXPECT_EQ(size.width, 290);
    long nextId = 7, nextY = 15;
    for (const Shell::TEasyRow& row : rows) {
        SCOPED_TRACE(row.parameter);
        CCTRLController* controller = shell->GetController(row.parameter);
        const long steps = shell->GetParameterMaxStep(row.parameter) + 1;
        const bool menu = dynamic_cast<CCTRLMenu*>(controller) != nullptr;
        EXPECT_EQ(menu, sliders.count(row.parameter) == 0);
        const Kind expected = sliders.count(row.parameter) ? Kind::kSlider
                              : buttons.count(row.parameter) ? Kind::kButtons
                                                             : Kind::kMenu;
        EXPECT_EQ(row.kind, expected);
        if (row.kind == Kind::kSlider) {
            // The texts under the slider are the ends of its range.
            float low = 0, high = 0;
            ASSERT_TRUE(shell->ParameterStepToValue(row.parameter, 0, &low));
            ASSERT_TRUE(shell->ParameterStepToValue(row.parameter, steps - 1, &high));
            EXPECT_EQ(std::stof(row.leftText), low);
            EXPECT_EQ(std::stof(row.rightText), high);
        }
        // Each row's ids and room start past the row before it.
        EXPECT_GE(row.firstId, nextId);
        EXPECT_GE(row.y, nextY);
        nextId = row.firstId + (row.kind == Kind::kSlider ? 8 : row.kind == Kind::kMenu ? 2 : 6);
        nextY = row.y + (row.kind == Kind::kSlider ? 45 : row.kind == Kind::kMenu ? 40 : 30);
    }
    // The last row ends above the frame's bottom piece, 15 pixels above the
    // editor's lower edge.
    EXPECT_LE(nextY, size.height - 15);
    EXPECT_GT(shell->GetControlCount(), nextId + 12) << "the frame's ids come after the rows'";
}

}  // namespace
