#include "dsp/lfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/random.h"
#include "plugin-framework/proc_data.h"
#include "dsp/time_constant.h"

namespace {

// A context whose blocks hold `steps` control steps of 16 frames.
struct LfoRig {
    explicit LfoRig(long steps) : context(8192), out(steps + 1, 99.0f), lfo(&context) {
        context.BeginBlock(steps * 16, 0);
        lfo.Update();
        lfo.SetOutput(0, out.data());
    }
    std::vector<float> Run() {
        lfo.Process();
        return {out.begin(), out.end() - 1};
    }
    CProcData context;
    std::vector<float> out;
    CLfo lfo;
};

void ExpectSequence(const std::vector<float>& got, const std::vector<float>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6f) << "step " << i;
}

TEST(Random, FollowsTheLinearCongruentialRecurrence) {
    CRandom one(1.0f), two(2.0f);
    one.state = two.state = 0;
    EXPECT_FLOAT_EQ(one.Next(), 1013904223.0f * 4.656613e-10f);
    EXPECT_EQ(one.state, 1013904223);
    const uint32_t second = 1664525u * 1013904223u + 1013904223u;  // wraps modulo 2^32
    EXPECT_FLOAT_EQ(one.Next(), float(int32_t(second)) * 4.656613e-10f);
    one.state = 2147483647;  // the product wraps and reads as a negative state
    EXPECT_FLOAT_EQ(one.Next(), float(int64_t(3159723346u) - 4294967296LL) * 4.656613e-10f);
    EXPECT_LT(one.state, 0);
    EXPECT_FLOAT_EQ(two.Next(), 2.0f * 1013904223.0f * 4.656613e-10f);
}

TEST(TimeConstant, CoversNinetyPercentInTheGivenTime) {
    EXPECT_EQ(TimeConstant(0.0f, 44100.0f), 1.0f);
    const float c = TimeConstant(10.0f, 44100.0f);
    double y = 0.0;
    for (int n = 0; n < 441; ++n) y += c * (1.0 - y);
    EXPECT_NEAR(y, 0.9, 1e-3);
}

TEST(Lfo, RisingRampRestartsAtExactlyMinusOne) {
    LfoRig rig(6);
    rig.lfo.SetWaveform(CLfo::kRisingRamp);
    rig.lfo.SetFrequency(0.25f / 16.0f);  // increment 0.25 per step
    rig.lfo.SetPhase(0.0f);
    rig.lfo.Reset();
    ExpectSequence(rig.Run(), {-1, -0.5f, 0, 0.5f, -1, -0.5f});
}

TEST(Lfo, TriangleStartsAtZeroAndRises) {
    LfoRig rig(4);
    rig.lfo.SetFrequency(0.125f / 16.0f);  // R = 0.25 per step
    rig.lfo.Reset();
    // Phase 0.5, 0.75, 1 -> -1, -0.75: 2|v| - 1.
    ExpectSequence(rig.Run(), {0, 0.5f, 1, 0.5f});
}

TEST(Lfo, SymmetryMovesTheTrianglePeak) {
    LfoRig rig(8);
    rig.lfo.SetFrequency(0.125f / 16.0f);  // 8 steps per cycle
    rig.lfo.SetSymmetry(0.5f);
    rig.lfo.SetPhaseReference(1);  // start at the cycle start, phase -1
    rig.lfo.Reset();
    const auto v = rig.Run();
    // The phase -1, -0.75, ... maps piecewise onto -1 .. 0 .. 1 with 0 at
    // 0.5; the triangle peaks where the mapped phase is 0.
    std::vector<float> expected;
    for (int j = 0; j < 8; ++j) {
        const float p = -1.0f + 0.25f * float(j);
        const float o = 0.5f;
        const float m = p < o ? (p - o) * (1 - o) / (1 - o * o) : (p - o) * (1 + o) / (1 - o * o);
        expected.push_back(2.0f * std::fabs(m) - 1.0f);
    }
    ExpectSequence(v, expected);
}

TEST(Lfo, SteppedRandomDrawsOncePerCycleAndRepeatsAfterReset) {
    LfoRig rig(8);
    rig.lfo.SetWaveform(CLfo::kSteppedRandom);
    rig.lfo.SetFrequency(0.25f / 16.0f);  // a cycle every 4 steps
    rig.lfo.Reset();
    const auto first = rig.Run();
    CRandom reference(1.0f);
    reference.state = 0;
    const float a = reference.Next(), b = reference.Next();
    // The start phase (-1 for a ramp reference) restarts at step 0 and 4.
    ExpectSequence(first, {a, a, a, a, b, b, b, b});
    rig.lfo.Reset();
    ExpectSequence(rig.Run(), first);
}

TEST(Lfo, ZeroRateGivesOneAndUnknownWaveformGivesThePhase) {
    LfoRig rig(3);
    rig.lfo.SetRate(0.0f);
    ExpectSequence(rig.Run(), {1, 1, 1});
    rig.lfo.SetWaveform(11.0f);
    rig.lfo.SetFrequency(0.25f / 16.0f);
    rig.lfo.SetPhase(0.0f);
    rig.lfo.Reset();
    ExpectSequence(rig.Run(), {-1, -0.5f, 0});
}

