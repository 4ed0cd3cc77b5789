// The pitch correction's live display without a toolkit: which key is lit,
// where the cents meter's needle settles and when the arrows show. Expected
// needle positions follow the 0.1 Hz one-pole follower, computed here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "plugins/modulation-pitch/pitch_display.h"

namespace {

// Records what the display tells the widgets.
struct RecordingSink : CPitchDisplay::Sink {
    bool lights[12] = {};
    long meter = -1;
    bool lowArrow = false, highArrow = false;
    bool hasMeter = true;
    int calls = 0;

    void SetKeyLight(int pitchClass, bool on) override {
        ++calls;
        lights[pitchClass] = on;
    }
    bool HasMeter() const override { return hasMeter; }
    void SetMeter(long value) override {
        ++calls;
        meter = value;
    }
    void ShowArrows(bool low, bool high) override {
        ++calls;
        lowArrow = low;
        highArrow = high;
    }
    int LitCount() const {
        int n = 0;
        for (bool on : lights) n += on;
        return n;
    }
};

CPitchDisplay::TReading Sung(int pitchClass, int cents) {
    CPitchDisplay::TReading reading;
    reading.hasRecord = true;
    reading.pitchClass = pitchClass;
    reading.cents = cents;
    return reading;
}

CPitchDisplay::TReading Silence() {
    CPitchDisplay::TReading reading;
    reading.noPitch = true;
    return reading;
}

constexpr double kStep = 0.05;  // seconds between refreshes

// The follower's share still missing after t seconds.
double Remaining(double t) { return std::exp(-t * 2.0 * std::numbers::pi * 0.1); }

long ExpectedMeter(double smoothed) { return std::lround(std::clamp(smoothed, -100.0, 100.0)) + 100; }

class PitchDisplayTest : public ::testing::Test {
protected:
    // Refreshes n times, kStep apart, from the current clock.
    void Run(const CPitchDisplay::TReading& reading, int n) {
        for (int i = 0; i < n; ++i) {
            now_ += kStep;
            display_.Refresh(reading, now_, sink_);
        }
    }
    double now_ = 1000.0;
    CPitchDisplay display_{now_};
    RecordingSink sink_;
};

TEST_F(PitchDisplayTest, AnASharpBy30CentsLightsAAndTheNeedleSettlesAt130) {
    display_.Forget(sink_);
    Run(Sung(9, 30), 20);  // one second
    EXPECT_TRUE(sink_.lights[9]);
    EXPECT_EQ(sink_.LitCount(), 1);
    EXPECT_EQ(display_.ShownNote(), 9);
    EXPECT_FALSE(sink_.lowArrow || sink_.highArrow);
    // After one second the needle has covered 1 - e^(-0.2 pi) of the way.
    EXPECT_EQ(sink_.meter, ExpectedMeter(30.0 * (1.0 - Remaining(1.0))));
    EXPECT_LT(sink_.meter, 130);
    Run(Sung(9, 30), 400);  // twenty more seconds
    EXPECT_EQ(sink_.meter, 130);

    // A new note moves the light; the old key goes dark.
    Run(Sung(2, 30), 1);
    EXPECT_TRUE(sink_.lights[2]);
    EXPECT_FALSE(sink_.lights[9]);
}

TEST_F(PitchDisplayTest, OutOfRangeDeviationsShowTheirArrowAndAFullScaleNeedle) {
    struct Case {
        int cents;
        bool low, high;
        long settled;
    };
    for (const Case& c : {Case{150, false, true, 200}, Case{-150, true, false, 0}, Case{100, false, false, 200},
                          Case{-100, false, false, 0}}) {
        SCOPED_TRACE(c.cents);
        CPitchDisplay display(now_);
        RecordingSink sink;
        display.Forget(sink);
        display.Refresh(Sung(4, c.cents), now_ + kStep, sink);
        EXPECT_EQ(sink.lowArrow, c.low);
        EXPECT_EQ(sink.highArrow, c.high);
        for (int i = 2; i < 600; ++i) display.Refresh(Sung(4, c.cents), now_ + i * kStep, sink);
        EXPECT_EQ(sink.meter, c.settled);
        EXPECT_EQ(sink.lowArrow, c.low);
        EXPECT_EQ(sink.highArrow, c.high);
    }
}

TEST_F(PitchDisplayTest, WithoutAPitchTheKeyGoesDarkAndTheNeedleHolds) {
    display_.Forget(sink_);
    Run(Sung(9, 40), 20);
    const long held = sink_.meter;
    ASSERT_GT(held, 100);
    Run(Silence(), 40);
    EXPECT_EQ(sink_.LitCount(), 0);
    EXPECT_EQ(display_.ShownNote(), -1);
    EXPECT_EQ(sink_.meter, held) << "the needle keeps its last smoothed place";
    // Singing again lights the key once more.
    Run(Sung(9, 40), 1);
    EXPECT_TRUE(sink_.lights[9]);
}

TEST_F(PitchDisplayTest, StoppedProcessingDarkensTheKeyAndCentresTheDeviation) {
    display_.Forget(sink_);
    Run(Sung(7, 60), 200);
    ASSERT_EQ(sink_.meter, 160);
    CPitchDisplay::TReading stale = Sung(7, 60);
    stale.secondsSinceBlock = 0.5f;
    Run(stale, 1);
    EXPECT_FALSE(sink_.lights[7]);
    EXPECT_EQ(display_.ShownNote(), 7) << "the note stays stored";
    EXPECT_EQ(display_.ShownDeviation(), 0);
    Run(stale, 400);
    EXPECT_EQ(sink_.meter, 100);
    // A note first read while processing is stopped stays dark too.
    CPitchDisplay::TReading staleNew = Sung(2, 10);
    staleNew.secondsSinceBlock = 0.5f;
    Run(staleNew, 1);
    EXPECT_EQ(display_.ShownNote(), 2);
    EXPECT_EQ(sink_.LitCount(), 0);
    // Just under the limit the reading counts.
    CPitchDisplay::TReading fresh = Sung(7, 60);
    fresh.secondsSinceBlock = 0.29f;
    Run(fresh, 1);
    EXPECT_EQ(display_.ShownDeviation(), 60);
}

TEST_F(PitchDisplayTest, AClickOnTheMeterRestartsTheNeedleFromTheCentre) {
    display_.Forget(sink_);
    Run(Sung(0, -50), 400);
    ASSERT_EQ(sink_.meter, 50);
    display_.RestartSmoothing();
    Run(Sung(0, -50), 1);
    EXPECT_EQ(sink_.meter, ExpectedMeter(-50.0 * (1.0 - Remaining(kStep))));
}

TEST_F(PitchDisplayTest, UnreadableOrStrangeReadingsChangeNothingHarmful) {
    display_.Forget(sink_);
    Run(Sung(9, 30), 10);
    const int calls = sink_.calls;
    // No record: the refresh stops before touching anything.
    CPitchDisplay::TReading missing;
    Run(missing, 5);
    EXPECT_EQ(sink_.calls, calls);
    // A pitch class outside 0 to 11 lights nothing.
    for (int bad : {-1, 12, 1000}) {
        Run(Sung(bad, 0), 1);
        EXPECT_EQ(sink_.LitCount(), 0) << bad;
    }
    // Without meter widgets the deviation is never taken as shown, and the
    // needle is not dragged towards "nothing shown".
    CPitchDisplay bare(now_);
    RecordingSink noMeter;
    noMeter.hasMeter = false;
    bare.Forget(noMeter);
    for (int i = 1; i < 100; ++i) bare.Refresh(Sung(9, 30), now_ + i * kStep, noMeter);
    EXPECT_EQ(bare.ShownDeviation(), CPitchDisplay::kNothingShown);
    EXPECT_EQ(noMeter.meter, 100);
}

}  // namespace
