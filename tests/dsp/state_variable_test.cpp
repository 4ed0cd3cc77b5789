// The multi-mode state-variable filter and the plain state-variable filter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/multi_mode_filter.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"

namespace {

using platform::quarrix::CDotAPI;

std::vector<float> Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

TEST(MultiModeFilter, FrequencyTableSpansTwentyHertzToTwentyKilohertz) {
    CProcData a(64), b(64);
    a.SetSampleRate(44100.0f);
    b.SetSampleRate(22050.0f);
    CMultiModeFilter first(&a, false), second(&a, false), other(&b, false), own(&a, true);
    EXPECT_EQ(first.GetTable(), second.GetTable());
    EXPECT_NE(first.GetTable(), other.GetTable());
    EXPECT_NE(first.GetTable(), own.GetTable());
    EXPECT_FLOAT_EQ(first.GetTable()[0], float(2.0 * std::sin(M_PI * 20.0 / 44100.0)));
    EXPECT_FLOAT_EQ(first.GetTable()[126], float(2.0 * std::sin(M_PI * 20.0 * std::pow(1000.0, 126.0 / 127.0) / 44100.0)));
    EXPECT_FLOAT_EQ(first.GetTable()[127], float(2.0 * std::sin(M_PI * 0.45)));  // 20 kHz is above 0.45 x rate
    EXPECT_FLOAT_EQ(other.GetTable()[127], float(2.0 * std::sin(M_PI * 0.45)));  // limited to 0.45 x rate
    EXPECT_EQ(first.GetTable()[128], first.GetTable()[127]);
}

TEST(MultiModeFilter, SilentUntilAModeIsSetThenModesMix) {
    CProcData context(64);
    context.BeginBlock(64, 0);
    CMultiModeFilter filter(&context, false);
    auto in = Noise(64, 1);
    std::vector<float> out(64, 5.0f);
    filter.SetInput(0, in.data());
    filter.SetOutput(0, out.data());
    filter.SetMode(99);
    filter.Process();
    for (float v : out) EXPECT_EQ(v, 0.0f);
    filter.SetMode(13);
    filter.SetGainOffset(0.5f);
    filter.Process();
    for (long n = 0; n < 64; ++n) EXPECT_NEAR(out[n], 0.5f * in[n], 1e-6f);

    // Mode 2 (high - low) equals mode 1 minus mode 0 on the same states.
    CMultiModeFilter high(&context, false), low(&context, false), both(&context, false);
    std::vector<float> h(64), l(64), d(64);
    high.SetMode(1);
    low.SetMode(0);
    both.SetMode(2);
    for (auto* f : {&high, &low, &both}) {
        f->SetFrequency(0.5f);
        f->SetInput(0, in.data());
    }
    high.SetOutput(0, h.data());
    low.SetOutput(0, l.data());
    both.SetOutput(0, d.data());
    high.Process();
    low.Process();
    both.Process();
    for (long n = 0; n < 64; ++n) EXPECT_NEAR(d[n], h[n] - l[n], 1e-5f);
}

TEST(MultiModeFilter, ReciprocalLawWithoutDampingHoldsTheIntegrators) {
    CProcData context(64);
    context.BeginBlock(64, 0);
    CMultiModeFilter filter(&context, false);
    filter.SetMode(4);
    filter.SetQ(0.0f);  // damping base 0: law 2 gives damping 10
    filter.SetReciprocalLaw(true);
    filter.SetStabilityCompensation(0);
    filter.SetStabilityCompensation(2);  // ignored
    EXPECT_EQ(filter.GetStabilityCompensation(), 0.0f);
    filter.Excite();
    auto in = Noise(64, 2);
    std::vector<float> out(64);
    filter.SetInput(0, in.data());
    filter.SetOutput(0, out.data());
    filter.Process();
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.7f);  // band state unchanged
    filter.SetOutput(0, CDSPModule::ScratchBuffer());
    filter.Reset();
    filter.Process();
    EXPECT_FALSE(filter.IsRinging());
}

