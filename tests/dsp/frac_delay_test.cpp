#include "dsp/frac_delay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(FracDelay, SplitsTheDelayIntoTapAndAllPassFraction) {
    struct Case {
        float delay;
        int tap;
        float fraction;
    };
    const Case cases[] = {{2.05f, 1, 1.05f}, {2.5f, 2, 0.5f}, {7.0f, 6, 1.0f}, {3.2f, 3, 0.2f},
                          {1.0f, 0, 1.0f},  {1.05f, 0, 1.05f}, {1.1f, 1, 0.1f}, {0.5f, 0, 0.5f},
                          {2.0f, 1, 1.0f}};
    CFracDelay line(64);
    for (const Case& c : cases) {
        line.SetDelay(c.delay, 0);
        EXPECT_EQ(line.IntegerDelay(), c.tap) << c.delay;
        EXPECT_NEAR(line.Fraction(), c.fraction, 1e-6) << c.delay;
        EXPECT_NEAR(line.Coefficient(), (1 - c.fraction) / (1 + c.fraction), 1e-6) << c.delay;
    }
    line.SetDelay(2.05f, 0);
    EXPECT_NEAR(line.Coefficient(), -0.02439f, 5e-6);
}

TEST(FracDelay, CapacityIsAPowerOfTwoAndLimitsTheDelay) {
    CFracDelay line(100);
    EXPECT_EQ(line.Capacity(), 128);
    EXPECT_EQ(line.MaxDelay(), 127.0f);
    line.SetDelay(1000.0f, 0);
    EXPECT_EQ(line.IntegerDelay() + line.Fraction(), 127.0f);
    CFracDelay tiny(0);
    EXPECT_EQ(tiny.Capacity(), 1);
    CFracDelay fiveSeconds(5 * 44100);
    EXPECT_EQ(fiveSeconds.Capacity(), 262144);
}

TEST(FracDelay, PushWritesBeforeReadingSoTheDelayIsOneShorter) {
    // An impulse through whole-sample delays: Tick delays by d, Push by d - 1.
    for (const float d : {2.0f, 3.0f, 10.0f}) {
        CFracDelay ticked(64), pushed(64);
        ticked.SetDelay(d, 0);
        pushed.SetDelay(d, 0);
        long tickPeak = -1, pushPeak = -1;
        float tickMax = 0.0f, pushMax = 0.0f;
        for (long i = 0; i < 32; ++i) {
            const float x = i == 0 ? 1.0f : 0.0f;
            const float a = ticked.Tick(x), b = pushed.Push(x);
            if (std::fabs(a) > tickMax) tickMax = std::fabs(a), tickPeak = i;
            if (std::fabs(b) > pushMax) pushMax = std::fabs(b), pushPeak = i;
        }
        EXPECT_EQ(tickPeak, static_cast<long>(d)) << d;
        EXPECT_EQ(pushPeak, static_cast<long>(d) - 1) << d;
    }
    CFracDelay line(64);
    line.SetDelay(9.5f, 0);
    line.ResetDelay();
    EXPECT_EQ(line.IntegerDelay(), 0);
    EXPECT_FLOAT_EQ(line.Fraction(), 1.0f);
}

TEST(FracDelay, DelaysAnImpulseByTheIntegerTapAndTheAllPassGroupDelay) {
    // A low sine delayed by a real number of samples: the all-pass delay at
    // low frequencies equals the fraction, so the output matches the sine
    // evaluated D samples earlier.
    const float delay = 12.3f;
    CFracDelay line(64);
    line.SetDelay(delay, 0);
    const double w = 2 * M_PI * 0.005;
    double worst = 0;
    for (int n = 0; n < 2000; ++n) {
        const float out = line.Tick(static_cast<float>(std::sin(w * n)));
        if (n > 500) worst = std::max(worst, std::fabs(out - std::sin(w * (n - delay))));
    }
    EXPECT_LT(worst, 2e-3);
}

TEST(FracDelay, ImmediateChangeDoesNotStepAConstantSignal) {
    CFracDelay line(64);
    line.SetDelay(10.5f, 0);
    for (int n = 0; n < 400; ++n) line.Tick(1.0f);
    line.SetDelay(20.25f, 0);
    for (int n = 0; n < 50; ++n) EXPECT_NEAR(line.Tick(1.0f), 1.0f, 1e-5) << n;
}

TEST(FracDelay, TransitionCrossfadesTheTapThenTheOutput) {
    // Tap crossfade over 80 samples, output crossfade after 50 and over 50.
    CFracDelay line(256);
    line.SetDelay(10.5f, 0);
    for (int n = 0; n < 300; ++n) line.Tick(static_cast<float>(n));
    line.SetDelay(30.5f, 100);
    for (int n = 0; n < 100; ++n) {
        EXPECT_TRUE(line.InTransition()) << n;
        line.Tick(static_cast<float>(300 + n));
        if (n < 79) {
            EXPECT_EQ(line.IntegerDelay(), 10) << n;
        }
    }
    EXPECT_FALSE(line.InTransition());
    EXPECT_EQ(line.IntegerDelay(), 30);
    // A ramp delayed by 30.5 samples once settled.
    for (int n = 400; n < 450; ++n) EXPECT_NEAR(line.Tick(static_cast<float>(n)), n - 30.5f, 1e-2);
}

