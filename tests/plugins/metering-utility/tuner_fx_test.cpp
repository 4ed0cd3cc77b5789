// The tuner's DSP: steady tones name their note and deviation, silence and
// broken input clear the measurement, a new reference waits for the
// editor's refresh, and the exchange answers only what it knows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "dsp/tuner_fx.h"

namespace {

constexpr float kRate = 44100.0f;

// The note a frequency lies nearest to, by the twelve-tone definition: A at
// the reference is note 45 of seven octaves starting at C.
struct Note {
    long octave, semitone, cents;
};

Note NearestNote(double hz, double reference) {
    const double steps = 12.0 * std::log2(hz / reference);
    const long index = std::lround(steps) + 45;
    const double cents = 100.0 * (steps - std::round(steps));
    return {index / 12, index % 12, static_cast<long>(std::trunc(cents + 0.5))};
}

class TunerFX : public ::testing::Test {
protected:
    static constexpr long kChannels = 2;
    static constexpr long kBlock = 4096;

    // Plays `seconds` of a sine (or silence for 0 Hz) in host blocks of `block`.
    void Play(double hz, double seconds, float amplitude = 0.5f, long block = kBlock) {
        const long total = static_cast<long>(seconds * kRate);
        std::vector<float> left(block), right(block), outLeft(block), outRight(block);
        for (long done = 0; done < total; done += block) {
            const long n = std::min(block, total - done);
            for (long j = 0; j < n; ++j) {
                const double t = static_cast<double>(phase_++) / kRate;
                left[j] = right[j] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * t));
            }
            float* in[] = {left.data(), right.data()};
            float* out[] = {outLeft.data(), outRight.data()};
            TBufferList list{static_cast<int32_t>(done), static_cast<int32_t>(n), in, out};
            ASSERT_EQ(fx.ProcessBlock(list), n);
        }
    }
    float Float(long request) {
        const void* answer = fx.GetData(request, 4, 0, false);
        EXPECT_NE(answer, nullptr) << request;
        float value = 0.0f;
        if (answer) std::memcpy(&value, answer, 4);
        return value;
    }
    long Detected() {
        const void* answer = fx.GetData(CTunerFX::kDetected, 4, 0, false);
        int32_t value = -1;
        if (answer) std::memcpy(&value, answer, 4);
        return value;
    }
    // A tone settled for a second, then the average of the next second.
    void Settle(double hz) {
        Play(hz, 1.0);
        Float(CTunerFX::kMeanCents);
        Play(hz, 1.0);
    }

    CTunerFX fx{kRate, kChannels};
    long phase_ = 0;
};

TEST_F(TunerFX, SteadyTonesNameTheirNoteAndDeviation) {
    struct Case {
        double hz;
        Note expected;
    };
    const Case cases[] = {
        {440.0, {3, 9, 0}},                     // A4 against itself
        {445.0, {3, 9, 20}},                    // 1200 log2(445/440) = 19.56
        {440.0 * std::pow(2.0, -3.0 / 1200.0), {3, 9, -2}},  // flat values round towards the centre
        {261.6255653, {3, 0, 0}},               // C4, the first note of octave 3
        {110.0, NearestNote(110.0, 440.0)},
        {1000.0, NearestNote(1000.0, 440.0)},
        {82.4068892, NearestNote(82.4068892, 440.0)},  // a guitar's low E
    };
    for (const Case& c : cases) {
        fx.Reset();
        Settle(c.hz);
        EXPECT_EQ(Detected(), 1) << c.hz;
        EXPECT_EQ(Float(CTunerFX::kOctave), static_cast<float>(c.expected.octave)) << c.hz;
        EXPECT_EQ(Float(CTunerFX::kSemitone), static_cast<float>(c.expected.semitone)) << c.hz;
        EXPECT_NEAR(Float(CTunerFX::kMeanCents), static_cast<float>(c.expected.cents), 0.5f) << c.hz;
    }
}

