// The mixer and the surround panner behind it.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dsp/mixer.h"
#include "dsp/surround_panner.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using platform::quarrix::CDotAPI;

TEST(SurroundPanner, LayoutTableCentreAndLfe) {
    const float angles[] = {-30, 30, 0, 400, -110, 110};
    CSurroundPanner panner(angles, nullptr, 6, false, false);
    EXPECT_EQ(panner.GetCentreIndex(), 2);
    EXPECT_EQ(panner.GetLfeIndex(), 3);
    ASSERT_EQ(panner.GetActiveCount(), 5);
    const float sorted[] = {-110, -30, 0, 30, 110};
    for (long i = 0; i < 5; ++i) EXPECT_EQ(panner.GetSpeaker(i).angle, sorted[i]);
    EXPECT_EQ(panner.GetSpeaker(0).partner, 4);
    EXPECT_EQ(panner.GetSpeaker(1).partner, 3);
    std::vector<float> gains(6, 9.0f);
    panner.panAngle = 30.0f;
    panner.changeFlags = 3;
    EXPECT_TRUE(panner.CalculateGains(1.0f, gains.data()));
    const float g = 0.70710677f;
    EXPECT_NEAR(gains[1], 2.0f * 0.70710678f * g, 1e-5f);  // at the speaker
    EXPECT_NEAR(gains[0], 0.0f, 1e-6f);
    EXPECT_NEAR(gains[2], 0.0f, 1e-6f);                     // neighbour in the sector
    EXPECT_EQ(gains[3], g * 1.0f);                          // LFE: g x LFE level
    EXPECT_FALSE(panner.CalculateGains(1.0f, gains.data()));  // nothing changed
}

TEST(SurroundPanner, OrderAndAngleEquivalences) {
    const float a[] = {-30, 30, 0, -110, 110}, b[] = {110, 0, -110, 30, -30};
    const long map[] = {4, 3, 1, 2, 0};  // speaker of a at position i is b[map[i]]
    for (bool angular : {false, true}) {
        CSurroundPanner pa(a, nullptr, 5, angular, true), pb(b, nullptr, 5, angular, true);
        for (float angle : {200.0f, -160.0f, 45.0f}) {
            std::vector<float> ga(5), gb(5);
            pa.panAngle = pb.panAngle = angle;
            pa.changeFlags = pb.changeFlags = 3;
            pa.SetSpread(0.3f);
            pb.SetSpread(0.3f);
            pa.CalculateGains(1.0f, ga.data());
            pb.CalculateGains(1.0f, gb.data());
            for (long i = 0; i < 5; ++i) EXPECT_NEAR(ga[i], gb[map[i]], 1e-5f) << angle;
        }
        std::vector<float> g200(5), g160(5);
        pa.panAngle = 200.0f;
        pa.changeFlags = 3;
        pa.CalculateGains(1.0f, g200.data());
        pa.panAngle = -160.0f;
        pa.changeFlags = 3;
        pa.CalculateGains(1.0f, g160.data());
        for (long i = 0; i < 5; ++i) EXPECT_NEAR(g200[i], g160[i], 1e-5f);
    }
    const float noCentre[] = {-45, 45, 135};
    CSurroundPanner quad(noCentre, nullptr, 3, false, false);
    EXPECT_FALSE(quad.SetCenterActive(false));
}

TEST(SurroundPanner, ZeroWidthsGivePairsTheirMean) {
    const float angles[] = {-30, 30, -110, 110};
    CSurroundPanner panner(angles, nullptr, 4, false, true);
    std::vector<float> plain(4), mean(4);
    panner.panAngle = 20.0f;
    panner.changeFlags = 3;
    panner.CalculateGains(1.0f, plain.data());
    panner.frontWidth = panner.rearWidth = 0.0f;
    panner.changeFlags = 3;
    panner.CalculateGains(1.0f, mean.data());
    EXPECT_NEAR(mean[0], 0.5f * (plain[0] + plain[1]), 1e-6f);
    EXPECT_NEAR(mean[1], mean[0], 1e-6f);
    EXPECT_NEAR(mean[2], 0.5f * (plain[2] + plain[3]), 1e-6f);
}

