// The multiband compressor core and the sample delay it uses as lookahead:
// band split against a reference cascade computed here, static curves from
// steady DC, make-up ramps, clamping, meters, hostile input, and curves
// published from another thread while blocks run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "dsp/multiband_compressor.h"
#include "dsp/sample_delay.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr double kPi = 3.14159265358979323846;
using Settings = std::array<CMultibandCompressor::TBandSettings, 4>;

std::vector<float> Noise(size_t n, float amplitude, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

// Runs the channels through in blocks of `block`, in place.
std::vector<std::vector<float>> RunBlocks(CDSPObject& dsp, std::vector<std::vector<float>> io, size_t block = 512) {
    for (size_t at = 0; at < io[0].size(); at += block) {
        const long n = static_cast<long>(std::min(block, io[0].size() - at));
        std::vector<float*> p;
        for (auto& v : io) p.push_back(v.data() + at);
        TBufferList list{0, static_cast<int32_t>(n), p.data(), p.data()};
        dsp.ProcessBlock(list);
    }
    return io;
}

Settings Bands(std::array<float, 4> modes, std::array<float, 3> crossovers = {10000, 1000, 100}) {
    Settings s;
    for (int k = 0; k < 4; ++k) {
        s[k].mode = modes[k];
        if (k < 3) s[k].crossover = crossovers[k];
    }
    return s;
}

// The four bands of `x` by the crossover definition, in double: stage i is a
// first-order bilinear low-pass with a = 1 / (cot(pi f / rate) + 1),
// b = 2a - 1; the band is what the low-pass leaves, the low-pass feeds the
// next stage. A stage whose band is off passes everything on.
std::array<std::vector<double>, 4> ReferenceBands(const std::vector<float>& x, const Settings& s) {
    std::array<std::vector<double>, 4> bands;
    std::vector<double> rest(x.begin(), x.end());
    for (int i = 0; i < 3; ++i) {
        bands[i].assign(x.size(), 0.0);
        if (s[i].mode <= 0) continue;
        const double f = std::min(std::max<double>(s[i].crossover, 20.0), 0.49 * kRate);
        const double a = 1.0 / (1.0 / std::tan(kPi * f / kRate) + 1.0), b = 2 * a - 1;
        double previous = 0.0;
        for (size_t n = 0; n < x.size(); ++n) {
            const double w = rest[n] - b * previous;
            const double low = a * (w + previous);
            bands[i][n] = rest[n] - low;
            rest[n] = low;
            previous = w;
        }
    }
    bands[3] = rest;
    return bands;
}

TEST(SampleDelayTest, DelaysByRoundedSamplesAndFadesInFromSilence) {
    struct Case {
        float asked;
        long applied;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2.4f, 2}, Case{2.5f, 3}, Case{100, 100}, Case{-5, 0},
                         Case{5000, 1023}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        CSampleDelayDSP delay(kRate, 1, 1, 1024);
        delay.SetDelay(0, c.asked);
        delay.SetDelay(1, 7.0f);  // no such channel: ignored
        EXPECT_EQ(delay.GetDelay(0), c.applied) << c.asked;
        // The first block fades from the ring's oldest (silent) samples.
        std::vector<float> first(64, 1.0f);
        first = RunBlocks(delay, {first})[0];
        for (long j = 0; j < 64; ++j)
            EXPECT_NEAR(first[j], j >= c.applied ? j / 64.0f : 0.0f, 1e-6f) << c.asked << " " << j;
        std::vector<float> impulse(2048, 0.0f);
        impulse[10] = 1.0f;
        delay.Reset();
        const auto out = RunBlocks(delay, {impulse})[0];
        for (size_t n = 0; n < out.size(); ++n)
            EXPECT_EQ(out[n], n == size_t(10 + c.applied) ? 1.0f : 0.0f) << c.asked << " " << n;
        // Reset as new, it fades in again.
        delay.ResetAsNew();
        EXPECT_EQ(RunBlocks(delay, {std::vector<float>(64, 1.0f)})[0], first) << c.asked;
    }
}

