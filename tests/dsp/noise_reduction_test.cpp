// The spectral noise reduction: the gain rules bin by bin, then the whole
// path against a model of its frames built here on a direct DFT, the
// delayed and 1 dB louder output when nothing is lowered, tones kept or
// lowered by the threshold curve as a DFT of the output shows, both
// smoothings, parameter clamping and hostile input.

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "dsp/noise_reduction_dsp.h"
#include "dsp/noise_reduction_gains.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using NR = CNoiseReductionDSP;
constexpr float kRate = 44100.0f;
constexpr long kN = 1024;
// 10^0.05: one decibel.
const double kOneDb = std::pow(10.0, 0.05);

struct Settings {
    float thresholdDb = -100.0f, reduceDb = -100.0f, noiseType = 0.0f;
    float frequencyHz = 0.0f, timeMs = 0.0f, transition = 1.0f;
};

long Apply(NR& nr, const Settings& s) {
    return nr.SetParameters(s.thresholdDb, s.reduceDb, s.noiseType, s.frequencyHz, s.timeMs, s.transition);
}

std::vector<float> Stream(NR& nr, const std::vector<float>& in, long block) {
    std::vector<float> out(in.size(), 0.0f);
    for (size_t at = 0; at < in.size(); at += size_t(block)) {
        const long n = long(std::min(size_t(block), in.size() - at));
        float* ins[] = {const_cast<float*>(in.data()) + at};
        float* outs[] = {out.data() + at};
        TBufferList list{int32_t(at), int32_t(n), ins, outs};
        nr.ProcessBlock(list);
    }
    return out;
}

std::vector<float> Noise(size_t n, unsigned seed, float amplitude) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

// The centre frequency of bin k of a 1024-point frame.
double BinHz(double k) { return k * double(kRate) / double(kN); }

std::vector<float> Sines(const std::vector<std::pair<double, double>>& parts, size_t n) {
    std::vector<float> v(n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        for (const auto& [hz, amplitude] : parts)
            v[i] += float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate));
    return v;
}

// Amplitude of the component at hz in x[from .. from + count), by a direct
// DFT over whole periods of every bin frequency.
double Amplitude(const std::vector<float>& x, double hz, size_t from, size_t count) {
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < count; ++i)
        sum += double(x[from + i]) * std::polar(1.0, -2.0 * std::numbers::pi * hz * double(i) / kRate);
    return 2.0 * std::abs(sum) / double(count);
}

// ---- The gain rules ----

TEST(NoiseReductionGains, BinGainFollowsThePowerBelowTheThreshold) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float power, threshold, floor, transition, expected; };
    const Case cases[] = {
        {2.0f, 1.0f, 0.1f, 1.0f, 1.0f},     // above: open
        {1.0f, 1.0f, 0.1f, 1.0f, 1.0f},     // at the threshold: open
        {0.5f, 1.0f, 0.1f, 1.0f, 0.5f},     // (0.5 - 1) / 1 x 1 + 1
        {0.75f, 1.0f, 0.1f, 2.0f, 0.5f},    // (0.75 - 1) x 2 + 1
        {0.5f, 1.0f, 0.6f, 1.0f, 0.6f},     // held at the floor
        {0.0f, 4.0f, 0.01f, 1.0f, 0.01f},   // silence: the floor
        {0.0f, 4.0f, 0.01f, 0.0f, 1.0f},    // transition 0 opens every bin
        {inf, 4.0f, 0.01f, 0.0f, 1.0f},     // also an infinite power
        {inf, 4.0f, 0.01f, 5.0f, 1.0f},
        {0.5f, 1.0f, 1.0f, 1.0f, 1.0f},     // a floor of 1 lowers nothing
    };
    for (const Case& c : cases) {
        float gain = -1.0f;
        NoiseReductionBinGains(&c.power, &c.threshold, c.floor, c.transition, &gain, 1);
        EXPECT_FLOAT_EQ(gain, c.expected) << c.power << " against " << c.threshold << ", transition " << c.transition;
    }
    // Many bins at once (four at a time, then one by one) give the same.
    for (float transition : {1.0f, 2.0f}) {
        std::vector<float> power, threshold, expected;
        for (const Case& c : cases) {
            if (c.transition != transition || c.floor != 0.1f) continue;
            power.push_back(c.power);
            threshold.push_back(c.threshold);
            expected.push_back(c.expected);
        }
        for (int copy = 0; copy < 3; ++copy)
            for (size_t i = 0, n = power.size(); i < n; ++i) {
                power.push_back(power[i]);
                threshold.push_back(threshold[i]);
                expected.push_back(expected[i]);
            }
        std::vector<float> gains(power.size(), -1.0f);
        NoiseReductionBinGains(power.data(), threshold.data(), 0.1f, transition, gains.data(), long(gains.size()));
        for (size_t m = 0; m < gains.size(); ++m) EXPECT_FLOAT_EQ(gains[m], expected[m]) << transition << ", bin " << m;
    }
}

