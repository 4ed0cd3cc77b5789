// The band analyzer: where a tone lands among the third-octave bands, the
// rate each band runs at, that a sine at a band centre reads its own RMS,
// the input modes and the readers' range checks.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <numbers>
#include <vector>

#include "dsp/band_analyzer_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr long kBlock = 512;

// Runs `seconds` of the signal through the analyzer in blocks, every channel
// fed by its own generator; answers the outputs of the last block.
template <typename Generator>
std::vector<std::vector<float>> Analyse(CBandAnalyzerDSP& dsp, float seconds, float rate, Generator generator) {
    const long channels = dsp.GetChannels();
    std::vector<std::vector<float>> ins(channels, std::vector<float>(kBlock)), outs = ins;
    std::vector<float*> in, out;
    for (auto& v : ins) in.push_back(v.data());
    for (auto& v : outs) out.push_back(v.data());
    const long blocks = long(seconds * rate) / kBlock;
    for (long b = 0; b < blocks; ++b) {
        for (long c = 0; c < channels; ++c)
            for (long i = 0; i < kBlock; ++i) ins[c][i] = generator(c, b * kBlock + i);
        TBufferList list{int32_t(b * kBlock), int32_t(kBlock), in.data(), out.data()};
        dsp.ProcessBlock(list);
    }
    return outs;
}

auto Sine(float hz, float amplitude, float rate) {
    return [=](long, long n) { return amplitude * float(std::sin(2.0 * std::numbers::pi * hz * double(n) / rate)); };
}

// Starts the RMS integration of every band (it runs once somebody reads).
void StartLevels(CBandAnalyzerDSP& dsp) {
    for (long k = 0; k < dsp.GetBandCount(); ++k) dsp.GetBandLevel(k);
}

long LoudestBand(CBandAnalyzerDSP& dsp) {
    long loudest = 0;
    for (long k = 1; k < dsp.GetBandCount(); ++k)
        if (dsp.GetBandLevel(k) > dsp.GetBandLevel(loudest)) loudest = k;
    return loudest;
}

TEST(BandAnalyzer, ThirdOctaveCentresAndRateStages) {
    struct Case { float rate; long lastSixteenth, lastQuarter; };
    for (Case c : {Case{44100.0f, 13, 19}, {48000.0f, 13, 19}, {88200.0f, 16, 22}, {96000.0f, 16, 22}}) {
        CBandAnalyzerDSP dsp(c.rate, 2, kBlock, 31);
        EXPECT_EQ(dsp.LastSixteenthRateBand(), c.lastSixteenth) << c.rate;
        EXPECT_EQ(dsp.LastQuarterRateBand(), c.lastQuarter) << c.rate;
        for (long k = 0; k < 31; ++k) {
            EXPECT_NEAR(dsp.GetBandFrequency(k), 20.0 * std::pow(2.0, k / 3.0), 20.0 * std::pow(2.0, k / 3.0) * 1e-5);
            const float stage = k <= c.lastSixteenth ? c.rate / 16 : k <= c.lastQuarter ? c.rate / 4 : c.rate;
            EXPECT_FLOAT_EQ(dsp.BandRate(k), stage) << c.rate << " band " << k;
        }
    }
}

TEST(BandAnalyzer, OtherLayouts) {
    struct Case { long bands; double start, ratio; };
    for (Case c : {Case{10, 31.5, 2.0}, {61, 20.0, std::pow(2.0, 1.0 / 6)}, {63, 15.874, std::pow(2.0, 1.0 / 6)},
                   {16, 20.0, std::pow(1000.0, 1.0 / 15)}}) {
        CBandAnalyzerDSP dsp(44100.0f, 1, kBlock, c.bands);
        for (long k : {0L, c.bands / 2, c.bands - 1})
            EXPECT_NEAR(dsp.GetBandFrequency(k), c.start * std::pow(c.ratio, k), c.start * std::pow(c.ratio, k) * 1e-4)
                << c.bands << " band " << k;
    }
}

TEST(BandAnalyzer, ToneLandsInItsThirdOctaveBand) {
    constexpr float kRate = 44100.0f;
    struct Case { float hz; long band; float stage; };
    for (Case c : {Case{1000.0f, 17, kRate / 4}, {100.0f, 7, kRate / 16}, {10000.0f, 27, kRate}}) {
        CBandAnalyzerDSP dsp(kRate, 1, kBlock, 31);
        StartLevels(dsp);
        Analyse(dsp, 2.0f, kRate, Sine(c.hz, 0.5f, kRate));
        EXPECT_EQ(LoudestBand(dsp), c.band) << c.hz;
        EXPECT_FLOAT_EQ(dsp.BandRate(c.band), c.stage) << c.hz;
        // A third octave away the sixth-order band-pass is far down.
        EXPECT_LT(dsp.GetBandLevel(c.band + 2), dsp.GetBandLevel(c.band) - 20.0f) << c.hz;
    }
}

