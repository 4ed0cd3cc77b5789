// The delay-line pitch shifter: an octave up and down as the pitch detector
// hears it, the plain delay at 0 semitones, clamping, instant swaps without a
// crossfade, the mirrored second channel and hostile input.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "dsp/pitch_detector.h"
#include "dsp/pitch_shift.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kRate = 44100.0f;

// Runs `in` through channel by channel in blocks of 512.
std::vector<std::vector<float>> Shift(CPitchShiftDSP& dsp, std::vector<std::vector<float>> ins, long outputs) {
    const size_t n = ins[0].size();
    std::vector<std::vector<float>> outs(static_cast<size_t>(outputs), std::vector<float>(n, 0.0f));
    for (size_t at = 0; at < n; at += 512) {
        const long frames = static_cast<long>(std::min<size_t>(512, n - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{0, static_cast<int32_t>(frames), in.data(), out.data()};
        dsp.ProcessBlock(list);
    }
    return outs;
}

std::vector<float> Sine(double hz, size_t n, float amplitude = 0.5f) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / kRate));
    return v;
}

// The pitch the detector hears in the second half of the signal.
float Heard(const std::vector<float>& signal) {
    CProcData context(1024);
    context.SetSampleRate(kRate);
    CPitchDetector detector(&context, 1);
    detector.SetLowestFrequency(40.0f);
    detector.Update();
    detector.Reset();
    std::vector<float> block(1024);
    detector.SetInput(0, block.data());
    long time = 0;
    for (size_t at = signal.size() / 2; at + 1024 <= signal.size(); at += 1024) {
        std::copy_n(signal.begin() + static_cast<long>(at), 1024, block.begin());
        context.BeginBlock(1024, time + 1);
        detector.Process();
        time += 1024;
    }
    return detector.GetFrequency();
}

TEST(PitchShiftDSP, AnOctaveUpOrDownIsHeardAtTwiceOrHalfThePitch) {
    struct Case { float semitones; float mode; float crossfade; double heard; };
    const Case cases[] = {
        {12.0f, 0.0f, 30.0f, 440.0}, {-12.0f, 0.0f, 30.0f, 110.0},
        {12.0f, 1.0f, 30.0f, 440.0}, {-12.0f, 1.0f, 30.0f, 110.0},
        {7.0f, 0.0f, 50.0f, 220.0 * std::pow(2.0, 7.0 / 12.0)},
        // Without a crossfade the taps swap at once.
        {12.0f, 0.0f, 0.0f, 440.0},
    };
    for (const Case& c : cases) {
        CPitchShiftDSP dsp(kRate, 1, 1);
        EXPECT_EQ(dsp.SetParameters(100.0f, c.semitones, 40.0f, c.crossfade, c.mode, 0.0f), 0);
        dsp.Reset();
        const auto out = Shift(dsp, {Sine(220.0, 3 * 44100)}, 1)[0];
        for (float y : out) ASSERT_TRUE(std::isfinite(y)) << c.semitones;
        EXPECT_NEAR(Heard(out), c.heard, 0.02 * c.heard) << c.semitones << " mode " << c.mode << " crossfade "
                                                         << c.crossfade;
    }
}

TEST(PitchShiftDSP, ZeroSemitonesIsTheFilteredInputDelayedByTheMaximumDelay) {
    CPitchShiftDSP dsp(kRate, 1, 1);
    dsp.SetParameters(100.0f, 0.0f, 20.0f, 50.0f, 0.0f, 0.0f);
    dsp.Reset();
    EXPECT_EQ(dsp.GetRingLength(), 16384);  // the power of two from 0.2 s up
    EXPECT_EQ(dsp.GetDrift(), 0.0f);
    EXPECT_TRUE(dsp.PreFilters()) << "no shift counts as shifting up";
    // 20 ms window (882 samples), half of it crossfade, and 10 more.
    const double window = kRate * 0.020;
    const long delay = static_cast<long>(window + 0.5 * window + 10.0);
    EXPECT_NEAR(dsp.GetMaxDelay(), window * 1.5 + 10.0, 1e-3);
    EXPECT_EQ(dsp.GetLatency(), 22050);
    std::vector<float> impulse(4096, 0.0f);
    impulse[0] = 1.0f;
    const auto out = Shift(dsp, {impulse}, 1)[0];
    for (long i = 0; i < delay; ++i) ASSERT_NEAR(out[i], 0.0f, 1e-6f) << i;
    // The pre-filter's first output is b0 of a section at a quarter of the
    // sample rate: c = cot(pi / 4) = 1.
    const double c = 1.0 / std::tan(M_PI * 0.25);
    const double b0 = 1.0 / (1.0 + 1.2872 * c + 0.4142 * c * c);
    EXPECT_NEAR(out[delay], b0, 1e-5);
}

