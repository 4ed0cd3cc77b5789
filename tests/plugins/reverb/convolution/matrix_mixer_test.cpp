#include "plugins/reverb/convolution/matrix_mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugin-framework/proc_data.h"

namespace {

struct MixerFixture : ::testing::Test {
    CProcData context{64};
    void Run(CMatrixMixer& mixer, long frames) {
        context.BeginBlock(frames, 0);
        mixer.Process();
    }
};

TEST_F(MixerFixture, MixesThroughTheCommittedMatrix) {
    bool ok = false;
    CMatrixMixer mixer(&context, 2, 3, false, &ok);
    ASSERT_TRUE(ok);
    std::vector<float> a(8, 1.0f), b(8, 10.0f), x(8, -1.0f), y(8, -1.0f), z(8, -1.0f);
    float* inputs[2] = {a.data(), b.data()};
    float* outputs[3] = {x.data(), y.data(), z.data()};
    mixer.SetInputs(inputs);
    mixer.SetOutputs(outputs);
    mixer.SetGain(0.5f, 0, 0);
    mixer.SetGain(0.25f, 1, 0);
    mixer.SetGain(2.0f, 1, 1);
    mixer.CommitGains();
    Run(mixer, 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(x[k], 0.5f + 2.5f);
        EXPECT_FLOAT_EQ(y[k], 20.0f);
        EXPECT_FLOAT_EQ(z[k], 0.0f);  // every pair skipped: zeros, not the old content
    }
}

TEST_F(MixerFixture, GainChangesRampOverOneBlock) {
    CMatrixMixer mixer(&context, 1, 1, false, nullptr);
    std::vector<float> ones(4, 1.0f), out(4);
    mixer.SetInput(0, ones.data());
    mixer.SetOutput(0, out.data());
    mixer.SetGain(0.5f, 0, 0);
    mixer.CommitGains();
    mixer.SetGain(1.0f, 0, 0);
    Run(mixer, 4);
    const float ramp[4] = {0.5f, 0.625f, 0.75f, 0.875f};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(out[k], ramp[k]) << k;
    Run(mixer, 4);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(out[k], 1.0f) << k;

    // A target of 0 drops the pair at once and keeps the old current gain, so
    // going back to it needs no ramp.
    mixer.SetGain(0.0f, 0, 0);
    Run(mixer, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], 0.0f);
    EXPECT_EQ(mixer.CurrentGain(0, 0), 1.0f);
    mixer.SetGain(1.0f, 0, 0);
    Run(mixer, 4);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(out[k], 1.0f) << k;
}

TEST_F(MixerFixture, PairsRampingAlikeShareOneFill) {
    CMatrixMixer mixer(&context, 2, 2, false, nullptr);
    std::vector<float> a(16, 1.0f), b(16, 2.0f), x(16), y(16);
    mixer.SetInput(0, a.data());
    mixer.SetInput(1, b.data());
    mixer.SetOutput(0, x.data());
    mixer.SetOutput(1, y.data());
    mixer.SetGain(1.0f, 0, 0);
    mixer.SetGain(1.0f, 1, 1);
    Run(mixer, 16);
    EXPECT_EQ(mixer.RampFills(), 1);
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(x[k], k / 16.0f);
        EXPECT_FLOAT_EQ(y[k], 2.0f * k / 16.0f);
    }
}

TEST_F(MixerFixture, AccumulateAddsToTheOutputsAndAbsentBuffersAreSkipped) {
    CMatrixMixer mixer(&context, 2, 2, true, nullptr);
    std::vector<float> a(8, 1.0f), x(8, 3.0f), y(8, 5.0f);
    mixer.SetInput(0, a.data());
    mixer.SetInput(1, nullptr);  // absent
    mixer.SetOutput(0, x.data());
    mixer.SetOutput(1, y.data());
    mixer.SetGain(0.5f, 0, 0);
    mixer.SetGain(7.0f, 1, 1);
    mixer.CommitGains();
    Run(mixer, 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(x[k], 3.5f);
        EXPECT_FLOAT_EQ(y[k], 5.0f);
    }
}

}  // namespace
