#include "dsp/ir_convolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

std::vector<float> Noise(long n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1, 1);
    std::vector<float> v(n);
    for (auto& x : v) x = dist(rng);
    return v;
}

std::vector<double> DirectConvolution(const std::vector<float>& x, const std::vector<float>& h) {
    std::vector<double> y(x.size(), 0.0);
    for (size_t n = 0; n < x.size(); ++n)
        for (size_t k = 0; k < h.size() && k <= n; ++k) y[n] += double(h[k]) * x[n - k];
    return y;
}

struct Rig {
    Rig(long layout, long inputs, long outputs, long maxLength, long block = 256)
        : context(block), conv(&context, layout, inputs, outputs, maxLength) {
        context.SetSampleRate(44100.0f);
        conv.Update();
        conv.SetNormalization(0);
        conv.SetFade(0.0f);
    }
    // The first block after construction always crossfades into the first
    // responses; run silence through it.
    void Settle(long inputs, long outputs) {
        Run(std::vector<std::vector<float>>(inputs, std::vector<float>(512)), outputs, 256);
    }
    // Runs the signals through in blocks and returns the outputs.
    std::vector<std::vector<float>> Run(const std::vector<std::vector<float>>& in, long outputs, long block) {
        const long frames = static_cast<long>(in[0].size());
        std::vector<std::vector<float>> out(outputs, std::vector<float>(frames));
        for (long at = 0; at < frames; at += block) {
            const long len = std::min(block, frames - at);
            for (size_t c = 0; c < in.size(); ++c) conv.SetInput(static_cast<long>(c), const_cast<float*>(in[c].data()) + at);
            for (long o = 0; o < outputs; ++o) conv.SetOutput(o, out[o].data() + at);
            context.BeginBlock(len, at);
            conv.Process();
        }
        return out;
    }
    CProcData context;
    CIRConvolver conv;
};

TEST(IRConvolver, MatchesADirectConvolutionInBothForms) {
    const std::vector<float> h = Noise(300, 1), x = Noise(4096, 2);
    const std::vector<double> expected = DirectConvolution(x, h);
    for (bool plain : {true, false}) {
        Rig rig(0, 1, 1, 512);
        rig.conv.ForcePlainLoops(plain);
        rig.conv.SetResponse(0, 0, 300, 0, h.data(), 1.0f);
        rig.Settle(1, 1);
        const auto y = rig.Run({x}, 1, 256);
        for (size_t n = 0; n < x.size(); ++n) ASSERT_NEAR(y[0][n], expected[n], 2e-4) << n << (plain ? " plain" : " vector");
    }
}

TEST(IRConvolver, MatrixLayoutSumsEveryInputPath) {
    const std::vector<float> x0 = Noise(1024, 3), x1 = Noise(1024, 4);
    std::vector<std::vector<float>> h;
    for (int p = 0; p < 4; ++p) h.push_back(Noise(64 + 16 * p, 10 + p));
    Rig rig(2, 2, 2, 256);
    for (int c = 0; c < 2; ++c)
        for (int o = 0; o < 2; ++o) rig.conv.SetResponse(c, o, static_cast<long>(h[c * 2 + o].size()), 0, h[c * 2 + o].data(), 1.0f);
    rig.Settle(2, 2);
    const auto y = rig.Run({x0, x1}, 2, 128);
    const auto a = DirectConvolution(x0, h[0]), b = DirectConvolution(x1, h[2]);
    const auto c = DirectConvolution(x0, h[1]), d = DirectConvolution(x1, h[3]);
    for (size_t n = 0; n < x0.size(); ++n) {
        ASSERT_NEAR(y[0][n], a[n] + b[n], 1e-4) << n;
        ASSERT_NEAR(y[1][n], c[n] + d[n], 1e-4) << n;
    }
}