// A reset clears what processing left in the rings; a second reset with
// nothing processed in between has nothing left to clear. Either way the
// shifter then sounds as a fresh one.
TEST(PitchShiftDSP, AResetShifterSoundsAsAFreshOne) {
    const auto noise = Sine(997.0, 8192, 0.9f);
    std::vector<float> impulse(8192, 0.0f);
    impulse[5] = 1.0f;
    CPitchShiftDSP fresh(kRate, 1, 1), used(kRate, 1, 1);
    for (CPitchShiftDSP* dsp : {&fresh, &used}) dsp->SetParameters(100.0f, 7.0f, 40.0f, 50.0f, 0.0f, 0.0f);
    Shift(used, {noise}, 1);
    used.Reset();
    used.Reset();
    EXPECT_EQ(Shift(used, {impulse}, 1), Shift(fresh, {impulse}, 1));
}

TEST(PitchShiftDSP, OutOfRangeValuesAreClampedAndReported) {
    struct Case { float mix, semitones, window, crossfade, mode, mirror; long result; float drift; };
    const Case cases[] = {
        {50, 12.5f, 40, 50, 0, 0, 0, std::exp2(12.5f / 12.0f) - 1.0f},
        {50, 20.0f, 40, 50, 0, 0, CPitchShiftDSP::kClampedResult, std::exp2(12.5f / 12.0f) - 1.0f},
        {50, -12.0f, 100, 50, 0, 0, CPitchShiftDSP::kClampedResult, 0.5f - 1.0f},
        {150, NAN, 40, 50, 0, 0, CPitchShiftDSP::kClampedResult, std::exp2(-12.5f / 12.0f) - 1.0f},
        {50, 0.0f, 40, 50, 3, 0, CPitchShiftDSP::kClampedResult, 0.0f},
    };
    for (const Case& c : cases) {
        CPitchShiftDSP dsp(kRate, 1, 1);
        EXPECT_EQ(dsp.SetParameters(c.mix, c.semitones, c.window, c.crossfade, c.mode, c.mirror), c.result)
            << c.semitones;
        EXPECT_FLOAT_EQ(dsp.GetDrift(), c.drift) << c.semitones;
    }
    EXPECT_THROW(CPitchShiftDSP(kRate, 9, 9), GSysMemoryException);
}

TEST(PitchShiftDSP, MirrorShiftsTheSecondChannelTheOtherWay) {
    CPitchShiftDSP dsp(kRate, 2, 2);
    dsp.SetParameters(100.0f, 12.0f, 40.0f, 30.0f, 0.0f, 1.0f);
    dsp.Reset();
    const auto sine = Sine(220.0, 3 * 44100);
    const auto outs = Shift(dsp, {sine, sine}, 2);
    EXPECT_NEAR(Heard(outs[0]), 440.0, 9.0);
    EXPECT_NEAR(Heard(outs[1]), 110.0, 2.5);
}

TEST(PitchShiftDSP, LinkedStereoShiftsBothChannelsAlike) {
    CPitchShiftDSP dsp(kRate, 2, 2);
    dsp.SetParameters(100.0f, -12.0f, 40.0f, 30.0f, 0.0f, 0.0f);
    dsp.Reset();
    const auto sine = Sine(440.0, 3 * 44100);
    const auto outs = Shift(dsp, {sine, sine}, 2);
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_NEAR(Heard(outs[0]), 220.0, 4.5);
}

