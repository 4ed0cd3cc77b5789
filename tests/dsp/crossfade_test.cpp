#include "dsp/crossfade_modules.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugin-framework/proc_data.h"

namespace {

TEST(TriInputModule, MixesAtEachRate) {
    CProcData context(64);
    context.BeginBlock(40, 0);
    CTriInputModule fade(&context);
    std::vector<float> a(40, 2.0f), b(40, 6.0f), mix{0.0f, 1.0f, 0.5f}, out(40, -1.0f);
    fade.SetInput(0, a.data());
    fade.SetInput(1, b.data());
    fade.SetControlInput(0, mix.data());
    fade.SetOutput(0, out.data());
    fade.Process();  // control rate: three values
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], 6.0f);
    EXPECT_EQ(out[2], 4.0f);
    EXPECT_EQ(out[3], -1.0f);
    fade.SetRateMode(1);
    fade.Process();
    EXPECT_EQ(out[15], 2.0f);
    EXPECT_EQ(out[16], 6.0f);
    EXPECT_EQ(out[39], 4.0f);
    std::vector<float> audioMix(40, 0.25f);
    fade.SetControlInput(0, audioMix.data());
    fade.SetRateMode(2);
    fade.Process();
    for (float v : out) EXPECT_EQ(v, 3.0f);
    fade.SetRateMode(3);
    std::fill(out.begin(), out.end(), 9.0f);
    fade.Process();
    for (float v : out) EXPECT_EQ(v, 9.0f);
}

TEST(ScaleOffsetModule, DefaultsCopyAndSettingsScale) {
    CProcData context(64);
    context.BeginBlock(32, 0);
    CScaleOffsetModule stage(&context);
    std::vector<float> values{1.0f, -2.0f};
    stage.SetInput(0, values.data());
    stage.SetOutput(0, values.data());  // in place
    stage.Process();
    EXPECT_EQ(values, (std::vector<float>{1.0f, -2.0f}));
    stage.SetOffset(1.0f);
    stage.SetGain(3.0f);
    stage.Process();
    EXPECT_EQ(values, (std::vector<float>{6.0f, -3.0f}));
}

}  // namespace
