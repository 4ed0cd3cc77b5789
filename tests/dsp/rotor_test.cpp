#include "dsp/rotor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/time_constant.h"
#include "plugin-framework/proc_data.h"

namespace {

struct Context {
    explicit Context(long block = 256) : context(block) {
        context.SetSampleRate(44100.0f);
        context.BeginBlock(block, 0);
    }
    CProcData context;
};

TEST(RotorMotor, CosineApproximationStaysCloseAndExactAtQuarters) {
    double worst = 0;
    for (int i = 0; i < 1000; ++i) {
        const float phase = i / 1000.0f;
        worst = std::max(worst, std::fabs(CRotorMotor::Cosine(phase) - std::cos(2 * M_PI * phase)));
    }
    EXPECT_LT(worst, 4e-4);
    EXPECT_NEAR(CRotorMotor::Cosine(0.0f), 1.0f, 1e-6);
    EXPECT_NEAR(CRotorMotor::Cosine(0.5f), -1.0f, 1e-6);
    EXPECT_NEAR(CRotorMotor::Cosine(0.25f), 0.0f, 1e-6);
}

TEST(RotorMotor, OutputsAreQuarterCycleApartAtTheSetSpeed) {
    Context c;
    CRotorMotor motor(&c.context);
    std::vector<float> out0(256), out1(256);
    motor.SetOutput(0, out0.data());
    motor.SetOutput(1, out1.data());
    motor.SetDepth(0.5f);
    motor.SetSpeed(441.0f);  // 100 samples per turn
    motor.Update();
    motor.Process();
    EXPECT_NEAR(out1[0], 0.5f, 1e-5);
    EXPECT_NEAR(out0[0], 0.0f, 1e-5);
    EXPECT_NEAR(out1[50], -0.5f, 1e-4);
    for (int i = 0; i < 256; ++i) EXPECT_NEAR(out1[i], 0.5 * std::cos(2 * M_PI * i / 100.0), 3e-4) << i;
}

TEST(RotorMotor, SlowModeBrakesFromAboveAndAcceleratesFromBelow) {
    Context c;
    CRotorMotor motor(&c.context);
    motor.SetAccelerationTime(2.0f);
    motor.SetBrakingTime(0.5f);
    motor.SetTimeScale(1.5f);
    struct Case { float speedHz; float seconds; };
    for (Case k : {Case{6.2f, 0.5f}, {0.1f, 2.0f}, {0.65f, 2.0f}}) {
        motor.SetSpeed(k.speedHz);
        motor.SetMode(CRotorMotor::kSlow);
        EXPECT_FLOAT_EQ(motor.Coefficient(), TimeConstant(1000 * k.seconds * 1.5f, 44100)) << k.speedHz;
    }
    motor.SetMode(CRotorMotor::kFast);
    EXPECT_FLOAT_EQ(motor.Coefficient(), TimeConstant(3000, 44100));
    motor.SetMode(CRotorMotor::kStop);
    EXPECT_FLOAT_EQ(motor.Coefficient(), TimeConstant(750, 44100));
}

TEST(RotorMotor, StopAtPositionCrawlsThenFreezes) {
    Context c(512);
    CRotorMotor motor(&c.context);
    std::vector<float> out0(512), out1(512);
    motor.SetOutput(0, out0.data());
    motor.SetOutput(1, out1.data());
    motor.SetStopPosition(0.3f);
    motor.SetStopAtPosition(true);
    motor.SetStopTolerance(20.0f);  // crawl at 20 Hz
    motor.SetSpeed(100.0f);
    motor.SetBrakingTime(0.001f);
    motor.SetMode(CRotorMotor::kStop);
    bool frozen = false;
    for (int b = 0; b < 20 && !frozen; ++b) {
        motor.Process();
        frozen = motor.Speed() == 0.0f;
        EXPECT_TRUE(frozen || motor.Speed() >= 20.0f / 44100.0f - 1e-9f);
    }
    ASSERT_TRUE(frozen);
    EXPECT_NEAR(motor.Phase(), 0.3f, 20.0f / 44100.0f);
    motor.Process();
    for (int i = 1; i < 512; ++i) {
        EXPECT_EQ(out1[i], out1[0]);
        EXPECT_EQ(out0[i], out0[0]);
    }
    EXPECT_NEAR(out1[0], std::cos(2 * M_PI * 0.3), 4e-3);  // within the stop window
}

TEST(DopplerDelay, StillPositionIsAPureDelayWithTheAmplitudeGain) {
    Context c(64);
    CDopplerDelay delay(&c.context, 100);
    EXPECT_EQ(delay.RingLength(), 128);
    delay.Update();
    delay.Reset();
    delay.SetDelay(10.0f);
    delay.amplitudeDepth = 0.2f;
    delay.amplitudeShape = 0.5f;
    delay.inputGain = 2.0f;
    std::vector<float> in(64), out(64, 0.0f);
    delay.SetInput(0, in.data());
    delay.SetOutput(0, out.data());
    delay.Process();  // the position settles at 10 (it starts from 0)
    std::fill(out.begin(), out.end(), 0.0f);
    in[0] = 1.0f;
    delay.Process();
    // Position 10 with no motion: the kernel puts the whole sample one cell
    // further, read 11 samples later.
    const float a = 1 - 0.2f;
    const float gain = 2.0f * (1 - (1 - a) * 0.5f) * a;
    for (int i = 0; i < 64; ++i) EXPECT_NEAR(out[i], i == 11 ? gain : 0.0f, 1e-6) << i;
    EXPECT_EQ(in[0], 1.0f) << "the input buffer is shared with other readers: never scaled in place";
    delay.SetDelay(500.0f);
    EXPECT_NO_FATAL_FAILURE(delay.Process());
}

TEST(RotorWaveguide, LengthPositionAndPickupsScaleTogether) {
    Context c(64);
    CRotorWaveguide guide(&c.context);
    guide.SetLength(2000);
    EXPECT_EQ(guide.Length(), 1024);
    guide.SetLength(101);
    guide.SetPosition(0.5f);
    guide.SetPickup(0, 0.25f);
    guide.SetPickup(1, 1.0f);
    EXPECT_FLOAT_EQ(guide.BasePosition(), 50.0f);
    EXPECT_EQ(guide.PickupOffset(0), 25);
    EXPECT_EQ(guide.PickupOffset(1), 100);
    guide.SetLength(201);  // the same fractions on the new length
    EXPECT_FLOAT_EQ(guide.BasePosition(), 100.0f);
    EXPECT_EQ(guide.PickupOffset(0), 50);
    EXPECT_EQ(guide.PickupOffset(1), 200);
    guide.SetPickup(7, 0.5f);
    EXPECT_EQ(guide.PickupOffset(0), 100);
    EXPECT_EQ(guide.PickupOffset(1), 100);
}

TEST(RotorWaveguide, AnImpulseTravelsBothWaysToThePickups) {
    Context c(256);
    CRotorWaveguide guide(&c.context);
    guide.SetLength(100);
    guide.SetPosition(0.0f);
    guide.SetPickup(0, 0.3f);
    guide.SetPickup(1, 0.3f);
    guide.SetOutputGain(1, 0.0f);
    guide.SetFilterType(2, 4);  // peaks at 0 dB: a plain pass-through junction
    guide.SetFilterGain(2, 0.0f);
    guide.Update();
    std::vector<float> in(256, 0.0f), out0(256, 0.0f), out1(256, 0.0f);
    in[0] = 1.0f;
    guide.SetInput(0, in.data());
    guide.SetOutput(0, out0.data());
    guide.SetOutput(1, out1.data());
    guide.Process();
    double energy = 0;
    for (float v : out0) energy += v * v;
    EXPECT_GT(energy, 0.1);
    for (float v : out1) EXPECT_EQ(v, 0.0f);  // gain 0 on the second pick-up
    // Guard: processing before a length is set does nothing.
    CRotorWaveguide unset(&c.context);
    unset.Update();
    std::vector<float> untouched(256, 0.5f);
    unset.SetOutput(0, untouched.data());
    unset.Process();
    EXPECT_EQ(untouched[10], 0.5f);
}

}  // namespace