TEST(NoiseReductionGains, LoweredBinsBecomeRampsFromTheOpenBinsOnEitherSide) {
    constexpr float o = 1.0f, x = 0.3f;  // open, lowered (its own value is replaced)
    struct Case {
        const char* what;
        float floor, step;
        std::vector<float> gains, expected;
    };
    const Case cases[] = {
        // Up from bin 0: 0.75, 0.5, 0.25, then the floor; down from bin 6
        // the same ramp wins where it is higher.
        {"two open bins", 0.1f, 0.25f, {o, x, x, x, x, x, o, x}, {o, 0.75f, 0.5f, 0.25f, 0.5f, 0.75f, o, 0.75f}},
        // Step 1: the ramp starts at 0, below the floor; a bin with only one
        // open neighbour gets the floor from the other side.
        {"single bin between open ones", 0.1f, 1.0f, {o, x, o, x, x}, {o, 0.0f, o, 0.1f, 0.1f}},
        {"no open bin", 0.2f, 0.25f, {x, x, x, x}, {0.2f, 0.2f, 0.2f, 0.2f}},
        // Bin 0 takes no ramp from above.
        {"bin 0 below an open bin", 0.1f, 0.25f, {x, x, o, x}, {0.1f, 0.75f, o, 0.75f}},
        {"ramp held at the floor", 0.6f, 0.25f, {o, x, x, x}, {o, 0.75f, 0.6f, 0.6f}},
    };
    for (const Case& c : cases) {
        std::vector<float> gains = c.gains;
        NoiseReductionSmoothAcrossBins(gains.data(), long(gains.size()), c.floor, c.step);
        for (size_t m = 0; m < gains.size(); ++m) EXPECT_FLOAT_EQ(gains[m], c.expected[m]) << c.what << ", bin " << m;
    }
}

// The ramps as their definition runs them, bin by bin: a running value
// that restarts at 1 - step on every open bin and otherwise falls by step
// per bin down to the floor, upwards from bin 0 and then downwards to bin 1
// (where it only raises gains).
void RampsBinByBin(std::vector<float>& g, float floor, float step) {
    float r = floor;
    for (size_t m = 0; m < g.size(); ++m) {
        if (g[m] == 1.0f) { r = 1.0f - step; continue; }
        g[m] = r;
        r = std::max(floor, r - step);
    }
    r = std::max(floor, r - step);
    for (size_t m = g.size() - 1; m >= 1; --m) {
        if (g[m] == 1.0f) { r = 1.0f - step; continue; }
        if (r > g[m]) g[m] = r;
        r = std::max(floor, r - step);
    }
}