TEST(FracDelay, TransitionWithTheSameTapOnlyCrossfadesTheAllPasses) {
    CFracDelay line(64);
    line.SetDelay(5.3f, 0);
    for (int n = 0; n < 200; ++n) line.Tick(1.0f);
    line.SetDelay(5.8f, 40);
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(line.IntegerDelay(), 5);
        EXPECT_NEAR(line.Tick(1.0f), 1.0f, 1e-4);
    }
    EXPECT_NEAR(line.Fraction(), 0.8f, 1e-6);
}

TEST(FracDelay, ClearSilencesTheRingAndCountsInstances) {
    const long before = CFracDelay::LiveInstances();
    {
        CFracDelay line(16);
        EXPECT_EQ(CFracDelay::LiveInstances(), before + 1);
        for (int n = 0; n < 20; ++n) line.Tick(1.0f);
        line.Clear();
        for (int n = 0; n < 20; ++n) EXPECT_NEAR(line.Tick(0.0f), 0.0f, 1e-8);
    }
    EXPECT_EQ(CFracDelay::LiveInstances(), before);
}

// Where an impulse written first comes out, ticking zeros after it.
long ImpulseComesOutAt(CFracDelay& line, long ticks) {
    for (long t = 0; t < ticks; ++t)
        if (std::fabs(line.Tick(t == 0 ? 1.0f : 0.0f)) > 0.5f) return t;
    return -1;
}

TEST(FracDelay, ActiveLengthShortensTheRingAndTheFullLengthRestoresIt) {
    // Delay 9 = tap 8 and a whole sample of all-pass (coefficient 0). On a
    // ring shortened to 4 the tap reads what was written 4 writes ago, so the
    // impulse comes out after 4 + 1 samples.
    struct Case { long active; long mask; long comesOut; };
    for (const Case c : {Case{4, 3, 4 + 1}, Case{5, 7, 8 + 1}, Case{16, 15, 9}, Case{1000, 15, 9}}) {
        CFracDelay line(16);
        line.SetDelay(9.0f, 0);
        line.SetActiveLength(c.active);
        EXPECT_EQ(line.ActiveMask(), c.mask) << c.active;
        EXPECT_EQ(line.MaxDelay(), 15.0f) << c.active;
        EXPECT_EQ(ImpulseComesOutAt(line, 40), c.comesOut) << c.active;
    }
    // Back to the whole ring after a shorter one.
    CFracDelay line(16);
    line.SetDelay(9.0f, 0);
    line.SetActiveLength(4);
    line.SetActiveLength(16);
    EXPECT_EQ(ImpulseComesOutAt(line, 40), 9);
}

TEST(FracDelay, ActiveLengthBelowTheWritePositionClearsTheLine) {
    CFracDelay line(16);
    line.SetDelay(2.0f, 0);
    for (int n = 0; n < 3; ++n) line.Tick(1.0f);  // write index now 13
    line.SetActiveLength(4);
    for (int n = 0; n < 8; ++n) EXPECT_NEAR(line.Tick(0.0f), 0.0f, 1e-8) << n;
}

TEST(FracDelay, PrimedStateGivesTheSteadyOutputOfAConstantAtOnce) {
    const float x = 0.7f;
    for (bool primed : {false, true}) {
        CFracDelay line(64);
        line.SetDelay(10.5f, 0);  // coefficient 1/3
        for (int n = 0; n < 64; ++n) line.Write(x);
        if (primed) line.PrimeState(x);
        const float first = line.GetSample();
        // Unprimed the all-pass starts from rest: c x x for the first sample.
        EXPECT_NEAR(first, primed ? x : x / 3.0f, 1e-6f) << primed;
    }
    CFracDelay gliding(64);
    gliding.SetDelay(20.5f, 100);
    ASSERT_TRUE(gliding.InTransition());
    gliding.PrimeState(0.0f);
    EXPECT_FALSE(gliding.InTransition());
}

TEST(FracDelay, AddBlockLaysTheBlockInAndTakesItsMirrorOut) {
    // Delay 7 = tap 6 and a whole sample of all-pass. The ring is modelled
    // by age: block[i] goes to the sample i + 1 writes old and comes off the
    // one 1 + tap - i writes old; ticking zeros then reads ages tap, tap - 1,
    // ..., 1, each a sample late.
    const float block[] = {1.0f, 2.0f, 3.0f};
    const long tap = 6;
    std::vector<float> age(16, 0.0f);
    for (long i = 0; i < 3; ++i) {
        age[1 + i] += block[i];
        age[(1 + tap - i) & 15] -= block[i];
    }
    CFracDelay line(16);
    line.SetDelay(7.0f, 0);
    ASSERT_EQ(line.IntegerDelay(), tap);
    line.AddBlock(block, 3);
    EXPECT_NEAR(line.Tick(0.0f), 0.0f, 1e-6f);
    for (long t = 0; t < tap; ++t) EXPECT_NEAR(line.Tick(0.0f), age[tap - t], 1e-6f) << t;
}

}  // namespace