// Four filters of a group on one interleaved buffer: the vector form and
// the per-channel form give the same samples (no gain control, so the
// stepped gain equals the ramped one).
TEST(MultiModeFilter, VectorGroupEqualsPlainGroup) {
    const long frames = 64;
    const auto in = Noise(4 * frames, 3);
    auto run = [&](bool plain) {
        CDotAPI::ForcePlainPath(plain);
        CProcData context(frames);
        context.BeginBlock(frames, 0);
        std::vector<std::unique_ptr<CMultiModeFilter>> filters;
        std::vector<float> out(4 * frames), freq(4 * 4);
        for (long i = 0; i < 4; ++i) {
            filters.push_back(std::make_unique<CMultiModeFilter>(&context, false));
            filters[i]->SetMode(i * 3);
            filters[i]->SetQ(0.3f + 0.1f * float(i));
            filters[i]->SetFrequency(0.2f * float(i + 1));
            filters[i]->SetInput(0, const_cast<float*>(in.data()));
            filters[i]->SetOutput(0, out.data());
            filters[i]->SetControlInput(0, freq.data());
        }
        CDSPModule* group[4] = {filters[0].get(), filters[1].get(), filters[2].get(), filters[3].get()};
        std::vector<float> all;
        for (int block = 0; block < 3; ++block) {
            for (long j = 0; j < 16; ++j) freq[j] = 0.05f * float(block);
            filters[0]->ProcessGroup(4, 4, group);
            all.insert(all.end(), out.begin(), out.end());
        }
        CDotAPI::ForcePlainPath(false);
        return all;
    };
    const auto plain = run(true), vector = run(false);
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(vector[i], plain[i]) << i;
}

TEST(StateVariableFilter, ParameterLimits) {
    CProcData context(64);
    CStateVariableFilter filter(&context);
    filter.SetParameters(30000.0f, 1.0f, 1.0f, 3);
    EXPECT_FLOAT_EQ(filter.GetCoefficient(), 1.207f);  // 20 kHz limited by the loop's stability
    filter.SetParameters(1000.0f, 1.0f, 0.2f, 12);
    EXPECT_EQ(filter.GetDamping(), 2.0f);
    EXPECT_EQ(filter.GetMode(), 8);
    filter.SetParameters(1000.0f, 1.0f, 5000.0f, -3);
    EXPECT_EQ(filter.GetDamping(), 0.001f);
    EXPECT_EQ(filter.GetMode(), 0);
    EXPECT_FLOAT_EQ(filter.GetCoefficient(), float(2.0 * std::sin(M_PI * 1000.0 / 44100.0)));
}

TEST(StateVariableFilter, SilentUntilSetAndBandPassAddedMode) {
    CProcData context(64);
    context.BeginBlock(64, 0);
    CStateVariableFilter filter(&context);
    auto in = Noise(64, 4);
    std::vector<float> out(64, 3.0f);
    filter.SetInput(0, in.data());
    filter.SetOutput(0, out.data());
    filter.Process();
    for (float v : out) EXPECT_EQ(v, 0.0f);

    CStateVariableFilter band(&context), added(&context);
    band.SetParameters(2000.0f, 0.5f, 2.0f, CStateVariableFilter::kBandPass);
    added.SetParameters(2000.0f, 0.5f, 2.0f, CStateVariableFilter::kBandPassAdded);
    std::vector<float> b(64), sum(64, 1.0f);
    band.SetInput(0, in.data());
    band.SetOutput(0, b.data());
    added.SetInput(0, in.data());
    added.SetOutput(0, sum.data());
    band.Process();
    added.Process();
    for (long n = 0; n < 64; ++n) EXPECT_FLOAT_EQ(sum[n], 1.0f + b[n]);
}

// The Chamberlin low-pass settles to unity gain for a constant input.
TEST(StateVariableFilter, LowPassPassesDc) {
    CProcData context(4096);
    context.BeginBlock(4096, 0);
    CStateVariableFilter filter(&context);
    filter.SetParameters(1000.0f, 1.0f, 0.707f, CStateVariableFilter::kLowPass);
    std::vector<float> in(4096, 0.25f), out(4096);
    filter.SetInput(0, in.data());
    filter.SetOutput(0, out.data());
    filter.Process();
    EXPECT_NEAR(out.back(), 0.25f, 1e-4f);
}