TEST(NoiseReductionGains, RampsMatchTheirBinByBinDefinitionOnRandomPatterns) {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    struct Case { float floor, step, openShare; };
    // Steps of the smoothing widths of 44.1 and 8 kHz and of none; floors
    // from -100 dB to 0 dB; few and many open bins.
    const Case cases[] = {{1e-5f, 44100.0f / 1024000.0f, 0.05f}, {0.1f, 0.25f, 0.3f},  {1e-5f, 1.0f, 0.5f},
                          {0.5f, 0.01f, 0.02f},                  {1.0f, 0.1f, 0.1f},   {1e-5f, 8000.0f / 1024000.0f, 0.01f},
                          {0.2f, 1e-4f, 0.01f},                  {0.01f, 0.3f, 0.0f}};
    for (const Case& c : cases) {
        for (int pattern = 0; pattern < 20; ++pattern) {
            std::vector<float> gains(512);
            for (float& g : gains) g = uniform(random) < c.openShare ? 1.0f : std::max(c.floor, uniform(random));
            std::vector<float> expected = gains;
            RampsBinByBin(expected, c.floor, c.step);
            NoiseReductionSmoothAcrossBins(gains.data(), 512, c.floor, c.step);
            for (size_t m = 0; m < gains.size(); ++m)
                ASSERT_EQ(gains[m], expected[m]) << "floor " << c.floor << ", step " << c.step << ", bin " << m;
        }
    }
}

TEST(NoiseReductionGains, SmoothingOverTimeOpensAtOnceAndClosesByTheCoefficient) {
    // Four bins take the vector path, the fifth the plain one.
    const float gains[] = {1.0f, 0.2f, 0.2f, 0.6f, 0.2f};
    float smoothed[] = {0.5f, 1.0f, 0.2f, 0.4f, 1.0f};
    NoiseReductionSmoothOverTime(gains, smoothed, 5, 0.25f);
    EXPECT_FLOAT_EQ(smoothed[0], 1.0f);
    EXPECT_FLOAT_EQ(smoothed[1], 1.0f + (0.2f - 1.0f) * 0.25f);
    EXPECT_FLOAT_EQ(smoothed[2], 0.2f);
    EXPECT_FLOAT_EQ(smoothed[3], 0.6f);
    EXPECT_FLOAT_EQ(smoothed[4], smoothed[1]);
    NoiseReductionSmoothOverTime(gains, smoothed, 5, 1.0f);
    EXPECT_FLOAT_EQ(smoothed[1], 0.2f);
    EXPECT_FLOAT_EQ(smoothed[4], 0.2f);
}

// ---- The whole path ----

// The path written out plainly: frames of 1024 samples every 512 (frame j
// ends at sample 512 (j + 1)), a direct DFT, the gain rules, the inverse
// DFT, and overlap of consecutive frames with Hann weights at the half
// sample points, output one frame late and scaled by 10^0.05.
class FrameModel {
public:
    FrameModel(const NR& nr) : nr_(nr), smoothed_(NR::kGainBins, 0.0f) {
        for (long k = 0; k < kN; ++k) twiddle_[k] = std::polar(1.0, -2.0 * std::numbers::pi * double(k) / kN);
    }

    std::vector<double> Run(const std::vector<float>& in) {
        const size_t n = in.size();
        std::vector<double> out(n, 0.0);
        for (size_t end = 512; end + kN <= n + kN; end += 512) {
            std::vector<double> frame(kN, 0.0);
            for (long i = 0; i < kN; ++i) {
                const long at = long(end) - kN + i;
                frame[i] = (at >= 0 && size_t(at) < n ? double(in[at]) : 0.0) + 1e-10;
            }
            const std::vector<double> processed = Process(frame);
            // The frame is heard over the 1024 samples after its end, its
            // first half overlapping the previous frame's second half.
            for (long i = 0; i < kN; ++i) {
                const size_t at = end + size_t(i);
                if (at >= n) break;
                const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (2.0 * i + 1.0) / (2.0 * kN));
                out[at] += w * processed[i] * kOneDb;
            }
        }
        return out;
    }

