#include "dsp/ring_delay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "plugin-framework/proc_data.h"

namespace {

TEST(RingDelay, RingSizeIsTheNextPowerOfTwo) {
    CProcData context(64);
    struct Case { long maxLength, size; } cases[] = {{4096, 4096}, {4097, 8192}, {1, 1}, {0, 1}, {-7, 1}, {3, 4}};
    for (const auto& c : cases) {
        CRingDelay delay(&context, c.maxLength, 1);
        EXPECT_EQ(delay.Size(), c.size) << c.maxLength;
        EXPECT_EQ(delay.Mask(), c.size - 1) << c.maxLength;
    }
    EXPECT_EQ(CRingDelay(&context, 16, 40).Channels(), 16);
}

TEST(RingDelay, DelayTimeTruncatesToWholeSamples) {
    CProcData context(64);
    context.SetSampleRate(44100.0f);
    CRingDelay delay(&context, 4096, 1);
    delay.SetDelayTime(5.0f);  // 220.5 samples
    EXPECT_EQ(delay.Delay(), 220);
}

// Runs `channels` lines over `total` frames in blocks of `block`, each channel
// fed a differently scaled ramp-with-impulses signal, and checks every output
// against direct x in[n] + delayed x in[n - (D mod size)].
void CheckAgainstReference(long size, long delaySamples, float direct, float delayed, long block, int channels,
                           bool inPlace) {
    CProcData context(block);
    CRingDelay delay(&context, size, channels);
    delay.Update();
    delay.SetDirectGain(direct);
    delay.SetDelayedGain(delayed);
    delay.SetDelaySamples(delaySamples);
    const long effective = delaySamples % delay.Size();
    const long total = 3 * size + 37;
    std::vector<std::vector<float>> input(channels, std::vector<float>(total));
    for (int c = 0; c < channels; ++c)
        for (long n = 0; n < total; ++n) input[c][n] = (n % 13 == 0 ? 1.0f : 0.01f * (n % 7)) * (c + 1);

    std::vector<std::vector<float>> in(channels, std::vector<float>(block)), out(channels, std::vector<float>(block));
    for (long start = 0; start < total; start += block) {
        const long frames = std::min(block, total - start);
        context.BeginBlock(frames, start);
        for (int c = 0; c < channels; ++c) {
            std::copy_n(input[c].begin() + start, frames, in[c].begin());
            delay.SetInput(c, in[c].data());
            delay.SetOutput(c, inPlace ? in[c].data() : out[c].data());
        }
        delay.Process();
        for (int c = 0; c < channels; ++c) {
            const std::vector<float>& got = inPlace ? in[c] : out[c];
            for (long k = 0; k < frames; ++k) {
                const long n = start + k;
                const float past = n >= effective ? input[c][n - effective] : 0.0f;
                ASSERT_FLOAT_EQ(got[k], direct * input[c][n] + delayed * past)
                    << "frame " << n << " channel " << c << " block " << block << " in place " << inPlace;
            }
        }
    }
    EXPECT_EQ(delay.IsInPlace(), inPlace);
}

TEST(RingDelay, MatchesDirectPlusDelayedInputAtAnyBlockLength) {
    struct Case { long size, delay; float direct, delayed; } cases[] = {
        {64, 0, 1.0f, 0.0f},    // default gains: output equals input
        {64, 0, 0.5f, 0.25f},   // D = 0: (direct + delayed) x input
        {64, 17, 0.0f, 1.0f},   // look-ahead form: the input D frames later
        {64, 63, 0.3f, -0.7f},  // longest delay the ring holds
        {8, 11, 0.0f, 1.0f},    // D beyond the ring wraps to 3
    };
    for (const auto& c : cases)
        for (long block : {1L, 5L, 16L, 64L, 100L})
            for (bool inPlace : {false, true}) CheckAgainstReference(c.size, c.delay, c.direct, c.delayed, block, 16, inPlace);
}

TEST(RingDelay, ProcessBeforeAllocationLeavesOutputsAlone) {
    CProcData context(8);
    context.BeginBlock(8, 0);
    CRingDelay delay(&context, 16, 1);
    std::vector<float> in(8, 1.0f), out(8, -3.0f);
    delay.SetInput(0, in.data());
    delay.SetOutput(0, out.data());
    delay.Process();
    for (float v : out) EXPECT_EQ(v, -3.0f);
}

TEST(RingDelay, ResetEmptiesTheLines) {
    CProcData context(8);
    context.BeginBlock(8, 0);
    CRingDelay delay(&context, 16, 1);
    delay.Update();
    delay.SetDirectGain(0.0f);
    delay.SetDelayedGain(1.0f);
    delay.SetDelaySamples(4);
    std::vector<float> in(8, 1.0f), out(8);
    delay.SetInput(0, in.data());
    delay.SetOutput(0, out.data());
    delay.Process();
    delay.Reset();
    std::fill(in.begin(), in.end(), 0.0f);
    delay.Process();
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

}  // namespace
