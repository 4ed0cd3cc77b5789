// Smoother, ramp, envelope follower, gain stage and breakpoint table.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/envelope_modules.h"
#include "dsp/param_smoother.h"
#include "plugin-framework/proc_data.h"
#include "dsp/time_constant.h"
#include "toolkit/foundation/exceptions.h"

namespace {

struct Rig {
    explicit Rig(long frames) : context(8192) { context.BeginBlock(frames, 0); }
    CProcData context;
};

TEST(ParamSmoother, FirstTargetJumpsLaterTargetsGlideExponentially) {
    Rig rig(64);  // four control steps
    CParamSmoother smoother(&rig.context);
    std::vector<float> out(4);
    smoother.SetOutput(0, out.data());
    smoother.SetTime(5.0f);
    smoother.SetTarget(2.0f, false);  // before the first block: at once
    smoother.Process();
    for (float v : out) EXPECT_FLOAT_EQ(v, 2.0f);
    smoother.SetTarget(4.0f, false);
    smoother.Process();
    const float c = TimeConstant(5.0f, 44100.0f / 16.0f);
    float g = 2.0f;
    for (float v : out) {
        g += (4.0f - g + 1e-10f) * c;
        EXPECT_FLOAT_EQ(v, g);
    }
    smoother.SetTime(0.0f);  // a time of 0 reaches the target in one step
    smoother.Process();
    EXPECT_FLOAT_EQ(out[0], 4.0f);
}

TEST(ParamSmoother, LinearRampTakesWholeControlSteps) {
    Rig rig(16 * 30);
    CParamSmoother smoother(&rig.context);
    std::vector<float> out(30);
    smoother.SetOutput(0, out.data());
    smoother.SetMode(false);
    smoother.Process();  // leave the first-block state at 0
    smoother.SetTime(10.0f);
    smoother.SetTarget(1.0f, false);
    smoother.Process();
    // 10 ms at 2756.25 steps per second: 27.5625 steps, 27 whole ones.
    const float increment = 1.0f / (2756.25f * 0.001f * 10.0f);
    float g = 0.0f;
    for (int j = 0; j < 27; ++j) {
        g += increment;
        EXPECT_FLOAT_EQ(out[j], g) << j;
    }
    for (int j = 27; j < 30; ++j) EXPECT_EQ(out[j], 1.0f);
}

TEST(ParamSmoother, MultiplyModeScalesAnExistingControlBuffer) {
    Rig rig(32);
    CParamSmoother smoother(&rig.context);
    std::vector<float> control{3.0f, 5.0f};
    smoother.SetOutput(1, control.data());
    smoother.SetTarget(0.5f, true);
    smoother.SetTime(0.0f);
    smoother.Process();
    EXPECT_FLOAT_EQ(control[0], 1.5f);
    EXPECT_FLOAT_EQ(control[1], 2.5f);
}

TEST(RampModule, MapsModulationBetweenStartAndEnd) {
    Rig rig(32);
    CRampModule ramp(&rig.context);
    std::vector<float> out0(2), out1(2, 7.0f), out3(2, 7.0f), mod{0.25f, 0.75f}, in{2.0f, 4.0f};
    ramp.SetOutput(0, out0.data());
    ramp.SetOutput(1, out1.data());
    ramp.SetOutput(3, out3.data());  // after a gap: not processed
    ramp.SetInput(0, in.data());
    ramp.SetStart(0.0f);
    ramp.SetEnd(1.0f);
    ramp.SetOutputGain(0, 5.0f);  // ignored
    ramp.SetOutputGain(1, 2.0f);
    ramp.Process();
    EXPECT_EQ(out0, (std::vector<float>{0, 0}));  // 0 x input without modulation
    ramp.SetControlInput(0, mod.data());
    ramp.Process();
    EXPECT_EQ(out0, (std::vector<float>{0.5f, 3.0f}));
    EXPECT_EQ(out1, (std::vector<float>{1.0f, 6.0f}));
    EXPECT_EQ(out3, (std::vector<float>{7, 7}));
}

TEST(RampModule, CurveMappingReadsTheSharedTable) {
    Rig rig(16);
    CRampModule ramp(&rig.context);
    ramp.SetMapping(1);
    ramp.SetStart(-0.5f);
    ramp.SetEnd(1.2f);
    EXPECT_FLOAT_EQ(ramp.GetMappedStart(), -(2.0f + 14 * 0.25f));  // entry 50: -5.5
    EXPECT_FLOAT_EQ(ramp.GetMappedEnd(), 36.0f);                     // entry 100
    const float* curve = CRampModule::CurveTable();
    EXPECT_FLOAT_EQ(curve[7], 7 * 0.012505f);
    EXPECT_FLOAT_EQ(curve[20], 0.5f);
    EXPECT_FLOAT_EQ(curve[76], 12.0f);
}

TEST(EnvelopeFollower, HoldsThenDecaysAfterTheInputStops) {
    Rig rig(32);
    CEnvelopeFollower follower(&rig.context);
    follower.Update();
    follower.SetRelease(50.0f);
    std::vector<float> ones(32, 1.0f), zeros(32, 0.0f), out(2);
    follower.SetInput(0, ones.data());
    follower.SetOutput(0, out.data());
    follower.Process();
    EXPECT_NEAR(out[0], 1.0f, 1e-6f);
    EXPECT_NEAR(follower.GetPeak(), 1.0f, 1e-6f);
    follower.SetInput(0, zeros.data());
    follower.Process();
    const float hold = TimeConstant(20.0f, 44100.0f), release = TimeConstant(50.0f, 44100.0f);
    const float e = follower.GetEnvelope();
    // Recomputed from the definition, starting from the held level 1.
    float h2 = 1.0f, e2 = 1.0f;
    for (int n = 0; n < 32; ++n) {
        h2 = h2 + (0.0f - h2) * hold + 1e-10f;
        e2 += (h2 - e2) * (e2 < h2 ? 1.0f : release) + 1e-10f;
    }
    EXPECT_NEAR(e, e2, 1e-5f);
    EXPECT_LT(e, 1.0f);
    follower.SetInput(0, nullptr);
    EXPECT_EQ(follower.GetInputCount(), 0);
}

// Noisy stereo input with an input gain and a limit, against the follower's
// definition written out here: hold the louder channel's level, decay from
// the held value, then follow with attack or release.
TEST(EnvelopeFollower, FollowsTheLouderOfTwoInputsAsDefined) {
    Rig rig(64);
    CEnvelopeFollower follower(&rig.context);
    follower.Update();
    follower.SetAttack(1.0f);
    follower.SetRelease(30.0f);
    follower.SetInputGain(1.5f);
    follower.SetLimit(1.2f);
    std::vector<float> left(64), right(64);
    uint32_t seed = 12345u;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(int32_t(seed)) / 2147483648.0f;
    };
    const long steps = rig.context.GetControlSteps(64);
    std::vector<float> out(steps);
    follower.SetInput(0, left.data());
    follower.SetInput(1, right.data());
    follower.SetOutput(0, out.data());
    const float hold = TimeConstant(20.0f, 44100.0f), attack = TimeConstant(1.0f, 44100.0f),
                release = TimeConstant(30.0f, 44100.0f);
    const long C = rig.context.GetControlBlock();
    float h = 0.0f, e = 0.0f;
    for (int block = 0; block < 4; ++block) {
        for (long n = 0; n < 64; ++n) {
            left[n] = noise() * (block == 2 ? 0.01f : 1.0f);
            right[n] = 0.5f * noise();
        }
        follower.Process();
        for (long n = 0; n < 64; ++n) {
            const float level = std::min(1.2f, std::max(std::fabs(left[n]), std::fabs(right[n])) * 1.5f);
            h = level > h ? level : h + (level - h) * hold + 1e-10f;
            e += (h - e) * (e < h ? attack : release) + 1e-10f;
            if ((n + 1) % C == 0) EXPECT_NEAR(out[n / C], e, 1e-6f * std::max(1.0f, e)) << block << " " << n;
        }
    }
}