private:
    std::vector<double> Process(const std::vector<double>& frame) {
        std::vector<std::complex<double>> bins(kN);
        for (long k = 0; k <= kN / 2; ++k) {
            std::complex<double> sum = 0.0;
            for (long i = 0; i < kN; ++i) sum += frame[i] * twiddle_[(k * i) % kN];
            bins[k] = sum;
        }
        // Every bin from DC to Nyquist (512) takes its gain.
        std::vector<float> power(NR::kGainBins), gains(NR::kGainBins), thresholds(NR::kGainBins);
        for (long m = 0; m <= kN / 2; ++m) {
            power[m] = float(std::norm(bins[m]));
            thresholds[m] = nr_.GetBinThreshold(m);
        }
        NoiseReductionBinGains(power.data(), thresholds.data(), nr_.GetFloorGain(), nr_.GetTransition(), gains.data(),
                               kN / 2 + 1);
        NoiseReductionSmoothAcrossBins(gains.data(), kN / 2 + 1, nr_.GetFloorGain(), nr_.GetFrequencyStep());
        NoiseReductionSmoothOverTime(gains.data(), smoothed_.data(), kN / 2 + 1, nr_.GetTimeCoefficient());
        for (long m = 0; m <= kN / 2; ++m) bins[m] *= double(smoothed_[m]);
        for (long m = 1; m < NR::kBins; ++m) bins[kN - m] = std::conj(bins[m]);
        std::vector<double> out(kN);
        for (long i = 0; i < kN; ++i) {
            std::complex<double> sum = 0.0;
            for (long k = 0; k < kN; ++k) sum += bins[k] * std::conj(twiddle_[(k * i) % kN]);
            out[i] = sum.real() / kN;
        }
        return out;
    }

    const NR& nr_;
    std::vector<float> smoothed_;
    std::complex<double> twiddle_[kN];
};

TEST(NoiseReductionDSP, FollowsAModelOfItsFramesBuiltOnADirectDft) {
    NR nr(kRate, 1);
    Settings s;
    s.thresholdDb = -30.0f;
    s.reduceDb = -40.0f;
    s.noiseType = 0.5f;
    s.frequencyHz = 300.0f;
    s.timeMs = 40.0f;
    s.transition = 2.0f;
    ASSERT_EQ(Apply(nr, s), 0);
    // Quiet noise under two tones, one of which stops half way.
    const size_t n = 12 * 512;
    std::vector<float> in = Noise(n, 5, 0.01f);
    const std::vector<float> tones = Sines({{1000.0, 0.4}, {6100.0, 0.2}}, n);
    for (size_t i = 0; i < n; ++i) in[i] += i < n / 2 ? tones[i] : float(0.4 * std::sin(2 * std::numbers::pi * 1000.0 * i / kRate));
    FrameModel model(nr);
    const std::vector<double> expected = model.Run(in);
    const std::vector<float> out = Stream(nr, in, 300);
    for (size_t i = 0; i < n; ++i) ASSERT_NEAR(out[i], expected[i], 2e-5) << i;
    // The reduction did act: some stretch of the output differs from the
    // input one frame late.
    double change = 0.0;
    for (size_t i = kN; i < n; ++i) change = std::max(change, std::fabs(out[i] - kOneDb * in[i - kN]));
    EXPECT_GT(change, 0.005);
}

TEST(NoiseReductionDSP, WithEveryBinOpenTheOutputIsTheInputOneFrameLateAndOneDbLouder) {
    const std::vector<float> noise = Noise(6000, 9, 0.8f);
    struct Case {
        const char* what;
        Settings settings;
    };
    Settings lowest, noReduction, noTransition;
    noReduction.thresholdDb = 0.0f;
    noReduction.reduceDb = 0.0f;
    noTransition.thresholdDb = 0.0f;
    noTransition.transition = 0.0f;
    const Case cases[] = {{"every bin above the threshold", lowest},
                          {"reduce 0 dB", noReduction},
                          {"transition 0", noTransition}};
    for (const Case& c : cases) {
        for (long block : {1L, 100L, 512L, 4096L}) {
            SCOPED_TRACE(testing::Message() << c.what << ", blocks of " << block);
            NR nr(kRate, 1);
            EXPECT_EQ(Apply(nr, c.settings), 0);
            const std::vector<float> out = Stream(nr, noise, block);
            for (size_t i = 0; i < noise.size(); ++i) {
                const double expected = i >= size_t(kN) ? kOneDb * noise[i - kN] : 0.0;
                ASSERT_NEAR(out[i], expected, 2e-6) << i;
            }
        }
    }
}