TEST(SampleDelayTest, ChangedDelayCrossfadesOverOneBlockAndOneInputFeedsTwo) {
    CSampleDelayDSP delay(kRate, 1, 2, 256);
    delay.SetDelay(0, 0.0f);
    delay.SetDelay(1, 0.0f);
    std::vector<float> ramp(256);
    for (size_t n = 0; n < ramp.size(); ++n) ramp[n] = float(n);
    std::vector<float> in(ramp.begin(), ramp.begin() + 128), left(128), right(128);
    float* ins[] = {in.data()};
    float* outs[] = {left.data(), right.data()};
    TBufferList first{0, 128, ins, outs};
    delay.ProcessBlock(first);
    delay.SetDelay(1, 10.0f);
    std::copy(ramp.begin() + 128, ramp.end(), in.begin());
    TBufferList second{128, 128, ins, outs};
    delay.ProcessBlock(second);
    for (long j = 0; j < 128; ++j) {
        const double g = j / 128.0, x = 128 + j;
        EXPECT_EQ(left[j], x);
        EXPECT_NEAR(right[j], g * (x - 10) + (1 - g) * x, 1e-3) << j;
    }
    EXPECT_THROW(CSampleDelayDSP(kRate, 2, 3, 256), std::bad_alloc);
    EXPECT_THROW(CSampleDelayDSP(kRate, 9, 9, 256), std::bad_alloc);
    EXPECT_THROW(CSampleDelayDSP(kRate, 1, 1, 300), std::bad_alloc);
}

TEST(MultibandCompressorTest, FixedGainBandsMatchTheCrossoverCascade) {
    struct Case {
        std::array<float, 4> modes;
        std::array<float, 3> crossovers;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {10000, 1000, 100}},                 // the bands sum to the source
        {{1, 1e-10f, 1e-10f, 1e-10f}, {10000, 1000, 100}},  // each band soloed
        {{1e-10f, 1, 1e-10f, 1e-10f}, {10000, 1000, 100}},
        {{1e-10f, 1e-10f, 1, 1e-10f}, {10000, 1000, 100}},
        {{1e-10f, 1e-10f, 1e-10f, 1}, {10000, 1000, 100}},
        {{0, 1, 1e-10f, 1e-10f}, {10000, 1000, 100}},       // band 0 off: band 1 reaches the top
        {{1, 1, 1, 0}, {10000, 1000, 100}},                 // band 3 off: nothing below crossover 2
        {{0.5f, 1, 0.25f, 2e-10f}, {3000, 700, 60}},
        {{1, 1e-10f, 1e-10f, 1}, {40000, 1000, 5}},         // held at 0.49 x rate and 20 Hz
    };
    const std::vector<float> x = Noise(8192, 0.5f, 11);
    for (const Case& c : cases) {
        CMultibandCompressor core(kRate, 1, 512);
        const Settings s = Bands(c.modes, c.crossovers);
        ASSERT_EQ(core.SetParameters(4, 0, 0, s.data(), 0), 0);
        core.Reset();
        const auto out = RunBlocks(core, {x})[0];
        const auto bands = ReferenceBands(x, s);
        // The lookahead delays fade in over the first block of their life.
        for (size_t n = 512; n < x.size(); ++n) {
            double expected = 0.0;
            for (int k = 0; k < 4; ++k) expected += c.modes[k] * bands[k][n];
            ASSERT_NEAR(out[n], expected, 2e-5) << c.modes[0] << c.modes[1] << c.modes[2] << c.modes[3] << " " << n;
        }
    }
}

