// The Kendrova maximizer: ceiling and fit in both modes, latency, clamping,
// long excursions, mode changes, meters and hostile input on its DSP object,
// and the shell as the host drives it (deferred changes, settings).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/maximizer_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using P = CMaximizerShell::Parameter;
constexpr float kRate = 44100.0f;
constexpr double kPi = 3.14159265358979323846;

std::vector<float> Noise(size_t n, float amplitude, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

std::vector<float> Sine(size_t n, double hz, double amplitude) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * double(i) / kRate));
    return v;
}

float PeakOf(const std::vector<float>& v, size_t from = 0) {
    float peak = 0.0f;
    for (size_t i = from; i < v.size(); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

// A mono or stereo DSP object with its parameters set and reset, so that the
// smoothers start at their targets.
std::unique_ptr<CMaximizerDSP> MakeDsp(float gainDb, float ceilingDb, long mode, float lookaheadMs = 50.0f,
                                       long channels = 1, float inputDb = 0.0f) {
    auto dsp = std::make_unique<CMaximizerDSP>(kRate, channels, 0);
    dsp->SetParameters(inputDb, gainDb, ceilingDb, static_cast<float>(mode), lookaheadMs, kRate);
    dsp->Reset();
    return dsp;
}

// Runs the channels through in blocks of 512, in place; answers the outputs.
std::vector<std::vector<float>> RunDsp(CDSPObject& dsp, std::vector<std::vector<float>> ins) {
    for (size_t at = 0; at < ins[0].size(); at += 512) {
        const long n = static_cast<long>(std::min<size_t>(512, ins[0].size() - at));
        std::vector<float*> io;
        for (auto& v : ins) io.push_back(v.data() + at);
        TBufferList list{0, static_cast<int32_t>(n), io.data(), io.data()};
        dsp.ProcessBlock(list);
    }
    return ins;
}

std::vector<float> RunMono(CDSPObject& dsp, std::vector<float> in) { return RunDsp(dsp, {std::move(in)})[0]; }

// The cubic's constants as the fit defines them, in double.
struct Fit {
    double a, b;
};
Fit FitFor(double d, double peak) {
    return {(2 - d - peak) / std::pow(d - peak, 3), (2 * d + peak - 3) / std::pow(d - peak, 2)};
}

TEST(MaximizerDspTest, LookaheadInSamplesAndClampingCodes) {
    struct Case {
        float input, gain, ceiling, lookahead, rate;
        long code, samples;
    };
    const Case cases[] = {
        {0, 3, 0, 50, 44100, 0, 2205},
        {0, 3, 0, 20, 44100, 0, 882},
        {0, 3, 0, 200, 44100, 0, 8820},
        {0, 3, 0, 50, 8000, 1003, 550},      // the rate is held at 11000
        {0, 13, 0, 10, 44100, 1003, 882},    // gain and lookahead clamped: the last code wins
        {120, 3, 0, 50, 44100, 1001, 2205},
        {0, -1, 0, 50, 44100, 1002, 2205},
        {0, std::numeric_limits<float>::quiet_NaN(), 0, 50, 44100, 1002, 2205},
        {0, 3, -3, 50, 44100, 1003, 2205},
    };
    for (const Case& c : cases) {
        CMaximizerDSP dsp(kRate, 1, 0);
        EXPECT_EQ(dsp.SetParameters(c.input, c.gain, c.ceiling, 1, c.lookahead, c.rate), c.code) << c.gain;
        EXPECT_EQ(dsp.GetLookahead(), c.samples) << c.lookahead << " " << c.rate;
    }
    EXPECT_EQ(CMaximizerDSP(44100.0f, 1, 0).GetRingLength(), 32768);
    EXPECT_EQ(CMaximizerDSP(96000.0f, 2, 0).GetRingLength(), 65536);
    EXPECT_THROW(CMaximizerDSP(kRate, 3, 0), std::bad_alloc);
}

TEST(MaximizerDspTest, CeilingIsLoweredByTheHumpOfTheLoudestCubicAboveSixDb) {
    for (float gain : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f}) {
        const double d = std::pow(10.0, -gain / 20.0), e = std::pow(10.0, gain / 20.0);
        double factor = 1.0;
        if (gain > 0) {
            const Fit fit = FitFor(d, e);
            // The second stationary point lies inside the excursion only when
            // B > 0; its height is then 1 + 4 B^3 / (27 A^2).
            if (fit.b > 0) factor = 1 + 4 * std::pow(fit.b, 3) / (27 * fit.a * fit.a);
        }
        auto dsp = MakeDsp(gain, 0.0f, CMaximizerDSP::kOptFit);
        EXPECT_NEAR(dsp->GetCeilingFactor(), 1.0 / factor, 2e-6) << gain;
    }
    EXPECT_NEAR(1.0 / MakeDsp(12.0f, 0.0f, 0)->GetCeilingFactor(), 1.0971, 1e-4);
    EXPECT_NEAR(1.0 / MakeDsp(9.0f, 0.0f, 0)->GetCeilingFactor(), 1.0158, 1e-4);
}

TEST(MaximizerDspTest, OptFitBendsAFullScaleExcursionToFullScaleAndPassesQuietSamples) {
    // Gain 3 dB: the threshold is 1/gain; a full-scale sine reaches the gain
    // and each half-wave's excursion comes out with its peak at full scale.
    auto dsp = MakeDsp(3.0f, 0.0f, CMaximizerDSP::kOptFit);
    const auto in = Sine(44100, 100.0, 1.0);
    const auto out = RunMono(*dsp, in);
    const long L = dsp->GetLookahead();
    ASSERT_EQ(L, 2205);
    const double e = std::pow(10.0, 3.0 / 20.0), d = 1.0 / e;
    EXPECT_NEAR(PeakOf(out), 1.0, 1e-4);
    EXPECT_LE(PeakOf(out), 1.0f + 1e-6f);
    size_t checked = 0;
    for (size_t n = 0; n + L < in.size(); ++n) {
        if (std::fabs(e * in[n]) > d) continue;
        EXPECT_NEAR(out[n + L], e * in[n], 2e-6) << n;
        ++checked;
    }
    EXPECT_GT(checked, in.size() / 4);
    // Above the threshold the excursion follows the fitted cubic.
    const size_t crest = 110;  // the first positive crest of 100 Hz
    EXPECT_NEAR(out[crest + L], 1.0, 1e-4);
}

TEST(MaximizerDspTest, NoOverBendsEachHalfWaveByItsOwnPeakAndKeepsTheCoefficientForQuietOnes) {
    // A half-wave peaking at 2.0 (k = 0.5) comes out at 1.0; the following
    // half-wave at 0.5 keeps k = 0.5 and comes out at 0.5 / 1.25 = 0.4.
    std::vector<float> in;
    for (int cycle = 0; cycle < 4; ++cycle) {
        for (int i = 1; i < 100; ++i) in.push_back(static_cast<float>(2.0 * std::sin(kPi * i / 100)));
        in.push_back(0.0f);
        for (int i = 1; i < 100; ++i) in.push_back(static_cast<float>(-0.5 * std::sin(kPi * i / 100)));
        in.push_back(0.0f);
    }
    in.resize(in.size() + 4096, 0.0f);
    auto dsp = MakeDsp(0.0f, 0.0f, CMaximizerDSP::kNoOver);
    const auto out = RunMono(*dsp, in);
    const long L = dsp->GetLookahead();
    for (int cycle = 0; cycle < 4; ++cycle) {
        const size_t at = cycle * 200 + L;
        float positive = 0.0f, negative = 0.0f;
        for (size_t i = at; i < at + 100; ++i) positive = std::max(positive, out[i]);
        for (size_t i = at + 100; i < at + 200; ++i) negative = std::min(negative, out[i]);
        EXPECT_NEAR(positive, 1.0, 1e-5) << cycle;
        EXPECT_NEAR(negative, -0.4, 1e-5) << cycle;
    }
}

TEST(MaximizerDspTest, LoudNoiseStaysUnderTheCeilingInBothModes) {
    struct Case {
        long mode;
        float gain, ceiling, inputDb;
    };
    const Case cases[] = {{0, 3, 0, 0}, {0, 12, 0, 10}, {0, 6, -2, 0}, {0, 9, -1, 10},
                          {1, 3, 0, 0}, {1, 12, 0, 10}, {1, 6, -2, 0}, {1, 12, -2, 20}};
    for (const Case& c : cases) {
        auto dsp = MakeDsp(c.gain, c.ceiling, c.mode, 50.0f, 2, c.inputDb);
        const auto outs = RunDsp(*dsp, {Noise(44100, 1.0f, 3), Noise(44100, 1.0f, 4)});
        const double ceiling = std::pow(10.0, c.ceiling / 20.0);
        for (const auto& out : outs) {
            EXPECT_LE(PeakOf(out), ceiling * (1 + 1e-6)) << c.mode << " " << c.gain;
            // The signal is raised, not merely clipped away: the peak reaches
            // close to the ceiling.
            EXPECT_GT(PeakOf(out), ceiling * 0.85) << c.mode << " " << c.gain;
        }
    }
}

TEST(MaximizerDspTest, ExcursionsLongerThanTheLookaheadAreStillHeld) {
    // Full-scale DC is one excursion (or half-wave) that never ends: it is
    // cut at the lookahead, and every piece is bent to full scale.
    for (long mode : {CMaximizerDSP::kOptFit, CMaximizerDSP::kNoOver}) {
        auto dsp = MakeDsp(6.0f, 0.0f, mode, 20.0f);
        std::vector<float> in(20000, 1.0f);
        const auto out = RunMono(*dsp, in);
        EXPECT_LE(PeakOf(out), 1.0f + 1e-6f) << mode;
        for (size_t n = 10000; n < in.size(); ++n) ASSERT_NEAR(out[n], 1.0, 1e-3) << mode << " " << n;
    }
}

TEST(MaximizerDspTest, ModeChangeStartsFromEmptyRings) {
    auto dsp = MakeDsp(6.0f, 0.0f, CMaximizerDSP::kOptFit);
    RunMono(*dsp, Sine(8192, 100.0, 1.0));
    dsp->SetParameters(0.0f, 6.0f, 0.0f, CMaximizerDSP::kNoOver, 50.0f, kRate);
    const auto out = RunMono(*dsp, Sine(8192, 100.0, 1.0));
    // What OptFit left in the ring is gone: the first lookahead is silence.
    EXPECT_LT(PeakOf(std::vector<float>(out.begin(), out.begin() + dsp->GetLookahead())), 1e-6f);
    EXPECT_LE(PeakOf(out), 1.0f + 1e-6f);
    EXPECT_GT(PeakOf(out), 0.99f);
}

TEST(MaximizerDspTest, ShorterLookaheadWhileRunningStaysUnderTheCeiling) {
    auto dsp = MakeDsp(9.0f, 0.0f, CMaximizerDSP::kOptFit, 200.0f);
    RunMono(*dsp, Noise(20000, 1.0f, 5));
    dsp->SetParameters(0.0f, 9.0f, 0.0f, CMaximizerDSP::kOptFit, 20.0f, kRate);
    const auto out = RunMono(*dsp, Noise(20000, 1.0f, 6));
    EXPECT_LE(PeakOf(out), 1.0f + 1e-6f);
}

TEST(MaximizerDspTest, HostileInputStaysFinite) {
    for (long mode : {CMaximizerDSP::kOptFit, CMaximizerDSP::kNoOver}) {
        auto dsp = MakeDsp(12.0f, 0.0f, mode);
        dsp->SetRemoveDC(true);
        std::vector<float> in = Noise(8192, 1.0f, 7);
        const float nasty[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::denorm_min(), 0.0f};
        for (size_t i = 0; i < in.size(); i += 7) in[i] = nasty[(i / 7) % 6];
        in.resize(in.size() + 44100, 0.0f);  // and silence after it
        const auto out = RunMono(*dsp, in);
        for (float y : out) ASSERT_TRUE(std::isfinite(y)) << mode;
        EXPECT_LE(PeakOf(out), 1.0f + 1e-6f);
        EXPECT_LT(PeakOf(out, out.size() - 1000), 1e-4f) << mode;
    }
}

TEST(MaximizerDspTest, RemoveDcTakesAConstantOffsetAway) {
    auto dsp = MakeDsp(0.0f, 0.0f, CMaximizerDSP::kOptFit);
    dsp->SetRemoveDC(true);
    std::vector<float> in = Sine(88200, 1000.0, 0.25);
    for (float& x : in) x += 0.5f;
    const auto out = RunMono(*dsp, in);
    double mean = 0.0;
    for (size_t n = out.size() - 44100; n < out.size(); ++n) mean += out[n];
    EXPECT_NEAR(mean / 44100, 0.0, 1e-3);
    EXPECT_NEAR(PeakOf(out, out.size() - 44100), 0.25, 0.01);
}

// Stereo blocks filter both channels' DC in one pass; every channel must
// still come out exactly as it does alone, in place and out of place.
TEST(MaximizerDspTest, StereoChannelsMatchEachChannelAloneExactly) {
    const std::vector<float> left = Noise(20000, 1.3f, 11);
    std::vector<float> right = Sine(20000, 97.0, 0.9);
    for (float& x : right) x += 0.2f;
    for (long mode : {long(CMaximizerDSP::kOptFit), long(CMaximizerDSP::kNoOver)}) {
        for (bool removeDc : {false, true}) {
            auto aloneOf = [&](const std::vector<float>& in) {
                auto dsp = MakeDsp(9.0f, -0.3f, mode, 30.0f);
                dsp->SetRemoveDC(removeDc);
                return RunMono(*dsp, in);
            };
            const std::vector<float> expectedLeft = aloneOf(left), expectedRight = aloneOf(right);
            for (bool inPlace : {true, false}) {
                auto dsp = MakeDsp(9.0f, -0.3f, mode, 30.0f, 2);
                dsp->SetRemoveDC(removeDc);
                std::vector<float> a = left, b = right, outA(left.size()), outB(left.size());
                for (size_t at = 0; at < left.size(); at += 512) {
                    const auto n = static_cast<int32_t>(std::min<size_t>(512, left.size() - at));
                    float* ins[2] = {a.data() + at, b.data() + at};
                    float* outs[2] = {outA.data() + at, outB.data() + at};
                    if (inPlace) outs[0] = ins[0], outs[1] = ins[1];
                    TBufferList list{0, n, ins, outs};
                    dsp->ProcessBlock(list);
                }
                EXPECT_EQ(inPlace ? a : outA, expectedLeft) << mode << removeDc << inPlace;
                EXPECT_EQ(inPlace ? b : outB, expectedRight) << mode << removeDc << inPlace;
            }
        }
    }
}

TEST(MaximizerDspTest, MetersAndTheNewDataFlag) {
    auto dsp = MakeDsp(6.0f, 0.0f, CMaximizerDSP::kOptFit);
    std::vector<float> in(512, 0.0f);
    in[10] = 0.5f;
    std::vector<float*> io = {in.data()};
    TBufferList list{0, 512, io.data(), io.data()};
    dsp->ProcessBlock(list);
    auto read = [&](long id, long index, bool swap = false) {
        float value;
        std::memcpy(&value, dsp->GetData(id, 4, index, swap), 4);
        return value;
    };
    int32_t flag;
    std::memcpy(&flag, dsp->GetData(CMaximizerDSP::kNewData, 4, 0, false), 4);
    EXPECT_EQ(flag, 1);
    // The input meter reads the input before the makeup gain.
    EXPECT_NEAR(read(CMaximizerDSP::kInputMeter, 0), 0.0f, 1e-6f);  // still in the ring
    const float previous = read(CMaximizerDSP::kInputMeter, 0);
    // A channel a mono object does not have: the previous answer, and the
    // flag is cleared all the same.
    EXPECT_EQ(read(CMaximizerDSP::kInputMeter, 1), previous);
    std::memcpy(&flag, dsp->GetData(CMaximizerDSP::kNewData, 4, 0, false), 4);
    EXPECT_EQ(flag, 0);
    std::vector<float> rest(4096, 0.0f);
    RunMono(*dsp, rest);
    EXPECT_NEAR(read(CMaximizerDSP::kInputMeter, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(read(CMaximizerDSP::kOutputMeter, 0), 0.5f * std::pow(10.0, 6.0 / 20.0), 1e-5f);
    // Byte-swapped on request.
    uint32_t bits, swappedBits;
    const float seconds = read(CMaximizerDSP::kSecondsSinceBlock, 0);
    EXPECT_GE(seconds, 0.0f);
    EXPECT_LT(seconds, 60.0f);
    const float plain = read(CMaximizerDSP::kOutputMeter, 0);
    const float swapped = read(CMaximizerDSP::kOutputMeter, 0, true);
    std::memcpy(&bits, &plain, 4);
    std::memcpy(&swappedBits, &swapped, 4);
    EXPECT_EQ(swappedBits, __builtin_bswap32(bits));
}

class MaximizerShellTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CMaximizerShell> Start(long channels) {
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, 199, 0}, {nullptr, CMaximizerShell::kPlugInId, 0}, {nullptr, 194, 0}, {nullptr, 254, 0}, {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0}, {nullptr, 156, 0}, {nullptr, 176, 0}, {nullptr, 160, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CMaximizerShell> shell(
            dynamic_cast<CMaximizerShell*>(CPlugTab::CreateByID(CMaximizerShell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<std::vector<float>> Process(CPlugInShell& shell, std::vector<std::vector<float>> ins) {
        std::vector<std::vector<float>> outs(ins.size(), std::vector<float>(ins[0].size(), 0.0f));
        for (size_t at = 0; at < ins[0].size(); at += 512) {
            const long n = static_cast<long>(std::min<size_t>(512, ins[0].size() - at));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data() + at);
            for (auto& v : outs) out.push_back(v.data() + at);
            TBufferList list{0, static_cast<int32_t>(n), in.data(), out.data()};
            shell.Process(list);
        }
        return outs;
    }

    CTestHost host;
};

TEST_F(MaximizerShellTest, IdentityDefaultsLatencyTailAndPerformance) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Kendrova");
    EXPECT_STREQ(shell->GetCategory(), "Dynamics");
    EXPECT_EQ(shell->GetControllerCount(), 7);
    const float defaults[] = {0, 0, 3, 0, 1, 50, 1};
    for (long i = 1; i < 7; ++i) EXPECT_EQ(shell->GetParameterDefault(i), defaults[i]) << i;
    EXPECT_EQ(shell->GetDelaySamples(), 2205);
    EXPECT_EQ(shell->GetLatency(), 2205);
    EXPECT_EQ(shell->GetTailLength(), 2205);
    EXPECT_TRUE(shell->GetMaximizer()->GetRemoveDC());
    EXPECT_EQ(shell->GetPerformance(), 3.0f);  // stereo, NoOver
    shell->SetParameter(P::kMode, 0.0f);
    Process(*shell, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)});
    EXPECT_EQ(shell->GetPerformance(), 2.0f);
    EXPECT_FALSE(shell->FindConfiguration(2, 2) < 0);
    EXPECT_LT(shell->FindConfiguration(1, 2), 0);
}

TEST_F(MaximizerShellTest, LoneDeferredChangesReachTheDsp) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kLookahead, 100.0f);
    Process(*shell, {std::vector<float>(64, 0.0f)});
    EXPECT_EQ(shell->GetMaximizer()->GetLookahead(), 4410);
    EXPECT_EQ(shell->GetLatency(), 4410);
    EXPECT_EQ(shell->GetTailLength(), 4410);
    shell->SetParameter(P::kRemoveDC, 0.0f);
    Process(*shell, {std::vector<float>(64, 0.0f)});
    EXPECT_FALSE(shell->GetMaximizer()->GetRemoveDC());
}