TEST(Lfo, RestartModeThreeWritesTheCycleEndFirst) {
    LfoRig rig(3);
    rig.lfo.SetWaveform(CLfo::kRisingRamp);
    rig.lfo.SetFrequency(0.25f / 16.0f);
    rig.lfo.Reset();
    rig.Run();
    rig.lfo.Trigger();  // restart mode -3 by default
    ExpectSequence(rig.Run(), {1, -1, -0.5f});
}

TEST(Lfo, FadeInRisesAsTheFourthPowerOfAnEnvelope) {
    LfoRig rig(5);
    rig.lfo.SetWaveform(CLfo::kConstant);
    rig.lfo.SetRate(1.0f);
    rig.lfo.SetFade(100.0f);
    rig.lfo.Trigger();
    const float c = TimeConstant(100.0f, 44100.0f / 16.0f);
    std::vector<float> expected;
    float f = 0.0f;
    for (int j = 0; j < 5; ++j) {
        f += (1.0f - f) * c;
        expected.push_back(f * f * f * f);
    }
    ExpectSequence(rig.Run(), expected);
}

TEST(Lfo, SineShapeZeroIsTheCubicApproximation) {
    LfoRig rig(4);
    rig.lfo.SetWaveform(CLfo::kSine);
    rig.lfo.SetFrequency(0.125f / 16.0f);
    rig.lfo.Reset();  // start phase 0.5: rising zero crossing
    std::vector<float> expected;
    for (float p : {0.5f, 0.75f, -1.0f, -0.75f}) {
        const float z = std::fabs(p) - 0.5f;
        expected.push_back(z * (3.0f - 4.0f * z * z));
    }
    ExpectSequence(rig.Run(), expected);
}

// Every waveform, with every control input connected and moving, stays
// finite and bounded, in processing and in the preview.
TEST(Lfo, EveryWaveformStaysBoundedUnderModulation) {
    for (long waveform = 0; waveform <= 11; ++waveform) {
        LfoRig rig(8);
        std::vector<float> rate(8), symmetry(8), shape(8), source(8);
        for (int j = 0; j < 8; ++j) {
            rate[j] = 0.5f * std::sin(float(j));
            symmetry[j] = 0.3f * std::cos(float(j));
            shape[j] = 0.4f * std::sin(0.5f * float(j));
            source[j] = 0.1f * float(j) - 0.4f;
        }
        rig.lfo.SetControlInput(CLfo::kRateInput, rate.data());
        rig.lfo.SetControlInput(CLfo::kSymmetryInput, symmetry.data());
        rig.lfo.SetControlInput(CLfo::kShapeInput, shape.data());
        rig.lfo.SetControlInput(CLfo::kSourceInput, source.data());
        rig.lfo.SetWaveform(float(waveform));
        rig.lfo.SetRate(300.0f);
        rig.lfo.SetSymmetry(0.2f);
        rig.lfo.SetShape(-0.3f);
        rig.lfo.Reset();
        for (int block = 0; block < 20; ++block) {
            for (float v : rig.Run()) {
                ASSERT_TRUE(std::isfinite(v)) << waveform;
                ASSERT_LE(std::fabs(v), 4.0f) << waveform;
            }
        }
        std::vector<float> preview(64);
        rig.lfo.RenderPreview(preview.data(), 64, 2.0f, 3.0f);
        for (float v : preview) ASSERT_TRUE(std::isfinite(v)) << waveform;
    }
}

TEST(Lfo, ScratchOutputLeavesThePhaseAlone) {
    LfoRig rig(4);
    rig.lfo.SetWaveform(CLfo::kRisingRamp);
    rig.lfo.SetFrequency(0.25f / 16.0f);
    rig.lfo.Reset();
    rig.lfo.SetOutput(0, CDSPModule::ScratchBuffer());
    const float before = rig.lfo.GetPhase();
    rig.lfo.Process();
    EXPECT_EQ(rig.lfo.GetPhase(), before);
}

TEST(Lfo, PreviewDrawsCyclesWithoutTouchingTheOscillator) {
    LfoRig rig(2);
    rig.lfo.SetWaveform(CLfo::kRisingRamp);
    rig.lfo.SetFrequency(0.25f / 16.0f);
    rig.lfo.Reset();
    const float before = rig.lfo.GetPhase();
    std::vector<float> preview(8);
    EXPECT_EQ(rig.lfo.RenderPreview(preview.data(), 8, 2.0f, 1.0f), 8);
    ExpectSequence(preview, {-1, -0.5f, 0, 0.5f, -1, -0.5f, 0, 0.5f});
    EXPECT_EQ(rig.lfo.GetPhase(), before);
    EXPECT_FALSE(rig.lfo.IsPreviewStale());
}

}  // namespace