TEST(MultibandCompressorTest, LookaheadDelaysAndOutputGainScalesTheSummedBands) {
    CMultibandCompressor core(kRate, 2, 256);
    const Settings s = Bands({1, 1, 1, 1});
    // Out of range: 4 bands, 20 ms and +20 dB are used.
    EXPECT_EQ(core.SetParameters(5, 25, 30, s.data(), 0), CMultibandCompressor::kClampedStatus);
    EXPECT_EQ(core.GetBandCount(), 4);
    EXPECT_EQ(core.GetDelaySamples(), std::lround(0.020 * kRate));
    EXPECT_EQ(core.SetParameters(std::numeric_limits<float>::quiet_NaN(), 2, 6, s.data(), 0),
              CMultibandCompressor::kClampedStatus);
    EXPECT_EQ(core.SetParameters(3, 2, 6, s.data(), 0), 0);
    core.Reset();
    const long delay = core.GetDelaySamples();
    EXPECT_EQ(delay, std::lround(0.002 * kRate));
    const auto left = Noise(4096, 0.3f, 1), right = Noise(4096, 0.3f, 2);
    const auto outs = RunBlocks(core, {left, right});
    const double gain = std::pow(10.0, 6.0 / 20.0);
    for (size_t n = 512; n + delay < left.size(); ++n) {
        ASSERT_NEAR(outs[0][n + delay], gain * left[n], 1e-5) << n;
        ASSERT_NEAR(outs[1][n + delay], gain * right[n], 1e-5) << n;
    }
}

TEST(MultibandCompressorTest, SteadyDcFollowsTheStaticCurve) {
    // DC lives in band 3 alone; the other bands pass at unity.
    struct Case {
        float level, reduction, expThreshold, expRatio, compThreshold, compRatio, makeUp, autoGain;
    };
    const Case cases[] = {
        {0.5f, 0, -50, 1, -20, 4, 0, 0},      // compressed, lifted by the automatic make-up
        {0.05f, 0, -50, 1, -20, 4, 0, 0},     // below the threshold: the flat part
        {0.5f, 0, -50, 1, -20, 4, 3, 1},      // auto gain off: the flat part sits at the make-up
        {0.01f, -20, -30, 2, 0, 1, 0, 0},     // expanded
        {0.001f, -20, -30, 2, 0, 1, 0, 0},    // expanded down to the floor
    };
    for (const Case& c : cases) {
        Settings s = Bands({1, 1, 1, 2});
        s[3].reduction = c.reduction;
        s[3].expanderThreshold = c.expThreshold;
        s[3].expanderRatio = c.expRatio;
        s[3].compressorThreshold = c.compThreshold;
        s[3].compressorRatio = c.compRatio;
        s[3].makeUp = c.makeUp;
        s[3].attack = 1;
        s[3].release = 10;
        CMultibandCompressor core(kRate, 1, 512);
        core.SetParameters(4, 0, 0, s.data(), c.autoGain);
        core.Reset();
        const auto out = RunBlocks(core, {std::vector<float>(44100, c.level)})[0];
        const double tc = std::pow(10.0, c.compThreshold / 20.0), te = std::pow(10.0, c.expThreshold / 20.0);
        const double makeUp = std::pow(10.0, c.makeUp / 20.0);
        const double automatic = std::pow(1 / tc, 1 - 1 / c.compRatio);
        const double m = c.autoGain == 0 ? automatic * makeUp : automatic;
        const double e = m * std::pow(c.level / te, c.expRatio - 1);
        const double comp = m * std::pow(c.level / tc, 1 / c.compRatio - 1);
        double gain = std::min(comp, std::min(m, std::max(e, std::pow(10.0, c.reduction / 20.0))));
        // With auto gain on the curve is scaled so its largest value is the
        // make-up; that largest value is the flat part, m.
        if (c.autoGain != 0) gain *= makeUp / m;
        EXPECT_NEAR(out.back() / c.level, gain, gain * 2e-3) << c.level << " " << c.compRatio;
    }
}

