// The pitch corrector: the lead of its delay line, the drift it applies to
// a voiced signal, its published results and its behaviour on bad input.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "plugins/modulation-pitch/pitch_quantize_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;

std::vector<float> Sine(double hz, long frames, double amplitude = 0.5) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (long i = 0; i < frames; ++i) s[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / kRate));
    return s;
}

// Runs every channel through the object block by block, as a host would.
std::vector<std::vector<float>> Correct(CPitchQuantizeDSP& dsp, std::vector<std::vector<float>> signal) {
    const long frames = static_cast<long>(signal[0].size());
    std::vector<std::vector<float>> out(signal.size(), std::vector<float>(static_cast<size_t>(frames)));
    std::vector<float*> ins(signal.size()), outs(signal.size());
    for (long at = 0; at < frames; at += kBlock) {
        const long n = std::min(kBlock, frames - at);
        for (size_t c = 0; c < signal.size(); ++c) {
            ins[c] = signal[c].data() + at;
            outs[c] = out[c].data() + at;
        }
        TBufferList list;
        list.blockPosition = static_cast<int32_t>(at);
        list.frameCount = static_cast<int32_t>(n);
        list.inputs = ins.data();
        list.outputs = outs.data();
        dsp.ProcessBlock(list);
    }
    return out;
}

// Frequency from rising zero crossings over the last `span` samples,
// interpolated between samples.
double HeardFrequency(const std::vector<float>& s, long span) {
    const long from = static_cast<long>(s.size()) - span;
    double first = -1.0, last = -1.0;
    long crossings = 0;
    for (long i = from + 1; i < static_cast<long>(s.size()); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            const double t = (i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (first < 0.0) first = t; else ++crossings;
            last = t;
        }
    }
    return crossings > 0 ? crossings * kRate / (last - first) : 0.0;
}

}  // namespace

TEST(PitchQuantizeDSP, WithoutCorrectionAnImpulseLeavesTheLeadLateOnEveryChannel) {
    for (long channels : {1L, 2L}) {
        CPitchQuantizeDSP dsp(kRate, channels, nullptr, kBlock);
        EXPECT_EQ(dsp.GetRingLength(), 16384);  // the power of two from 0.2 s up
        dsp.SetParameter(3, 0.0f);
        std::vector<float> impulse(4096, 0.0f);
        impulse[100] = 1.0f;
        const auto out = Correct(dsp, std::vector<std::vector<float>>(static_cast<size_t>(channels), impulse));
        for (const auto& channel : out) {
            for (long i = 0; i < 100 + CPitchQuantizeDSP::kLead; ++i) ASSERT_NEAR(channel[i], 0.0f, 1e-9f) << i;  // the filter's anti-denormal offset
            // A 20 Hz high-pass passes an impulse almost whole.
            EXPECT_NEAR(channel[100 + CPitchQuantizeDSP::kLead], 1.0f, 0.01f);
            for (long i = 100 + CPitchQuantizeDSP::kLead + 1; i < 4096; ++i) ASSERT_LT(std::fabs(channel[i]), 0.01f);
        }
    }
}

TEST(PitchQuantizeDSP, TheRingCoversAFifthOfASecondAtEveryRate) {
    struct Case { float rate; long ring; };
    for (const Case c : {Case{22050.0f, 8192}, Case{48000.0f, 16384}, Case{96000.0f, 32768}}) {
        CPitchQuantizeDSP dsp(c.rate, 1, nullptr, kBlock);
        EXPECT_EQ(dsp.GetRingLength(), c.ring) << c.rate;
    }
}

TEST(PitchQuantizeDSP, DetuneOfAVoicedSignalShiftsItsPitchByThatMuch) {
    struct Case { float cents; };
    for (const Case c : {Case{100.0f}, Case{-100.0f}, Case{50.0f}}) {
        CPitchQuantizeDSP dsp(kRate, 1, nullptr, kBlock);
        dsp.SetParameter(3, 0.0f);  // no correction: only the detune drifts
        dsp.SetParameter(27, c.cents);
        EXPECT_FLOAT_EQ(dsp.GetDetune(), std::exp2(c.cents / 1200.0f) - 1.0f);
        const auto out = Correct(dsp, {Sine(220.0, 4 * 44100)});
        const double expected = 220.0 * std::exp2(c.cents / 1200.0);
        EXPECT_NEAR(HeardFrequency(out[0], 44100), expected, 0.01 * expected) << c.cents;
    }
}