TEST(NoiseReductionDSP, ChannelsRunApartAndResetStartsTheDelayAgain) {
    NR nr(kRate, 2);
    Apply(nr, Settings{});
    const std::vector<float> left = Noise(4096, 1, 0.5f), right = Noise(4096, 2, 0.5f);
    std::vector<float> outL(4096), outR(4096);
    auto run = [&] {
        float* ins[] = {const_cast<float*>(left.data()), const_cast<float*>(right.data())};
        float* outs[] = {outL.data(), outR.data()};
        TBufferList list{0, 4096, ins, outs};
        EXPECT_EQ(nr.ProcessBlock(list), 4096);
    };
    run();
    for (size_t i = kN; i < 4096; ++i) {
        ASSERT_NEAR(outL[i], kOneDb * left[i - kN], 2e-6) << i;
        ASSERT_NEAR(outR[i], kOneDb * right[i - kN], 2e-6) << i;
    }
    EXPECT_EQ(nr.Reset(), 0);
    run();
    // Silence before the first frame, but for the rounding of the transforms.
    for (size_t i = 0; i < size_t(kN); ++i) ASSERT_NEAR(outL[i], 0.0f, 1e-6f) << i;
    EXPECT_NEAR(outR[3000], kOneDb * right[3000 - kN], 2e-6);
    EXPECT_EQ(nr.GetLatency(), 2048);
}

// A reset asked for by another thread while blocks run is carried out by
// the audio thread at the start of its next block.
TEST(NoiseReductionDSP, ResetFromAnotherThreadConcurrency) {
    NR nr(kRate, 2);
    Apply(nr, Settings{});
    const std::vector<float> noise = Noise(512, 6, 0.5f);
    std::vector<float> outL(512), outR(512);
    float* ins[] = {const_cast<float*>(noise.data()), const_cast<float*>(noise.data())};
    float* outs[] = {outL.data(), outR.data()};
    std::atomic<bool> done{false};
    std::thread resetter([&] {
        while (!done.load()) nr.Reset();
    });
    for (int block = 0; block < 400; ++block) {
        TBufferList list{block * 512, 512, ins, outs};
        nr.ProcessBlock(list);
    }
    done.store(true);
    resetter.join();
    nr.Reset();
    TBufferList list{0, 512, ins, outs};
    nr.ProcessBlock(list);
    for (float y : outL) ASSERT_NEAR(y, 0.0f, 1e-9f) << "a fresh start: nothing read out yet";
}

TEST(NoiseReductionDSP, ThresholdKeepsLoudTonesAndLowersQuietOnes) {
    // A sine of amplitude A on a bin centre has power (512 A)^2; a flat
    // threshold of L dB lies at (1024 x 10^(L/20))^2, so a tone is kept
    // from A = 2 x 10^(L/20) on: 0.02 at -40 dB.
    NR nr(kRate, 1);
    Settings s;
    s.thresholdDb = -40.0f;
    s.reduceDb = -60.0f;
    Apply(nr, s);
    const size_t n = 16 * kN;
    const double loud = 0.5, quiet = 0.015;
    const std::vector<float> out = Stream(nr, Sines({{BinHz(20), loud}, {BinHz(100), quiet}}, n), 512);
    EXPECT_NEAR(Amplitude(out, BinHz(20), 4 * kN, 8 * kN), loud * kOneDb, 1e-4);
    EXPECT_NEAR(Amplitude(out, BinHz(100), 4 * kN, 8 * kN), quiet * kOneDb * 1e-3, 1e-6);

    // A rising curve (noise type 0.5) puts the threshold of bin 300 at
    // sqrt(601 x 20000 / rate) times the flat one: a tone kept flat is lowered.
    const double kept = 0.05;
    for (float type : {0.0f, 0.5f}) {
        NR typed(kRate, 1);
        s.noiseType = type;
        Apply(typed, s);
        const std::vector<float> o = Stream(typed, Sines({{BinHz(300), kept}}, n), 512);
        const double gain = type == 0.0f ? 1.0 : 1e-3;
        EXPECT_NEAR(Amplitude(o, BinHz(300), 4 * kN, 8 * kN), kept * kOneDb * gain, 1e-5) << type;
    }
}

