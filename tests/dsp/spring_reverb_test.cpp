#include "dsp/spring_reverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/ir_normalization_gain.h"
#include "dsp/spring_responses.h"
#include "plugin-framework/proc_data.h"

namespace {

TEST(SpringResponses, DecayingDispersiveResponsesOfTheGivenLengths) {
    std::vector<float> samples(kSpringCapacity);
    const int32_t lengths[3] = {55126, 99995, 99995};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SynthesiseSpring(i, samples.data()), lengths[i]);
        // Energy falls from the first to the last quarter of the response.
        const long quarter = lengths[i] / 4;
        double first = 0, last = 0;
        for (long n = 0; n < quarter; ++n) first += samples[n] * samples[n];
        for (long n = 3 * quarter; n < 4 * quarter; ++n) last += samples[n] * samples[n];
        EXPECT_GT(first, 10 * last) << i;
        EXPECT_GT(last, 0.0) << i;
        EXPECT_EQ(samples[lengths[i] - 1], 0.0f);
    }
}

TEST(SpringReverb, RateDivisorKeepsTheConvolutionAtOrBelowFortyKilohertz) {
    struct Case { float rate; long divisor; float convolution; };
    for (Case c : {Case{32000, 1, 32000}, {44100, 2, 22050}, {48000, 2, 24000}, {96000, 4, 24000}, {192000, 8, 24000}}) {
        CProcData context(512);
        context.SetSampleRate(c.rate);
        CSpringReverb reverb(&context, 2);
        reverb.Update();
        EXPECT_EQ(reverb.RateDivisor(), c.divisor) << c.rate;
        EXPECT_FLOAT_EQ(reverb.ConvolutionRate(), c.convolution) << c.rate;
        EXPECT_EQ(reverb.SplitPoint(), 1920);
    }
}

TEST(SpringReverb, ResponsesAreConvertedOnlyAwayFromTheRecordedRate) {
    const auto same = CSpringReverb::MakeResponses(22050.0f);
    EXPECT_EQ(same->length[0], 55126);
    EXPECT_EQ(same->length[1], 99995);
    const auto faster = CSpringReverb::MakeResponses(24000.0f);
    EXPECT_EQ(faster->length[0], 61440);
    EXPECT_EQ(faster->length[1], 100000);
    EXPECT_EQ(faster->offset[0], static_cast<int>(-256 * 24000.0 / 22050.0));
    // At the recorded rate each response is the synthesised one scaled by
    // its loudness gain.
    std::vector<float> raw(kSpringCapacity);
    for (int i = 0; i < 3; ++i) {
        const int32_t length = SynthesiseSpring(i, raw.data());
        const float* channels[1] = {raw.data()};
        const float gain = IRNormalizationGain(channels, 1, length, kSpringRecordedRate);
        for (int32_t n = 0; n < length; n += 97) ASSERT_FLOAT_EQ(same->samples[i][n], raw[n] * gain) << i << " " << n;
    }
}

TEST(SpringReverb, FullRateWetPathIsTheResponseAfterOneShortPartition) {
    const long block = 256;
    CProcData context(block);
    context.SetSampleRate(32000.0f);
    CSpringReverb reverb(&context, 1);
    std::vector<float> in(block, 0.0f), out(block, 0.0f);
    reverb.SetInput(0, in.data());
    reverb.SetOutput(0, out.data());
    reverb.Update();
    reverb.SetSpring(1);
    reverb.SetSpring(3);  // ignored
    EXPECT_EQ(reverb.Spring(), 1);
    reverb.SetDryLevel(0.0f);
    reverb.SetWetLevel(1.0f);
    const auto& response = reverb.Responses().samples[1];
    std::vector<float> y;
    for (long b = 0; b < 20; ++b) {
        std::fill(in.begin(), in.end(), 0.0f);
        if (b == 0) in[0] = 1.0f;
        context.BeginBlock(block, b * block);
        reverb.Process();
        y.insert(y.end(), out.begin(), out.end());
    }
    // The mono reverb reaches the single output with one fixed weight;
    // across the head/tail split (1920) the shape follows the response.
    long peak = 0;
    for (long n = 1; n < 4000; ++n)
        if (std::fabs(response[n]) > std::fabs(response[peak])) peak = n;
    const double weight = y[128 + peak] / response[peak];
    EXPECT_GT(std::fabs(weight), 0.3);
    for (long n = 0; n < 4900; ++n)
        ASSERT_NEAR(y[128 + n], weight * response[n], 1e-4 + 1e-3 * std::fabs(response[n])) << n;
    for (long n = 0; n < 128; ++n) EXPECT_NEAR(y[n], 0.0f, 1e-6) << n;
}

TEST(SpringReverb, DryPathAndInPlaceProcessing) {
    const long block = 256;
    CProcData context(block);
    context.SetSampleRate(44100.0f);
    CSpringReverb reverb(&context, 2);
    std::vector<float> l(block), r(block), outL(block), outR(block);
    for (long n = 0; n < block; ++n) {
        l[n] = std::sin(0.05f * n);
        r[n] = std::cos(0.03f * n);
    }
    reverb.SetInput(0, l.data());
    reverb.SetInput(1, r.data());
    reverb.SetOutput(0, outL.data());
    reverb.SetOutput(1, outR.data());
    reverb.Update();
    reverb.SetDryLevel(0.5f);
    reverb.SetWetLevel(0.0f);
    for (int b = 0; b < 8; ++b) {
        context.BeginBlock(block, b * block);
        reverb.Process();
    }
    for (long n = 0; n < block; ++n) {
        EXPECT_NEAR(outL[n], 0.5f * l[n], 1e-5) << n;
        EXPECT_NEAR(outR[n], 0.5f * r[n], 1e-5) << n;
    }
    // In place the outputs already hold the dry signal: scaled by the dry
    // level (once the mixer's dry inputs have faded out).
    std::vector<float> inPlaceL(block), inPlaceR(block);
    reverb.SetInput(0, inPlaceL.data());
    reverb.SetInput(1, inPlaceR.data());
    reverb.SetOutput(0, inPlaceL.data());
    reverb.SetOutput(1, inPlaceR.data());
    for (int b = 8; b < 16; ++b) {
        inPlaceL = l;
        inPlaceR = r;
        context.BeginBlock(block, b * block);
        reverb.Process();
    }
    for (long n = 0; n < block; ++n) EXPECT_NEAR(inPlaceL[n], 0.5f * l[n], 1e-5) << n;
}

}  // namespace
