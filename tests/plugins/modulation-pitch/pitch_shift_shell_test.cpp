// Hobrel II as the host runs it: what the timing presets, manual and
// automatic timing hand to the pitch shifter, semitones plus cents, the
// processing delay the host is told, and a tone that comes out transposed.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/pitch_shift_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"

namespace {

using P = CPitchShiftShell::Parameter;

class PitchShiftShellTest : public ModulationShellTest {};

TEST_F(PitchShiftShellTest, DefaultsTablesAndMarks) {
    auto shell = Start<CPitchShiftShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    // Mix 50 %, +7 semitones, 0 cents, "Speech", "Preset", 10 ms, 1 %, "Normal".
    // The Delay runs in 38 logarithmic steps from 2 to 200 ms, kept to two
    // significant digits: 10 ms lies on the nearest of them.
    const double delayStep = std::round(38.0 * std::log(10.0 / 2.0) / std::log(100.0));
    const double stepValue = 2.0 * std::pow(100.0, delayStep / 38.0);
    const double scale = std::pow(10.0, 1.0 - std::floor(std::log10(stepValue)));
    const float defaults[] = {0.0f, 50.0f, 7.0f, 0.0f, 1.0f, 0.0f, static_cast<float>(std::round(stepValue * scale) / scale),
                              1.0f, 0.0f};
    for (long p = 1; p < P::kParameterCount; ++p) {
        float value = -1.0f;
        shell->GetParameter(p, &value);
        EXPECT_NEAR(value, defaults[p], 1e-3f) << p;
    }
    char text[32] = {};
    shell->GetParameterStepText(P::kTiming, text, sizeof text, 2);
    EXPECT_STREQ(text, "auto  ");
    shell->GetParameterStepText(P::kPrecision, text, sizeof text, 2);
    EXPECT_STREQ(text, "Vocals");
    // The timing settings without a widget of the editor carry the mark.
    for (long p = 1; p < P::kParameterCount; ++p)
        EXPECT_EQ((shell->GetController(p)->GetStateFlags() & kCtrlPlugInMark) != 0, p >= P::kTiming) << p;
    EXPECT_EQ(shell->GetPerformance(), 3.0f);
    CTestHost other;
    auto stereo = Start<CPitchShiftShell>(other, 2, 2);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->GetPerformance(), 4.0f);
    EXPECT_LT(stereo->FindConfiguration(1, 2), 0);
}

TEST_F(PitchShiftShellTest, TimingPresetsManualAndAutoReachTheDSP) {
    auto shell = Start<CPitchShiftShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    struct Case { long precision, timing; float delay, crossfade; float eDelay, eCrossfade, eMode; };
    // A Delay of 0 below means: the controller's own value (it is stepped).
    for (const Case c : {Case{0, 0, 100.0f, 5.0f, 10.0f, 50.0f, 0.0f}, Case{1, 0, 3.0f, 90.0f, 20.0f, 50.0f, 0.0f},
                         Case{2, 0, 100.0f, 5.0f, 30.0f, 66.0f, 0.0f}, Case{2, 1, 40.0f, 20.0f, 0.0f, 20.0f, 0.0f},
                         Case{0, 2, 60.0f, 30.0f, 0.0f, 30.0f, 1.0f}}) {
        shell->SetParameterStep(P::kPrecision, c.precision, 3);
        shell->SetParameterStep(P::kTiming, c.timing, 3);
        shell->SetParameter(P::kDelay, c.delay);
        shell->SetParameter(P::kCrossfade, c.crossfade);
        shell->FlushParameterChanges();
        float setDelay = 0.0f;
        shell->GetParameter(P::kDelay, &setDelay);
        const float delay = c.eDelay > 0.0f ? c.eDelay : setDelay;
        const CPitchShiftShell::Handed& h = shell->GetHanded();
        EXPECT_FLOAT_EQ(h.delayMs, delay) << c.precision << "/" << c.timing;
        EXPECT_FLOAT_EQ(h.crossfade, c.eCrossfade) << c.precision << "/" << c.timing;
        EXPECT_EQ(h.timingMode, c.eMode) << c.precision << "/" << c.timing;
        EXPECT_EQ(shell->GetDelaySamples(), static_cast<long>(std::floor(delay * 44100.0 / 1000.0)))
            << c.precision << "/" << c.timing;
    }
    // Vocals: 30 ms, 1323 samples at 44.1 kHz. The line's half second is a
    // tail; the dry share is not delayed, so no latency is compensated.
    shell->SetParameterStep(P::kPrecision, 2, 3);
    shell->SetParameterStep(P::kTiming, 0, 3);
    shell->FlushParameterChanges();
    EXPECT_EQ(shell->GetDelaySamples(), 1323);
    EXPECT_EQ(shell->GetTailLength(), 22050);
    EXPECT_EQ(shell->GetLatency(), 0);
    // A manual Delay beyond what the DSP runs (80 ms) reports what it runs.
    shell->SetParameterStep(P::kTiming, 1, 3);
    shell->SetParameter(P::kDelay, 200.0f);
    shell->FlushParameterChanges();
    EXPECT_FLOAT_EQ(shell->GetHanded().delayMs, 200.0f);
    EXPECT_EQ(shell->GetDelaySamples(), 3528);
}

TEST_F(PitchShiftShellTest, SemitonesPlusAHundredthOfTheCentsAndAnyChangeRunsTheFullUpdate) {
    auto shell = Start<CPitchShiftShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    struct Case { float semitones, cents, expected; };
    for (const Case c : {Case{7, -50, 6.5f}, Case{7, 20, 7.2f}, Case{-12, -50, -12.5f}, Case{12, 50, 12.5f}}) {
        shell->SetParameter(P::kSemitones, c.semitones);
        shell->SetParameter(P::kCents, c.cents);
        shell->FlushParameterChanges();
        EXPECT_NEAR(shell->GetHanded().semitones, c.expected, 1e-5f) << c.semitones << " " << c.cents;
    }
    // Only Cents changes: still the full update.
    shell->SetParameter(P::kCents, -30.0f);
    shell->FlushParameterChanges();
    EXPECT_NEAR(shell->GetHanded().semitones, 12.0f - 0.3f, 1e-5f);
}

TEST_F(PitchShiftShellTest, AnOctaveUpDoublesATonesFrequency) {
    auto shell = Start<CPitchShiftShell>(host, 1, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kMix, 100.0f);
    shell->SetParameter(P::kSemitones, 12.0f);
    shell->SetParameter(P::kCents, 0.0f);
    shell->FlushParameterChanges();
    shell->ResetDSP();
    Signal tone(88200);
    for (size_t t = 0; t < tone.size(); ++t) tone[t] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 220.0 * t / 44100.0));
    const Signal out = Run(*shell, {tone}, 1)[0];
    int upward = 0;
    for (size_t t = 44101; t < out.size(); ++t) upward += out[t - 1] < 0.0f && out[t] >= 0.0f;
    // One second of a 440 Hz tone; splices may add or lose a crossing or two.
    EXPECT_NEAR(upward, 440, 12);
}

}  // namespace