TEST(NoiseReductionDSP, ThresholdCurveFollowsTheNoiseType) {
    NR nr(48000.0f, 1);
    for (float type : {-1.0f, -0.3f, 0.0f, 1.0f}) {
        Apply(nr, Settings{-20.0f, -100.0f, type, 0.0f, 0.0f, 1.0f});
        for (long m : {0L, 1L, 255L, 511L, 512L}) {
            const double frequency = (2.0 * m + 1.0) * 20000.0 / 48000.0;
            const double amplitude = 0.1 * std::pow(frequency, double(type)) * 1024.0;
            EXPECT_NEAR(nr.GetBinThreshold(m), amplitude * amplitude, amplitude * amplitude * 1e-5) << type << ", bin " << m;
        }
    }
    EXPECT_EQ(nr.GetBinThreshold(-1), 0.0f);
    EXPECT_EQ(nr.GetBinThreshold(513), 0.0f);
}

TEST(NoiseReductionDSP, EveryBinUpToNyquistGoesDownByReduce) {
    // Threshold 0 dB lies far above these signals, so every bin drops to
    // the floor: the output is Reduce (plus the 1 dB) below the input, the
    // Nyquist bin included.
    std::vector<float> nyquist(16 * kN);
    for (size_t i = 0; i < nyquist.size(); ++i) nyquist[i] = i % 2 ? -0.25f : 0.25f;
    struct Case { const char* what; std::vector<float> in; };
    const Case cases[] = {{"white noise", Noise(16 * kN, 3, 0.5f)}, {"a tone at Nyquist", nyquist}};
    for (const Case& c : cases)
        for (float reduceDb : {-60.0f, -100.0f}) {
            NR nr(kRate, 1);
            Apply(nr, Settings{0.0f, reduceDb, 0.0f, 0.0f, 0.0f, 1.0f});
            const std::vector<float> out = Stream(nr, c.in, 512);
            double in2 = 0.0, out2 = 0.0;
            for (size_t i = 4 * kN; i < c.in.size(); ++i) {
                in2 += double(c.in[i - kN]) * c.in[i - kN];
                out2 += double(out[i]) * out[i];
            }
            const double db = 10.0 * std::log10(out2 / in2);
            EXPECT_NEAR(db, reduceDb + 1.0, 0.5) << c.what << ", reduce " << reduceDb;
        }
}

TEST(NoiseReductionDSP, FrequencySmoothingKeepsQuietBinsBesideALoudOne) {
    // 1000 Hz is 1024 x 1000 / 44100 bins wide: the ramp falls by the
    // inverse of that per bin, so the bin two above an open one keeps
    // 1 - 2 d; without smoothing it drops to the floor.
    const double d = 44100.0 / (1024.0 * 1000.0);
    const double quiet = 0.01;
    const size_t n = 16 * kN;
    for (float hz : {1000.0f, 0.0f}) {
        NR nr(kRate, 1);
        Settings s;
        s.thresholdDb = -40.0f;
        s.reduceDb = -60.0f;
        s.frequencyHz = hz;
        Apply(nr, s);
        EXPECT_FLOAT_EQ(nr.GetFrequencyStep(), hz > 0.0f ? float(d) : 1.0f);
        const std::vector<float> out = Stream(nr, Sines({{BinHz(50), 0.5}, {BinHz(52), quiet}}, n), 512);
        const double gain = hz > 0.0f ? 1.0 - 2.0 * d : 1e-3;
        EXPECT_NEAR(Amplitude(out, BinHz(52), 4 * kN, 8 * kN), quiet * kOneDb * gain, 2e-6) << hz;
    }
}