TEST_F(TunerFX, AudioPassesUnchangedInPlaceAndBetweenBuffers) {
    std::vector<float> a(1000), b(1000), outA(1000, 9.0f);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = std::sin(0.01f * static_cast<float>(i));
        b[i] = 0.25f - 0.001f * static_cast<float>(i);
    }
    const std::vector<float> originalB = b;
    float* in[] = {a.data(), b.data()};
    float* out[] = {outA.data(), b.data()};  // channel 1 in place
    TBufferList list{0, 1000, in, out};
    fx.ProcessBlock(list);
    EXPECT_EQ(outA, a);
    EXPECT_EQ(b, originalB);

    // A channel missing a pointer is skipped, not dereferenced.
    float* partialOut[] = {outA.data(), nullptr};
    TBufferList partial{1000, 1000, in, partialOut};
    EXPECT_EQ(fx.ProcessBlock(partial), 1000);
}

TEST_F(TunerFX, SilenceClearsDetectionButKeepsTheLastNote) {
    Settle(440.0);
    ASSERT_EQ(Detected(), 1);
    Play(0.0, 0.5);
    EXPECT_EQ(Detected(), 0);
    // The frames that still held the tone were averaged; once read, the
    // average stays empty through the silence.
    Float(CTunerFX::kMeanCents);
    Play(0.0, 0.5);
    EXPECT_EQ(Float(CTunerFX::kOctave), 3.0f);
    EXPECT_EQ(Float(CTunerFX::kSemitone), 9.0f);
    EXPECT_EQ(Float(CTunerFX::kMeanCents), 0.0f);
    // A DC offset is no pitch either.
    std::vector<float> dc(8192, 0.5f), out(8192);
    float* in[] = {dc.data(), dc.data()};
    float* outs[] = {out.data(), out.data()};
    TBufferList list{0, 8192, in, outs};
    fx.ProcessBlock(list);
    EXPECT_EQ(Detected(), 0);
}

TEST_F(TunerFX, ANewReferenceWaitsForItsApplicationAndStopsTheAnalysis) {
    EXPECT_EQ(fx.SetReference(450.0f), 0);
    EXPECT_TRUE(fx.IsReferencePending());
    Play(450.0, 1.0);
    EXPECT_EQ(Detected(), 0);
    EXPECT_EQ(Float(CTunerFX::kMeanCents), 0.0f);
    EXPECT_EQ(Float(CTunerFX::kOctave), 0.0f);

    // The refresh asks; the next block builds the note table.
    fx.ApplyReference();
    EXPECT_TRUE(fx.IsReferencePending());
    Play(450.0, 0.01);
    EXPECT_FALSE(fx.IsReferencePending());
    Settle(450.0);
    EXPECT_EQ(Detected(), 1);
    EXPECT_EQ(Float(CTunerFX::kSemitone), 9.0f);
    EXPECT_NEAR(Float(CTunerFX::kMeanCents), 0.0f, 0.5f);
    Settle(440.0);
    EXPECT_NEAR(Float(CTunerFX::kMeanCents), static_cast<float>(NearestNote(440.0, 450.0).cents), 0.5f);

    // Setting the stored value again asks for nothing.
    EXPECT_EQ(fx.SetReference(450.0f), 0);
    EXPECT_FALSE(fx.IsReferencePending());
}

