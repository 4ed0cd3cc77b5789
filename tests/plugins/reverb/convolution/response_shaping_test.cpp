#include "plugins/reverb/convolution/response_shaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

SIRChannel Record(std::vector<float> samples) {
    SIRChannel r;
    r.length = int32_t(samples.size());
    r.samples = std::move(samples);
    return r;
}

// A flat envelope: every level 1.
SEnvelopeShape Flat() {
    SEnvelopeShape s;
    s.initLevel = s.maxLevel = s.endLevel = 1.0f;
    s.attackY1 = s.attackY2 = s.decayY1 = s.decayY2 = 1.0f;
    return s;
}

TEST(ResponseShaping, VolumeRunsDownOverTheWholeResponse) {
    for (bool exponential : {false, true}) {
        std::vector<SIRChannel> records = {Record(std::vector<float>(1000, 1.0f)), Record(std::vector<float>(1000, -2.0f))};
        SResponseShape shape;  // attack 0, decay 1, levels 1 to 0 on straight curves
        shape.exponentialDecay = exponential;
        ShapeIR(records, shape, 1000.0f);
        for (long k = 0; k < 1000; k += 50) {
            const double linear = 1.0 - k / 1000.0;
            const double expected = exponential ? std::pow(10.0, 2.5 * (linear - 1.0)) : linear;
            EXPECT_NEAR(records[0].samples[k], expected, exponential ? 0.01 * expected + 1e-3 : 0.01) << k;
            EXPECT_FLOAT_EQ(records[1].samples[k], -2.0f * records[0].samples[k]) << k;
        }
        EXPECT_FLOAT_EQ(records[0].samples[0], 1.0f);
        EXPECT_NEAR(records[0].samples[999], exponential ? std::pow(10.0, -2.5) : 0.0, 3e-3);
    }
}

TEST(ResponseShaping, ExponentialDecayLeavesTheAttackLinear) {
    std::vector<SIRChannel> records = {Record(std::vector<float>(1000, 1.0f))};
    SResponseShape shape;
    shape.volume.attackTime = 0.2f;  // 200 ms of the 1000 ms response
    shape.volume.initLevel = 0.0f;
    // Straight curves: inner points at thirds of each segment, given as
    // positions on the whole attack + decay span.
    shape.volume.attackX1 = 0.2f / 3;
    shape.volume.attackX2 = 0.4f / 3;
    shape.volume.decayX1 = 0.2f + 0.8f / 3;
    shape.volume.decayX2 = 0.2f + 1.6f / 3;
    shape.exponentialDecay = true;
    ShapeIR(records, shape, 1000.0f);
    // A straight rise from 0 over the attack, then the decay from 0 dB.
    EXPECT_NEAR(records[0].samples[100], 0.5, 0.02);
    EXPECT_NEAR(records[0].samples[200], 1.0, 0.02);
    EXPECT_NEAR(records[0].samples[600], std::pow(10.0, 2.5 * -0.5), 0.01);
}

TEST(ResponseShaping, ReverseAndEmptyRecords) {
    std::vector<SIRChannel> records = {Record({0, 1, 2, 3, 4})};
    SResponseShape shape;
    shape.volume = Flat();
    shape.reverse = true;
    ShapeIR(records, shape, 1000.0f);
    const std::vector<float> reversed = {4, 3, 2, 1, 0};
    EXPECT_EQ(records[0].samples, reversed);

    std::vector<SIRChannel> empty = {Record({})};
    ShapeIR(empty, shape, 1000.0f);
    EXPECT_TRUE(empty[0].samples.empty());
}

double Energy(const std::vector<float>& x, long from) {
    double e = 0;
    for (size_t n = from; n < x.size(); ++n) e += double(x[n]) * x[n];
    return e;
}

TEST(ResponseShaping, FilterCutoffFollowsItsEnvelope) {
    const float rate = 44100.0f;
    std::vector<float> tone(8192);
    for (size_t n = 0; n < tone.size(); ++n) tone[n] = float(std::sin(2 * M_PI * 5000.0 * n / rate));
    const auto shaped = [&](float cutoffLevel, bool on) {
        std::vector<SIRChannel> records = {Record(tone)};
        SResponseShape shape;
        shape.volume = Flat();
        shape.filter = Flat();
        shape.filter.initLevel = shape.filter.maxLevel = shape.filter.endLevel = cutoffLevel;
        shape.filter.attackY1 = shape.filter.attackY2 = shape.filter.decayY1 = shape.filter.decayY2 = cutoffLevel;
        shape.filterOn = on;
        shape.filterMode = 0;  // low pass
        ShapeIR(records, shape, rate);
        return Energy(records[0].samples, 1000);
    };
    const double plain = Energy(tone, 1000);
    EXPECT_DOUBLE_EQ(shaped(0.0f, false), plain);    // filter off: the volume envelope alone
    EXPECT_LT(shaped(0.1f, true), 0.01 * plain);     // cutoff far below 5 kHz
    EXPECT_GT(shaped(1.0f, true), 0.3 * plain);      // cutoff at the top of the scale
}

}  // namespace
