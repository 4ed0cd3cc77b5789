// The envelope reverb engine: the solved taps meet the envelope's corners,
// the dry delay is exact, a fresh engine is never silent, an envelope
// change silences the engine while its whole memory clears, and hostile input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/adsr_reverb_dsp.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;

using Parameters = CAdsrReverbDSP::Parameters;

std::vector<std::vector<float>> Render(CAdsrReverbDSP& engine, std::vector<std::vector<float>> ins, long outputs) {
    const size_t n = ins[0].size();
    std::vector<std::vector<float>> outs(static_cast<size_t>(outputs), std::vector<float>(n));
    for (size_t at = 0; at < n; at += kBlock) {
        const long frames = static_cast<long>(std::min<size_t>(kBlock, n - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(frames), in.data(), out.data()};
        engine.ProcessBlock(list);
    }
    return outs;
}

std::vector<float> Noise(size_t n, unsigned seed) {
    std::vector<float> v(n);
    unsigned x = seed;
    for (float& s : v) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<float>(static_cast<int>(x >> 9) - (1 << 22)) / static_cast<float>(1 << 23);
    }
    return v;
}

// The response of one envelope line to a unit impulse, sampled on its comb
// period k periods after the pre-delay: each tap m at corner p_m adds
// w_m (k - p_m) r^(k - p_m - 1) once k > p_m (two cascaded combs).
double LineResponse(const CAdsrReverbDSP& engine, int line, int J, int k) {
    const double r = CAdsrReverbDSP::kCombFeedback;
    const int K = CAdsrReverbDSP::kCombPeriods[line];
    double a = 0.0;
    for (int m = 0; m < CAdsrReverbDSP::kTaps; ++m) {
        const int corner = (engine.GetTapDelay(line, m) - J) / K;
        if (k > corner) a += engine.GetTapWeight(line, m) * (k - corner) * std::pow(r, k - corner - 1);
    }
    return a;
}

