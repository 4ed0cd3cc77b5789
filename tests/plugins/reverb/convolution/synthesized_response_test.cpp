#include "plugins/reverb/convolution/synthesized_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

TEST(SynthesizedResponse, SeedOffsetsFollowTheirDifferenceRule) {
    const uint32_t first[5] = {4031238955u, 961418155u, 2855165643u, 3774069227u, 2179343627u};
    for (long i = 0; i < 5; ++i) EXPECT_EQ(SynthesisSeedOffset(i), first[i]) << i;
    // The third differences grow by 2^26 each step: check entry 5 by hand.
    const uint32_t d1 = 1893747488u + 3320123392u + (3320123392u + 2756182016u) +
                        (3320123392u + 2756182016u + (2756182016u + 67108864u));
    EXPECT_EQ(SynthesisSeedOffset(5), first[4] + d1);
}

SSynthesisValues ShortResponse() {
    SSynthesisValues v;
    v.lengthSeconds = 0.25f;
    v.decayTime = 1.0f;
    v.stereoSpread = 0.5f;
    v.reflectionShape = 1.0f;
    v.rampTime = 0.5f;
    return v;
}

TEST(SynthesizedResponse, MonoIsTheUnfilteredNoiseOfTheFirstGenerator) {
    SSynthesisLayout mono;
    SSynthesisValues values = ShortResponse();
    values.reflectionShape = 0.0f;  // each reflection lasts one sample
    const uint32_t seed = 7;
    const auto ir = BuildSynthesizedIR(mono, values, seed, 44100.0f);
    ASSERT_TRUE(ir);
    ASSERT_EQ(ir->records.size(), 1u);
    EXPECT_EQ(ir->mode, ePM_Direct);
    const long W = long(0.25 * 44100 + 0.5);
    EXPECT_EQ(ir->records[0].length, W);
    EXPECT_EQ(long(ir->records[0].samples.size()), W);
    // The first sample starts a reflection at full amplitude: the first
    // value of the noise generator, seeded with seed + the first offset.
    const uint32_t state = (seed + 4031238955u) * 1664525u + 1013904223u;
    EXPECT_FLOAT_EQ(ir->records[0].samples[0], float(int32_t(state)) / 2147483648.0f * 0.01f);
}

TEST(SynthesizedResponse, SameSeedSameResponseAndAnotherSeedOther) {
    SSynthesisLayout stereo;
    stereo.outputs = 2;
    stereo.outputKinds = {0, 1};
    const auto a = BuildSynthesizedIR(stereo, ShortResponse(), 3, 48000.0f);
    const auto b = BuildSynthesizedIR(stereo, ShortResponse(), 3, 48000.0f);
    const auto c = BuildSynthesizedIR(stereo, ShortResponse(), 4, 48000.0f);
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(a->records.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(a->records[r].samples, b->records[r].samples) << r;
        EXPECT_NE(a->records[r].samples, c->records[r].samples) << r;
        double energy = 0;
        for (float v : a->records[r].samples) {
            ASSERT_TRUE(std::isfinite(v));
            energy += double(v) * v;
        }
        EXPECT_GT(energy, 0.0) << r;
    }
    // Two channels: a common high band and a low band each, so they differ.
    EXPECT_NE(a->records[0].samples, a->records[1].samples);
}

TEST(SynthesizedResponse, SurroundRecordsStartAtTheirSpeakerDistance) {
    // Stereo in, 5.1 out: L R C LFE Ls Rs.
    SSynthesisLayout layout;
    layout.inputs = 2;
    layout.outputs = 6;
    layout.outputKinds = {0, 1, 7, 8, 4, 5};
    layout.inputDegrees = {-30, 30};
    layout.outputDegrees = {-30, 30, 0, 0, -110, 110};
    const float rate = 44100.0f;
    const SSynthesisValues values = ShortResponse();
    const auto ir = BuildSynthesizedIR(layout, values, 1, rate);
    ASSERT_TRUE(ir);
    EXPECT_EQ(ir->mode, ePM_SharedTail);
    // 2 x 6 + the centre's sum-row record, less the two LFE records.
    ASSERT_EQ(ir->records.size(), 11u);
    EXPECT_EQ(ir->records.back().row, 2);
    EXPECT_EQ(ir->records.back().output, 2);

    // Distances from a source on the radius-3 circle to a speaker on the unit
    // circle, in samples of 0.1 x spread x rate per unit.
    const auto raw = [&](double a, double b) {
        a *= M_PI / 180.0;
        b *= M_PI / 180.0;
        return long(std::hypot(3 * std::cos(a) - std::cos(b), 3 * std::sin(a) - std::sin(b)) * 0.1 * values.stereoSpread * rate + 0.5);
    };
    long smallest = 1L << 30;
    for (double a : {-30.0, 30.0, 0.0})
        for (double b : {-30.0, 30.0, 0.0, 0.0, -110.0, 110.0}) smallest = std::min(smallest, raw(a, b));
    const long W = ir->records[0].length;
    for (const auto& record : ir->records) {
        EXPECT_NE(record.output, 3) << "no record feeds the LFE";
        const double a = record.row < 2 ? layout.inputDegrees[record.row] : 0.0;
        const long delay = raw(a, layout.outputDegrees[record.output]) - smallest;
        long first = 0;
        while (first < long(record.samples.size()) && record.samples[first] == 0.0f) ++first;
        EXPECT_EQ(first, delay) << "row " << record.row << " output " << record.output;
        EXPECT_GE(long(record.samples.size()), delay + W);
    }
}

TEST(SynthesizedResponse, ImpossibleRequestsFailCleanly) {
    SSynthesisLayout wide;
    wide.outputs = 9;
    EXPECT_FALSE(BuildSynthesizedIR(wide, ShortResponse(), 0, 44100.0f));
    SSynthesisLayout mono;
    EXPECT_FALSE(BuildSynthesizedIR(mono, ShortResponse(), 0, NAN));
    SSynthesisValues endless = ShortResponse();
    endless.lengthSeconds = 1.0e6f;  // far beyond the build's memory cap
    EXPECT_FALSE(BuildSynthesizedIR(mono, endless, 0, 44100.0f));
    endless.lengthSeconds = INFINITY;
    EXPECT_FALSE(BuildSynthesizedIR(mono, endless, 0, 44100.0f));
}

}  // namespace