struct MixRig {
    MixRig(long channels, long outputs, const float* angles = nullptr)
        : context(1024), mixer(&context, channels, outputs, angles), outs(outputs, std::vector<float>(64)) {
        context.BeginBlock(64, 0);
        for (long o = 0; o < outputs; ++o) mixer.SetOutput(o, outs[o].data());
    }
    CProcData context;
    CMixer mixer;
    std::vector<std::vector<float>> outs;
};

TEST(Mixer, RejectsImpossibleLayouts) {
    CProcData context(64);
    EXPECT_THROW(CMixer(&context, 0, 2, nullptr), GSysMemoryException);
    EXPECT_THROW(CMixer(&context, 1, 0, nullptr), GSysMemoryException);
    EXPECT_THROW(CMixer(&context, 1, 9, nullptr), GSysMemoryException);
    CMixer mixer(&context, 1, 1, nullptr);
    EXPECT_EQ(mixer.GetRampLength(), 27);  // 10 ms at 44100 Hz, 16-frame steps
}

TEST(Mixer, StereoPanLaw) {
    struct Case {
        float pan;
        bool fullLevel;
        float left, right;
    } cases[] = {
        {0.0f, false, 0.75f, 0.75f}, {0.0f, true, 1.0f, 1.0f}, {-1.0f, false, 1.0f, 0.0f},
        {1.0f, false, 0.0f, 1.0f},   {0.5f, false, 1.0f - 0.75f * 0.75f, 1.0f - 0.25f * 0.25f},
    };
    for (const auto& c : cases) {
        MixRig rig(1, 2);
        std::vector<float> in(64, 0.5f);
        rig.mixer.SetInput(0, in.data());
        rig.mixer.SetPan(0, c.pan);
        rig.mixer.SetFullLevel(c.fullLevel);
        rig.mixer.Restart();
        rig.mixer.Process();
        for (long j = 0; j < 64; ++j) {
            EXPECT_NEAR(rig.outs[0][j], 0.5f * c.left, 1e-6f) << c.pan;
            EXPECT_NEAR(rig.outs[1][j], 0.5f * c.right, 1e-6f) << c.pan;
        }
    }
}

TEST(Mixer, MonoSumsGainsAndRampsLinearly) {
    MixRig rig(2, 1);
    std::vector<float> a(64, 1.0f), b(64, 2.0f);
    rig.mixer.SetInput(0, a.data());
    rig.mixer.SetInput(1, b.data());
    rig.mixer.SetGain(0, 0.5f);
    rig.mixer.SetGainDb(1, -6.0f, true);
    rig.mixer.SetPan(0, -1.0f);  // no effect with one output
    rig.mixer.Restart();
    rig.mixer.Process();
    const float expected = 0.5f - 2.0f * std::pow(10.0f, -0.3f);
    for (float v : rig.outs[0]) EXPECT_NEAR(v, expected, 1e-6f);

    // A later change ramps the gain over 27 control blocks.
    rig.mixer.SetGain(1, 0.0f);
    rig.mixer.SetGain(0, 1.0f);
    const float startGain1 = -std::pow(10.0f, -0.3f);
    rig.mixer.Process();
    // After control block k (of 27) the gains are start + (k + 1) / 27 of the way.
    for (long k = 0; k < 4; ++k) {
        const float t = float(k + 1) / 27.0f;
        const float target = (0.5f + t * 0.5f) * 1.0f + (startGain1 * (1.0f - t)) * 2.0f;
        EXPECT_NEAR(rig.outs[0][k * 16 + 15], target, 1e-5f) << k;
    }
}

TEST(Mixer, AccumulateFactorAndInPlace) {
    for (float factor : {0.0f, 1.0f, -1.0f}) {
        MixRig rig(1, 1);
        std::vector<float> in(64, 0.25f);
        rig.mixer.SetInput(0, in.data());
        rig.mixer.SetAccumulate(factor);
        rig.mixer.Restart();
        std::fill(rig.outs[0].begin(), rig.outs[0].end(), 2.0f);
        rig.mixer.Process();
        for (float v : rig.outs[0]) EXPECT_NEAR(v, 2.0f * factor + 0.25f, 1e-6f) << factor;
    }
    // The channel reads its buffer unchanged although it is also the output.
    MixRig rig(1, 1);
    std::vector<float> shared(64, 0.5f);
    rig.mixer.SetOutput(0, shared.data());
    rig.mixer.SetInput(0, shared.data());
    rig.mixer.SetAccumulate(1.0f);
    rig.mixer.SetGain(0, 2.0f);
    rig.mixer.Restart();
    rig.mixer.Process();
    for (float v : shared) EXPECT_NEAR(v, 0.5f + 1.0f, 1e-6f);
}

