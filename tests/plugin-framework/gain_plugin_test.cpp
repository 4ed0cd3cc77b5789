// A small gain plug-in driven the way the engine's host node drives a
// built-in plug-in: create, sample rate, tempo, host, configuration, Init,
// then parameters, settings and blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plugin-framework/controller.h"
#include "tests/plugin-framework/gain_test_plugin.h"
#include "tests/plugin-framework/test_host.h"

namespace {

class GainPlugInTest : public ::testing::Test {
protected:
    void SetUp() override {
        plugIn.SetSampleRate(44100.0f);
        plugIn.SetTempo(120.0f);
        plugIn.SetHost(&host);
        ASSERT_TRUE(plugIn.SelectConfiguration(plugIn.FindConfiguration(2, 2)));
        ASSERT_EQ(plugIn.Init(), 0);
    }

    // One stereo block of `frames` with a constant input level per side.
    void Run(long frames, float left = 1.0f, float right = 1.0f) {
        inL.assign(frames, left);
        inR.assign(frames, right);
        outL.assign(frames, 0.0f);
        outR.assign(frames, 0.0f);
        float* inputs[2] = {inL.data(), inR.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        TBufferList list{0, static_cast<int32_t>(frames), inputs, outputs};
        plugIn.Process(list);
    }

    static float FromDb(float db) { return std::pow(10.0f, db / 20.0f); }

    CTestHost host;
    CGainTestShell plugIn;
    std::vector<float> inL, inR, outL, outR;
};

TEST_F(GainPlugInTest, ParametersReachTheDSPAndTheLinkFollows) {
    EXPECT_EQ(plugIn.GetParameterCount(), CGainTestShell::kParameterCount);
    Run(64);
    EXPECT_FLOAT_EQ(outL[0], 1.0f) << "0 dB by default";

    plugIn.SetParameterStepFromHost(CGainTestShell::kLeftGain, 18, kReasonUser);  // -6 dB
    float right = 0.0f;
    plugIn.GetParameter(CGainTestShell::kRightGain, &right);
    EXPECT_FLOAT_EQ(right, -6.0f) << "the right gain follows the left one";
    plugIn.SetParameter(CGainTestShell::kRightGain, 6.0f);

    Run(1000, 0.5f, 0.25f);
    for (long i : {0L, 255L, 256L, 999L}) {
        EXPECT_NEAR(outL[i], 0.5f * FromDb(-6.0f), 1e-6f) << i;
        EXPECT_NEAR(outR[i], 0.25f * FromDb(6.0f), 1e-6f) << i;
    }
    EXPECT_EQ(plugIn.GetDSP()->GetListCalls(), 1 + 4) << "1000 frames in sub-blocks of at most 256";

    char text[32];
    plugIn.GetParameterStepText(CGainTestShell::kRightGain, text, sizeof text, 30);
    EXPECT_STREQ(text, "+6");
    plugIn.GetParameterUnit(CGainTestShell::kRightGain, text, sizeof text);
    EXPECT_STREQ(text, "dB");
    long step = 0;
    EXPECT_TRUE(plugIn.ParameterTextToStep(CGainTestShell::kLeftGain, "-3 dB", &step));
    EXPECT_EQ(step, 21);
}

TEST_F(GainPlugInTest, MuteChangesBehindAFade) {
    Run(32);
    plugIn.SetParameterStepFromHost(CGainTestShell::kMute, 1, kReasonUser);
    Run(32);
    for (long i = 0; i < 32; ++i) EXPECT_NEAR(outL[i], 1.0f - (i + 1) / 32.0f, 1e-6f) << i;
    Run(32);
    for (long i = 0; i < 32; ++i) EXPECT_EQ(outL[i], 0.0f) << i;
}

TEST_F(GainPlugInTest, SettingSavedAndRestored) {
    plugIn.SetParameter(CGainTestShell::kLeftGain, -12.0f);
    plugIn.SetParameter(CGainTestShell::kRightGain, 3.0f);
    std::vector<unsigned char> setting(plugIn.ExportSetting(nullptr));
    plugIn.ExportSetting(setting.data());

    CTestHost otherHost;
    CGainTestShell other;
    other.SetSampleRate(44100.0f);
    other.SetHost(&otherHost);
    ASSERT_TRUE(other.SelectConfiguration(other.FindConfiguration(2, 2)));
    ASSERT_EQ(other.Init(), 0);
    ASSERT_TRUE(other.ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    float left = 0.0f, right = 0.0f;
    other.GetParameter(CGainTestShell::kLeftGain, &left);
    other.GetParameter(CGainTestShell::kRightGain, &right);
    EXPECT_FLOAT_EQ(left, -12.0f);
    EXPECT_FLOAT_EQ(right, 3.0f) << "restored values do not run the one-way link over";
    EXPECT_FALSE(other.IsModified());

    std::vector<float> in(16, 1.0f), outLeft(16), outRight(16);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    TBufferList list{0, 16, inputs, outputs};
    // The restored mute switch is a deferred parameter: one block fades out,
    // the next fades back in, the third runs at the restored gains.
    for (int block = 0; block < 3; ++block) other.Process(list);
    EXPECT_NEAR(outLeft[0], FromDb(-12.0f), 1e-6f);
    EXPECT_NEAR(outLeft[15], FromDb(-12.0f), 1e-6f);
    EXPECT_NEAR(outRight[15], FromDb(3.0f), 1e-6f);
}

TEST_F(GainPlugInTest, MonoConfigurationProcessesOneChannel) {
    CTestHost monoHost;
    CGainTestShell mono;
    mono.SetHost(&monoHost);
    ASSERT_TRUE(mono.SetChannels(1, 1));
    ASSERT_EQ(mono.Init(), 0);
    mono.SetParameter(CGainTestShell::kLeftGain, -6.0f);
    std::vector<float> in(8, 1.0f), out(8);
    float* inputs[1] = {in.data()};
    float* outputs[1] = {out.data()};
    TBufferList list{0, 8, inputs, outputs};
    mono.Process(list);
    EXPECT_NEAR(out[7], FromDb(-6.0f), 1e-6f);
}

}  // namespace