// Two plain filters of one mode run as a pair in one loop (side by side in
// vector lanes unless the first writes what the second reads): for every
// mode, settings that differ per filter and change mid-run, odd blocks,
// separate, in-place and chained buffers, the pair gives first.Process()
// then second.Process() bit for bit.
TEST(StateVariableFilter, PairEqualsTheFiltersOneAfterTheOther) {
    constexpr long kBlock = 37, kBlocks = 9, kFrames = kBlock * kBlocks;
    enum Buffers { kSeparate, kInPlace, kChained };
    for (long mode = CStateVariableFilter::kHighPass; mode <= CStateVariableFilter::kNormalisedHighPass; ++mode)
        for (Buffers buffers : {kSeparate, kInPlace, kChained}) {
            auto run = [&](bool paired) {
                CProcData context(kBlock);
                CStateVariableFilter first(&context), second(&context);
                first.SetParameters(3000.0f, 0.8f, 0.6f, mode);
                second.SetParameters(150.0f, 1.3f, 12.0f, mode);
                std::vector<float> a = Noise(kFrames, 7), b = Noise(kFrames, 8);
                a[100] = 40.0f;
                b[200] = -1e6f;
                std::vector<float> outA(kFrames), outB(kFrames);
                for (long at = 0; at < kFrames; at += kBlock) {
                    if (at == 4 * kBlock) second.SetParameters(9000.0f, 0.5f, 0.9f, mode);
                    context.BeginBlock(kBlock, at);
                    first.SetInput(0, a.data() + at);
                    first.SetOutput(0, (buffers == kSeparate ? outA.data() : a.data()) + at);
                    second.SetInput(0, (buffers == kChained ? a.data() : b.data()) + at);
                    second.SetOutput(0, (buffers == kSeparate ? outB.data() : b.data()) + at);
                    if (paired) {
                        CStateVariableFilter::ProcessPair(first, second);
                    } else {
                        first.Process();
                        second.Process();
                    }
                }
                if (buffers != kSeparate) outA = a, outB = b;
                outA.insert(outA.end(), outB.begin(), outB.end());
                return outA;
            };
            const std::vector<float> alone = run(false), pair = run(true);
            for (size_t i = 0; i < alone.size(); ++i)
                ASSERT_EQ(std::memcmp(&pair[i], &alone[i], sizeof(float)), 0)
                    << "mode " << mode << ", buffers " << buffers << ", sample " << i << ": " << pair[i]
                    << " against " << alone[i];
        }
}

// Two filters run as a pair give exactly what each gives alone, across
// blocks, with ramped gain and frequency lanes that differ per filter.
TEST(MultiModeFilter, PairedFiltersMatchSeparateRuns) {
    CProcData context(256);
    context.SetControlInterval(16.0f / 44.1f);
    CMultiModeFilter pairA(&context, false), pairB(&context, false), soloA(&context, false), soloB(&context, false);
    const long steps = context.GetControlSteps(256);
    std::vector<float> pitchA(steps), pitchB(steps), damping(steps, 0.2f), gainA(steps), gainB(steps);
    for (long j = 0; j < steps; ++j) {
        pitchA[j] = 0.2f + 0.03f * float(j);
        pitchB[j] = 0.7f - 0.02f * float(j);
        gainA[j] = 1.0f + 0.1f * float(j);
        gainB[j] = 2.0f - 0.05f * float(j);
    }
    auto inA = Noise(256, 3), inB = Noise(256, 4);
    std::vector<float> outPairA(256), outPairB(256), outSoloA(256), outSoloB(256);
    auto wire = [&](CMultiModeFilter& f, std::vector<float>& in, std::vector<float>& out, std::vector<float>& pitch,
                    std::vector<float>& gain, long mode) {
        f.SetMode(mode);
        f.SetQ(0.1f);
        f.SetInput(0, in.data());
        f.SetOutput(0, out.data());
        f.SetControlInput(0, pitch.data());
        f.SetControlInput(1, damping.data());
        f.SetControlInput(2, gain.data());
        f.SetGainOffset(0.0f);
    };
    wire(pairA, inA, outPairA, pitchA, gainA, 4);
    wire(soloA, inA, outSoloA, pitchA, gainA, 4);
    wire(pairB, inB, outPairB, pitchB, gainB, 12);
    wire(soloB, inB, outSoloB, pitchB, gainB, 12);
    for (long frames : {256L, 100L, 7L}) {
        context.BeginBlock(frames, 0);
        CMultiModeFilter::ProcessPair(pairA, pairB);
        soloA.Process();
        soloB.Process();
        for (long n = 0; n < frames; ++n) {
            ASSERT_EQ(outPairA[n], outSoloA[n]) << frames << " " << n;
            ASSERT_EQ(outPairB[n], outSoloB[n]) << frames << " " << n;
        }
    }
    // One disabled filter leaves the other running as alone.
    pairB.SetEnabled(false);
    std::fill(outPairB.begin(), outPairB.end(), 9.0f);
    context.BeginBlock(64, 0);
    CMultiModeFilter::ProcessPair(pairA, pairB);
    soloA.Process();
    for (long n = 0; n < 64; ++n) ASSERT_EQ(outPairA[n], outSoloA[n]);
    EXPECT_EQ(outPairB[0], 9.0f);
}