TEST(Mixer, DisabledChannelsFadeAndIdleMixerClearsItsOutputs) {
    MixRig rig(1, 1);
    std::vector<float> in(64, 1.0f);
    rig.mixer.SetInput(0, in.data());
    rig.mixer.SetRampLength(32);  // two control blocks
    rig.mixer.Restart();
    rig.mixer.Process();
    rig.mixer.EnableChannel(0, false);
    rig.mixer.Process();
    EXPECT_NEAR(rig.outs[0][15], 0.5f, 1e-6f);
    EXPECT_NEAR(rig.outs[0][31], 0.0f, 1e-6f);
    rig.mixer.Process();
    EXPECT_FALSE(rig.mixer.IsActive());
    std::fill(rig.outs[0].begin(), rig.outs[0].end(), 3.0f);
    rig.mixer.Process();
    for (float v : rig.outs[0]) EXPECT_EQ(v, 0.0f);
}

TEST(Mixer, FadeOutSilencesAfterItsBlocks) {
    MixRig rig(1, 1);
    std::vector<float> in(64, 1.0f);
    rig.mixer.SetInput(0, in.data());
    rig.mixer.Restart();
    rig.mixer.Process();
    rig.mixer.FadeOut(2);
    rig.mixer.Process();
    EXPECT_NEAR(rig.outs[0][15], 0.5f, 1e-6f);
    EXPECT_NEAR(rig.outs[0][31], 0.0f, 1e-6f);
    EXPECT_EQ(rig.outs[0][63], 0.0f);
    EXPECT_FALSE(rig.mixer.IsActive());
    rig.mixer.Trigger();
    rig.mixer.Process();
    EXPECT_NEAR(rig.outs[0][0], 1.0f, 1e-6f);
}

TEST(Mixer, SurroundPlacesChannelsThroughThePanner) {
    const float angles[] = {-30, 30, 0, 400, -110, 110};
    MixRig rig(2, 6, angles);
    std::vector<float> a(64, 1.0f), lfe(64, 0.5f);
    rig.mixer.SetInput(0, a.data());
    rig.mixer.SetInput(1, lfe.data());
    rig.mixer.SetPan(0, 30.0f / 90.0f);  // at the right front speaker
    rig.mixer.SetChannelLFE(1, true);
    rig.mixer.Restart();
    rig.mixer.Process();
    const float g = 0.70710677f;
    EXPECT_NEAR(rig.outs[1][10], 2.0f * 0.70710678f * g, 1e-5f);
    EXPECT_NEAR(rig.outs[0][10], 0.0f, 1e-6f);
    EXPECT_NEAR(rig.outs[3][10], 0.5f, 1e-6f);  // LFE only, gain 1
}

// A width change reaches a channel whose gain is still ramping, not only the
// settled ones.
TEST(Mixer, PannerChangeReachesRampingChannels) {
    for (bool plain : {true, false}) {
        CDotAPI::ForcePlainPath(plain);
        const float angles[] = {-30, 30, -110, 110};
        MixRig rig(2, 4, angles);
        std::vector<float> a(64, 1.0f), b(64, 0.0f);
        rig.mixer.SetInput(0, a.data());
        rig.mixer.SetInput(1, b.data());
        rig.mixer.SetPan(0, 20.0f / 90.0f);
        rig.mixer.Restart();
        rig.mixer.Process();
        rig.mixer.SetGain(0, 0.5f);  // channel 0 ramps for 27 control blocks
        rig.mixer.Process();
        rig.mixer.SetFrontWidth(0.0f);  // widths of 0 give a pair its mean
        rig.mixer.SetRearWidth(0.0f);
        rig.mixer.Process();
        EXPECT_NEAR(rig.outs[0][63], rig.outs[1][63], 1e-5f) << (plain ? "plain" : "vector");
        CDotAPI::ForcePlainPath(false);
    }
}

