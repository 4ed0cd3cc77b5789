#include "plugins/reverb/convolution/dry_mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugin-framework/proc_data.h"

namespace {

TEST(DryMixer, RoutesByOutputKind) {
    // Host kinds of a 5.1 output: L, R, C, LFE, Ls, Rs.
    const std::vector<long> kinds = {0, 1, 6, 8, 2, 3};
    struct Case { long inputs; float expected[6]; } cases[] = {
        {2, {1.0f, 10.0f, 5.5f, 0.0f, 1.0f, 10.0f}},  // L to L and Ls, R to R and Rs, half each to C
        {1, {1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f}},    // mono to every side and the centre
    };
    for (const auto& c : cases) {
        CProcData context(16);
        CDryMixer mixer(&context, c.inputs, 6, kinds);
        std::vector<float> left(16, 1.0f), right(16, 10.0f);
        float* inputs[2] = {left.data(), right.data()};
        mixer.SetInputs(inputs);
        std::vector<std::vector<float>> out(6, std::vector<float>(16, 0.0f));
        for (long j = 0; j < 6; ++j) mixer.SetOutput(j, out[j].data());
        mixer.SetGain(1.0f);
        mixer.ResetGains();
        context.BeginBlock(16, 0);
        mixer.Process();
        for (long j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(out[j][5], c.expected[j]) << "inputs " << c.inputs << " output " << j;
    }
    // More inputs: channel to channel.
    CProcData context(16);
    CDryMixer mixer(&context, 4, 4, {0, 1, 2, 3});
    std::vector<std::vector<float>> in(4), out(4, std::vector<float>(16, 0.0f));
    for (long k = 0; k < 4; ++k) {
        in[k].assign(16, float(k + 1));
        mixer.SetInput(k, in[k].data());
        mixer.SetOutput(k, out[k].data());
    }
    mixer.SetGain(0.5f);
    mixer.ResetGains();
    context.BeginBlock(16, 0);
    mixer.Process();
    for (long k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(out[k][0], 0.5f * (k + 1));
}

TEST(DryMixer, MuteSilencesTheNextBlockAndSetsTheSilentFlag) {
    CProcData context(8);
    CDryMixer mixer(&context, 1, 1, {0});
    std::vector<float> in(8, 1.0f), out(8);
    mixer.SetInput(0, in.data());
    mixer.SetOutput(0, out.data());
    mixer.SetGain(0.5f);
    mixer.ResetGains();
    const auto block = [&] {
        std::fill(out.begin(), out.end(), 0.0f);
        context.BeginBlock(8, 0);
        mixer.Process();
    };
    block();
    EXPECT_FALSE(mixer.IsSilent());
    mixer.SetMute(true);
    block();
    EXPECT_TRUE(mixer.IsSilent());
    for (float v : out) EXPECT_EQ(v, 0.0f);
    // Unmuting at the same gain brings the dry path back at once.
    mixer.SetMute(false);
    block();
    EXPECT_FALSE(mixer.IsSilent());
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.5f);
}

}  // namespace