TEST(MultibandCompressorTest, MakeUpChangeIsRampedOverTheNextBlock) {
    Settings s = Bands({1, 1, 1, 2});
    s[3].compressorRatio = 1;
    CMultibandCompressor core(kRate, 1, 256);
    core.SetParameters(4, 0, 0, s.data(), 0);
    core.Reset();
    RunBlocks(core, {std::vector<float>(44100, 0.25f)}, 256);
    s[3].makeUp = 6;
    core.SetParameters(4, 0, 0, s.data(), 0);
    const auto out = RunBlocks(core, {std::vector<float>(256, 0.25f)}, 256)[0];
    EXPECT_NEAR(out[0], 0.25f, 1e-3f);
    EXPECT_GT(out[255], out[0] + 0.01f);
    // Linear: every step the same.
    const float step = out[1] - out[0];
    for (size_t j = 1; j < out.size(); ++j) ASSERT_NEAR(out[j] - out[j - 1], step, 2e-6f) << j;
}

// After it has played and is reset, a compressor renders exactly what a new
// one renders after the reset its owner gives it before the first block,
// that block's fade-in through the lookahead included.
TEST(MultibandCompressorTest, AResetCompressorRendersAsANewOne) {
    Settings s = Bands({2, 2, 1, 0}, {2800, 300, 100});
    for (auto& band : s) {
        band.compressorThreshold = -20;
        band.compressorRatio = 3;
        band.attack = 0.5f;
        band.release = 15;
    }
    const std::vector<float> left = Noise(8192, 0.5f, 4), right = Noise(8192, 0.5f, 5);
    for (float lookaheadMs : {0.0f, 5.0f}) {
        CMultibandCompressor fresh(kRate, 2, 512), used(kRate, 2, 512);
        for (CMultibandCompressor* core : {&fresh, &used}) {
            core->SetParameters(3, lookaheadMs, -2, s.data(), 0);
            core->Reset();
        }
        RunBlocks(used, {Noise(5000, 0.9f, 6), Noise(5000, 0.9f, 7)});
        used.Reset();
        EXPECT_EQ(RunBlocks(used, {left, right}), RunBlocks(fresh, {left, right})) << lookaheadMs;
    }
}

TEST(MultibandCompressorTest, MetersReadAndRestartAndIgnoreIndexesOutOfRange) {
    Settings s = Bands({1, 1, 1, 2});
    s[3].compressorThreshold = -20;
    s[3].compressorRatio = 4;
    CMultibandCompressor core(kRate, 2, 512);
    core.SetParameters(4, 0, 0, s.data(), 1);
    core.Reset();
    RunBlocks(core, {std::vector<float>(8192, 0.5f), std::vector<float>(8192, 0.5f)});
    auto read = [&](long id, long index) {
        float v;
        std::memcpy(&v, core.GetData(id, 4, index, false), 4);
        return v;
    };
    read(CMultibandCompressor::kGainMeter, 3);  // restarts after the fade-in of the reset
    RunBlocks(core, {std::vector<float>(512, 0.5f), std::vector<float>(512, 0.5f)});
    const float gain = read(CMultibandCompressor::kGainMeter, 3);
    EXPECT_NEAR(gain, 20 * std::log10(std::pow(5.0, -0.75)), 0.05);  // 4:1 on -6 dB over a -20 dB threshold, make-up 0 dB
    EXPECT_EQ(read(CMultibandCompressor::kGainMeter, 3), gain);  // no block in between
    EXPECT_EQ(read(CMultibandCompressor::kGainMeter, 0), 0.0f);  // unity band: 0 dB
    EXPECT_EQ(read(CMultibandCompressor::kGainMeter, 7), 0.0f);  // out of range: previous answer
    EXPECT_EQ(read(CMultibandCompressor::kChannelPeak, 5), 0.0f);
    EXPECT_NEAR(read(CMultibandCompressor::kInputPeak, 3), 20 * std::log10(0.5), 0.1);
    EXPECT_LT(read(CMultibandCompressor::kChannelPeak, 1), 20 * std::log10(0.5) - 5.0);
    // The next block publishes its own largest gain, never the restart value.
    RunBlocks(core, {std::vector<float>(512, 0.5f), std::vector<float>(512, 0.5f)});
    EXPECT_NEAR(read(CMultibandCompressor::kGainMeter, 3), gain, 0.01);
    float swapped;
    uint32_t bits, swappedBits;
    const float plain = read(CMultibandCompressor::kGainMeter, 3);
    std::memcpy(&swapped, core.GetData(CMultibandCompressor::kGainMeter, 4, 3, true), 4);
    std::memcpy(&bits, &plain, 4);
    std::memcpy(&swappedBits, &swapped, 4);
    EXPECT_EQ(swappedBits, __builtin_bswap32(bits));
}