TEST(IRConvolver, ShapingTrimsAroundTheReferenceAndMixesADryImpulse) {
    Rig rig(0, 1, 1, 1024);
    std::vector<float> h(512);
    for (int i = 0; i < 512; ++i) h[i] = static_cast<float>(i + 1);
    CIRConvolver::TResponse source{h.data(), 512, 100, false};
    std::vector<float> target(rig.conv.Capacity() + 4);
    CIRConvolver::TResponse prepared{target.data(), 0, 0, false};
    CFFTSetup fft;
    fft.Create(11, false);
    std::vector<float> split(2048), work(2048);
    DSPSplitComplex s{split.data(), split.data() + 1024};

    rig.conv.SetLength(0.5f);
    rig.conv.PrepareResponse(&source, &prepared, &fft, &s, work.data());
    EXPECT_EQ(prepared.offset, 50);
    EXPECT_EQ(prepared.length, 256);
    EXPECT_EQ(target[0], h[50]);  // starts at source tap 50
    EXPECT_EQ(target[255], h[305]);

    // Fades: 10 % of the part before and after the reference.
    rig.conv.SetLength(1.0f);
    rig.conv.SetFade(0.1f);
    rig.conv.PrepareResponse(&source, &prepared, &fft, &s, work.data());
    EXPECT_FLOAT_EQ(target[0], h[0] * 0.1f);  // fade-in of 10 samples: (n + 1) / 10
    EXPECT_FLOAT_EQ(target[9], h[9]);
    const long e = 512 - static_cast<long>(0.1f * 412);
    EXPECT_EQ(target[e - 1], h[e - 1]);
    EXPECT_EQ(target[511], 0.0f);

    // Mix 0: a pure delay at the trimmed reference; mix 0.25: a quarter wet.
    rig.conv.SetFade(0.0f);
    rig.conv.SetMix(0.0f);
    rig.conv.SetLength(0.5f);
    rig.conv.PrepareResponse(&source, &prepared, &fft, &s, work.data());
    EXPECT_EQ(prepared.length, 51);
    for (int i = 0; i < 51; ++i) EXPECT_EQ(target[i], i == 50 ? 1.0f : 0.0f);
    rig.conv.SetMix(0.25f);
    rig.conv.SetLength(1.0f);
    rig.conv.PrepareResponse(&source, &prepared, &fft, &s, work.data());
    EXPECT_FLOAT_EQ(target[100], 0.25f * h[100] + 0.75f);
    EXPECT_FLOAT_EQ(target[3], 0.25f * h[3]);
}

TEST(IRConvolver, PeakNormalisationGivesTheLoudestSmoothedBandUnitMagnitude) {
    Rig rig(0, 1, 1, 512);
    rig.conv.SetNormalization(1);
    const std::vector<float> h = Noise(200, 7);
    rig.conv.SetResponse(0, 0, 200, 0, h.data(), 3.0f);
    rig.conv.Reset();
    rig.Run({std::vector<float>(256)}, 1, 256);
    const auto& active = rig.conv.Path(0).active;
    // Direct DFT of 256 points (the measurement size), smoothed over +-2 semitones.
    const int n = 256;
    std::vector<double> power(n / 2);
    for (int k = 0; k < n / 2; ++k) {
        std::complex<double> sum = 0;
        for (int i = 0; i < n; ++i) sum += double(active.data[i]) * std::polar(1.0, -2 * M_PI * k * i / n);
        power[k] = std::norm(sum);
    }
    const double lo = std::pow(2.0, -4.0 / 24), hi = std::pow(2.0, 4.0 / 24);
    double largest = power[0];
    for (int i = 1; i < n / 2; ++i) {
        const int from = static_cast<int>(lo * i), to = std::min(n / 2, static_cast<int>(hi * i) + 1);
        double sum = 0;
        for (int k = from; k < to; ++k) sum += power[k];
        largest = std::max(largest, sum / (to - from));
    }
    EXPECT_NEAR(largest, 1.0, 1e-3);
}