TEST(AdsrReverbTest, SolvedTapsMeetTheEnvelopeCornersAndEndAfterTheRelease) {
    struct Case { float pre, attack, decay, sustain, hold, release; };
    const Case cases[] = {
        {10, 10, 10, 100, 10, 20},     // every segment below one period: one period each
        {100, 200, 300, 50, 150, 400},
        {0, 1000, 1000, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        CAdsrReverbDSP engine(kRate, 1, 1);
        Parameters p;
        p.preDelayMs = c.pre;
        p.attackMs = c.attack;
        p.decayMs = c.decay;
        p.sustain = c.sustain;
        p.holdMs = c.hold;
        p.releaseMs = c.release;
        p.density = 100;
        EXPECT_EQ(engine.SetParameters(p), 0);
        const int J = static_cast<int>(c.pre * 0.001 * kRate) + 1;
        const double S = c.sustain * 0.01;
        for (int line = 0; line < CAdsrReverbDSP::kLines; ++line) {
            const double K = CAdsrReverbDSP::kCombPeriods[line];
            auto periods = [&](float ms) { return std::max(1, static_cast<int>(ms * 0.001 * kRate / K)); };
            const int E1 = periods(c.attack);
            const int E2 = E1 + periods(c.decay);
            const int E3 = E2 + periods(c.hold);
            const int E4 = E3 + periods(c.release);
            EXPECT_EQ(engine.GetTapDelay(line, 0), J);
            EXPECT_EQ(engine.GetTapDelay(line, 4), static_cast<int>(K * (E4 + 1)) + J);
            EXPECT_NEAR(LineResponse(engine, line, J, E1 + 1), 1.0, 1e-4) << line;
            EXPECT_NEAR(LineResponse(engine, line, J, E2 + 1), S, 1e-4) << line;
            EXPECT_NEAR(LineResponse(engine, line, J, E3 + 1), S, 1e-4) << line;
            for (int k = E4 + 1; k < E4 + 40; ++k) EXPECT_NEAR(LineResponse(engine, line, J, k), 0.0, 1e-3) << k;
        }
    }
}

TEST(AdsrReverbTest, DensityChoosesTheLinesAndScalesTheWetGain) {
    CAdsrReverbDSP engine(kRate, 1, 1);
    Parameters p;
    p.wet = 100;
    for (auto [density, lines] : {std::pair{0.0f, 1}, {50.0f, 4}, {100.0f, 7}}) {
        p.density = density;
        engine.SetParameters(p);
        EXPECT_EQ(engine.GetActiveLines(), lines);
        EXPECT_FLOAT_EQ(engine.GetWetGain(), 1.0f / std::sqrt(static_cast<float>(lines)));
    }
    // The defaults: 10 + 10 + 10 + 10 + 20 ms, twice, in samples.
    engine.SetParameters(Parameters{});
    EXPECT_EQ(engine.GetTailLength(), static_cast<int32_t>(2.0f * 60.0f * 0.001f * kRate));
    // The all-passes follow the decay without sustain, else the release.
    p.sustain = 0;
    p.decayMs = 900;
    engine.SetParameters(p);
    const int32_t followsDecay = engine.GetAllPassDelay(0, 2);
    p.sustain = 50;
    engine.SetParameters(p);
    EXPECT_GT(followsDecay, engine.GetAllPassDelay(0, 2));
}

TEST(AdsrReverbTest, DryDelayIsExact) {
    for (float ms : {0.0f, 1.0f, 250.0f, 5000.0f}) {
        CAdsrReverbDSP engine(kRate, 2, 2);
        Parameters p;
        p.dry = 100;
        p.wet = 0;
        p.dryDelayMs = ms;
        engine.SetParameters(p);
        const long delay = static_cast<long>(ms * 0.001f * kRate);
        EXPECT_EQ(engine.GetDryDelay(), delay);
        const auto in = Noise(static_cast<size_t>(delay) + 4096, 3);
        const auto outs = Render(engine, {in, in}, 2);
        for (const auto& out : outs) {
            for (long i = 0; i < delay; ++i) ASSERT_NEAR(out[static_cast<size_t>(i)], 0.0f, 1e-9f) << ms;
            for (size_t i = static_cast<size_t>(delay); i < in.size(); ++i)
                ASSERT_EQ(out[i], in[i - static_cast<size_t>(delay)] + 1e-10f) << ms << " at " << i;
        }
    }
}

long PowerOfTwoAtLeast(long n) {
    long p = 1;
    while (p < n) p *= 2;
    return p;
}

// After an envelope change the whole line memory is cleared, 100000 floats
// a block, and the output is silent meanwhile: the input line (5 s), the
// fourteen comb lines of 2048 and the four all-pass lines of 50 ms, per
// output channel. Once clear, the engine sounds like a fresh one with the
// new envelope: nothing of the input before the change reaches the new taps.
TEST(AdsrReverbTest, FreshEngineIsNeverSilentAndEnvelopeChangesSilenceWhileTheMemoryClears) {
    struct Case { long inputs, outputs; } cases[] = {{1, 1}, {1, 2}, {2, 2}};
    for (const Case& c : cases) {
        CAdsrReverbDSP engine(kRate, c.inputs, c.outputs);
        Parameters p;
        p.dry = 100;
        p.wet = 100;
        engine.SetParameters(p);
        EXPECT_FALSE(engine.IsClearing()) << "silent lines need no clear";
        std::vector<std::vector<float>> in;
        for (long i = 0; i < c.inputs; ++i) in.push_back(Noise(kBlock, 5 + unsigned(i)));
        const auto first = Render(engine, in, c.outputs)[0];
        EXPECT_NE(first, std::vector<float>(kBlock, 0.0f));

        p.attackMs = 300;
        engine.SetParameters(p);
        EXPECT_TRUE(engine.IsClearing());
        const long perChannel = PowerOfTwoAtLeast(long(5 * kRate)) + 14 * 2048 + 4 * PowerOfTwoAtLeast(long(0.05f * kRate));
        const long expectedBlocks = (c.outputs * perChannel + 99999) / 100000;
        long silentBlocks = 0;
        while (engine.IsClearing()) {
            for (const auto& out : Render(engine, in, c.outputs))
                ASSERT_EQ(out, std::vector<float>(kBlock, 0.0f)) << "dry signal included";
            ASSERT_LT(++silentBlocks, 20);
        }
        EXPECT_EQ(silentBlocks, expectedBlocks) << c.inputs << " in, " << c.outputs << " out";

        CAdsrReverbDSP fresh(kRate, c.inputs, c.outputs);
        fresh.SetParameters(p);
        std::vector<std::vector<float>> later;
        for (long i = 0; i < c.inputs; ++i) later.push_back(Noise(8 * kBlock, 9 + unsigned(i)));
        EXPECT_EQ(Render(engine, later, c.outputs), Render(fresh, later, c.outputs)) << c.inputs << " in";

        // Mix and tone changes never clear.
        p.dry = 60;
        p.highCutHz = 3000;
        p.crossoverHz = 200;
        engine.SetParameters(p);
        EXPECT_FALSE(engine.IsClearing());
    }
}

TEST(AdsrReverbTest, HostileInputAndExtremeSettingsStayFinite) {
    CAdsrReverbDSP engine(kRate, 1, 2);
    Parameters p;
    p.wet = 400;
    p.sustain = 100;
    p.attackMs = 0;
    p.decayMs = 1000;
    p.holdMs = 1000;
    p.releaseMs = 1000;
    p.lowLevelDb = 12;
    p.highCutHz = 6000;
    p.density = 100;
    EXPECT_EQ(engine.SetParameters(p), 0);
    std::vector<float> square(88200), hostile(4096, 0.0f);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    hostile[10] = std::numeric_limits<float>::quiet_NaN();
    hostile[20] = -std::numeric_limits<float>::infinity();
    for (const auto& in : {square, hostile, std::vector<float>(88200, 1.0f)})
        for (const auto& out : Render(engine, {in}, 2))
            for (float y : out) ASSERT_TRUE(std::isfinite(y));
    // A low rate keeps its filter designs below Nyquist.
    CAdsrReverbDSP slow(11025.0f, 1, 1);
    p.highCutHz = 6000;
    p.crossoverHz = 10000;
    slow.SetParameters(p);
    const auto slowOut = Render(slow, {square}, 1)[0];
    for (float y : slowOut) ASSERT_TRUE(std::isfinite(y));
    EXPECT_THROW(CAdsrReverbDSP(kRate, 2, 1), std::bad_alloc);
}

}  // namespace
