// The multi-tap delay engine: tap delays in frames, echoes and their levels,
// feedback, the two-band filter (a band reject when the edges cross), tap
// placement and surround balance, fades and damaged input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "dsp/pitch_shift.h"
#include "dsp/surround_panner.h"
#include "plugins/delay/multitap/multi_tap_delay_fx.h"
#include "tests/plugins/delay/delay_test_support.h"

namespace {

using namespace delay_test;
using Fx = CMultiTapDelayFX;
constexpr double kPi = 3.14159265358979;

Fx::TapSettings Tap(float ms, float levelDb = 0.0f) {
    Fx::TapSettings s;
    s.use = true;
    s.timeMs = ms;
    s.levelDb = levelDb;
    return s;
}

// Wet only: the output is the sum of the taps.
void WetOnly(Fx& fx) { fx.SetMix(-100.0f, 0.0f); }

// Magnitude of the frequency `hz` in v[from, to), relative to a full-scale
// sine: a single-bin DFT.
double Magnitude(const std::vector<float>& v, size_t from, size_t to, double hz, double rate) {
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double phase = 2.0 * kPi * hz * double(i) / rate;
        re += v[i] * std::cos(phase);
        im -= v[i] * std::sin(phase);
    }
    return 2.0 * std::hypot(re, im) / double(to - from);
}

std::vector<float> Sine(size_t n, double hz, double rate) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = float(std::sin(2.0 * kPi * hz * double(i) / rate));
    return v;
}

TEST(MultiTapDelayFX, TapTimesBecomeMultiplesOfFourFrames) {
    EXPECT_EQ(Fx::LineLength(44100.0f), 441000);  // 441003.5 -> 441003 -> 441000
    EXPECT_EQ(Fx::LineLength(48000.0f), 480000);
    struct Case {
        float ms;
        bool pitch;
        int32_t frames;
    } cases[] = {
        {5.0f, false, 220},       // 220.5 + 0.5 -> 221, + 2 -> 223 -> 220
        {0.0f, false, 4},         // the shortest delay
        {0.05f, false, 4},        // 2.7 -> 2 frames
        {1.0f, false, 44},        // 44.6 -> 44, + 2 -> 46 -> 44
        {20000.0f, false, 441000},  // limited to the line
        {10.0f, true, 148},       // window 6.66 ms: 3.34 ms = 147.294 + 0.5 -> 147, + 2 -> 149 -> 148
        {30.0f, true, 884},       // window 10 ms: 20 ms = 882 + 0.5 -> 882, + 2 -> 884
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fx::DelayFrames(c.ms, c.pitch, 44100.0f, 441000), c.frames) << c.ms << " ms";
    EXPECT_FLOAT_EQ(Fx::PitchWindowMs(10.0f), 6.66f);
    EXPECT_FLOAT_EQ(Fx::PitchWindowMs(5.0f), 4.5f);
    EXPECT_FLOAT_EQ(Fx::PitchWindowMs(15.0f), 10.0f);
}

TEST(MultiTapDelayFX, ResonanceSetsTheFilterQ) {
    EXPECT_NEAR(Fx::FilterQ(0.0f), 1.0 / 1.4142, 1e-5);
    EXPECT_NEAR(Fx::FilterQ(100.0f), 1.0 / (1.4142 - 1.31), 1e-3);  // 9.6
    EXPECT_FLOAT_EQ(Fx::SlopePeakGainDb(0.5f), 0.0f);  // negative gains are 0
    EXPECT_NEAR(Fx::SlopePeakGainDb(2.28f), 4.8 + 5.8, 1e-4);  // log2(2) = 1
}

TEST(MultiTapDelayFX, EchoesLandOnTheirFramesAtTheirLevels) {
    Fx fx(44100.0f, 1, 1);
    WetOnly(fx);
    fx.SetTap(0, Tap(5.0f));
    fx.SetTap(3, Tap(10.0f, -6.0f));  // 441.5 -> 441, + 2 -> 443 -> 440
    fx.Reset();
    const auto out = RunDSP(fx, {Impulse(2048, 1.0f)}, 1)[0];
    const double half = std::pow(10.0, -6.0 / 20.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double expected = i == 220 ? 1.0 : i == 440 ? half : 0.0;
        ASSERT_NEAR(out[i], expected, 1e-6) << "frame " << i;
    }
}