TEST(IRConvolver, ResponsesCrossfadeAndWaitForTheHoldOff) {
    // After construction the first response fades in over the crossfade.
    Rig rig(0, 1, 1, 64, 64);
    rig.conv.SetResponse(0, 0, 0, 0, nullptr, 1.0f);  // identity
    const std::vector<float> ones(64, 1.0f);
    auto y = rig.Run({ones}, 1, 64);
    EXPECT_NEAR(y[0][0], 1.0f / 220, 1e-6);  // ramp over 220 samples from 0
    EXPECT_EQ(rig.conv.CrossfadeRemaining(), 220 - 64);
    for (int b = 0; b < 3; ++b) y = rig.Run({ones}, 1, 64);
    EXPECT_EQ(y[0][63], 1.0f);
    EXPECT_EQ(rig.conv.CrossfadeRemaining(), 0);

    // A change inside the 50 ms hold-off waits, then crossfades.
    const float half = 0.5f;
    rig.conv.SetResponse(0, 0, 1, 0, &half, 1.0f);
    long blocks = 0;
    do {
        y = rig.Run({ones}, 1, 64);
        ++blocks;
    } while (y[0][0] == 1.0f && blocks < 100);
    EXPECT_EQ(blocks, 35 - 4 + 1);  // 2205 samples of hold-off from the first change
    EXPECT_GT(rig.conv.CrossfadeRemaining(), 0);

    // A change taken right after Reset is heard at once.
    rig.conv.Reset();
    const float quarter = 0.25f;
    rig.conv.SetResponse(0, 0, 1, 0, &quarter, 1.0f);
    y = rig.Run({ones}, 1, 64);
    EXPECT_EQ(y[0][0], 0.25f);
}

TEST(IRConvolver, LongBlockStretchesTheCrossfadeToTheBlock) {
    Rig rig(0, 1, 1, 64, 512);
    rig.conv.SetResponse(0, 0, 0, 0, nullptr, 1.0f);
    const auto y = rig.Run({std::vector<float>(512, 1.0f)}, 1, 512);
    EXPECT_NEAR(y[0][255], 0.5f, 1e-5);
    EXPECT_NEAR(y[0][511], 1.0f, 1e-5);
    EXPECT_EQ(rig.conv.CrossfadeRemaining(), 0);
    EXPECT_EQ(rig.conv.Path(0).active.length, 1);  // swapped after the block
}

TEST(IRConvolver, ApplyResponseScalesACurveByTheMagnitude) {
    Rig rig(0, 1, 1, 256);
    const float h[2] = {0.5f, 0.5f};  // |H(f)| = |cos(pi f / rate)|
    rig.conv.SetResponse(0, 0, 2, 0, h, 1.0f);
    std::vector<float> hz(600), in(600, 2.0f), out(600);
    for (int i = 0; i < 600; ++i) hz[i] = 20.0f + 30.0f * i;
    rig.conv.ApplyResponse(in.data(), out.data(), hz.data(), 100);
    for (int i = 0; i < 99; ++i) {
        const double expected = 2 * std::fabs(std::cos(M_PI * hz[i] / 44100.0));
        EXPECT_NEAR(out[i], expected, 0.02) << hz[i];
    }
    // The cache serves the same count again.
    std::vector<float> again(100);
    rig.conv.ApplyResponse(in.data(), again.data(), hz.data(), 100);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 100), again);
    rig.conv.ApplyResponse(in.data(), out.data(), hz.data(), 600);
    EXPECT_NEAR(out[10], 2 * std::fabs(std::cos(M_PI * hz[10] / 44100.0)), 0.02);
}

TEST(IRConvolver, RefusesTooManyChannelsAndIgnoresOutOfRangeResponses) {
    CProcData context(64);
    EXPECT_THROW(CIRConvolver(&context, 0, 9, 9, 64), GSysMemoryException);
    CIRConvolver conv(&context, 1, 2, 2, 64);
    conv.Update();
    const float tap = 0.5f;
    conv.SetResponse(2, 0, 1, 0, &tap, 1.0f);
    conv.SetResponse(0, 5, 1, 0, &tap, 1.0f);
    EXPECT_FALSE(conv.Path(0).pending.flag);
    EXPECT_FALSE(conv.Path(1).pending.flag);
}

}  // namespace