// Two followers run as a pair give exactly what each gives alone.
TEST(EnvelopeFollower, PairedFollowersMatchSeparateRuns) {
    Rig rig(64);
    CEnvelopeFollower pairA(&rig.context), pairB(&rig.context), soloA(&rig.context), soloB(&rig.context);
    std::vector<float> left(64), right(64);
    for (long n = 0; n < 64; ++n) {
        left[n] = std::sin(0.37f * float(n)) * (n < 20 ? 1.0f : 0.1f);
        right[n] = std::cos(0.11f * float(n));
    }
    const long steps = rig.context.GetControlSteps(64);
    std::vector<float> outPairA(steps), outPairB(steps), outSoloA(steps), outSoloB(steps);
    for (CEnvelopeFollower* f : {&pairA, &pairB, &soloA, &soloB}) f->Update();
    for (CEnvelopeFollower* f : {&pairA, &soloA}) {
        f->SetInput(0, left.data());
        f->SetAttack(2.0f);
        f->SetRelease(40.0f);
    }
    for (CEnvelopeFollower* f : {&pairB, &soloB}) {
        f->SetInput(0, left.data());
        f->SetInput(1, right.data());
        f->SetRelease(5.0f);
        f->SetInputGain(3.0f);
        f->SetLimit(2.0f);
    }
    pairA.SetOutput(0, outPairA.data());
    pairB.SetOutput(0, outPairB.data());
    soloA.SetOutput(0, outSoloA.data());
    soloB.SetOutput(0, outSoloB.data());
    for (int block = 0; block < 3; ++block) {
        CEnvelopeFollower::ProcessPair(pairA, pairB);
        soloA.Process();
        soloB.Process();
        EXPECT_EQ(outPairA, outSoloA) << block;
        EXPECT_EQ(outPairB, outSoloB) << block;
        EXPECT_EQ(pairA.GetPeak(), soloA.GetPeak());
        EXPECT_EQ(pairB.GetEnvelope(), soloB.GetEnvelope());
    }
}

