#include "dsp/chorus_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct ChorusFixture {
    explicit ChorusFixture(uint32_t voices, bool random = false) : ring(1024) {
        s.ring = ring.data();
        s.ringLength = 1024;
        s.outputCount = 2;
        s.lfoIncrement[0] = 0.05f;
        s.lfoIncrement[1] = 0.013f;
        s.lfoHalfRange[0] = 40.0f;
        s.lfoHalfRange[1] = 15.0f;
        s.wetGain = 0.7f;
        s.dryGain = 0.4f;
        s.voiceCount = voices;
        for (int v = 0; v < 8; ++v) {
            s.lfo1Offset[v] = 9.0f * v - 30.0f;
            s.lfo2Offset[v] = 3.0f * v;
            s.outputGain[v][0] = 0.1f * (v + 1);
            s.outputGain[v][1] = 1.0f - 0.1f * v;
            s.smoothedDelay[v] = 20.0f;
            s.randomState[v] = 17 * v;
        }
        s.randomOn = random;
        s.randomFilter[0] = 1e-9;
        s.randomFilter[1] = 0.9;
        s.randomFilter[2] = -1.8;
        s.randomFilter[3] = 0.0;
        s.drySource[0] = 0;
        s.drySource[1] = 1;
    }
    std::vector<float> ring;
    ChorusKernelState s;
};

std::vector<float> Sine(long n, double w, double phase) {
    std::vector<float> v(n);
    for (long i = 0; i < n; ++i) v[i] = static_cast<float>(std::sin(w * i + phase));
    return v;
}

void RunChorus(ChorusFixture& f, bool vector, const std::vector<float>& l, const std::vector<float>& r,
         std::vector<float>& o0, std::vector<float>& o1, long block) {
    for (size_t start = 0; start < l.size(); start += block) {
        const float* in[2] = {l.data() + start, r.data() + start};
        float* out[2] = {o0.data() + start, o1.data() + start};
        if (vector)
            ChorusKernelVector(f.s, in, nullptr, out, block);
        else
            ChorusKernelScalar(f.s, in, nullptr, out, block);
    }
}

TEST(ChorusKernel, WithoutVoicesTheOutputIsTheScaledDrySignal) {
    const std::vector<float> l = Sine(64, 0.1, 0), r = Sine(64, 0.2, 1);
    for (bool vector : {false, true}) {
        ChorusFixture f(0);
        std::vector<float> o0(64), o1(64);
        RunChorus(f, vector, l, r, o0, o1, 64);
        for (int i = 0; i < 64; ++i) {
            EXPECT_FLOAT_EQ(o0[i], 0.4f * l[i]);
            EXPECT_FLOAT_EQ(o1[i], 0.4f * r[i]);
        }
    }
}

TEST(ChorusKernel, VectorAndScalarFormsAgreeForEveryVoiceCount) {
    const long frames = 2048;
    const std::vector<float> l = Sine(frames, 0.031, 0), r = Sine(frames, 0.017, 2);
    for (bool random : {false, true}) {
        for (uint32_t voices = 1; voices <= 8; ++voices) {
            ChorusFixture a(voices, random), b(voices, random);
            std::vector<float> a0(frames), a1(frames), b0(frames), b1(frames);
            RunChorus(a, false, l, r, a0, a1, 256);
            RunChorus(b, true, l, r, b0, b1, 256);
            for (long i = 0; i < frames; ++i) {
                ASSERT_NEAR(a0[i], b0[i], 2e-5) << voices << " voices, frame " << i;
                ASSERT_NEAR(a1[i], b1[i], 2e-5) << voices << " voices, frame " << i;
            }
            EXPECT_EQ(a.s.writeCounter, b.s.writeCounter);
            EXPECT_FLOAT_EQ(a.s.lfo1Phase, b.s.lfo1Phase);
        }
    }
}

TEST(ChorusKernel, ConstantDelayReadsTheInputThatManyFramesBack) {
    // LFOs at rest with offsets summing to a whole delay of 10 frames and the
    // smoothed delay already there: z = 0, w = 0.75, so the voice value is
    // 0.125 (k + l) + 0.75 m over three consecutive taps.
    ChorusFixture f(1);
    f.s.lfoIncrement[0] = f.s.lfoIncrement[1] = 0.0f;
    f.s.lfo1Offset[0] = 10.0f;
    f.s.lfo2Offset[0] = 0.0f;
    f.s.smoothedDelay[0] = 10.0f;
    f.s.outputGain[0][0] = 1.0f;
    f.s.wetGain = 1.0f;
    f.s.dryGain = 0.0f;
    std::vector<float> l(200);
    for (int i = 0; i < 200; ++i) l[i] = static_cast<float>(i);
    std::vector<float> r(200), o0(200), o1(200);
    RunChorus(f, false, l, r, o0, o1, 200);
    // The tap at frame n is input n - 11; the voice value weighs taps n, n-1, n-2.
    for (int n = 20; n < 200; ++n) {
        const float k = n - 11.0f, m = n - 12.0f, before = n - 13.0f;
        EXPECT_NEAR(o0[n], 0.125f * (k + before) + 0.75f * m, 1e-3) << n;
    }
}

TEST(ChorusKernel, TargetDelayIsHeldAtTheRingLength) {
    ChorusFixture f(1);
    f.s.lfoIncrement[0] = f.s.lfoIncrement[1] = 0.0f;
    f.s.lfo1Offset[0] = 39.0f;
    f.s.lfoHalfRange[0] = 5000.0f;
    f.s.lfo1Offset[0] = 4000.0f;
    f.s.smoothedDelay[0] = 1024.0f;
    std::vector<float> l(512, 0.5f), r(512), o0(512), o1(512);
    RunChorus(f, false, l, r, o0, o1, 512);
    EXPECT_FLOAT_EQ(f.s.smoothedDelay[0], 1024.0f);
}

}  // namespace
