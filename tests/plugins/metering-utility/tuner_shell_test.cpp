// Pindo as the host drives it: identity, the reference controller and its
// settings, the reference's way to the DSP, the host's tuning offset, the
// analysis that runs only when someone looks, and the light needle.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/tuner_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kDsp = 2;
using Reading = CTunerShell::TReading;

class TuningHost : public CTestHost {
public:
    int8_t GetTuningOffset() override { return offset; }
    int8_t offset = 0;
};

class TunerShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
        ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CTunerShell> Start(long channels) {
        std::unique_ptr<CTunerShell> shell(dynamic_cast<CTunerShell*>(CPlugTab::CreateByID(CTunerShell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels))) << channels;
        EXPECT_EQ(shell->Init(), 0) << channels;
        return shell;
    }

    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(record.data());
        return record;
    }

    // Seconds of a stereo sine through the shell's process entry.
    void Play(CPlugInShell& shell, double hz, double seconds) {
        constexpr long kBlock = 1024;
        std::vector<float> left(kBlock), right(kBlock);
        for (long done = 0; done < static_cast<long>(seconds * kRate); done += kBlock) {
            for (long j = 0; j < kBlock; ++j)
                left[j] = right[j] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * (phase_++) / kRate));
            float* channels[] = {left.data(), right.data()};
            TBufferList list{static_cast<int32_t>(done), kBlock, channels, channels};
            shell.Process(list);
        }
    }

    static float Reference(CPlugInShell& shell) {
        float value = 0.0f;
        shell.GetParameter(CTunerShell::kReference, &value);
        return value;
    }

    TuningHost host;
    long phase_ = 0;
};

TEST_F(TunerShellTest, IdentityReferenceControllerAndConfigurations) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Pindo");
    EXPECT_STREQ(shell->GetCategory(), "Metering");
    EXPECT_EQ(shell->GetPlugInID(), 239);
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetPerformance(), 2.0f);
    EXPECT_EQ(shell->GetDelaySamples(), 0);
    EXPECT_EQ(shell->GetControllerCount(), 2);
    char text[64];
    shell->GetParameterName(CTunerShell::kReference, text, sizeof text);
    EXPECT_STREQ(text, "Reference");
    EXPECT_EQ(shell->GetParameterMaxStep(CTunerShell::kReference), 600);
    EXPECT_EQ(Reference(*shell), 440.0f);
    // 0.1 Hz steps from 410 Hz, shown with one decimal.
    shell->GetParameterStepText(CTunerShell::kReference, text, sizeof text, 1);
    EXPECT_STREQ(text, "410.1");
    shell->GetParameterStepText(CTunerShell::kReference, text, sizeof text, 600);
    EXPECT_STREQ(text, "470.0");
    // Values beyond the range cannot be set.
    shell->SetParameter(CTunerShell::kReference, 400.0f);
    EXPECT_FLOAT_EQ(Reference(*shell), 410.0f);
    shell->SetParameter(CTunerShell::kReference, 480.0f);
    EXPECT_FLOAT_EQ(Reference(*shell), 470.0f);

    // Mono, stereo and every surround layout, in equals out.
    for (long channels : {1L, 2L, 4L, 6L, 7L, 8L}) EXPECT_NE(Start(channels), nullptr) << channels;
    auto probe = std::unique_ptr<CTunerShell>(dynamic_cast<CTunerShell*>(CPlugTab::CreateByID(239)));
    EXPECT_LT(probe->FindConfiguration(1, 2), 0);
    EXPECT_LT(probe->FindConfiguration(3, 3), 0);
}