// A reset clears what processing left in the lines; a second reset with
// nothing processed in between has nothing left to clear. Either way the
// delay then sounds as a fresh one.
TEST(MultiTapDelayFX, AResetDelaySoundsAsAFreshOne) {
    Fx fresh(44100.0f, 1, 1), used(44100.0f, 1, 1);
    for (Fx* fx : {&fresh, &used}) {
        WetOnly(*fx);
        fx->SetTap(0, Tap(5.0f));
        fx->SetTap(3, Tap(10.0f, -6.0f));
        fx->Reset();
    }
    RunDSP(used, {std::vector<float>(4096, 0.7f)}, 1);
    used.Reset();
    used.Reset();
    EXPECT_EQ(RunDSP(used, {Impulse(2048, 1.0f)}, 1), RunDSP(fresh, {Impulse(2048, 1.0f)}, 1));
}

TEST(MultiTapDelayFX, FeedbackRepeatsTheFeedbackTapAtTheFeedbackGain) {
    Fx fx(44100.0f, 1, 1);
    WetOnly(fx);
    fx.SetTap(1, Tap(10.0f));  // 440 frames
    fx.SetFeedback(true, 1, -6.0f);
    fx.Reset();
    const auto out = RunDSP(fx, {Impulse(4096, 1.0f)}, 1, 300)[0];
    const double g = std::pow(10.0, -6.0 / 20.0);
    for (int echo = 0; echo < 8; ++echo)
        EXPECT_NEAR(out[size_t(440 * (echo + 1))], std::pow(g, echo), 1e-5) << "echo " << echo;
    EXPECT_NEAR(Rms(out, 1, 440), 0.0, 1e-9);

    // Feedback off: one echo only.
    fx.SetFeedback(false, 1, -6.0f);
    fx.Reset();
    const auto single = RunDSP(fx, {Impulse(2048, 1.0f)}, 1)[0];
    EXPECT_NEAR(single[440], 1.0, 1e-6);
    EXPECT_NEAR(single[880], 0.0, 1e-9);
}

TEST(MultiTapDelayFX, LevelsAtAndAboveTheMuteStep) {
    struct Case {
        float levelDb;
        bool mute;
        double expected;
    } cases[] = {
        {-62.0f, false, std::pow(10.0, -62.0 / 20.0)},  // the lowest step still sounds
        {-100.0f, false, 0.0},
        {0.0f, true, 0.0},
    };
    for (const Case& c : cases) {
        Fx fx(44100.0f, 1, 1);
        WetOnly(fx);
        Fx::TapSettings tap = Tap(5.0f, c.levelDb);
        tap.mute = c.mute;
        fx.SetTap(0, tap);
        fx.Reset();
        const auto out = RunDSP(fx, {Impulse(1024, 1.0f)}, 1)[0];
        EXPECT_NEAR(out[220], c.expected, 1e-7) << c.levelDb;
    }
}

TEST(MultiTapDelayFX, MutedWetStillPassesTheDrySignal) {
    Fx fx(44100.0f, 2, 2);
    fx.SetMix(0.0f, -100.0f);
    fx.SetTap(0, Tap(5.0f));
    fx.Reset();
    const auto in = Sine(2048, 440.0, 44100.0);
    const auto out = RunDSP(fx, {in, in}, 2);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_FLOAT_EQ(out[1][i], in[i]);
}

TEST(MultiTapDelayFX, CrossedFilterEdgesRejectTheBandBetweenThem) {
    const double rate = 44100.0;
    auto response = [&](float hp, float lp, bool slope12, double hz) {
        Fx fx(44100.0f, 1, 1);
        WetOnly(fx);
        Fx::TapSettings tap = Tap(5.0f);
        tap.filterOn = true;
        tap.highPassHz = hp;
        tap.lowPassHz = lp;
        tap.slope12 = slope12;
        fx.SetTap(0, tap);
        fx.Reset();
        const auto out = RunDSP(fx, {Sine(44100, hz, rate)}, 1)[0];
        return Magnitude(out, 22050, 44100, hz, rate);
    };
    for (bool slope12 : {true, false}) {
        SCOPED_TRACE(slope12 ? "12 dB" : "6 dB");
        // High-pass 5 kHz above low-pass 500 Hz: both outer bands pass.
        EXPECT_GT(response(5000.0f, 500.0f, slope12, 100.0), 0.7);
        EXPECT_GT(response(5000.0f, 500.0f, slope12, 15000.0), 0.7);
        EXPECT_LT(response(5000.0f, 500.0f, slope12, 1600.0), 0.5);
        // The ordinary order is a band pass.
        EXPECT_GT(response(500.0f, 5000.0f, slope12, 1600.0), 0.7);
        EXPECT_LT(response(500.0f, 5000.0f, slope12, 60.0), 0.5);
    }
    // Edges at their extremes leave their bands out: the 12 dB filter is flat.
    EXPECT_NEAR(response(19.711f, 20290.0f, true, 30.0), 1.0, 1e-3);
    EXPECT_NEAR(response(19.711f, 20290.0f, true, 19000.0), 1.0, 1e-3);
}