TEST(PitchShiftDSP, LinkedPeriodSplicesShiftingUpNeverReadPastTheNewestSample) {
    // A 20 Hz tone gives periods of 2205 samples, far beyond the longest
    // delay (crossfade + window + 10 = 583 here). Shifting up, a tap drifts
    // towards the newest sample by its splice length; held to the longest
    // delay it never passes it, so once the tone stops the output falls
    // silent instead of playing the ring's older contents.
    for (bool linked : {true, false}) {
        CPitchShiftDSP dsp(kRate, linked ? 2 : 1, linked ? 2 : 1);
        ASSERT_EQ(dsp.SetParameters(100.0f, 12.0f, 10.0f, 30.0f, 1.0f, 0.0f), 0);
        dsp.Reset();
        ASSERT_NEAR(dsp.GetMaxDelay(), 0.3f * 441.0f + 441.0f + 10.0f, 1.0f);
        std::vector<float> in = Sine(20.0, 2 * 44100);
        std::fill(in.begin() + 44100, in.end(), 0.0f);
        const auto outs = Shift(dsp, std::vector<std::vector<float>>(linked ? 2 : 1, in), linked ? 2 : 1);
        float loudest = 0.0f;
        for (size_t i = 44100 + 2000; i < in.size(); ++i) loudest = std::max(loudest, std::fabs(outs[0][i]));
        EXPECT_LT(loudest, 1e-3f) << (linked ? "linked" : "one channel");
    }
}

TEST(PitchShiftDSP, WindowSplicesShiftingUpBeyondAnOctaveNeverReadPastTheNewestSample) {
    // Above an octave the drift passes 1 sample per sample. A tap that has
    // drifted by the splice fades out over the crossfade, or until the other
    // tap reaches the splice and it starts again, whichever comes first: it
    // ends splice + min(drift x crossfade, splice) in front of where it
    // began. The longest delay is crossfade + window + 10 samples. With a
    // 30 ms window (1323 samples) and a crossfade of 90 % (1190.7) a 10 Hz
    // tone, whose periods are longer than the window, keeps the splice at
    // the window, and its taps would end 1323 + 1.0595 x 1190.7 = 2584.5
    // samples on, past the longest delay (2523.7). Once the tone stops, a
    // tap still short of the newest sample reads silence; one past it reads
    // what the ring held a ring length before: the tone.
    struct Case {
        int channels;
        float semitones, mirror;
        const char* form;
    };
    const Case cases[] = {
        {1, 12.5f, 0.0f, "one channel"},
        {2, 12.5f, 0.0f, "linked"},
        {2, -12.5f, 1.0f, "mirrored second channel"},
    };
    const float window = 0.03f * kRate, crossfade = 0.9f * window;
    const float drift = std::pow(2.0f, 12.5f / 12.0f) - 1.0f;
    for (float mode : {0.0f, 1.0f, 2.0f}) {
        for (const Case& c : cases) {
            CPitchShiftDSP dsp(kRate, c.channels, c.channels);
            ASSERT_EQ(dsp.SetParameters(100.0f, c.semitones, 30.0f, 90.0f, mode, c.mirror), 0);
            dsp.Reset();
            ASSERT_NEAR(dsp.GetMaxDelay(), crossfade + window + 10.0f, 1.0f);
            ASSERT_GT(window + std::min(drift * crossfade, window), dsp.GetMaxDelay())
                << "the case no longer reaches past";
            std::vector<float> in = Sine(10.0, 44100 + 16000);
            std::fill(in.begin() + 44100, in.end(), 0.0f);
            const auto outs = Shift(dsp, std::vector<std::vector<float>>(static_cast<size_t>(c.channels), in),
                                    c.channels);
            const size_t settled = 44100 + static_cast<size_t>(dsp.GetMaxDelay()) + 500;
            // Up to a ring length after the tone the stale slots still hold it.
            ASSERT_LT(settled + 2000, 44100 + static_cast<size_t>(dsp.GetRingLength()));
            const auto& shifted = outs[static_cast<size_t>(c.channels - 1)];
            float loudest = 0.0f;
            for (size_t i = settled; i < in.size(); ++i) loudest = std::max(loudest, std::fabs(shifted[i]));
            EXPECT_LT(loudest, 1e-3f) << c.form << ", mode " << mode;
        }
    }
}

TEST(PitchShiftDSP, HostileInputAndSilenceStayFinite) {
    CPitchShiftDSP dsp(kRate, 1, 1);
    dsp.SetParameters(50.0f, -12.5f, 4.5f, 0.0f, 1.0f, 0.0f);
    dsp.Reset();
    std::vector<float> in(44100, 0.0f);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = i % 5 == 0 ? NAN : (i % 5 == 1 ? INFINITY : (i % 5 == 2 ? 3e38f : ((i / 40) % 2 ? 1.0f : -1.0f)));
    const auto out = Shift(dsp, {in}, 1)[0];
    const auto after = Shift(dsp, {std::vector<float>(44100, 0.0f)}, 1)[0];
    for (float y : out) ASSERT_TRUE(std::isfinite(y));
    for (float y : after) ASSERT_TRUE(std::isfinite(y));
}

