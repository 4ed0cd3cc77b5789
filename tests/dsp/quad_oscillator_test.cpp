// The building blocks of the frequency shifter: the sine/cosine oscillator,
// the control-to-audio interpolator and the soft clipper of its feedback.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/approx_tanh.h"
#include "dsp/control_interpolator.h"
#include "dsp/quad_oscillator.h"
#include "plugin-framework/proc_data.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The series the clipper evaluates, written out in double precision.
double SeriesTanh(double x) {
    const double s = x >= 0 ? 1.0 : -1.0, y = 2.0 * std::fabs(x);
    const double e = 1 + y + 0.5 * y * y + 0.1666667 * y * y * y + 0.04166667 * std::pow(y, 4) + 0.0083 * std::pow(y, 5);
    return s * (e - 1) / (e + 1);
}

TEST(ApproxTanh, FollowsItsTruncatedSeriesAndStaysOdd) {
    EXPECT_EQ(ApproxTanh(0.0f), 0.0f);
    EXPECT_NEAR(ApproxTanh(0.5f), 0.46188f, 1e-5f);
    EXPECT_NEAR(ApproxTanh(1.0f), 0.75803f, 1e-5f);
    for (const float x : {0.01f, 0.3f, 0.5f, 1.0f, 2.5f, 6.0f}) {
        EXPECT_NEAR(ApproxTanh(x), SeriesTanh(x), 2e-6) << x;
        EXPECT_EQ(ApproxTanh(-x), -ApproxTanh(x)) << x;
        EXPECT_LT(std::fabs(ApproxTanh(x)), 1.0f) << x;
    }
    EXPECT_NEAR(ApproxTanh(40.0f), 1.0f, 1e-6f);
    // Where the series overflows the limit itself comes out, not NaN.
    EXPECT_EQ(ApproxTanh(1e12f), 1.0f);
    EXPECT_EQ(ApproxTanh(-3e38f), -1.0f);
}

struct OscillatorRig {
    explicit OscillatorRig(long frames, long controlBlock = 32) : context(frames), sine(frames), second(frames) {
        context.SetSampleRate(48000.0f);
        context.SetControlBlock(controlBlock);
        context.BeginBlock(frames, 0);
        increment.assign(context.GetControlSteps(frames), 0.0f);
        oscillator.SetInput(CQuadOscillator::kIncrementInput, increment.data());
        oscillator.SetOutput(CQuadOscillator::kSineOutput, sine.data());
        oscillator.SetOutput(CQuadOscillator::kSecondOutput, second.data());
    }
    CProcData context;
    std::vector<float> sine, second, increment;
    CQuadOscillator oscillator{&context};
};

TEST(QuadOscillator, ReadsSineAndCosineOfThePhase) {
    OscillatorRig rig(512);
    const float inc = 3.37f;  // table entries per sample, a non-integer step
    rig.increment.assign(rig.increment.size(), inc);
    rig.oscillator.Process();
    for (long k = 0; k < 512; ++k) {
        const double angle = kTwoPi * std::fmod(k * static_cast<double>(inc), 1024.0) / 1024.0;
        EXPECT_NEAR(rig.sine[k], std::sin(angle), 2e-5) << k;
        EXPECT_NEAR(rig.second[k], std::cos(angle), 2e-5) << k;
    }
}

TEST(QuadOscillator, PhaseOffsetTurnsTheSecondOutput) {
    struct Case {
        float turns;
        double shift;  // the second output is sin(angle + shift)
    };
    const Case cases[] = {{0.25f, kTwoPi / 4}, {0.75f, 3 * kTwoPi / 4}, {0.0f, 0.0}, {0.5f, kTwoPi / 2},
                          {0.1f, 0.1 * kTwoPi}};
    for (const Case& c : cases) {
        OscillatorRig rig(256);
        rig.increment.assign(rig.increment.size(), 5.0f);
        rig.oscillator.SetPhaseOffset(c.turns);
        rig.oscillator.Process();
        for (long k = 0; k < 256; k += 7) {
            const double angle = kTwoPi * 5.0 * k / 1024.0;
            EXPECT_NEAR(rig.second[k], std::sin(angle + c.shift), 2e-5) << c.turns << " at " << k;
        }
    }
}

TEST(QuadOscillator, NegativeIncrementRunsBackwardsAndWraps) {
    OscillatorRig rig(64);
    rig.increment.assign(rig.increment.size(), -2.5f);
    rig.oscillator.Process();
    EXPECT_NEAR(rig.oscillator.GetPhase(), 1024.0f - 64 * 2.5f, 1e-3f);
    EXPECT_NEAR(rig.sine[1], std::sin(-kTwoPi * 2.5 / 1024.0), 2e-5);
    // A phase just below 0 lands just below 1024, never on it.
    OscillatorRig tiny(1, 1);
    tiny.increment.assign(1, -1e-6f);
    tiny.oscillator.Process();
    EXPECT_LT(tiny.oscillator.GetPhase(), 1024.0f);
    EXPECT_GE(tiny.oscillator.GetPhase(), 0.0f);
}

TEST(QuadOscillator, PitchInputScalesTheIncrementBySemitones) {
    OscillatorRig rig(96);
    rig.increment.assign(rig.increment.size(), 4.0f);
    std::vector<float> pitch(rig.increment.size(), 12.0f);  // one octave up
    rig.oscillator.SetInput(CQuadOscillator::kPitchInput, pitch.data());
    rig.oscillator.Process();
    EXPECT_NEAR(rig.oscillator.GetPhase(), 96 * 8.0f, 1e-3f);
}