TEST(PitchQuantizeDSP, ACorrectedToneIsPulledOntoTheOnlyEnabledNote) {
    CPitchQuantizeDSP dsp(kRate, 1, nullptr, kBlock);
    for (unsigned long pitchClass = 0; pitchClass < 12; ++pitchClass)
        dsp.SetParameter(5 + pitchClass, pitchClass == 9 ? 1.0f : 0.0f);  // A only
    dsp.SetParameter(3, 100.0f);
    const auto out = Correct(dsp, {Sine(452.0, 4 * 44100)});  // about 47 cents sharp of A 440
    EXPECT_NEAR(HeardFrequency(out[0], 44100), 440.0, 2.0);

    // The detector's results: A, 47 cents above it, and a correction of
    // about -47 cents.
    const double cents = std::trunc(3986.313714 * std::log10(452.0 / 440.0) + 0.5);
    const auto* nearest = static_cast<const int32_t*>(dsp.GetData(CPitchQuantizeDSP::kNearestNote, 16, 0, false));
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest[1], 9);
    EXPECT_NEAR(nearest[2], cents, 2.0);
    EXPECT_NEAR(nearest[3], -cents, 3.0);
    const auto* target = static_cast<const int32_t*>(dsp.GetData(CPitchQuantizeDSP::kTargetNote, 16, 0, false));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target[1], 9);
}

TEST(PitchQuantizeDSP, NoNoteIsNamedBeforeTheFirstBlockOrAfterAReset) {
    CPitchQuantizeDSP dsp(kRate, 1, nullptr, kBlock);
    const auto pitchClass = [&](long id) {
        int32_t words[4];
        std::memcpy(words, dsp.GetData(id, 16, 0, false), sizeof words);
        return words[1];
    };
    EXPECT_EQ(pitchClass(CPitchQuantizeDSP::kNearestNote), -1);
    EXPECT_EQ(pitchClass(CPitchQuantizeDSP::kTargetNote), -1);
    Correct(dsp, {Sine(440.0, 44100)});
    ASSERT_EQ(pitchClass(CPitchQuantizeDSP::kNearestNote), 9);
    dsp.Reset();
    EXPECT_EQ(pitchClass(CPitchQuantizeDSP::kNearestNote), -1);
    EXPECT_EQ(pitchClass(CPitchQuantizeDSP::kTargetNote), -1);
}

TEST(PitchQuantizeDSP, RequestsAreCheckedAndSwappedOnAsk) {
    CPitchQuantizeDSP dsp(kRate, 2, nullptr, kBlock);
    Correct(dsp, {Sine(440.0, 44100), Sine(440.0, 44100)});
    EXPECT_EQ(dsp.GetData(0, 16, 0, false), nullptr);
    EXPECT_EQ(dsp.GetData(5, 16, 0, false), nullptr);
    EXPECT_EQ(dsp.GetData(CPitchQuantizeDSP::kNearestNote, 12, 0, false), nullptr) << "four words asked in three";
    EXPECT_EQ(dsp.GetData(CPitchQuantizeDSP::kEvents, 2, 0, false), nullptr);

    int32_t plain[4], swapped[4];
    std::memcpy(plain, dsp.GetData(CPitchQuantizeDSP::kNearestNote, 16, 0, false), sizeof plain);
    std::memcpy(swapped, dsp.GetData(CPitchQuantizeDSP::kNearestNote, 16, 0, true), sizeof swapped);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<uint32_t>(swapped[i]), __builtin_bswap32(static_cast<uint32_t>(plain[i])));
    EXPECT_EQ(plain[1], 9);

    // The time since the last block grows while nothing is processed.
    const auto* seconds = static_cast<const float*>(dsp.GetData(CPitchQuantizeDSP::kSecondsSinceBlock, 4, 0, false));
    ASSERT_NE(seconds, nullptr);
    const float first = *seconds;
    EXPECT_GE(first, 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(*static_cast<const float*>(dsp.GetData(CPitchQuantizeDSP::kSecondsSinceBlock, 4, 0, false)),
              first + 0.015f);
}

TEST(PitchQuantizeDSP, RefusesLayoutsAndStaysFiniteOnHostileInput) {
    EXPECT_THROW(CPitchQuantizeDSP(kRate, 0, nullptr, kBlock), GSysMemoryException);
    EXPECT_THROW(CPitchQuantizeDSP(kRate, 3, nullptr, kBlock), GSysMemoryException);
    EXPECT_THROW(CPitchQuantizeDSP(kRate, 1, nullptr, 0), GSysMemoryException);

    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::vector<float>> signals = {std::vector<float>(44100, 0.0f), std::vector<float>(44100, 1.0f),
                                               std::vector<float>(44100), std::vector<float>(44100)};
    for (long i = 0; i < 44100; ++i) {
        signals[2][i] = (i / 50) % 2 ? 1.0f : -1.0f;
        signals[3][i] = i % 3 == 0 ? nan : (i % 3 == 1 ? inf : 3.0e38f);
    }
    for (const auto& signal : signals) {
        CPitchQuantizeDSP dsp(kRate, 2, nullptr, kBlock);
        dsp.SetParameter(27, 100.0f);
        dsp.SetParameter(23, nan);  // ignored
        for (const auto& channel : Correct(dsp, {signal, signal}))
            for (float y : channel) ASSERT_TRUE(std::isfinite(y));
    }
}