// The tap position as first written, a division by the ring's length and
// all: what LocateTap must give to the bit.
CPitchShiftDSP::TapPoint DividedTapPoint(double length, uint32_t counter, float offset) {
    const uint32_t mask = static_cast<uint32_t>(length) - 1;
    double p = static_cast<double>(offset) + static_cast<double>(counter & mask);
    p -= std::floor(p / length) * length;
    const double whole = std::floor(p);
    return {static_cast<uint32_t>(whole) & mask, static_cast<float>(p - whole)};
}

TEST(PitchShiftDSP, TapPositionsMatchTheDividedFormToTheBit) {
    std::mt19937 random(5);
    for (float rate : {11025.0f, 44100.0f, 96000.0f, 192000.0f}) {
        const CPitchShiftDSP dsp(rate, 2, 2);
        const double length = static_cast<double>(dsp.GetRingLength());
        const float k = static_cast<float>(length);
        std::vector<float> offsets = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 1e-30f, -1e-30f, -1e-7f, k, -k, k - 0.5f,
                                      -k + 0.5f, std::nextafter(k, 0.0f), std::nextafter(-k, 0.0f), 2.0f * k, -2.0f * k};
        std::uniform_real_distribution<float> spread(-1.5f * k, 1.5f * k);
        for (int i = 0; i < 20000; ++i) offsets.push_back(spread(random));
        std::uniform_int_distribution<uint32_t> anyCounter;
        for (float offset : offsets) {
            for (uint32_t counter : {0u, 1u, 0xffffffffu, static_cast<uint32_t>(length) - 1u, anyCounter(random)}) {
                const auto expected = DividedTapPoint(length, counter, offset);
                const auto actual = dsp.LocateTap(counter, offset);
                ASSERT_EQ(actual.index, expected.index) << rate << " " << counter << " " << offset;
                ASSERT_EQ(std::bit_cast<uint32_t>(actual.fraction), std::bit_cast<uint32_t>(expected.fraction))
                    << rate << " " << counter << " " << offset;
            }
        }
    }
}

// The taps only ever add the drift to 0, so they hold whole multiples of
// 2^-24: the single-precision locator must give LocateTap's point for every
// such offset, the sums of many drifts and the edges of the ring among them.
TEST(PitchShiftDSP, DriftingTapsAreLocatedAsLocateTapLocatesThem) {
    const float step = std::ldexp(1.0f, -24);
    for (float rate : {8000.0f, 44100.0f, 192000.0f}) {
        const CPitchShiftDSP dsp(rate, 1, 1);
        const float k = static_cast<float>(dsp.GetRingLength());
        std::vector<float> offsets = {0.0f, -0.0f, step, -step, 1.0f - step, -1.0f + step, 1.0f, -1.0f, k - step,
                                      -k + step, k, -k, k + 0.5f, 3.0f * k - step, std::ldexp(1.0f, 25),
                                      -std::ldexp(1.0f, 25) - 4.0f, 0.75f, -0.75f};
        for (float semitones : {12.5f, 7.0f, 1e-6f, -1e-6f, -0.07f, -12.5f}) {
            CPitchShiftDSP shifter(rate, 1, 1);
            shifter.SetParameters(100.0f, semitones, 40.0f, 50.0f, 0.0f, 0.0f);
            const float drift = shifter.GetDrift();
            ASSERT_EQ(std::fmod(static_cast<double>(drift), static_cast<double>(step)), 0.0) << semitones;
            float tap = 0.0f;
            for (int i = 0; i < 3000; ++i) offsets.push_back(tap += drift);
        }
        std::mt19937 random(11);
        std::uniform_int_distribution<uint32_t> anyCounter;
        for (float offset : offsets) {
            for (uint32_t counter : {0u, 1u, 0xffffffffu, static_cast<uint32_t>(k) - 1u, anyCounter(random)}) {
                const auto expected = dsp.LocateTap(counter, offset);
                const auto actual = dsp.LocateDriftingTap(counter, offset);
                ASSERT_EQ(actual.index, expected.index) << rate << " " << counter << " " << offset;
                ASSERT_EQ(std::bit_cast<uint32_t>(actual.fraction), std::bit_cast<uint32_t>(expected.fraction))
                    << rate << " " << counter << " " << offset;
            }
        }
    }
}

}  // namespace