TEST(BandAnalyzer, SineAtBandCentreReadsItsRms) {
    constexpr float kRate = 44100.0f;
    constexpr float kAmplitude = 0.5f;
    const float rmsDb = 20.0f * std::log10(kAmplitude / std::numbers::sqrt2_v<float>);
    for (long band : {4L, 7L, 13L, 14L, 17L, 20L, 27L, 30L}) {
        CBandAnalyzerDSP dsp(kRate, 2, kBlock, 31);
        dsp.SetInputMode(2);
        StartLevels(dsp);
        Analyse(dsp, 4.0f, kRate, Sine(dsp.GetBandFrequency(band), kAmplitude, kRate));
        EXPECT_NEAR(dsp.GetBandLevel(band), rmsDb, 0.3f) << "band " << band;
    }
}

TEST(BandAnalyzer, PassesTheAudioThrough) {
    CBandAnalyzerDSP dsp(44100.0f, 2, kBlock, 31);
    auto generator = [](long c, long n) { return float((n * 7 + c * 13) % 101) / 101.0f - 0.5f; };
    const auto outs = Analyse(dsp, 0.1f, 44100.0f, generator);
    const long last = long(0.1f * 44100.0f) / kBlock - 1;
    for (long c = 0; c < 2; ++c)
        for (long i = 0; i < kBlock; ++i) ASSERT_EQ(outs[c][i], generator(c, last * kBlock + i)) << c << " " << i;
}

TEST(BandAnalyzer, InputModes) {
    constexpr float kRate = 44100.0f;
    const long band = 17;
    // Channel c carries a 1 kHz sine of amplitude (c + 1) / 8.
    auto perChannel = [](long c, long n) { return float(c + 1) / 8.0f * float(std::sin(2.0 * std::numbers::pi * 1000.0 * n / 44100.0)); };
    auto rmsDb = [](float amplitude) { return 20.0f * std::log10(amplitude / std::numbers::sqrt2_v<float>); };

    CBandAnalyzerDSP mono(kRate, 1, kBlock, 31);
    mono.SetInputMode(2);
    EXPECT_EQ(mono.GetInputMode(), 0);

    CBandAnalyzerDSP none(kRate, 2, kBlock, 31);
    none.SetInputMode(2);
    none.SetChannelEnabled(0, 0);
    none.SetChannelEnabled(1, 0);
    StartLevels(none);
    Analyse(none, 1.0f, kRate, perChannel);
    // Only the filters' denormal guard is left.
    EXPECT_LT(none.GetBandLevel(band), -120.0f);

    // Every channel: channels 1 and 3 of four enabled, the louder (3) is read.
    CBandAnalyzerDSP each(kRate, 4, kBlock, 31);
    each.SetInputMode(3);
    each.SetChannelEnabled(0, 0);
    each.SetChannelEnabled(2, 0);
    StartLevels(each);
    Analyse(each, 3.0f, kRate, perChannel);
    EXPECT_NEAR(each.GetBandLevel(band), rmsDb(4.0f / 8.0f), 0.3f);
    EXPECT_EQ(each.Band(band)->GetActiveChannelCount(), 2);

    // The mono sum of channels 0 (1/8) and 1 (2/8) is a sine of 3/16.
    CBandAnalyzerDSP sum(kRate, 2, kBlock, 31);
    sum.SetInputMode(2);
    StartLevels(sum);
    Analyse(sum, 3.0f, kRate, perChannel);
    EXPECT_NEAR(sum.GetBandLevel(band), rmsDb(3.0f / 16.0f), 0.3f);

    CBandAnalyzerDSP second(kRate, 2, kBlock, 31);
    second.SetInputMode(1);
    StartLevels(second);
    Analyse(second, 3.0f, kRate, perChannel);
    EXPECT_NEAR(second.GetBandLevel(band), rmsDb(2.0f / 8.0f), 0.3f);
}

TEST(BandAnalyzer, ReadersOutsideTheBandRange) {
    CBandAnalyzerDSP dsp(44100.0f, 2, kBlock, 31);
    for (long band : {-1L, 31L, 1000L}) {
        EXPECT_EQ(dsp.GetBandFrequency(band), -1.0f);
        EXPECT_EQ(dsp.GetBandLevel(band), -100000.0f);
        EXPECT_EQ(dsp.GetBandPeak(band), -100000.0f);
        EXPECT_EQ(dsp.GetBandHold(band), -100000.0f);
    }
    dsp.SetChannelEnabled(-1, 0);
    dsp.SetChannelEnabled(2, 0);
    EXPECT_THROW(CBandAnalyzerDSP(44100.0f, 9, kBlock, 31), GSysMemoryException);
    EXPECT_THROW(CBandAnalyzerDSP(44100.0f, 0, kBlock, 31), GSysMemoryException);
}