TEST_F(TunerShellTest, SettingsKeepTheReferenceAndRefuseOtherRecords) {
    auto shell = Start(2);
    shell->SetParameter(CTunerShell::kReference, 452.3f);
    const std::vector<unsigned char> record = Export(*shell);

    auto other = Start(1);
    ASSERT_TRUE(other->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    EXPECT_NEAR(Reference(*other), 452.3f, 0.001f);

    std::vector<unsigned char> truncated(record.begin(), record.begin() + 10);
    other->SetParameter(CTunerShell::kReference, 430.0f);
    EXPECT_FALSE(other->ImportSetting(truncated.data(), static_cast<long>(truncated.size()), 0));
    EXPECT_NEAR(Reference(*other), 430.0f, 0.001f);
    std::vector<unsigned char> foreign = record;
    foreign[23] ^= 0x01;  // the plug-in ID's last byte
    EXPECT_FALSE(other->ImportSetting(foreign.data(), static_cast<long>(foreign.size()), 0));
    EXPECT_NEAR(Reference(*other), 430.0f, 0.001f);
}

TEST_F(TunerShellTest, TheAnalysisRunsOnlyWhenTheEditorShowsOrTheHostAsks) {
    auto shell = Start(2);
    Play(*shell, 440.0, 1.0);
    EXPECT_TRUE(shell->GetTunerFX()->IsAnalysisSuspended());
    EXPECT_EQ(shell->GetExchangeLong(CTunerFX::kDetected, 0, kDsp), 0);

    shell->SetHostFlag(true);
    Play(*shell, 440.0, 1.0);
    EXPECT_FALSE(shell->GetTunerFX()->IsAnalysisSuspended());
    EXPECT_EQ(shell->GetExchangeLong(CTunerFX::kDetected, 0, kDsp), 1);
    // The refresh reads the DSP: A of octave 3 (frames count from 1), in tune.
    shell->IdleHook();
    EXPECT_EQ(shell->GetShownNoteFrame(), 10);
    EXPECT_EQ(shell->GetShownOctaveFrame(), 4);
    EXPECT_EQ(shell->GetCurrentLight(), CTunerShell::kCentreLight);

    // When blocks stop coming the display blanks.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    shell->IdleHook();
    EXPECT_EQ(shell->GetShownNoteFrame(), -1);
    EXPECT_EQ(shell->GetShownOctaveFrame(), -1);
}

TEST_F(TunerShellTest, RefreshesWithoutNewResultsKeepTheNeedlesCourse) {
    auto shell = Start(2);
    shell->SetHostFlag(true);
    const double hz = 440.0 * std::exp2(20.0 / 1200.0);  // light 25
    Play(*shell, hz, 1.0);
    shell->IdleHook();
    for (int i = 0; i < 50; ++i) {
        Play(*shell, hz, 0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        shell->IdleHook();
        // A second refresh before the next block: nothing new to average.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        shell->IdleHook();
    }
    EXPECT_EQ(shell->GetCurrentLight(), CTunerShell::LightForCents(20.0f));
}

TEST_F(TunerShellTest, ANewReferenceWaitsForTheRefreshAndReachesTheDSP) {
    auto shell = Start(2);
    shell->SetHostFlag(true);
    shell->SetParameter(CTunerShell::kReference, 450.0f);
    Play(*shell, 450.0, 0.5);
    CTunerFX* fx = shell->GetTunerFX();
    EXPECT_FLOAT_EQ(fx->GetReference(), 450.0f);
    EXPECT_TRUE(fx->IsReferencePending());
    EXPECT_EQ(shell->GetExchangeLong(CTunerFX::kDetected, 0, kDsp), 0);
    shell->IdleHook();  // asks for it; the next block applies it
    Play(*shell, 450.0, 1.0);
    EXPECT_FALSE(fx->IsReferencePending());
    shell->GetExchangeFloat(CTunerFX::kMeanCents, 0, kDsp);
    Play(*shell, 450.0, 1.0);
    EXPECT_EQ(shell->GetExchangeLong(CTunerFX::kDetected, 0, kDsp), 1);
    EXPECT_EQ(shell->GetExchangeFloat(CTunerFX::kSemitone, 0, kDsp), 9.0f);
    EXPECT_NEAR(shell->GetExchangeFloat(CTunerFX::kMeanCents, 0, kDsp), 0.0f, 0.5f);
}

TEST_F(TunerShellTest, TheHostsTuningOffsetMovesTheReference) {
    auto shell = Start(2);
    struct Case {
        int8_t cents;
        float hz;
    };
    for (const Case c : {Case{12, 440.0f * std::exp2(12.0f / 1200.0f)}, Case{-40, 440.0f * std::exp2(-40.0f / 1200.0f)},
                         Case{0, 440.0f}}) {
        host.offset = c.cents;
        shell->IdleHook();
        EXPECT_NEAR(Reference(*shell), c.hz, 0.05f) << int(c.cents);
    }
    // An unchanged offset leaves a reference the user set alone.
    shell->SetParameter(CTunerShell::kReference, 415.0f);
    shell->IdleHook();
    EXPECT_FLOAT_EQ(Reference(*shell), 415.0f);
}

TEST(TunerLights, CentsPickTheirLight) {
    struct Case {
        float cents;
        long light;
    };
    const Case cases[] = {
        {0.0f, 15},   {3.0f, 18},    {-3.0f, 13},  {-1.0f, 15},  {7.0f, 22},    {8.0f, 22},   {9.0f, 23},
        {12.0f, 23},  {13.0f, 24},   {22.4f, 25},  {23.0f, 26},  {32.0f, 27},   {37.0f, 28},  {45.0f, 29},
        {46.0f, 30},  {50.0f, 30},   {75.0f, 30},  {-8.0f, 8},   {-46.0f, 1},   {-46.5f, 0},  {-49.0f, 0},
        {-60.0f, 0},  {std::nanf(""), 15},
    };
    for (const Case& c : cases) EXPECT_EQ(CTunerShell::LightForCents(c.cents), c.light) << c.cents;
    // The flat side mirrors the sharp side around the centre.
    for (int cents = 1; cents <= 49; ++cents)
        EXPECT_EQ(CTunerShell::LightForCents(-cents - 1.0f), 30 - CTunerShell::LightForCents(cents + 0.0f)) << cents;
}

class TunerNeedleTest : public TunerShellTest {
protected:
    void SetUp() override {
        TunerShellTest::SetUp();
        shell = Start(2);
    }
    // Shows A4 at `cents` for `steps` refreshes of a tenth of a second.
    void Hold(float cents, int steps, float semitone = 9.0f) {
        for (int i = 0; i < steps; ++i) shell->ShowReading(Reading{true, 3.0f, semitone, cents}, 0.1f);
    }
    std::unique_ptr<CTunerShell> shell;
};

TEST_F(TunerNeedleTest, SteadyTonesSettleOnTheirLights) {
    struct Case {
        float cents;
        long light;
    };
    for (const Case c : {Case{3.0f, 18}, Case{-3.0f, 13}, Case{50.0f, 30}, Case{-46.5f, 0}}) {
        shell->ShowReading(Reading{}, 0.1f);  // nothing: back to the centre
        Hold(c.cents, 40);
        EXPECT_EQ(shell->GetCurrentLight(), c.light) << c.cents;
        EXPECT_FLOAT_EQ(shell->GetNeedlePosition(), static_cast<float>(c.light)) << c.cents;
    }
}

TEST_F(TunerNeedleTest, AJumpMovesFastUntilCloseThenSlowly) {
    Hold(-40.0f, 40);
    ASSERT_FLOAT_EQ(shell->GetNeedlePosition(), 1.0f);
    // To light 29: 1.5 lights a tenth while more than 1.5 lights away...
    Hold(40.0f, 1);
    EXPECT_NEAR(shell->GetNeedlePosition(), 2.5f, 1e-4f);
    Hold(40.0f, 17);
    EXPECT_NEAR(shell->GetNeedlePosition(), 28.0f, 1e-3f);
    EXPECT_EQ(shell->GetCurrentLight(), 28);
    // ...then 0.3 lights a tenth.
    Hold(40.0f, 1);
    EXPECT_NEAR(shell->GetNeedlePosition(), 28.3f, 1e-3f);
    Hold(40.0f, 2);
    EXPECT_NEAR(shell->GetNeedlePosition(), 28.9f, 1e-3f);
    EXPECT_EQ(shell->GetCurrentLight(), 29);
    Hold(40.0f, 1);
    EXPECT_FLOAT_EQ(shell->GetNeedlePosition(), 29.0f);
}

TEST_F(TunerNeedleTest, ANewNoteRestartsTheNeedleFromTheCentre) {
    Hold(40.0f, 40);
    ASSERT_EQ(shell->GetCurrentLight(), 29);
    Hold(-40.0f, 1, 10.0f);  // A# now, flat
    EXPECT_EQ(shell->GetShownNoteFrame(), 11);
    EXPECT_NEAR(shell->GetNeedlePosition(), 13.5f, 1e-4f);  // one step of 1.5 from 15
    EXPECT_EQ(shell->GetCurrentLight(), 14);

    shell->ShowReading(Reading{}, 0.1f);
    EXPECT_EQ(shell->GetShownNoteFrame(), -1);
    EXPECT_EQ(shell->GetShownOctaveFrame(), -1);
    EXPECT_FLOAT_EQ(shell->GetNeedlePosition(), 15.0f);
    // Octaves above 7 share the last frame.
    shell->ShowReading(Reading{true, 9.0f, 0.0f, 0.0f}, 0.1f);
    EXPECT_EQ(shell->GetShownOctaveFrame(), 8);
}

}  // namespace
