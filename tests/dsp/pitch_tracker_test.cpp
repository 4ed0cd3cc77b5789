#include "dsp/pitch_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/pitch_detector.h"
#include "dsp/value_history.h"
#include "plugin-framework/proc_data.h"

namespace {

struct Tracker {
    Tracker() : context(512), tracker(&context, 1) {
        context.SetSampleRate(44100.0f);
        tracker.Update();
        tracker.Reset();
    }
    float Hz(double hz) const { return static_cast<float>(hz / 44100.0); }
    CProcData context;
    CPitchTracker tracker;
};

TEST(ValueHistory, ReportsFillMeanAndSpread) {
    CValueHistory h(4);
    EXPECT_EQ(h.Push(1.0f), 0.0f);  // the first push reports an empty history
    EXPECT_FLOAT_EQ(h.Push(3.0f), 0.25f);
    EXPECT_FLOAT_EQ(h.Mean(), 2.0f);
    EXPECT_FLOAT_EQ(h.StdDev(), 1.0f);
    h.Push(5.0f);
    h.Push(7.0f);
    EXPECT_FLOAT_EQ(h.Push(9.0f), 1.0f);  // wrapped: 9 replaced 1
    EXPECT_FLOAT_EQ(h.Mean(), 6.0f);
    EXPECT_FLOAT_EQ(h.Median(), 6.0f);
    EXPECT_FLOAT_EQ(h.Range(), 6.0f);
    EXPECT_FLOAT_EQ(h.LastDifference(), 2.0f);
    CValueHistory grow(8);
    grow.Resize(2);
    grow.Push(2.0f);
    grow.Push(4.0f);
    grow.Resize(4);  // the new slots take the mean
    grow.Push(100.0f);  // overwrites slot 0
    // Three values pushed: the mean runs over the first three slots.
    EXPECT_FLOAT_EQ(grow.Mean(), (100 + 4 + 3) / 3.0f);
    grow.Resize(50);
    EXPECT_EQ(grow.GetLength(), 8);
}

TEST(PitchTracker, NoteTableSpansSevenOctavesFromTheReference) {
    Tracker t;
    EXPECT_NEAR(t.tracker.NoteFrequency(0) * 44100, 32.703, 1e-3);
    EXPECT_NEAR(t.tracker.NoteFrequency(45) * 44100, 440.0, 1e-3);
    EXPECT_NEAR(t.tracker.NoteFrequency(83) * 44100, 3951.07, 1e-2);
    t.tracker.SetReferencePitch(442.0f);
    EXPECT_NEAR(t.tracker.NoteFrequency(45) * 44100, 442.0, 1e-3);
}

TEST(PitchTracker, OverlapAndHistorySizes) {
    struct Case { long n, overlap; };
    Tracker t;
    for (Case c : {Case{12, 8}, {40, 16}, {1, 1}, {0, 1}, {2, 2}, {16, 16}}) {
        t.tracker.SetOverlap(c.n);
        EXPECT_EQ(t.tracker.Overlap(), c.overlap) << c.n;
    }
    // 4096-sample frames, overlap 16: 172 analyses a second; 100 ms is 17.
    t.tracker.SetOverlap(16);
    EXPECT_EQ(t.tracker.PitchHistory()->GetCapacity(), 172);
    EXPECT_EQ(t.tracker.PitchHistory()->GetLength(), 0);
    t.tracker.SetResponseTime(100.0f);
    EXPECT_EQ(t.tracker.PitchHistory()->GetLength(), 17);
}

TEST(PitchTracker, NearestNoteAndCents) {
    Tracker t;
    struct Case { double hz; long octave, note, cents; };
    const Case cases[] = {
        {440.0 * 0.997, 3, 9, -4},  // -0.3 %: trunc(-5.2 + 0.5)
        {440.0, 3, 9, 0},
        {261.6256 * std::pow(2.0, 20 / 1200.0), 3, 0, 20},
        {32.70320, 0, 0, 0},
    };
    for (const Case& c : cases) {
        t.tracker.FindNearestNote(t.Hz(c.hz));
        long octave, note, cents;
        t.tracker.GetNearestNote(&octave, &note, &cents);
        EXPECT_EQ(octave, c.octave) << c.hz;
        EXPECT_EQ(note, c.note) << c.hz;
        EXPECT_EQ(cents, c.cents) << c.hz;
    }
}

// Quantizing a frequency of 0 (nothing detected) leaves a deviation of -1
// from the lowest note, a negative one a deviation below -1 from the
// highest: neither has cents.
TEST(PitchTracker, NoPositiveFrequencyReadsNoCents) {
    Tracker t;
    for (double hz : {0.0, -440.0}) {
        float frequency = t.Hz(hz);
        t.tracker.Quantize(&frequency);
        long cents = -1;
        t.tracker.GetNearestNote(nullptr, nullptr, &cents);
        EXPECT_EQ(cents, 0) << hz;
    }
}

TEST(PitchTracker, QuantizePullsTowardsTheNearestAllowedNote) {
    Tracker t;
    for (long n = 0; n < 12; ++n) t.tracker.SetNoteAllowed(n, n == 0 || n == 2);  // C and D only
    const float c4 = t.tracker.NoteFrequency(36), d4 = t.tracker.NoteFrequency(38);
    // Exactly between two allowed notes a whole tone apart: the middle zone.
    float middle = std::sqrt(c4 * d4);
    t.tracker.SetCorrection(1.0f);
    EXPECT_TRUE(t.tracker.Quantize(&middle));
    EXPECT_FLOAT_EQ(middle, std::sqrt(c4 * d4));
    long octave, note, cents;
    t.tracker.GetTargetNote(&octave, &note, &cents);
    EXPECT_EQ(note, 1);  // the nearest note is C sharp

    struct Case { float strength, start, expected; };
    const float near = c4 * 1.02f;
    for (Case c : {Case{1.0f, near, c4}, {0.5f, near, near + 0.5f * (c4 - near)}}) {
        t.tracker.SetCorrection(c.strength);
        float f = c.start;
        t.tracker.Quantize(&f);
        EXPECT_NEAR(f, c.expected, 1e-7) << c.strength;
    }
    // A note recognised but not pulled keeps the frequency.
    t.tracker.SetNoteUnpulled(0, true);
    float f = near;
    t.tracker.Quantize(&f);
    EXPECT_EQ(f, near);
    // The changed flag reports only a change of target.
    t.tracker.SetNoteUnpulled(0, false);
    float g = d4 * 0.99f;
    EXPECT_TRUE(t.tracker.Quantize(&g));
    g = d4 * 0.995f;
    EXPECT_FALSE(t.tracker.Quantize(&g));
}

struct Detector {
    explicit Detector(long block = 1024) : context(block), detector(&context, 1), input(block) {
        context.SetSampleRate(44100.0f);
        detector.Update();
        detector.Reset();
        detector.SetInput(0, input.data());
    }
    // Runs `blocks` blocks of gen(t).
    template <typename Gen>
    void Run(int blocks, Gen gen) {
        for (int b = 0; b < blocks; ++b) {
            for (size_t j = 0; j < input.size(); ++j) input[j] = gen(time + static_cast<long>(j));
            context.BeginBlock(static_cast<long>(input.size()), time + 1);
            detector.Process();
            time += static_cast<long>(input.size());
        }
    }
    CProcData context;
    CPitchDetector detector;
    std::vector<float> input;
    long time = 0;
};

TEST(PitchDetector, AfterResetTheFramesCountAsFull) {
    // At block position 0 the first frame is taken as voiced at 0 Hz without
    // an analysis: a new note. Elsewhere the silent frame is analysed.
    for (auto [position, state] : {std::pair{0L, 2.0f}, {4096L, 0.0f}}) {
        Detector d(512);
        std::vector<float> detected(32), states(32);
        d.detector.SetOutput(1, detected.data());
        d.detector.SetOutput(2, states.data());
        d.context.BeginBlock(512, position);
        d.detector.Process();
        EXPECT_EQ(states[0], state) << position;
        if (position == 0) {
            EXPECT_EQ(detected[0], 0.0f);  // no analysis ran
        }
    }
    Detector held;
    held.detector.hold = true;
    held.Run(4, [](long t) { return static_cast<float>(std::sin(0.06 * t)); });
    bool unvoiced = false, unstable = true;
    held.detector.GetEvents(&unvoiced, nullptr, &unstable, nullptr, nullptr);
    EXPECT_TRUE(unvoiced);
    EXPECT_FALSE(unstable);
    EXPECT_EQ(held.detector.GetState(), CPitchTracker::kUnvoiced);
    held.detector.GetEvents(&unvoiced, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(unvoiced);  // cleared by the call
}

TEST(PitchDetector, FindsASineByAutocorrelation) {
    Detector d;
    EXPECT_EQ(d.detector.FrameLength(), 4096);
    EXPECT_EQ(d.detector.FFTOrder(), 13);
    d.Run(12, [](long t) { return 0.5f * static_cast<float>(std::sin(2 * M_PI * 441.0 * t / 44100.0)); });
    EXPECT_NEAR(d.detector.GetFrequency(), 441.0, 0.5);
    EXPECT_GT(d.detector.Clarity(), 0.9f);
    EXPECT_EQ(d.detector.GetState(), CPitchTracker::kSteady);
}

TEST(PitchDetector, FindsALowerHarmonicTone) {
    Detector d;
    d.detector.SetLowestFrequency(20.0f);
    auto tone = [](long t) {
        double v = 0;
        for (int h = 1; h <= 6; ++h) v += std::sin(2 * M_PI * 196.0 * h * t / 44100.0) / h;
        return static_cast<float>(0.3 * v);
    };
    d.Run(12, tone);
    EXPECT_NEAR(d.detector.GetFrequency(), 196.0, 0.5);
    EXPECT_GT(d.detector.Clarity(), 0.8f);
}

TEST(PitchDetector, RejectsSilenceAndOutOfRangeTones) {
    Detector gated;
    gated.detector.levelGate = 0.01f;
    gated.Run(12, [](long) { return 0.0f; });
    EXPECT_EQ(gated.detector.Clarity(), -1.0f);
    EXPECT_EQ(gated.detector.GetState(), CPitchTracker::kUnvoiced);

    Detector open;
    open.Run(12, [](long) { return 0.0f; });
    EXPECT_EQ(open.detector.GetState(), CPitchTracker::kUnvoiced);

    // 800 Hz lies above the highest frequency (500 Hz): unvoiced, but stored.
    Detector high;
    high.Run(12, [](long t) { return static_cast<float>(std::sin(2 * M_PI * 800.0 * t / 44100.0)); });
    EXPECT_EQ(high.detector.GetState(), CPitchTracker::kUnvoiced);
    EXPECT_NEAR(high.detector.GetFrequency(), 800.0, 1.0);
}

TEST(PitchDetector, ThresholdAndOrderSettings) {
    Detector d;
    struct Case { float x, threshold; };
    for (Case c : {Case{1.0f, 0.45f}, {3.0f, 1.0f}, {-1.0f, 0.0f}, {2.0f, 0.9f}}) {
        d.detector.SetThreshold(c.x);
        EXPECT_FLOAT_EQ(d.detector.Threshold(), c.threshold) << c.x;
    }
    d.detector.SetOrder(9);
    EXPECT_EQ(d.detector.FrameLength(), 512);
    EXPECT_EQ(d.detector.FFTOrder(), 10);
    d.detector.SetOrder(2);  // too small: unchanged frame length
    EXPECT_EQ(d.detector.FrameLength(), 512);
}

TEST(FFTPitchTracker, FindsAHarmonicToneInTheCepstrum) {
    CProcData context(1024);
    context.SetSampleRate(44100.0f);
    CFFTPitchTracker tracker(&context, 1);
    tracker.Update();
    tracker.SetOrder(12);
    tracker.Reset();
    std::vector<float> input(1024);
    tracker.SetInput(0, input.data());
    long time = 0;
    for (int b = 0; b < 12; ++b) {
        for (long j = 0; j < 1024; ++j) {
            double v = 0;
            for (int h = 1; h <= 20; ++h) v += std::sin(2 * M_PI * 147.0 * h * (time + j) / 44100.0);
            input[j] = static_cast<float>(0.05 * v);
        }
        context.BeginBlock(1024, time + 1);
        tracker.Process();
        time += 1024;
    }
    EXPECT_NEAR(tracker.GetFrequency(), 147.0, 2.0);
    EXPECT_EQ(tracker.GetState(), CPitchTracker::kSteady);
}

// The spectral peak of a tone centred on bin 41 of a 4096-point frame, found
// between two frequencies; a frame without a rise past the first bin and a
// harmonic estimate that divides by its partials.
TEST(FFTPitchTracker, EstimatesTheSpectralPeakWithinItsRange) {
    CProcData context(1024);
    context.SetSampleRate(44100.0f);
    CFFTPitchTracker tracker(&context, 1);
    tracker.Update();
    tracker.SetOrder(12);
    tracker.Reset();
    const long n = 4096;
    std::vector<float> frame(n);
    for (long i = 0; i < n; ++i) frame[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 41.0 * i / n));
    float frequency = -1.0f;
    EXPECT_FALSE(tracker.EstimateSpectralPeak(&frequency, frame.data(), false, 0.001f, 0.05f));
    EXPECT_NEAR(frequency * n, 41.0f, 0.05f);

    // Silence: nothing rises past the first bin.
    std::vector<float> silence(n, 0.0f);
    EXPECT_TRUE(tracker.EstimateSpectralPeak(&frequency, silence.data(), false, -1.0f, -1.0f));
    EXPECT_FLOAT_EQ(frequency, 1.0f / n);

    // Three partials of a fundamental at bin 20.5, the strongest the third:
    // the harmonic estimate divides the peak by the partials below it.
    for (long i = 0; i < n; ++i)
        frame[i] = static_cast<float>(0.2 * std::sin(2 * M_PI * 20.5 * i / n) + 0.2 * std::sin(2 * M_PI * 41.0 * i / n) +
                                      0.5 * std::sin(2 * M_PI * 61.5 * i / n));
    EXPECT_FALSE(tracker.EstimateSpectralPeak(&frequency, frame.data(), true, -1.0f, 0.05f));
    EXPECT_NEAR(frequency * n, 20.5f, 0.25f);
}

}  // namespace