TEST(GainModule, RampsToItsGainOverTheFirstStepAndGuardsDivisors) {
    Rig rig(32);
    CGainModule gain(&rig.context);
    std::vector<float> in(32, 1.0f), out(32);
    gain.SetInput(0, in.data());
    gain.SetOutput(0, out.data());
    gain.Process();
    for (int n = 0; n < 16; ++n) EXPECT_FLOAT_EQ(out[n], float(n + 1) / 16.0f);
    for (int n = 16; n < 32; ++n) EXPECT_FLOAT_EQ(out[n], 1.0f);
    std::vector<float> divisor{0.0f, 0.0f}, control{2.0f, 2.0f};
    gain.SetControlInput(0, control.data());
    gain.SetControlInput(1, divisor.data());
    gain.Process();
    EXPECT_FLOAT_EQ(out[31], 2e10f);
}

// Both channels over steps of differing targets and a partial last step,
// against the ramp summed up sample by sample as defined: each step glides
// linearly from the last gain to h / (1e-10 + k), raised to the exponent.
TEST(GainModule, StereoRampFollowsTheSummedDefinition) {
    const long frames = 40;  // two whole steps of 16 and one of 8
    Rig rig(frames);
    CGainModule gain(&rig.context);
    std::vector<float> left(frames), right(frames), outL(frames), outR(frames);
    for (long n = 0; n < frames; ++n) {
        left[n] = std::sin(0.3f * float(n));
        right[n] = 1.0f - 0.05f * float(n);
    }
    std::vector<float> numerator{2.0f, 0.5f, 3.0f}, divisor{1.0f, 4.0f, 0.25f};
    gain.SetInput(0, left.data());
    gain.SetInput(1, right.data());
    gain.SetOutput(0, outL.data());
    gain.SetOutput(1, outR.data());
    gain.SetControlInput(0, numerator.data());
    gain.SetControlInput(1, divisor.data());
    gain.SetExponent(0.4f);
    const long C = rig.context.GetControlBlock();
    double g = 0.0;
    for (int block = 0; block < 2; ++block) {
        gain.Process();
        for (long j = 0; j * C < frames; ++j) {
            const long length = std::min(frames, (j + 1) * C) - j * C;
            const double target = std::pow(double(numerator[j]) / (1e-10 + double(divisor[j])), 0.4);
            const double increment = (target - g) / double(length);
            for (long n = j * C; n < j * C + length; ++n) {
                g += increment;
                EXPECT_NEAR(outL[n], g * left[n], 1e-5) << block << " " << n;
                EXPECT_NEAR(outR[n], g * right[n], 1e-5) << block << " " << n;
            }
        }
    }
    EXPECT_NEAR(gain.GetGain(), g, 1e-5);
}

TEST(BreakpointTable, InterpolatesBetweenRowsAndHoldsTheEnds) {
    Rig rig(16);
    CBreakpointTable table(&rig.context, 2, 9);
    table.SetUniformBreakpoints(0.0f, 0.125f, false);
    for (long r = 0; r < 9; ++r) {
        table.SetValue(0, r, float(r));
        table.SetValue(1, r, float(r * r));
    }
    std::vector<float> in{0.3f, -1.0f, 2.0f}, a(3), b(3);
    float* outs[] = {a.data(), b.data()};
    table.ProcessValues(in.data(), outs, 3);
    EXPECT_FLOAT_EQ(a[0], 0.6f * 2 + 0.4f * 3);
    EXPECT_FLOAT_EQ(b[0], 0.6f * 4 + 0.4f * 9);
    EXPECT_EQ(a[1], 0.0f);
    EXPECT_EQ(b[2], 64.0f);
    EXPECT_THROW(CBreakpointTable(&rig.context, 1, 1), GSysMemoryException);
}

}  // namespace
