#include "dsp/multichannel_fir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "plugin-framework/proc_data.h"

namespace {

struct Rig {
    Rig() : context(32), fir(&context, 1, 6, 6), in(32, 1.0f), out(32) {
        context.BeginBlock(32, 0);
        fir.Update();
        fir.SetInput(0, in.data());
        fir.SetOutput(0, out.data());
    }
    void SetFlat() {
        const float freqs[] = {0.0f, 22050.0f}, values[] = {1.0f, 1.0f};
        fir.SetResponse(2, freqs, values, false);
    }
    CProcData context;
    CMultiChannelFIR fir;
    std::vector<float> in, out;
};

TEST(MultiChannelFir, NewResponseWarmsUpThenCrossfades) {
    Rig rig;
    rig.fir.Process();
    EXPECT_EQ(rig.out[31], 0.0f);  // nothing loaded yet
    rig.SetFlat();
    const long warmUp = rig.fir.GetLatency() + rig.fir.GetLength() / 2;  // 32 + 32
    long frames = 0;
    while (rig.fir.GetState() != CMultiChannelFIR::kCrossfading) {
        rig.fir.Process();
        frames += 32;
        for (float v : rig.out) ASSERT_EQ(v, 0.0f);  // the old (empty) response sounds
        ASSERT_LE(frames, warmUp);
    }
    EXPECT_EQ(frames, warmUp);
    long crossfade = 0;
    float previous = 0.0f;
    while (rig.fir.GetState() == CMultiChannelFIR::kCrossfading) {
        rig.fir.Process();
        crossfade += 32;
        EXPECT_GE(rig.out[31], previous - 1e-6f);  // rises towards the new response
        previous = rig.out[31];
    }
    EXPECT_EQ(crossfade, (882 + 31) / 32 * 32);  // 20 ms in whole blocks
    rig.fir.Process();
    for (float v : rig.out) EXPECT_NEAR(v, 1.0f, 0.02f);
    EXPECT_EQ(rig.fir.GetCurrentSlot(), 1);
}

TEST(MultiChannelFir, ResponseSetAfterResetSwitchesAtOnce) {
    Rig rig;
    rig.fir.Reset();
    rig.SetFlat();
    for (int block = 0; block < 4; ++block) rig.fir.Process();
    EXPECT_EQ(rig.fir.GetState(), CMultiChannelFIR::kSteady);
    EXPECT_EQ(rig.fir.GetCurrentSlot(), 1);
    EXPECT_NEAR(rig.out[31], 1.0f, 0.02f);
}

// One response for every channel is designed once and shared; it sounds
// exactly as the same response given to each channel on its own.
TEST(MultiChannelFir, OneResponseForAllChannelsEqualsOnePerChannel) {
    const float freqs[] = {0.0f, 200.0f, 3000.0f, 22050.0f}, values[] = {0.5f, 2.0f, 0.25f, 1.0f};
    const float* perChannel[] = {values, values, values};
    for (bool minimumPhase : {false, true}) {
        std::vector<std::vector<float>> outs[2];
        for (int way = 0; way < 2; ++way) {
            CProcData context(32);
            context.BeginBlock(32, 0);
            CMultiChannelFIR fir(&context, 3, 6, 8);
            fir.Update();
            std::vector<std::vector<float>> in(3, std::vector<float>(32)), out(3, std::vector<float>(32));
            for (long c = 0; c < 3; ++c) {
                fir.SetInput(c, in[c].data());
                fir.SetOutput(c, out[c].data());
            }
            fir.Reset();
            if (way == 0) fir.SetResponse(4, freqs, values, minimumPhase);
            else fir.SetResponses(3, 4, freqs, perChannel, minimumPhase);
            for (int block = 0; block < 24; ++block) {
                for (long c = 0; c < 3; ++c)
                    for (long j = 0; j < 32; ++j) in[c][j] = block == 0 && j == c ? 1.0f : 0.0f;
                fir.Process();
                for (long c = 0; c < 3; ++c) outs[way].push_back(out[c]);
            }
        }
        EXPECT_EQ(outs[0], outs[1]) << minimumPhase;
        double energy = 0.0;
        for (const auto& block : outs[0])
            for (float v : block) energy += double(v) * v;
        EXPECT_GT(energy, 0.01) << minimumPhase;
    }
}

TEST(MultiChannelFir, SecondResponseWaitsForTheFirst) {
    Rig rig;
    rig.SetFlat();
    rig.fir.Process();
    ASSERT_EQ(rig.fir.GetState(), CMultiChannelFIR::kWarmingUp);
    const float freqs[] = {0.0f, 22050.0f}, half[] = {0.5f, 0.5f};
    rig.fir.SetResponse(2, freqs, half, false);
    while (rig.fir.GetState() != CMultiChannelFIR::kSteady) rig.fir.Process();
    EXPECT_EQ(rig.fir.GetCurrentSlot(), 1);
    rig.fir.Process();  // now the waiting response starts its own warm-up
    EXPECT_EQ(rig.fir.GetState(), CMultiChannelFIR::kWarmingUp);
    while (rig.fir.GetState() != CMultiChannelFIR::kSteady) rig.fir.Process();
    rig.fir.Process();
    EXPECT_EQ(rig.fir.GetCurrentSlot(), 2);
    EXPECT_NEAR(rig.out[31], 0.5f, 0.02f);
}

}  // namespace

namespace {

// Responses designed on another thread while blocks are processed: every
// block stays finite and the last response ends up sounding.
TEST(MultiChannelFir, ConcurrencyDesignsBesideProcessing) {
    Rig rig;
    std::atomic<bool> designing{true};
    std::thread designer([&] {
        const float freqs[] = {0.0f, 22050.0f};
        for (int i = 0; i < 20; ++i) {
            const float values[] = {0.5f + 0.025f * float(i), 0.5f + 0.025f * float(i)};
            rig.fir.SetResponse(2, freqs, values, false);
        }
        const float last[] = {1.0f, 1.0f};
        rig.fir.SetResponse(2, freqs, last, false);
        designing = false;
    });
    while (designing) {
        rig.fir.Process();
        for (float v : rig.out) ASSERT_TRUE(std::isfinite(v));
    }
    designer.join();
    for (int block = 0; block < 200 && rig.fir.GetState() != CMultiChannelFIR::kSteady; ++block) rig.fir.Process();
    for (int block = 0; block < 200; ++block) rig.fir.Process();
    EXPECT_NEAR(rig.out[31], 1.0f, 0.02f);
}

}  // namespace
