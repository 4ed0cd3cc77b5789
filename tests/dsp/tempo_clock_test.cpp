#include "dsp/tempo_clock.h"

#include <gtest/gtest.h>

#include "plugin-framework/host.h"
#include "plugin-framework/plugin_shell.h"

namespace {

class FakeHost : public CHost {
public:
    void Notify(long, long) override {}
    void GetTempoInfo(long, long, int32_t* record) override {
        for (int i = 0; i < kTempoInfoWords; ++i) record[i] = words[i];
    }
    int32_t words[kTempoInfoWords] = {120000, 4, 4, 0, 0, 480, 0, 0, 0, 0};
};

class FakeShell : public CPlugInShell {
public:
    FakeShell() : CPlugInShell("Test", "Test", "Test", 0) { SetSampleRate(44100.0f); }
    long InitPlugIn() override { return 0; }
    TConfigurationTable GetConfigurations() override { return nullptr; }
    long ProcessBuffers(TBufferList&) override { return 0; }
    void ResetDSP() override {}
};

struct ClockRig {
    ClockRig() { shell.SetHost(&host); }
    FakeHost host;
    FakeShell shell;
};

TEST(TempoClock, EighthNotesAtOneTwenty) {
    ClockRig rig;
    CTempoClock clock(&rig.shell);
    clock.SetNoteValue(11, 0.5f);
    clock.Update(0, 0);
    EXPECT_FLOAT_EQ(clock.cycleLengthMs, 250.0f);
    EXPECT_FLOAT_EQ(clock.phaseIncrement, 1.0f / 11025.0f);
    EXPECT_EQ(clock.GetRealignmentBars(), 1);
    EXPECT_EQ(clock.GetRealignmentPeriod(), 4 * 480);
}

TEST(TempoClock, RealignmentBarsForOddCycles) {
    struct Case {
        unsigned long index;
        int32_t numerator, denominator;
        long bars;
    } cases[] = {{19, 4, 4, 2}, {20, 3, 4, 4}, {0, 4, 4, 32}, {40, 4, 4, 32}, {25, 4, 4, 4}};
    for (const auto& c : cases) {
        ClockRig rig;
        rig.host.words[1] = c.numerator;
        rig.host.words[2] = c.denominator;
        CTempoClock clock(&rig.shell);
        clock.SetNoteValue(c.index, 0.5f);
        clock.Update(0, 0);
        EXPECT_EQ(clock.GetRealignmentBars(), c.bars) << c.index;
    }
}

TEST(TempoClock, RecomputesOnlyOnChange) {
    ClockRig rig;
    CTempoClock clock(&rig.shell);
    clock.SetNoteValue(11, 0.5f);
    clock.Update(0, 64);
    const int after = clock.GetRecomputeCount();
    clock.Update(64, 64);
    EXPECT_EQ(clock.GetRecomputeCount(), after);
    clock.SetNoteValue(11, 0.5f);
    clock.Update(128, 64);
    EXPECT_EQ(clock.GetRecomputeCount(), after + 1);
}

TEST(TempoClock, BoundaryInsideTheBlockOnlyWithAValidPosition) {
    ClockRig rig;
    CTempoClock clock(&rig.shell);
    clock.SetNoteValue(22, 0.5f);  // one bar: 1920 ticks, 22050 samples at 120 bpm
    const float samplesPerTick = 44100.0f * 60.0f / (120.0f * 480.0f);
    // The block starts at tick 1919: the bar line is one tick ahead.
    rig.host.words[3] = 1919;
    rig.host.words[4] = 0;
    rig.host.words[9] = 1;
    const long expected = long(0.0f * samplesPerTick + 0.5f);
    EXPECT_EQ(clock.Update(0, 1), expected);
    EXPECT_TRUE(clock.boundary);  // result 0 = frames - 1
    rig.host.words[3] = 1918;
    const long next = long(1.0f * samplesPerTick + 0.5f);
    EXPECT_EQ(clock.Update(0, next), next);
    EXPECT_FALSE(clock.boundary);  // exactly at frames: not inside
    rig.host.words[9] = 0;
    clock.Update(0, 100000);
    EXPECT_FALSE(clock.boundary);  // free-running clocks never flag a boundary
}

TEST(TempoClock, WithoutHostOrWithBadTempoNothingChanges) {
    FakeShell lonely;
    CTempoClock clock(&lonely);
    EXPECT_EQ(clock.Update(0, 64), 0);
    ClockRig rig;
    rig.host.words[0] = 0;
    CTempoClock stalled(&rig.shell);
    EXPECT_EQ(stalled.Update(0, 64), 0);
    EXPECT_EQ(stalled.phaseIncrement, 0.0f);
}

}  // namespace