TEST(MultiTapDelayFX, PlacementRules) {
    EXPECT_FLOAT_EQ(Fx::PanMonoStereo(-100.0f, false), -1.0f);
    EXPECT_FLOAT_EQ(Fx::PanMonoStereo(-100.0f, true), 1.0f);
    EXPECT_EQ(Fx::PanStereoStereo(0.0f, 100.0f, false), std::make_pair(-1.0f, 1.0f));
    EXPECT_EQ(Fx::PanStereoStereo(0.0f, -100.0f, false), std::make_pair(1.0f, -1.0f));
    const auto [flippedLeft, flippedRight] = Fx::PanStereoStereo(50.0f, 20.0f, true);
    EXPECT_NEAR(flippedLeft, -0.3f, 1e-6);
    EXPECT_NEAR(flippedRight, -0.7f, 1e-6);
    // Angle 0, spread 90: left at -45 degrees, right at +45.
    const auto [g, h] = Fx::PanStereoSurround(0.0f, 90.0f, false);
    EXPECT_FLOAT_EQ(g * 180.0f, -45.0f);
    EXPECT_FLOAT_EQ(h * 180.0f, 45.0f);
    // Angle 150, spread 0: both fold to 30 degrees before the radius scales.
    const auto [rear, same] = Fx::PanStereoSurround(150.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(rear, same);
    EXPECT_NEAR(Fx::FoldForFeedback(rear, 50.0f), 30.0 / 180.0, 1e-6);
    EXPECT_NEAR(Fx::FoldForFeedback(-rear, 100.0f), -2.0 * 30.0 / 180.0, 1e-6);
}

// The balance a surround tap takes: the surround panner in its balance law
// at full level, as the engine builds it over the output speakers.
TEST(MultiTapDelayFX, SurroundBalance) {
    const float angles[6] = {-30.0f, 30.0f, 0.0f, 1000.0f, -110.0f, 110.0f};  // L R C LFE Ls Rs
    CSurroundPanner panner(angles, nullptr, 6, true, true);
    auto balance = [&](float direction, float radius, float level, float* gains) {
        panner.panAngle = direction;
        panner.SetRadius(radius);
        panner.CalculateGains(level, gains);
    };
    float gains[6];
    // Radius 0: every speaker at the level, no direction.
    balance(90.0f, 0.0f, 0.5f, gains);
    for (float gain : gains) EXPECT_FLOAT_EQ(gain, 0.5f);
    // Radius 1 toward 30 degrees: (1 - |e| / 180) x g x sqrt 2, the LFE at g.
    balance(30.0f, 1.0f, 1.0f, gains);
    const double expected[6] = {(1.0 - 60.0 / 180.0) * std::sqrt(2.0), std::sqrt(2.0),
                                (1.0 - 30.0 / 180.0) * std::sqrt(2.0), 1.0,
                                (1.0 - 140.0 / 180.0) * std::sqrt(2.0), (1.0 - 80.0 / 180.0) * std::sqrt(2.0)};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(gains[i], expected[i], 1e-5) << "speaker " << i;
    // A direction across the rear wraps: -170 degrees is 80 from Rs.
    balance(-170.0f, 1.0f, 1.0f, gains);
    EXPECT_NEAR(gains[5], (1.0 - 80.0 / 180.0) * std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(gains[4], (1.0 - 60.0 / 180.0) * std::sqrt(2.0), 1e-5);
}

TEST(MultiTapDelayFX, TapsArePlacedInTheStereoField) {
    {
        Fx fx(44100.0f, 1, 2);
        WetOnly(fx);
        Fx::TapSettings left = Tap(5.0f);
        left.panAmount = -100.0f;
        fx.SetTap(0, left);
        fx.Reset();
        const auto out = RunDSP(fx, {Impulse(1024, 1.0f)}, 2);
        EXPECT_NEAR(out[0][220], 1.0, 1e-6);
        EXPECT_NEAR(out[1][220], 0.0, 1e-9);
    }
    {
        // A stereo tap with the default spread keeps its sides; a negative
        // spread swaps them.
        Fx fx(44100.0f, 2, 2);
        WetOnly(fx);
        Fx::TapSettings swapped = Tap(10.0f);
        swapped.panSpread = -100.0f;
        fx.SetTap(0, Tap(5.0f));
        fx.SetTap(1, swapped);
        fx.Reset();
        const auto out = RunDSP(fx, {Impulse(1024, 1.0f), Impulse(1024, 0.25f)}, 2);
        EXPECT_NEAR(out[0][220], 1.0, 1e-6);
        EXPECT_NEAR(out[1][220], 0.25, 1e-6);
        EXPECT_NEAR(out[0][440], 0.25, 1e-6);
        EXPECT_NEAR(out[1][440], 1.0, 1e-6);
    }
}

// A pitched tap of a stereo delay shifts its two channels as one stereo
// signal, splicing both at once, as a stereo pitch shifter does with the
// delayed input; two mono shifters would splice each channel on its own.
TEST(MultiTapDelayFX, PitchedStereoTapsShiftBothChannelsTogether) {
    constexpr float kRate = 44100.0f, kTimeMs = 20.0f, kSemitones = 5.0f;
    Fx fx(kRate, 2, 2);
    WetOnly(fx);
    Fx::TapSettings pitched = Tap(kTimeMs);
    pitched.pitchOn = true;
    pitched.semitones = kSemitones;
    fx.SetTap(0, pitched);
    fx.Reset();
    // Blocks as long as the tap's delay, so that the engine's sub-blocks are
    // the host's blocks and the shifters below see the same blocks.
    const long delay = Fx::DelayFrames(kTimeMs, true, kRate, Fx::LineLength(kRate));
    const size_t n = 30 * static_cast<size_t>(delay);
    std::vector<float> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        left[i] = float(0.5 * std::sin(2.0 * kPi * 220.0 * double(i) / kRate));
        right[i] = float(0.4 * std::sin(2.0 * kPi * 331.0 * double(i) / kRate) + 0.1 * std::sin(double(i) * 0.37));
    }
    const Signals out = RunDSP(fx, {left, right}, 2, delay);

    Signals delayed(2, std::vector<float>(n, 0.0f));
    for (size_t i = static_cast<size_t>(delay); i < n; ++i) {
        delayed[0][i] = left[i - static_cast<size_t>(delay)];
        delayed[1][i] = right[i - static_cast<size_t>(delay)];
    }
    const auto prepared = [&](CPitchShiftDSP& shifter) {
        shifter.SetParameters(100.0f, kSemitones, Fx::PitchWindowMs(kTimeMs), 50.0f, 0.0f, 0.0f);
        shifter.Reset();
        return &shifter;
    };
    CPitchShiftDSP stereo(kRate, 2, 2), leftAlone(kRate, 1, 1), rightAlone(kRate, 1, 1);
    const Signals linked = RunDSP(*prepared(stereo), delayed, 2, delay);
    const Signals apart = {RunDSP(*prepared(leftAlone), {delayed[0]}, 1, delay)[0],
                           RunDSP(*prepared(rightAlone), {delayed[1]}, 1, delay)[0]};
    double unlinkedDifference = 0.0;
    for (int c = 0; c < 2; ++c) {
        for (size_t i = 0; i < n; ++i) {
            ASSERT_NEAR(out[c][i], linked[c][i], 1e-6) << "channel " << c << ", frame " << i;
            unlinkedDifference = std::max(unlinkedDifference, std::fabs(double(out[c][i]) - apart[c][i]));
        }
    }
    EXPECT_GT(unlinkedDifference, 1e-2) << "the channels spliced apart would sound otherwise";
}

TEST(MultiTapDelayFX, NewTapTimesAndSwitchedTapsFadeInsteadOfJumping) {
    Fx fx(44100.0f, 1, 1);
    WetOnly(fx);
    fx.SetTap(0, Tap(5.0f));
    fx.Reset();
    // A slow ramp: a jump of the read position by 88 frames would step the
    // output by 88 slopes; the fade spreads it over a control block.
    constexpr float kSlope = 1e-5f;
    std::vector<float> in(44100);
    for (size_t i = 0; i < in.size(); ++i) in[i] = kSlope * float(i);
    std::vector<float> out(in.size());
    size_t at = 0;
    auto run = [&](size_t frames) {
        float* i = in.data() + at;
        float* o = out.data() + at;
        TBufferList list{int32_t(at), int32_t(frames), &i, &o};
        fx.ProcessBlock(list);
        at += frames;
    };
    run(4096);
    fx.SetTap(0, Tap(7.0f));
    run(4096);
    for (size_t i = 1000; i < at; ++i) ASSERT_LT(std::fabs(out[i] - out[i - 1]), 2.0f * kSlope) << i;
    EXPECT_NEAR(out[at - 1], in[at - 1 - 308], 1e-5);  // 7 ms: 309.2 -> 309, + 2 -> 311 -> 308
    // Switching the tap off fades it out over a control block (128 frames).
    Fx::TapSettings off = Tap(7.0f);
    off.use = false;
    fx.SetTap(0, off);
    run(4096);
    for (size_t i = 8193; i < 8192 + 128; ++i) ASSERT_LT(out[i], in[i - 308]) << i;
    EXPECT_GT(out[8192], 0.5f * in[8192 - 308]);
    for (size_t i = 8192 + 128; i < at; ++i) ASSERT_EQ(out[i], 0.0f) << i;
}

TEST(MultiTapDelayFX, InPlaceProcessingMatchesSeparateBuffers) {
    for (long inputs : {1L, 2L}) {
        auto make = [&] {
            auto fx = std::make_unique<Fx>(44100.0f, inputs, 2);
            Fx::TapSettings tap = Tap(5.0f);
            tap.panAmount = 30.0f;
            fx->SetTap(0, tap);
            fx->SetFeedback(true, 0, -6.0f);
            fx->Reset();
            return fx;
        };
        auto separate = make();
        const auto want = RunDSP(*separate, Signals(size_t(inputs), Impulse(2048, 1.0f)), 2);
        auto inPlace = make();
        Signals io(2, Impulse(2048, 1.0f));
        for (size_t at = 0; at < 2048; at += 512) {
            float* channels[2] = {io[0].data() + at, io[1].data() + at};
            TBufferList list{int32_t(at), 512, channels, channels};
            inPlace->ProcessBlock(list);
        }
        for (size_t i = 0; i < 2048; ++i) {
            ASSERT_FLOAT_EQ(io[0][i], want[0][i]) << inputs << " in, frame " << i;
            ASSERT_FLOAT_EQ(io[1][i], want[1][i]) << inputs << " in, frame " << i;
        }
    }
}

TEST(MultiTapDelayFX, DamagedAndExtremeInputStaysFinite) {
    Fx fx(44100.0f, 2, 2);
    fx.SetMix(0.0f, 0.0f);
    for (long t = 0; t < Fx::kTaps; ++t) {
        Fx::TapSettings tap = Tap(1.0f + 3.0f * t);
        tap.filterOn = t % 2 == 0;
        tap.resonance = 100.0f;
        tap.highPassHz = 3000.0f;
        tap.lowPassHz = 300.0f;
        tap.pitchOn = t % 3 == 0;
        tap.semitones = 7.0f;
        fx.SetTap(t, tap);
    }
    fx.SetTap(26, Tap(NAN));  // ignored
    fx.SetFeedback(true, 4, 12.0f);
    fx.Reset();
    std::vector<float> square(44100);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    square[100] = NAN;
    square[200] = INFINITY;
    const auto out = RunDSP(fx, {square, square}, 2, 333);
    EXPECT_TRUE(AllFinite(out));
    EXPECT_THROW(Fx(44100.0f, 3, 3), GSysMemoryException);
    EXPECT_THROW(Fx(44100.0f, 2, 1), GSysMemoryException);
}

}  // namespace
