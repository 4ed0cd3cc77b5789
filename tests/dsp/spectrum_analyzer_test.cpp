#include "dsp/spectrum_analyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/analyzer_dsp.h"
#include "dsp/fast_log.h"
#include "dsp/fft_setup.h"
#include "plugin-framework/proc_data.h"

namespace {

struct Rig {
    Rig(long channels, long bands, long order, long block = 256)
        : context(block), analyzer(&context, channels, bands, order), signals(channels) {
        context.SetSampleRate(44100.0f);
        analyzer.Update();
    }
    // Feeds `frames` samples of gen(channel, t) in blocks.
    template <typename Gen>
    void Feed(long frames, Gen gen) {
        const long block = context.GetMaxBlock();
        for (long done = 0; done < frames; done += block) {
            const long len = std::min(block, frames - done);
            for (size_t c = 0; c < signals.size(); ++c) {
                signals[c].resize(len);
                for (long t = 0; t < len; ++t) signals[c][t] = gen(static_cast<int>(c), time + t);
                analyzer.SetInput(static_cast<long>(c), signals[c].data());
            }
            context.BeginBlock(len, 0);
            analyzer.Process();
            time += len;
        }
    }
    CProcData context;
    CSpectrumAnalyzer analyzer;
    std::vector<std::vector<float>> signals;
    long time = 0;
};

// Power of bin k of the last n samples, Hann-windowed with the 1/n factor,
// as the forward transform (which scales by 2) gives it.
double DirectPower(const std::vector<double>& x, int k) {
    const int n = static_cast<int>(x.size());
    std::complex<double> sum = 0;
    for (int i = 0; i < n; ++i) {
        const double w = (0.5 - 0.5 * std::cos(2 * M_PI * i / n)) / n;
        sum += x[i] * w * std::polar(1.0, -2 * M_PI * k * i / n);
    }
    return std::norm(2.0 * sum);
}

TEST(SpectrumAnalyzer, PowerSpectrumMatchesADirectDft) {
    // 256-point analyses end at frames 255, 319, ...: after 1024 frames the
    // last one starts at the ring's start; after 1088 it wraps round it.
    for (long total : {1024L, 1088L}) {
        Rig rig(2, 4, 8);
        rig.analyzer.SetPeakRelease(1e9f);  // no hold: the peak is the last analysis
        std::mt19937 rng(4);
        std::uniform_real_distribution<float> dist(-1, 1);
        std::vector<std::vector<float>> history(2);
        auto gen = [&](int c, long t) {
            const float v = c == 0 ? static_cast<float>(std::sin(2 * M_PI * 1000.0 * t / 44100.0)) : dist(rng);
            history[c].push_back(v);
            return v;
        };
        rig.Feed(total, gen);
        for (int c = 0; c < 2; ++c) {
            std::vector<double> last(history[c].end() - 256, history[c].end());
            const float* p = rig.analyzer.PublishedSpectrum(c);
            for (int k = 0; k <= 128; ++k)
                EXPECT_NEAR(p[k], DirectPower(last, k), 1e-6 + 1e-4 * DirectPower(last, k))
                    << total << " frames, channel " << c << " bin " << k;
        }
    }
}

// The power spectrum taken from the transform's own bins is the very
// floats of the doubled, packed spectrum squared: at a size below the
// vector width, at the analyzer's largest size and at a size below it,
// for noise, loud and subnormal input, on a frame that wraps round the
// ring.
TEST(SpectrumAnalyzer, PowersFromTheTransformsBinsAreThePackedPowersExactly) {
    struct Case { long maxOrder, order; float gain; } cases[] = {
        {3, 3, 1.0f}, {12, 12, 1.0f}, {12, 9, 1.0f}, {10, 10, 1e17f}, {10, 10, 1e-41f}, {10, 10, 0.0f}};
    for (const Case& c : cases) {
        Rig rig(2, 4, c.maxOrder);
        ASSERT_EQ(rig.analyzer.SetFFTOrder(c.order), 1);
        rig.analyzer.SetPeakRelease(1e9f);  // no hold: the peak is the last analysis
        const long n = 1L << c.order;
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> dist(-1, 1);
        std::vector<std::vector<float>> history(2);
        rig.Feed(3 * n + n / 4 + n / 8, [&](int ch, long) {
            const float v = c.gain * dist(rng);
            history[std::size_t(ch)].push_back(v);
            return v;
        });
        // Set up as the analyzer sets up its own, so that both run the same
        // plans (the largest size's timed once per process).
        CFFTSetup fft;
        ASSERT_TRUE(fft.Create(c.maxOrder, false, true));
        const float invN = 1.0f / static_cast<float>(n);
        std::vector<float> frame(static_cast<std::size_t>(n)), spectrum(static_cast<std::size_t>(n));
        for (int ch = 0; ch < 2; ++ch) {
            // The analyses end on hops of n / 4: the last one n / 8 frames
            // ago, n / 4 frames into the ring.
            const auto end = history[std::size_t(ch)].end() - n / 8;
            for (long i = 0; i < n; ++i) {
                const double arg = 6.28318530718 * static_cast<double>(static_cast<float>(i)) * static_cast<double>(invN);
                const float w = static_cast<float>((0.5 - 0.5 * std::cos(arg)) * invN);
                frame[std::size_t(i)] = *(end - n + i) * w;
            }
            DSPSplitComplex split{spectrum.data(), spectrum.data() + n / 2};
            fft.ForwardSamples(frame.data(), &split, static_cast<unsigned long>(c.order));
            PowerSpectrum(&split, &split, n / 2);
            const float* p = rig.analyzer.PeakSpectrum(ch);
            for (long k = 0; k <= n / 2; ++k)
                ASSERT_EQ(std::memcmp(&p[k], &spectrum[std::size_t(k)], sizeof(float)), 0)
                    << "order " << c.order << " gain " << c.gain << " channel " << ch << " bin " << k << ": " << p[k]
                    << " against " << spectrum[std::size_t(k)];
        }
    }
}

TEST(SpectrumAnalyzer, AnalysesRunEveryHopFromTheStartOfTheRing) {
    Rig rig(1, 4, 12, 512);
    for (auto [frames, expected] : {std::pair{1023L, 0L}, {1L, 1L}, {3072L, 4L}, {4096L, 8L}}) {
        rig.Feed(frames, [](int, long) { return 0.0f; });
        EXPECT_EQ(rig.analyzer.AnalysisCount(), expected) << rig.time;
    }
    struct Case { long k, overlap; };
    for (Case c : {Case{3, 2}, {8, 4}, {1, 1}, {0, 1}, {2, 2}, {4, 4}}) {
        rig.analyzer.SetOverlap(c.k);
        EXPECT_EQ(rig.analyzer.Overlap(), c.overlap) << c.k;
    }
}

TEST(SpectrumAnalyzer, SilentChannelDecaysItsPeakAtTheRelease) {
    Rig rig(1, 4, 10);
    rig.Feed(1024, [](int, long t) { return static_cast<float>(std::sin(0.3 * t)); });
    const float before = rig.analyzer.PeakSpectrum(0)[44];
    ASSERT_GT(before, 0.0f);
    rig.analyzer.SetInput(0, nullptr);  // the zero buffer: silent
    const long analyses = rig.analyzer.AnalysisCount();
    rig.context.BeginBlock(256, 0);
    for (int b = 0; b < 4; ++b) rig.analyzer.Process();
    const long hops = rig.analyzer.AnalysisCount() - analyses;
    // 30 dB per second over `hops` hops of 256 frames.
    const double expected = before * std::pow(10.0, -30.0 * hops * 256 / 44100.0 / 10.0);
    EXPECT_NEAR(rig.analyzer.PeakSpectrum(0)[44], expected, expected * 1e-3);
}

TEST(SpectrumAnalyzer, AveragesAreMeansOfThePowerSpectra) {
    Rig rig(1, 4, 8);
    rig.analyzer.SetPeakRelease(1e9f);
    std::vector<float> levels(129);
    float* out[1] = {levels.data()};
    EXPECT_EQ(rig.analyzer.GetLevelsDb(129, out), 0);  // nothing analysed yet
    // Bin-centred sines of amplitude 1 and then 0.5: the linear mean is the
    // mean of their powers, the logarithmic mean their geometric mean.
    auto sine = [](float amplitude) {
        return [amplitude](int, long t) { return amplitude * static_cast<float>(std::sin(2 * M_PI * 32 * t / 256.0)); };
    };
    rig.Feed(512, sine(1.0f));
    const float loud = rig.analyzer.PeakSpectrum(0)[32];
    for (long mode : {1L, 2L}) {
        rig.analyzer.SetAverageMode(mode);
        rig.analyzer.StartAveraging();
        rig.Feed(512, sine(1.0f));  // 8 analyses of the loud sine
        rig.Feed(256, sine(0.5f));  // 1 mixed, then 3 of the soft one ...
        rig.Feed(256, sine(0.5f));  // ... and 4 more
        rig.analyzer.StopAveraging();
        rig.Feed(64, sine(0.5f));  // the stop takes effect at the next analysis
        ASSERT_EQ(rig.analyzer.GetLevelsDb(129, out), 129);
        EXPECT_EQ(rig.analyzer.GetLevelsDb(128, out), 0);
        // Eight loud analyses and seven soft ones (a quarter of the power)
        // around the one that straddles the change.
        const double low = mode == 1 ? (8 * loud + 8 * loud / 4) / 16 : loud * std::pow(0.25, 8.0 / 16);
        const double high = mode == 1 ? (9 * loud + 7 * loud / 4) / 16 : loud * std::pow(0.25, 7.0 / 16);
        EXPECT_GT(levels[32], 10 * std::log10(low) - 0.1) << mode;
        EXPECT_LT(levels[32], 10 * std::log10(high) + 0.1) << mode;
    }
    rig.analyzer.SetAverageMode(1);
    rig.Feed(512, sine(1.0f));
    rig.analyzer.StartAveraging();
    rig.Feed(512, sine(1.0f));
    std::vector<float> magnitudes(129);
    float* mag[1] = {magnitudes.data()};
    EXPECT_EQ(rig.analyzer.GetMagnitudes(129, mag), 129);
    EXPECT_NEAR(magnitudes[32], std::sqrt(loud), std::sqrt(loud) * 1e-3);
    rig.analyzer.SetAverageMode(0);
    EXPECT_EQ(rig.analyzer.GetLevelsDb(129, out), 0);
}

TEST(SpectrumAnalyzer, FastDecibelsFollowTheParabola) {
    for (float x : {1.0f, 2.0f, 0.5f, 1000.0f, 3e-7f})
        EXPECT_NEAR(FastPowerDb(x), 10 * std::log10(x), 0.05) << x;
    EXPECT_NEAR(FastPowerDb(0.0f), -382.3f, 0.1f);
}

TEST(SpectrumAnalyzer, BandLevelsReadTheirBinsAndRefuseBadRequests) {
    Rig rig(2, 4, 8);
    rig.analyzer.SetPeakRelease(1e9f);
    // Band positions in bins: 10.25, 10.5, 11.25, 40.25.
    const float binHz = 44100.0f / 256;
    const float bandHz[4] = {10.25f * binHz, 10.5f * binHz, 11.25f * binHz, 40.25f * binHz};
    std::vector<float> out(4);
    EXPECT_EQ(rig.analyzer.GetBandLevels(0, 0, out.data(), 4), 0);  // no band list yet
    rig.analyzer.SetBandFrequencies(bandHz);
    rig.Feed(512, [](int c, long t) { return c == 0 ? static_cast<float>(std::sin(2 * M_PI * 10.3 * t / 256.0)) : 0.0f; });
    const float* p = rig.analyzer.PublishedSpectrum(0);
    auto loudest = [&](int from, int to) {
        float v = 0;
        for (int k = from; k <= to; ++k) v = std::max(v, p[k]);
        return FastPowerDb(v);
    };
    ASSERT_EQ(rig.analyzer.GetBandLevels(0, 0, out.data(), 4), 4);
    // Bands wider than a bin on a side show their loudest bin between the
    // midpoints to their neighbours; a narrow band interpolates in dB.
    EXPECT_NEAR(out[0], loudest(5, 9), 1e-4);
    EXPECT_NEAR(out[1], 0.5f * FastPowerDb(p[10]) + 0.5f * FastPowerDb(p[11]), 1e-4);
    EXPECT_NEAR(out[2], loudest(10, 24), 1e-4);
    EXPECT_NEAR(out[3], loudest(25, 83), 1e-4);
    // Row -1 takes the louder channel; channel 1 is silent.
    std::vector<float> both(4);
    ASSERT_EQ(rig.analyzer.GetBandLevels(0, -1, both.data(), 4), 4);
    EXPECT_EQ(both, out);
    for (long row : {-2L, 2L}) EXPECT_EQ(rig.analyzer.GetBandLevels(0, row, out.data(), 4), 0);
    EXPECT_EQ(rig.analyzer.GetBandLevels(2, 0, out.data(), 4), 0);
    EXPECT_EQ(rig.analyzer.GetBandLevels(0, 0, out.data(), 3), 0);
    EXPECT_EQ(rig.analyzer.GetSpectrumRow(3, 0), nullptr);
    EXPECT_NE(rig.analyzer.GetSpectrumRow(4, -2), nullptr);
}

TEST(AnalyzerDSP, AnalysesOnlyWhileSwitchedOnAndReportsNewData) {
    CAnalyzerDSP dsp(44100.0f, 18, 1024, 4);
    const float hz[4] = {100, 1000, 5000, 10000};
    dsp.Analyzer().SetBandFrequencies(hz);
    std::vector<std::vector<float>> channels(18, std::vector<float>(4096));
    for (long t = 0; t < 4096; ++t) channels[0][t] = static_cast<float>(std::sin(2 * M_PI * 1000 * t / 44100.0));
    std::vector<float*> in(18);
    for (int c = 0; c < 18; ++c) in[c] = channels[c].data();
    TBufferList list;
    list.frameCount = 4096;
    list.inputs = in.data();
    list.outputs = in.data();

    auto flag = [&](long id) { return *static_cast<const int32_t*>(dsp.GetData(id, 4, 0, false)); };
    EXPECT_EQ(flag(CAnalyzerDSP::kTakeNewData), 1);  // set at construction, now cleared
    dsp.ProcessBlock(list);
    EXPECT_EQ(dsp.Analyzer().AnalysisCount(), 0);  // ignored until switched on
    EXPECT_EQ(flag(CAnalyzerDSP::kNewData), 0);
    flag(CAnalyzerDSP::kStartAnalysing);
    dsp.ProcessBlock(list);
    EXPECT_GT(dsp.Analyzer().AnalysisCount(), 0);
    EXPECT_EQ(flag(CAnalyzerDSP::kTakeNewData), 1);
    EXPECT_EQ(flag(CAnalyzerDSP::kNewData), 0);

    const float* row = static_cast<const float*>(dsp.GetData(CAnalyzerDSP::kSpectrumRow, 16, 0, false));
    ASSERT_NE(row, nullptr);
    const float plain = row[1];
    const float* swapped = static_cast<const float*>(dsp.GetData(CAnalyzerDSP::kSpectrumRow, 16, 0, true));
    uint32_t a, b;
    std::memcpy(&a, &plain, 4);
    std::memcpy(&b, &swapped[1], 4);
    EXPECT_EQ(b, __builtin_bswap32(a));
    EXPECT_EQ(dsp.GetData(CAnalyzerDSP::kSpectrumRow, 12, 0, true), nullptr);

    flag(CAnalyzerDSP::kStopAnalysing);
    const long count = dsp.Analyzer().AnalysisCount();
    dsp.ProcessBlock(list);
    EXPECT_EQ(dsp.Analyzer().AnalysisCount(), count);
}

}  // namespace
