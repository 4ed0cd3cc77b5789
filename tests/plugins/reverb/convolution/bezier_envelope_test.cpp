#include "plugins/reverb/convolution/bezier_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plugin-framework/proc_data.h"

namespace {

// A context of one value per sample at 1 kHz: one value lasts 1 ms.
struct EnvelopeFixture : ::testing::Test {
    CProcData context{256};
    EnvelopeFixture() {
        context.SetSampleRate(1000.0f);
        context.SetControlBlock(1);
    }
    std::vector<float> Render(CBezierEnvelope& envelope, long total, long block) {
        std::vector<float> all, out(block);
        envelope.SetOutput(0, out.data());
        for (long done = 0; done < total; done += block) {
            context.BeginBlock(block, done);
            envelope.Render();
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    }
};

TEST_F(EnvelopeFixture, ZeroTimesGiveEachSegmentsStartThenTheTail) {
    for (bool hold : {false, true}) {
        CBezierEnvelope envelope(&context, 0);
        envelope.SetSegmentTime(CBezierEnvelope::kAttackTime, 0.0f);
        envelope.SetSegmentTime(CBezierEnvelope::kDecayTime, 0.0f);
        envelope.SetLevelPoint(0, 0, 0.1f);   // attack l0
        envelope.SetLevelPoint(1, 0, 0.9f);   // decay l0
        envelope.SetLevelPoint(1, 3, 0.25f);  // decay l3
        envelope.SetHoldEndLevel(hold);
        envelope.Reset();
        envelope.Start();
        const auto v = Render(envelope, 8, 4);
        const float tail = hold ? 0.25f : 0.0f;
        const float expected[8] = {0.1f, 0.9f, tail, tail, tail, tail, tail, tail};
        for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(v[k], expected[k]) << k << " hold " << hold;
        EXPECT_FALSE(envelope.IsRunning());
    }
}

TEST_F(EnvelopeFixture, LinearCurvesRiseAndFallInTheirTimes) {
    CBezierEnvelope envelope(&context, 0);
    for (int s = 0; s < 2; ++s) {
        envelope.SetTimePoint1(s, 1.0f / 3);
        envelope.SetTimePoint2(s, 1.0f / 3 * 2);
        envelope.SetLevelPoint(s, 1, s == 0 ? 1.0f / 3 : 2.0f / 3);
        envelope.SetLevelPoint(s, 2, s == 0 ? 2.0f / 3 : 1.0f / 3);
    }
    envelope.SetSegmentTime(CBezierEnvelope::kAttackTime, 20.0f);  // 20 values
    envelope.SetSegmentTime(CBezierEnvelope::kDecayTime, 50.0f);   // 50 values
    envelope.Start();
    const auto v = Render(envelope, 100, 7);  // blocks that do not divide the segments
    // Within one step (1/20 or 1/50) of the straight lines.
    for (int k = 0; k < 20; ++k) EXPECT_NEAR(v[k], k / 20.0, 0.05 + 1e-5) << k;
    for (int k = 21; k < 70; ++k) EXPECT_NEAR(v[k], 1.0 - (k - 20) / 50.0, 0.04 + 1e-5) << k;
    for (int k = 73; k < 100; ++k) EXPECT_EQ(v[k], 0.0f) << k;
    // The first decay value is its start level.
    long firstDecay = 0;
    for (long k = 1; k < 30; ++k)
        if (v[k] < v[k - 1]) {
            firstDecay = k - 1;
            break;
        }
    EXPECT_NEAR(firstDecay, 20, 1);
}

TEST_F(EnvelopeFixture, TimesAndPointsOnTheWholeSpan) {
    CBezierEnvelope envelope(&context, 0);
    envelope.SetSegmentTime(CBezierEnvelope::kAttackTime, 100.0f);
    envelope.SetSegmentTime(CBezierEnvelope::kDecayTime, 300.0f);
    EXPECT_DOUBLE_EQ(envelope.Step(0), 1.0 / 100);
    envelope.SetTimePoint1(CBezierEnvelope::kWholeSpan, 0.25f);
    EXPECT_FLOAT_EQ(envelope.TimePoint(0, 1), 1.0f);  // 0.25 x 400 / 100
    envelope.SetTimePoint1(CBezierEnvelope::kWholeSpan, 0.5f);
    EXPECT_NEAR(envelope.TimePoint(1, 1), 1.0 / 3, 1e-6);  // (0.5 - 0.25) x 400 / 300
    EXPECT_FLOAT_EQ(envelope.TimePoint(0, 1), 1.0f);       // the attack's point stays

    // Without an attack the whole span is the decay's.
    CBezierEnvelope decayOnly(&context, 0);
    decayOnly.SetSegmentTime(CBezierEnvelope::kAttackTime, 0.0f);
    decayOnly.SetSegmentTime(CBezierEnvelope::kDecayTime, 300.0f);
    decayOnly.SetTimePoint2(CBezierEnvelope::kWholeSpan, 0.7f);
    EXPECT_FLOAT_EQ(decayOnly.TimePoint(0, 2), 0.0f);
    EXPECT_FLOAT_EQ(decayOnly.TimePoint(1, 2), 0.7f);

    // A decay end measured from the start, a hold limited to the decay, and
    // negative or NaN times ignored.
    envelope.SetSegmentTime(CBezierEnvelope::kDecayEnd, 250.0f);
    EXPECT_FLOAT_EQ(envelope.DecayTime(), 150.0f);
    envelope.SetSegmentTime(CBezierEnvelope::kHoldTime, 400.0f);
    EXPECT_FLOAT_EQ(envelope.HoldTime(), 150.0f);
    envelope.SetSegmentTime(CBezierEnvelope::kAttackTime, -5.0f);
    envelope.SetSegmentTime(CBezierEnvelope::kDecayTime, NAN);
    EXPECT_FLOAT_EQ(envelope.AttackTime(), 100.0f);
    EXPECT_FLOAT_EQ(envelope.DecayTime(), 150.0f);
    EXPECT_DOUBLE_EQ(envelope.Step(1), 1.0 / 150);
}

TEST_F(EnvelopeFixture, AnAttackWhoseTimeNeverAdvancesIsPassedThrough) {
    // A flat time curve at 0 never reaches the elapsed time: the attack runs
    // through its parameter within one value and the decay follows, even at
    // the longest time a damaged setting could give.
    CBezierEnvelope envelope(&context, 0);
    envelope.SetTimePoint1(0, 0.0f);
    envelope.SetTimePoint2(0, 0.0f);
    envelope.SetOuterTimePoint(0, 3, 0.0f);
    envelope.SetSegmentTime(CBezierEnvelope::kAttackTime, 1.0e30f);
    envelope.SetSegmentTime(CBezierEnvelope::kDecayTime, 10.0f);
    envelope.Start();
    const auto v = Render(envelope, 16, 16);
    EXPECT_EQ(v[0], 0.0f);        // the attack's start level
    EXPECT_FLOAT_EQ(v[1], 1.0f);  // the decay's start level
    EXPECT_EQ(v[15], 0.0f);       // finished after about 10 values
    EXPECT_FALSE(envelope.IsRunning());
}

}  // namespace