TEST(BandAnalyzer, ChangingTheIntegrationRestartsTheMeters) {
    constexpr float kRate = 44100.0f;
    for (bool change : {false, true}) {
        CBandAnalyzerDSP dsp(kRate, 1, kBlock, 31);
        dsp.SetIntegration(0);
        // The first choice of integration starts the meters: read after it.
        Analyse(dsp, float(kBlock) / kRate, kRate, [](long, long) { return 0.0f; });
        StartLevels(dsp);
        Analyse(dsp, 2.0f, kRate, Sine(1000.0f, 0.5f, kRate));
        const float before = dsp.GetBandLevel(17);
        dsp.SetIntegration(change ? 1 : 0);
        Analyse(dsp, float(kBlock) / kRate, kRate, [](long, long) { return 0.0f; });
        if (change) EXPECT_LT(dsp.GetBandLevel(17), -200.0f);
        else EXPECT_NEAR(dsp.GetBandLevel(17), before, 1.0f);
    }
}

// The editor's side on another thread: it reads every band and asks for
// resets, integration and input-mode changes while blocks run; the readings
// stay finite or silent and the analysis goes on afterwards.
TEST(BandAnalyzer, ConcurrencyEditorReadsAndRequestsBesideProcessing) {
    constexpr float kRate = 44100.0f;
    CBandAnalyzerDSP dsp(kRate, 2, kBlock, 31);
    std::atomic<bool> running{true};
    std::thread editor([&] {
        for (long n = 0; running.load(); ++n) {
            for (long k = 0; k < 31; ++k) {
                const float level = dsp.GetBandLevel(k);
                EXPECT_TRUE(level <= 6.0f && !std::isnan(level)) << level;
                dsp.GetBandPeak(k);
                dsp.GetBandHold(k);
            }
            if (n % 50 == 1) dsp.ResetLevels();
            if (n % 70 == 2) dsp.ResetHolds();
            if (n % 90 == 3) dsp.SetIntegration(n % 2);
            if (n % 110 == 4) dsp.SetInputMode(n % 4);
            if (n % 130 == 5) dsp.Reset();
            dsp.SetChannelEnabled(n % 2, char(n % 3 != 0));
        }
    });
    Analyse(dsp, 2.0f, kRate, Sine(1000.0f, 0.5f, kRate));
    running = false;
    editor.join();
    dsp.SetInputMode(2);
    dsp.SetChannelEnabled(0, 1);
    dsp.SetChannelEnabled(1, 1);
    dsp.SetIntegration(1);
    Analyse(dsp, float(kBlock) / kRate, kRate, Sine(1000.0f, 0.5f, kRate));
    StartLevels(dsp);
    Analyse(dsp, 1.0f, kRate, Sine(1000.0f, 0.5f, kRate));
    EXPECT_EQ(LoudestBand(dsp), 17);
}

// Damaged and extreme input: the readings stay free of NaN while it lasts,
// and a tone afterwards is measured as if nothing had happened (the fast
// integration forgets the huge levels within the run).
TEST(BandAnalyzer, NonFiniteAndExtremeInputLeaveNoTrace) {
    constexpr float kRate = 44100.0f;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CBandAnalyzerDSP dsp(kRate, 2, kBlock, 31);
    dsp.SetInputMode(3);
    dsp.SetIntegration(1);
    Analyse(dsp, float(kBlock) / kRate, kRate, [](long, long) { return 0.0f; });
    StartLevels(dsp);
    Analyse(dsp, 0.5f, kRate, [=](long c, long n) {
        const float values[] = {nan, inf, -inf, 3.0e38f, -3.0e38f, 1.0e-40f};
        return values[(n + c) % 6];
    });
    for (long k = 0; k < 31; ++k) EXPECT_FALSE(std::isnan(dsp.GetBandLevel(k))) << k;
    Analyse(dsp, 3.0f, kRate, Sine(100.0f, 0.5f, kRate));
    EXPECT_EQ(LoudestBand(dsp), 7);
    EXPECT_NEAR(dsp.GetBandLevel(7), 20.0f * std::log10(0.5f / std::numbers::sqrt2_v<float>), 0.5f);
    EXPECT_LT(dsp.GetBandLevel(0), -40.0f);
}

// Host blocks of any length, shorter than a decimation step or longer than
// the object's maximum: the audio passes and the tone still lands in its band.
TEST(BandAnalyzer, BlocksOfAnyLength) {
    constexpr float kRate = 44100.0f;
    for (long block : {1L, 3L, 17L, 511L, 4096L}) {
        CBandAnalyzerDSP dsp(kRate, 2, kBlock, 31);
        Analyse(dsp, float(kBlock) / kRate, kRate, [](long, long) { return 0.0f; });
        StartLevels(dsp);
        std::vector<float> left(block), right(block), outLeft(block), outRight(block);
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        const auto sine = Sine(1000.0f, 0.5f, kRate);
        for (long at = 0; at < long(2.0f * kRate); at += block) {
            for (long i = 0; i < block; ++i) left[i] = right[i] = sine(0, at + i);
            TBufferList list{int32_t(at), int32_t(block), in, out};
            dsp.ProcessBlock(list);
            ASSERT_EQ(outLeft, left) << block;
            ASSERT_EQ(outRight, right) << block;
        }
        EXPECT_EQ(LoudestBand(dsp), 17) << block;
    }
}

}  // namespace