TEST(QuadOscillator, NoteSettersGiveTheStaticIncrement) {
    // 1024 table entries per cycle at 48 kHz: increment = 1024 f / 48000,
    // f = 440 Hz x 2^(cents / 1200) + offset for A4 (note 69).
    struct Case { float cents, offsetHz; };
    for (const Case c : {Case{0, 0}, Case{50, 0}, Case{50, -10}, Case{0, 25}}) {
        OscillatorRig rig(64);
        rig.oscillator.SetNote(69.0f);
        rig.oscillator.SetFine(c.cents);
        rig.oscillator.SetOffsetHz(c.offsetHz);
        const double hz = 440.0 * std::exp2(c.cents / 1200.0) + c.offsetHz;
        EXPECT_NEAR(rig.oscillator.GetStaticIncrement(), 1024.0 * hz / 48000.0, 1e-4) << c.cents << " " << c.offsetHz;
    }
    // Half the table at most, however high the note.
    OscillatorRig high(64);
    high.oscillator.SetNoteAndFlag(150.0f, true);
    EXPECT_EQ(high.oscillator.GetStaticIncrement(), 512.0f);
}

TEST(QuadOscillator, ANoteMovesThePhaseOnlyByItsModulation) {
    // Note A4 with a modulation input of +12 semitones: the note's share is
    // (880 - 440) Hz worth of table entries per sample, on top of the
    // increment input; with no modulation the note adds nothing.
    const double moved = 1024.0 * (880.0 - 440.0) / 48000.0;
    struct Case { float modulation, increment; double perSample; };
    for (const Case c : {Case{12, 0, moved}, Case{12, 2, moved + 2}, Case{0, 2, 2}}) {
        OscillatorRig rig(96);
        rig.increment.assign(rig.increment.size(), c.increment);
        std::vector<float> modulation(rig.increment.size(), c.modulation);
        rig.oscillator.SetNote(69.0f);
        rig.oscillator.SetInput(CQuadOscillator::kNoteModulationInput, modulation.data());
        rig.oscillator.Process();
        EXPECT_NEAR(rig.oscillator.GetPhase(), std::fmod(96 * c.perSample, 1024.0), 1e-2)
            << c.modulation << " " << c.increment;
    }
}

TEST(QuadOscillator, NonFiniteIncrementHoldsThePhase) {
    OscillatorRig rig(64);
    rig.increment.assign(rig.increment.size(), std::nanf(""));
    rig.oscillator.Process();
    for (const float v : rig.sine) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(rig.oscillator.GetPhase(), 0.0f);
}

struct InterpolatorRig {
    InterpolatorRig() : context(64), out(64), reciprocal(64) {
        context.SetSampleRate(48000.0f);
        context.SetControlBlock(16);
        interpolator.SetInput(0, steps.data());
        interpolator.SetOutput(0, out.data());
        interpolator.SetOutput(1, reciprocal.data());
        interpolator.Reset();
    }
    CProcData context;
    std::vector<float> steps = std::vector<float>(8, 0.0f), out, reciprocal;
    CControlInterpolator interpolator{&context};
};

TEST(ControlInterpolator, RampsFromZeroAndEndsOnEachControlValue) {
    InterpolatorRig rig;
    rig.context.BeginBlock(40, 0);  // steps of 16, 16 and a short one of 8
    rig.steps = {1.0f, -0.5f, 0.25f};
    rig.interpolator.SetInput(0, rig.steps.data());
    rig.interpolator.Process();
    for (long k = 0; k < 16; ++k) EXPECT_NEAR(rig.out[k], (k + 1) / 16.0f, 1e-6f) << k;
    EXPECT_EQ(rig.out[15], 1.0f);
    EXPECT_EQ(rig.out[31], -0.5f);
    EXPECT_NEAR(rig.out[16], 1.0f - 1.5f / 16, 1e-6f);
    EXPECT_EQ(rig.out[39], 0.25f);
    EXPECT_NEAR(rig.out[32], -0.5f + 0.75f / 8, 1e-6f);
    EXPECT_EQ(rig.reciprocal[15], 1.0f);
    EXPECT_EQ(rig.reciprocal[31], -2.0f);
    EXPECT_EQ(rig.reciprocal[39], 4.0f);
    // The next block starts where this one ended.
    rig.context.BeginBlock(16, 40);
    rig.steps = {0.75f};
    rig.interpolator.Process();
    EXPECT_NEAR(rig.out[0], 0.25f + 0.5f / 16, 1e-6f);
    EXPECT_EQ(rig.out[15], 0.75f);
}

TEST(ControlInterpolator, ZeroControlValueKeepsTheReciprocalFinite) {
    InterpolatorRig rig;
    rig.context.BeginBlock(16, 0);
    rig.steps = {0.0f};
    rig.interpolator.SetInput(0, rig.steps.data());
    rig.interpolator.Process();
    for (long k = 0; k < 16; ++k) EXPECT_TRUE(std::isfinite(rig.reciprocal[k])) << k;
    EXPECT_EQ(rig.interpolator.SetOutput(5, nullptr), nullptr);
}

}  // namespace