TEST(NoiseReductionDSP, TimeSmoothingHoldsABinOpenAfterItsToneFallsQuiet) {
    // The gains move every 512 samples by a = 1 - exp(-2300 / (ms x rate / 1024)).
    const double a = 1.0 - std::exp(-2300.0 / (1000.0 * 44100.0 / 1024.0));
    const size_t loudPart = 8 * kN, n = 24 * kN;
    std::vector<float> in = Sines({{BinHz(40), 0.5}}, n);
    for (size_t i = loudPart; i < n; ++i) in[i] *= 0.01f;
    const double quiet = 0.005 * kOneDb;
    // Output from two frames after the loud part ends (delay included) on:
    // the frames heard there closed 6 to 10 times, gains (1 - a)^6 .. (1 - a)^10.
    const size_t from = loudPart + 2 * kN + 4 * 512, count = 2048;
    for (float ms : {1000.0f, 0.0f}) {
        NR nr(kRate, 1);
        Settings s;
        s.thresholdDb = -40.0f;
        s.reduceDb = -60.0f;
        s.timeMs = ms;
        Apply(nr, s);
        EXPECT_NEAR(nr.GetTimeCoefficient(), ms > 0.0f ? a : 1.0, 1e-6);
        const double level = Amplitude(Stream(nr, in, 512), BinHz(40), from, count) / quiet;
        if (ms > 0.0f) {
            EXPECT_LT(level, std::pow(1.0 - a, 5.0)) << "closing";
            EXPECT_GT(level, std::pow(1.0 - a, 11.0)) << "not closed at once";
        } else {
            EXPECT_NEAR(level, 1e-3, 1e-4) << "closed at once";
        }
    }
}