// The settled channels go through the vector kernel, the ramping ones
// through the plain path, in both runs alike. The two paths differ only in
// rounding, which bounds the tolerance (u = 2^-24, the unit roundoff; G =
// the sum of the channels' largest gains; inputs within +-1):
// - a gain within a control block of cb frames: the plain path adds its
//   increment up to cb times, the vector path computes start + f x increment
//   (two roundings): at most (cb + 2) u G apart, and the start of the next
//   block carries as much again;
// - the sums: C products and C + 1 additions in each path, in a different
//   order: at most 2 (C + 1) u times the magnitude of the sum, which with
//   the previous sample scaled by a = 0.5 stays below 2 G;
// - the previous sample's error comes back scaled by a, so the total is at
//   most 1 / (1 - a) = 2 times the error of one sample.
TEST(Mixer, VectorFormEqualsPlainForm) {
    struct Case {
        long channels, outputs, frames, controlBlock;
    } cases[] = {{1, 1, 64, 16}, {3, 1, 64, 16}, {2, 2, 64, 16}, {3, 2, 48, 16}, {2, 2, 60, 16},
                 {3, 5, 64, 16}, {2, 6, 48, 16}, {5, 2, 64, 16}, {8, 2, 64, 16}, {6, 5, 64, 16},
                 {4, 2, 60, 6},  {7, 1, 64, 8}};
    const float angles[] = {-30, 30, 0, -110, 110, 400};
    constexpr float a = 0.5f;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> dist(-1, 1);
    for (const auto& c : cases) {
        std::vector<std::vector<float>> inputs(c.channels, std::vector<float>(c.frames));
        for (auto& in : inputs)
            for (float& v : in) v = dist(rng);
        auto gain = [](long ch) { return 0.3f + 0.2f * float(ch); };
        auto run = [&](bool plain) {
            CDotAPI::ForcePlainPath(plain);
            CProcData context(1024);
            context.SetControlBlock(c.controlBlock);
            context.BeginBlock(c.frames, 0);
            CMixer mixer(&context, c.channels, c.outputs, c.outputs > 2 ? angles : nullptr);
            std::vector<std::vector<float>> outs(c.outputs, std::vector<float>(c.frames));
            for (long ch = 0; ch < c.channels; ++ch) {
                mixer.SetInput(ch, inputs[ch].data());
                mixer.SetGain(ch, gain(ch));
                mixer.SetPan(ch, -0.6f + 0.5f * float(ch));
            }
            // A gain control moves the last channel's targets from control
            // block to control block while it stays settled.
            std::vector<float> control(std::size_t(c.frames / c.controlBlock + 1));
            for (std::size_t k = 0; k < control.size(); ++k) control[k] = 0.1f * float(k % 4);
            mixer.SetChannelControlInput(c.channels - 1, 0, control.data());
            for (long o = 0; o < c.outputs; ++o) mixer.SetOutput(o, outs[o].data());
            mixer.SetAccumulate(a);
            mixer.Restart();
            std::vector<float> all;
            for (int block = 0; block < 4; ++block) {
                if (block == 2) mixer.SetGain(0, 1.5f);  // one channel ramps, the others stay steady
                if (block == 3 && c.outputs > 2) mixer.SetFrontWidth(0.5f);
                mixer.Process();
                for (auto& out : outs) all.insert(all.end(), out.begin(), out.end());
            }
            CDotAPI::ForcePlainPath(false);
            return all;
        };
        double G = 0.0;
        for (long ch = 0; ch < c.channels; ++ch) {
            // Channel 0 rises to 1.5; the control lifts the last one by up to 30 %.
            G += (ch == 0 ? 1.5 : gain(ch)) * (ch == c.channels - 1 ? 1.3 : 1.0);
        }
        const double u = std::ldexp(1.0, -24);
        const double oneSample = 2.0 * double(c.controlBlock + 2) * u * G + 2.0 * double(c.channels + 1) * u * 2.0 * G;
        const float tolerance = float(oneSample / (1.0 - a));
        const auto plain = run(true), vector = run(false);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            ASSERT_NEAR(vector[i], plain[i], tolerance) << c.channels << "x" << c.outputs << " sample " << i;
        }
    }
}

}  // namespace
