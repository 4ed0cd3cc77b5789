#include "dsp/amp_tone_stack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/biquad_chain.h"
#include "plugin-framework/proc_data.h"
#include "response_support.h"

namespace {

double Lvl(double dB) { return std::pow(10.0, dB / 20.0); }

struct Stack {
    explicit Stack(float rate = 44100.0f) : context(256), stack((context.SetSampleRate(rate), &context), 1) {
        context.BeginBlock(256, 0);
        stack.Update();
    }
    // Sets the knobs (index, value) and applies them with the last one.
    void Set(std::initializer_list<std::pair<unsigned long, float>> knobs) {
        size_t k = 0;
        for (auto [index, value] : knobs) stack.SetParameter(index, value, ++k == knobs.size());
    }
    const CBiquadChain::tBiquadData& Band(int chain, int band) { return *stack.Chain(chain).GetBand(0, band); }
    bool On(int chain, int band) { return Band(chain, band).active != 0; }
    CProcData context;
    CAmpToneStack stack;
};

TEST(AmpToneStack, CentredFirstModelPassesTheSignalUnchanged) {
    Stack s;
    s.Set({{0, 0.0f}, {1, 0.0f}, {4, 0.0f}, {10, 0.0f}});
    std::vector<float> in(256, 0.0f), out(256);
    s.stack.SetInput(0, in.data());
    s.stack.SetOutput(0, out.data());
    for (int b = 0; b < 4; ++b) s.stack.Process();  // bands switched on fade in
    in[0] = 1.0f;
    s.stack.Process();
    for (double hz : {50.0, 400.0, 1400.0, 3150.0, 10000.0})
        EXPECT_NEAR(dsp_test::Db(dsp_test::MeasuredMagnitude(out, hz, 44100.0)), 0.0, 0.01) << hz;
}

TEST(AmpToneStack, ParallelModelAtMinimumMutesTheMidAndTrebleChains) {
    Stack s;
    s.Set({{0, 2.0f}, {1, -1.0f}, {4, -1.0f}, {10, -1.0f}});
    EXPECT_TRUE(s.stack.Parallel());
    for (int chain = 1; chain <= 3; ++chain) EXPECT_TRUE(s.stack.Chain(chain).IsEnabled());
    EXPECT_EQ(s.Band(1, 0).type, CBiquadChain::kFirstOrderHighPass);
    EXPECT_FLOAT_EQ(s.Band(1, 0).frequency, 5000.0);
    EXPECT_NEAR(s.Band(1, 0).level, Lvl(-24), 1e-6);
    EXPECT_NEAR(s.Band(2, 0).level, Lvl(-62), 1e-7);
    EXPECT_NEAR(s.Band(3, 0).level, Lvl(-62), 1e-7);
    EXPECT_FLOAT_EQ(s.Band(0, 2).frequency, 265.0);  // m = 0
    EXPECT_FALSE(s.On(0, 0));
    // A serial model switches the parallel chains off again.
    s.Set({{0, 0.0f}});
    EXPECT_FALSE(s.stack.Parallel());
    EXPECT_FALSE(s.stack.Chain(1).IsEnabled());
    EXPECT_FALSE(s.On(0, 5));
}

TEST(AmpToneStack, TablesInterpolateBetweenBreakpoints) {
    struct Case {
        float model, knob, value;
        int chain, band;
        double hz, gain;
    };
    const Case cases[] = {
        // Model 5 bass at 0.3: half way between the breakpoints 0.2 and 0.4.
        {5, 1, 0.3f, 0, 0, 65.0, 10.5},
        // Model 1 bass at -0.75: frequency half way from 2000 to 650.
        {1, 1, -0.75f, 0, 0, 1325.0, 4.0},
        // Model 8 treble at the top.
        {8, 10, 1.0f, 0, 4, 2100.0, 10.5},
        // Model 10 bass below the range holds the end value.
        {10, 1, -3.0f, 0, 0, 72.0, -18.0},
    };
    for (const Case& c : cases) {
        Stack s;
        s.Set({{0, c.model}, {static_cast<unsigned long>(c.knob), c.value}});
        EXPECT_NEAR(s.Band(c.chain, c.band).frequency, c.hz, 1e-3) << c.model;
        EXPECT_NEAR(s.Band(c.chain, c.band).gain, c.gain, 1e-4) << c.model;
    }
}

TEST(AmpToneStack, RateAndPositionDependentBands) {
    Stack low(44100.0f), high(96000.0f);
    for (Stack* s : {&low, &high}) s->Set({{0, 6.0f}, {10, -1.0f}});
    EXPECT_FLOAT_EQ(low.Band(0, 4).gain, -24.0);
    EXPECT_FLOAT_EQ(high.Band(0, 4).gain, -12.0);

    Stack s(48000.0f);
    s.Set({{0, 7.0f}, {10, -1.0f}});
    EXPECT_NEAR(s.Band(0, 4).frequency, 20000.0, 1e-2);
    s.Set({{10, 0.5f}});
    EXPECT_NEAR(s.Band(0, 4).frequency, 24000.0, 1e-2);
    s.Set({{5, 2.0f}, {4, 0.5f}});
    EXPECT_NEAR(s.Band(0, 2).q, 1.9999999f * 0.25f + 0.1f, 1e-5);
    EXPECT_NEAR(s.Band(0, 2).gain, 3.0, 1e-5);

    Stack five;
    five.Set({{0, 5.0f}, {5, 2.0f}, {4, -0.5f}});
    EXPECT_FLOAT_EQ(five.Band(0, 2).frequency, 830.0);
    five.Set({{4, 0.5f}});
    EXPECT_FLOAT_EQ(five.Band(0, 2).frequency, 820.0);
}

TEST(AmpToneStack, ChangedFlagsFollowTheValues) {
    Stack s;
    s.Set({{0, 0.0f}, {4, 0.5f}});
    for (int k = 0; k < CAmpToneStack::kParameters; ++k) EXPECT_FALSE(s.stack.Changed(k));
    s.stack.SetParameter(4, 0.5f, false);  // the same value: no flag
    EXPECT_FALSE(s.stack.Changed(4));
    s.stack.SetParameter(4, 0.25f, false);
    EXPECT_TRUE(s.stack.Changed(4));
    EXPECT_FALSE(s.stack.Changed(1));
    // Only A2 follows p4 in the first model.
    const double bassGain = s.Band(0, 0).gain;
    s.stack.Design();
    EXPECT_FLOAT_EQ(s.Band(0, 2).gain, 1.5);
    EXPECT_EQ(s.Band(0, 0).gain, bassGain);
    // A model change pending from before sets every flag again.
    s.stack.SetParameter(0, 9.0f, false);
    s.stack.SetParameter(3, 0.0f, false);
    for (int k = 0; k < CAmpToneStack::kParameters; ++k) EXPECT_TRUE(s.stack.Changed(k)) << k;
    s.stack.Design();
    EXPECT_TRUE(s.On(0, 5));
    EXPECT_FLOAT_EQ(s.Band(0, 2).frequency, 31.5);
    // Out-of-range models change nothing but the flags.
    s.stack.SetParameter(0, 12.0f, true);
    EXPECT_TRUE(s.On(0, 5));
    EXPECT_FALSE(s.stack.Changed(0));
}

}  // namespace