TEST(NoiseReductionDSP, ParametersOutOfRangeAreClampedAndTheRestApplied) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { Settings s; long result; float floor, transition; };
    const Case cases[] = {
        {{-60.0f, -20.0f, 0.0f, 0.0f, 0.0f, 1.0f}, 0, 0.1f, 1.0f},
        {{5.0f, -20.0f, 0.0f, 0.0f, 0.0f, 1.0f}, NR::kClamped, 0.1f, 1.0f},
        {{-60.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f}, NR::kClamped, 1.0f, 1.0f},
        {{-60.0f, -200.0f, 0.0f, 0.0f, 0.0f, 1.0f}, NR::kClamped, 1e-5f, 1.0f},
        {{-60.0f, -20.0f, 2.0f, 0.0f, 0.0f, 1.0f}, NR::kClamped, 0.1f, 1.0f},
        {{-60.0f, -20.0f, 0.0f, -1.0f, 0.0f, 1.0f}, NR::kClamped, 0.1f, 1.0f},
        {{-60.0f, -20.0f, 0.0f, 0.0f, 5000.0f, 1.0f}, NR::kClamped, 0.1f, 1.0f},
        {{-60.0f, -20.0f, 0.0f, 0.0f, 0.0f, 2000.0f}, NR::kClamped, 0.1f, 1000.0f},
        {{-60.0f, nan, 0.0f, 0.0f, 0.0f, 1.0f}, NR::kClamped, 1e-5f, 1.0f},
        {{-60.0f, -20.0f, 0.0f, 0.0f, 0.0f, nan}, NR::kClamped, 0.1f, 0.0f},
    };
    for (const Case& c : cases) {
        NR nr(kRate, 1);
        EXPECT_EQ(Apply(nr, c.s), c.result);
        EXPECT_NEAR(nr.GetFloorGain(), c.floor, c.floor * 1e-5f);
        EXPECT_EQ(nr.GetTransition(), c.transition);
    }
    // A threshold above 0 dB is 0 dB: bin 0 sits at (1024 (20000 / rate)^0)^2.
    NR nr(kRate, 1);
    Apply(nr, Settings{5.0f, -20.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(nr.GetBinThreshold(0), 1024.0f * 1024.0f);
    // Smoothing up to 1000 ms and 1000 Hz.
    Apply(nr, Settings{-60.0f, -20.0f, 0.0f, 4000.0f, 4000.0f, 1.0f});
    EXPECT_FLOAT_EQ(nr.GetFrequencyStep(), float(1.0 / (1024.0 * 1000.0 / 44100.0)));
    EXPECT_NEAR(nr.GetTimeCoefficient(), 1.0 - std::exp(-2300.0 / (1000.0 * 44100.0 / 1024.0)), 1e-6);
}

TEST(NoiseReductionDSP, RefusesChannelCountsAndRatesItCannotServe) {
    for (long channels : {0L, 3L, -1L, 8L}) EXPECT_THROW(NR(kRate, channels), GSysMemoryException) << channels;
    for (float rate : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(NR(rate, 1), GSysMemoryException) << rate;
    NR mono(kRate, 1);
    EXPECT_EQ(mono.GetChannels(), 1);
    // A channel the object does not have is left alone.
    std::vector<float> in(64, 0.5f), out(64, 7.0f);
    EXPECT_EQ(mono.ProcessChannel(in.data(), out.data(), 64, 1), 0);
    EXPECT_EQ(out[0], 7.0f);
}

TEST(NoiseReductionDSP, HostileInputGivesFiniteOutputAndLeavesNoTrace) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Settings s;
    s.thresholdDb = -30.0f;
    s.reduceDb = -80.0f;
    s.timeMs = 200.0f;
    s.frequencyHz = 200.0f;
    s.transition = 0.0f;  // with an infinite power this would be 0 x inf
    struct Case { const char* what; std::vector<float> in; };
    std::vector<float> square(8192), dc(8192, 1.0f), extreme(8192), denormal(8192, 1e-40f);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    for (size_t i = 0; i < extreme.size(); ++i) extreme[i] = i % 3 == 0 ? FLT_MAX : (i % 3 == 1 ? -1e30f : 1e-30f);
    const Case cases[] = {{"silence", std::vector<float>(8192, 0.0f)},
                          {"DC", dc},
                          {"full-scale square", square},
                          {"extremes", extreme},
                          {"denormals", denormal}};
    for (float transition : {0.0f, 1.0f}) {
        s.transition = transition;
        for (const Case& c : cases) {
            NR nr(kRate, 1);
            Apply(nr, s);
            const std::vector<float> out = Stream(nr, c.in, 256);
            for (size_t i = 0; i < out.size(); ++i) {
                ASSERT_TRUE(std::isfinite(out[i])) << c.what << " at " << i;
                ASSERT_NE(std::fpclassify(out[i]), FP_SUBNORMAL) << c.what << " at " << i;
            }
        }
    }

    // Samples that are not numbers enter as silence: three frames later the
    // output is what it is when they were silence from the start.
    std::vector<float> clean = Noise(12000, 4, 0.3f), spoiled = clean;
    for (size_t i : {1000u, 1001u, 2500u}) {
        clean[i] = 0.0f;
        spoiled[i] = i == 2500u ? inf : nan;
    }
    spoiled[3000] = -inf;
    clean[3000] = 0.0f;
    NR a(kRate, 1), b(kRate, 1);
    Apply(a, s);
    Apply(b, s);
    const std::vector<float> fromClean = Stream(a, clean, 128), fromSpoiled = Stream(b, spoiled, 128);
    for (size_t i = 0; i < clean.size(); ++i) ASSERT_EQ(fromSpoiled[i], fromClean[i]) << i;
}

}  // namespace