TEST_F(MaximizerShellTest, SwitchingRemoveDcStartsTheDspOver) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    Process(*shell, {Sine(8192, 100.0, 0.9)});
    EXPECT_GT(shell->GetExchangeFloat(CMaximizerDSP::kOutputMeter, 0, 2), 0.5f);
    shell->SetParameter(P::kRemoveDC, 0.0f);
    // The deferred change is applied after the block that follows it; from
    // the next block on the ring holds no more of the sine: silence in,
    // silence out at once, and the meters start from nothing.
    Process(*shell, {std::vector<float>(512, 0.0f)});
    const auto out = Process(*shell, {std::vector<float>(512, 0.0f)});
    EXPECT_LT(PeakOf(out[0]), 1e-6f);
    EXPECT_LT(shell->GetExchangeFloat(CMaximizerDSP::kOutputMeter, 0, 2), 1e-6f);
}

TEST_F(MaximizerShellTest, LoudNoiseStaysUnderTheCeilingAndQuietSamplesLeaveAsGainTimesInput) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kGain, 9.0f);
    shell->SetParameter(P::kCeiling, -1.0f);
    shell->SetParameter(P::kRemoveDC, 0.0f);
    shell->Reset();
    auto quiet = Sine(44100, 440.0, 0.1);
    auto loud = Noise(44100, 1.0f, 9);
    // Quiet first, loud later in the same run.
    for (size_t n = 22050; n < quiet.size(); ++n) quiet[n] = loud[n];
    const auto outs = Process(*shell, {quiet, Noise(44100, 1.0f, 10)});
    const long L = shell->GetLatency();
    ASSERT_EQ(L, 2205);
    const double gain = std::pow(10.0, 9.0 / 20.0), ceiling = std::pow(10.0, -1.0 / 20.0);
    // Above 6 dB the ceiling is lowered by the hump of the loudest cubic.
    const Fit loudest = FitFor(1 / gain, gain);
    const double c = ceiling / (1 + 4 * std::pow(loudest.b, 3) / (27 * loudest.a * loudest.a));
    for (size_t n = 0; n + L < 22050; ++n) ASSERT_NEAR(outs[0][n + L], c * gain * quiet[n], 2e-6) << n;
    for (const auto& out : outs) EXPECT_LE(PeakOf(out), ceiling * (1 + 1e-6));
}

TEST_F(MaximizerShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kGain, 7.5f);
    shell->SetParameter(P::kMode, 0.0f);
    shell->SetParameter(P::kLookahead, 120.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = Start(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    float gain = 0.0f;
    other->GetParameter(P::kGain, &gain);
    EXPECT_EQ(gain, 3.0f);  // a refused setting changes nothing
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    Process(*other, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)});
    for (long i = 1; i < P::kParameterCount; ++i) {
        float mine = 0.0f, theirs = 0.0f;
        shell->GetParameter(i, &mine);
        other->GetParameter(i, &theirs);
        EXPECT_EQ(theirs, mine) << i;
    }
    EXPECT_EQ(other->GetLatency(), 5292);
    EXPECT_EQ(other->GetPerformance(), 2.0f);
}

}  // namespace