TEST_F(TunerFX, ReferencesOutsideFourToFiveHundredHertzAreRefused) {
    for (float hz : {399.9f, 500.1f, 0.0f, -440.0f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(fx.SetReference(hz), -1) << hz;
        EXPECT_EQ(fx.GetReference(), 440.0f);
        EXPECT_FALSE(fx.IsReferencePending());
    }
    for (float hz : {400.0f, 500.0f}) {
        EXPECT_EQ(fx.SetReference(hz), 0) << hz;
        EXPECT_EQ(fx.GetReference(), hz);
    }
}

TEST_F(TunerFX, ExchangeAnswersOnlyKnownRequestsOfWholeWordsAtIndexZero) {
    Settle(445.0);
    for (long size : {0L, 1L, 3L}) EXPECT_EQ(fx.GetData(CTunerFX::kOctave, size, 0, false), nullptr) << size;
    for (long index : {-1L, 1L, 1000L}) EXPECT_EQ(fx.GetData(CTunerFX::kOctave, 4, index, false), nullptr) << index;
    for (long request : {0L, 7L, -5L, 100000L}) EXPECT_EQ(fx.GetData(request, 4, 0, false), nullptr) << request;

    // The swap flag reverses the answer's bytes.
    const float semitone = Float(CTunerFX::kSemitone);
    unsigned char plain[4], swapped[4];
    std::memcpy(plain, &semitone, 4);
    std::memcpy(swapped, fx.GetData(CTunerFX::kSemitone, 4, 0, true), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(swapped[i], plain[3 - i]);

    // The results since the last mean read: a 512-frame chunk's worth each,
    // cleared by the mean read.
    Float(CTunerFX::kMeanCents);
    Play(445.0, 4096.0 / kRate);
    EXPECT_EQ(Float(CTunerFX::kResultCount), 8.0f);
    Float(CTunerFX::kMeanCents);
    EXPECT_EQ(Float(CTunerFX::kResultCount), 0.0f);

    // The age of the last block grows from a monotonic clock.
    EXPECT_GE(Float(CTunerFX::kSecondsSinceBlock), 0.0f);
    EXPECT_LT(Float(CTunerFX::kSecondsSinceBlock), 1.0f);
}

TEST_F(TunerFX, BrokenInputLeavesFiniteReadingsAndTheToneIsFoundAgain) {
    const float kBad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()};
    for (float bad : kBad) {
        std::vector<float> x(8192, bad), out(8192);
        float* in[] = {x.data(), x.data()};
        float* outs[] = {out.data(), out.data()};
        TBufferList list{0, 8192, in, outs};
        fx.ProcessBlock(list);
        for (long request : {CTunerFX::kOctave, CTunerFX::kSemitone, CTunerFX::kMeanCents})
            EXPECT_TRUE(std::isfinite(Float(request))) << bad << " request " << request;
    }
    Settle(440.0);
    EXPECT_EQ(Detected(), 1);
    EXPECT_EQ(Float(CTunerFX::kSemitone), 9.0f);
    EXPECT_NEAR(Float(CTunerFX::kMeanCents), 0.0f, 0.5f);
}

// The audio thread sets references and analyses while the editor's thread
// asks for them to be applied and reads every answer, with no lock between
// them.
TEST(TunerFXConcurrency, ReferenceHandOverAndReadsWhileProcessing) {
    CTunerFX fx(kRate, 2);
    std::atomic<bool> done{false};
    std::thread editor([&] {
        while (!done.load()) {
            fx.ApplyReference();
            for (long request = CTunerFX::kSecondsSinceBlock; request <= CTunerFX::kResultCount; ++request) {
                const void* answer = fx.GetData(request, 4, 0, false);
                float value = 0.0f;
                if (answer) std::memcpy(&value, answer, 4);
                EXPECT_TRUE(std::isfinite(value)) << request;
            }
        }
    });
    std::vector<float> left(512), right(512);
    long phase = 0;
    for (int block = 0; block < 400; ++block) {
        if (block % 25 == 0) fx.SetReference(block % 50 ? 450.0f : 440.0f);
        for (long j = 0; j < 512; ++j)
            left[j] = right[j] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 440.0 * (phase++) / kRate));
        float* channels[] = {left.data(), right.data()};
        TBufferList list{static_cast<int32_t>(block * 512), 512, channels, channels};
        fx.ProcessBlock(list);
    }
    done.store(true);
    editor.join();
    fx.ApplyReference();
    float* channels[] = {left.data(), right.data()};
    TBufferList last{0, 512, channels, channels};
    fx.ProcessBlock(last);
    EXPECT_FALSE(fx.IsReferencePending());
}

TEST(TunerFXConstruction, RefusesAnImpossibleChannelCount) {
    EXPECT_ANY_THROW(CTunerFX(44100.0f, 0));
}

}  // namespace