// The integrators in their plain form, x - q band - low into band, band into
// low, worked in double from the coefficients the filter's definition gives
// for each control step: a resonant, swept filter must stay within float
// rounding of it in both the band and the high output.
TEST(MultiModeFilter, SweptResonantFilterFollowsThePlainIntegrators) {
    const long frames = 512;
    CProcData context(frames);
    context.SetSampleRate(44100.0f);
    context.SetControlInterval(16.0f / 44100.0f);
    context.BeginBlock(frames, 0);
    const long steps = context.GetControlSteps(frames), C = context.GetControlBlock();
    const float base = 0.2f, limit = 0.7f, stability = 0.207f;
    std::vector<float> pitch(steps), damping(steps);
    for (long j = 0; j < steps; ++j) {
        pitch[j] = 0.3f + 0.4f * float(j) / float(steps);
        damping[j] = 0.98f - 0.2f * float(j % 3);  // q from 0.01 (Q 100) upwards
    }
    const auto in = Noise(3 * frames, 7);
    for (long mode : {4L, 1L}) {
        CMultiModeFilter filter(&context, true);
        filter.SetMode(mode);
        filter.SetQ(base);
        filter.SetResonanceLaw(0);
        filter.SetStabilityCompensation(1);
        filter.SetFrequencyLimit(limit);
        filter.SetControlInput(0, pitch.data());
        filter.SetControlInput(1, damping.data());
        std::vector<float> block(frames), out(frames);
        filter.SetInput(0, block.data());
        filter.SetOutput(0, out.data());
        const float* table = filter.GetTable();
        double band = 0.0, low = 0.0, peak = 0.0, worst = 0.0;
        for (int pass = 0; pass < 3; ++pass) {
            std::copy(in.begin() + pass * frames, in.begin() + (pass + 1) * frames, block.begin());
            filter.Process();
            for (long n = 0; n < frames; ++n) {
                const long j = n / C;
                const float P = pitch[j] * 127.0f;
                const long i = long(P);
                const float T = table[i] + (table[i + 1] - table[i]) * (P - float(i));
                const float r = base + damping[j];
                const float q = std::max(std::min(1.4f, 1.4f - 1.39f * r * r), 0.01f);
                const float F = std::max(0.0f, std::min(T, (2.0f - q + stability * q * q) * limit));
                const double x = double(block[n]) + 1e-10;
                const double high = x - double(q) * band - low;
                band += double(F) * high;
                low += double(F) * band;
                const double expected = mode == 4 ? band : high;
                peak = std::max(peak, std::fabs(expected));
                worst = std::max(worst, std::fabs(double(out[n]) - expected));
            }
        }
        // Float has 24 bits; the resonance lifts rounding towards 1e-6 of the peak.
        EXPECT_LT(worst, 1e-5 * peak) << "mode " << mode << " peak " << peak;
        EXPECT_GT(peak, 1.0) << "the resonance was reached";
    }
}

}  // namespace