TEST(MultibandCompressorTest, HostileInputAndSettingsStayFinite) {
    Settings s = Bands({2, 2, 2, 2}, {std::numeric_limits<float>::infinity(), -3, 1e9f});
    s[1].compressorRatio = 0;  // no usable ratio: acts as off
    s[2].expanderRatio = std::numeric_limits<float>::quiet_NaN();
    s[3].attack = -5;
    CMultibandCompressor core(kRate, 2, 512);
    core.SetParameters(4, 20, 20, s.data(), 0);
    core.Reset();
    std::vector<float> x = Noise(16384, 1.0f, 3);
    const float nasty[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min()};
    for (size_t i = 0; i < x.size(); i += 5) x[i] = nasty[(i / 5) % 5];
    x.resize(x.size() + 44100, 0.0f);
    const auto outs = RunBlocks(core, {x, std::vector<float>(x.size(), 1.0f)});
    for (const auto& out : outs)
        for (float y : out) ASSERT_TRUE(std::isfinite(y));
}

}  // namespace

namespace {

// Curves published on another thread while blocks are processed. Every curve
// is flat, so a whole one gives every sample exactly one of the two gains; a
// table read while it is being rewritten would interpolate between them.
TEST(MultibandCompressorTest, ConcurrencyCurvesPublishedBesideProcessingArriveWhole) {
    constexpr float kLevel = 0.3f;  // between two table entries
    const float gains[2] = {std::pow(10.0f, 6.0f / 20.0f), std::pow(10.0f, -6.0f / 20.0f)};
    Settings s = Bands({1, 1, 1, 2});
    s[3].attack = s[3].release = s[3].detectorAttack = 0;  // the gain follows the curve at once
    auto withMakeUp = [&](int which) {
        Settings t = s;
        t[3].makeUp = which == 0 ? 6.0f : -6.0f;
        return t;
    };
    CMultibandCompressor core(kRate, 1, 64);
    core.SetParameters(4, 0, 0, withMakeUp(0).data(), 1);
    core.Reset();
    // DC settles into band 3 alone.
    RunBlocks(core, {std::vector<float>(44100, kLevel)}, 64);

    std::atomic<bool> publishing{true};
    std::thread publisher([&] {
        for (int i = 1; i <= 2000; ++i) core.PublishCurves(withMakeUp(i % 2).data(), 1);
        publishing = false;
    });
    std::vector<float> block(64, kLevel);
    auto expectWholeGain = [&] {
        std::fill(block.begin(), block.end(), kLevel);
        float* p = block.data();
        TBufferList list{0, 64, &p, &p};
        core.ProcessBlock(list);
        for (float v : block) {
            const float gain = v / kLevel;
            ASSERT_TRUE(std::fabs(gain - gains[0]) < 1e-4f || std::fabs(gain - gains[1]) < 1e-4f) << gain;
        }
    };
    while (publishing) expectWholeGain();
    publisher.join();
    // The last curve published (an even count: the first gain) is the one in use.
    expectWholeGain();
    EXPECT_NEAR(block.back() / kLevel, gains[0], 1e-4f);
}

}  // namespace
