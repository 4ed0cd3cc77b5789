// Zirkolan (ring modulator and frequency shifter): the carrier frequency
// curve, the spectral lines of ring modulation and single-sideband shifting
// measured with a DFT written here, the channel sets, the delay floor, the
// envelope display's idle rule, and the shell's parameter routing and
// settings.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/ring_freq_shift_shell.h"
#include "tests/plugins/modulation-pitch/modulation_shell_fixture.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using DSP = CRingFreqShiftDSP;
using P = CRingFreqShiftShell::Parameter;
constexpr double kPi = std::numbers::pi;

Signal Sine(double hz, double rate, size_t n, double amplitude = 0.5) {
    Signal s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * i / rate));
    return s;
}

// Magnitude of one frequency over a stretch, Hann-windowed so that a strong
// line does not leak into its neighbours 600 Hz away.
double Level(const Signal& s, size_t from, size_t n, double hz, double rate) {
    double re = 0, im = 0, weight = 0;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * i / n);
        const double a = 2 * kPi * hz * (from + i) / rate;
        re += w * s[from + i] * std::cos(a);
        im += w * s[from + i] * std::sin(a);
        weight += w;
    }
    return 2 * std::hypot(re, im) / weight;
}

double Db(double ratio) { return 20 * std::log10(ratio); }

Signals RunDSP(DSP& dsp, Signals ins, long outputs, size_t block = 512) {
    Signals outs(outputs, Signal(ins[0].size(), 0.0f));
    for (size_t at = 0; at < ins[0].size(); at += block) {
        const long n = static_cast<long>(std::min(block, ins[0].size() - at));
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data() + at);
        for (auto& v : outs) out.push_back(v.data() + at);
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), in.data(), out.data()};
        dsp.ProcessBlock(list);
    }
    return outs;
}

// A stereo DSP fully wet, on a linear dial so that x = hz / 5000.
void Prepare(DSP& dsp, long mode, float carrierHz, float width = 0.0f) {
    dsp.SetParameter(DSP::kFrequencyCurve, 0.0f);
    dsp.SetParameter(DSP::kFrequency, carrierHz / 5000.0f);
    dsp.SetParameter(DSP::kOperatingMode, static_cast<float>(mode));
    dsp.SetParameter(DSP::kStereoWidth, width);
    dsp.SetParameter(DSP::kDryWet, 1.0f);
}

TEST(RingFreqShiftDSPTest, ExponentialCurveFollowsItsFormula) {
    for (const float x : {-1.0f, -0.7f, -0.2f, 0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
        const double expected = (std::pow(10.0, 5.0 * x) - std::pow(10.0, -5.0 * x)) / (1e5 - 1e-5);
        EXPECT_NEAR(DSP::FrequencyCurve(x, true), expected, 1e-9) << x;
        EXPECT_DOUBLE_EQ(DSP::FrequencyCurve(x, false), x) << x;
    }
    EXPECT_DOUBLE_EQ(DSP::FrequencyCurve(3.0f, true), 1.0) << "clamped to the dial";
    DSP dsp(44100.0f, 2, 0, 2, nullptr, 512);
    struct Case { float x; double about; };
    for (const Case c : {Case{1.0f, 5000.0}, Case{0.5f, 15.81}, Case{-0.7f, -158.1}}) {
        dsp.SetParameter(DSP::kFrequencyCurve, 1.0f);
        dsp.SetParameter(DSP::kFrequency, c.x);
        const double x = c.x;
        const double hz = (std::pow(10.0, 5.0 * x) - std::pow(10.0, -5.0 * x)) / (1e5 - 1e-5) * 5000.0;
        EXPECT_NEAR(dsp.GetOscillatorFrequency(), hz, 1e-3 * std::fabs(hz)) << c.x;
        EXPECT_NEAR(dsp.GetOscillatorFrequency(), c.about, 0.05) << c.x;
    }
    dsp.SetParameter(DSP::kMaxFrequency, 2000.0f);
    dsp.SetParameter(DSP::kFrequencyCurve, 0.0f);
    EXPECT_NEAR(dsp.GetOscillatorFrequency(), -0.7 * 2000.0, 0.01);
}

TEST(RingFreqShiftDSPTest, RingModulationMakesSumAndDifferenceLines) {
    // At 44.1 kHz (oversampled) and 96 kHz (not): 1000 Hz by a 300 Hz carrier.
    for (const float rate : {44100.0f, 96000.0f}) {
        DSP dsp(rate, 2, 0, 2, nullptr, 512);
        EXPECT_EQ(dsp.GetOversampling(), rate == 44100.0f ? 2 : 1);
        Prepare(dsp, DSP::kRingSine, 300.0f);
        const size_t n = static_cast<size_t>(rate);
        const Signal in = Sine(1000.0, rate, n);
        const Signal out = RunDSP(dsp, {in, in}, 2)[0];
        const size_t from = n / 2, len = n / 4;
        const double sum = Level(out, from, len, 1300.0, rate), difference = Level(out, from, len, 700.0, rate);
        // sin(a) sin(b) = (cos(a - b) - cos(a + b)) / 2: two lines of half the input.
        EXPECT_NEAR(sum, 0.25, 0.02) << rate;
        EXPECT_NEAR(difference, 0.25, 0.02) << rate;
        EXPECT_LT(Db(Level(out, from, len, 1000.0, rate) / sum), -40.0) << "no input line left, " << rate;
        EXPECT_LT(Db(Level(out, from, len, 300.0, rate) / sum), -40.0) << "no carrier line, " << rate;
    }
}

TEST(RingFreqShiftDSPTest, SingleShiftKeepsOneSidebandAndDualMirrorsTheRightChannel) {
    const float rate = 44100.0f;
    const size_t n = 44100, from = 22050, len = 11025;
    const Signal in = Sine(1000.0, rate, n);
    struct Case { long mode; float carrier; double leftLine, rightLine; };
    const Case cases[] = {
        {DSP::kShiftSingle, 300.0f, 1300.0, 1300.0},
        {DSP::kShiftSingle, -300.0f, 700.0, 700.0},
        {DSP::kShiftDual, 300.0f, 1300.0, 700.0},
    };
    for (const Case& c : cases) {
        DSP dsp(rate, 2, 0, 2, nullptr, 512);
        Prepare(dsp, c.mode, c.carrier, 0.3f);
        const Signals out = RunDSP(dsp, {in, in}, 2);
        for (long ch = 0; ch < 2; ++ch) {
            const double want = ch == 0 ? c.leftLine : c.rightLine, other = 2000.0 - want;
            const double kept = Level(out[ch], from, len, want, rate);
            EXPECT_NEAR(kept, 0.5, 0.05) << c.mode << " " << c.carrier << " channel " << ch;
            EXPECT_LT(Db(Level(out[ch], from, len, other, rate) / kept), -30.0)
                << "the other sideband is suppressed: " << c.mode << " " << c.carrier << " channel " << ch;
        }
    }
}

TEST(RingFreqShiftDSPTest, StereoWidthSetsTheRightCarrier) {
    const Signal in = Sine(440.0, 44100.0, 8192);
    // Ring sine at width 0.5: the right carrier is the left one inverted.
    DSP ring(44100.0f, 2, 0, 2, nullptr, 512);
    Prepare(ring, DSP::kRingSine, 200.0f, 0.5f);
    const Signals r = RunDSP(ring, {in, in}, 2);
    for (size_t i = 0; i < in.size(); i += 37) EXPECT_NEAR(r[1][i], -r[0][i], 1e-5f) << i;
    // Single shift at width 0: both channels identical.
    DSP shift(44100.0f, 2, 0, 2, nullptr, 512);
    Prepare(shift, DSP::kShiftSingle, 200.0f, 0.0f);
    const Signals s = RunDSP(shift, {in, in}, 2);
    for (size_t i = 0; i < in.size(); i += 37) EXPECT_NEAR(s[1][i], s[0][i], 1e-6f) << i;
}

TEST(RingFreqShiftDSPTest, StereoVectorPathMatchesTheMonoPath) {
    // A stereo pair runs its four all-pass chains as one vector, a single
    // output runs them one by one: the left channel must come out the same.
    // Without feedback the stereo pair's frames go through the chains as a
    // wave, six frames at once: blocks shorter than that, and just longer,
    // must fill and drain it without losing or repeating a frame.
    const Signal in = Sine(900.0, 44100.0, 16384, 0.7);
    for (const float feedback : {0.6f, 0.0f})
        for (const size_t block : {size_t{512}, size_t{1}, size_t{5}, size_t{7}})
            for (const long mode : {DSP::kShiftSingle, DSP::kShiftDual}) {
                DSP mono(44100.0f, 1, 0, 1, nullptr, 512), stereo(44100.0f, 2, 0, 2, nullptr, 512);
                for (DSP* dsp : {&mono, &stereo}) {
                    Prepare(*dsp, mode, 250.0f, 0.4f);
                    dsp->SetParameter(DSP::kFeedback, feedback);
                    dsp->SetParameter(DSP::kLowCut, 300.0f);
                    dsp->SetParameter(DSP::kHighCut, 3000.0f);
                }
                const Signal a = RunDSP(mono, {in}, 1, block)[0];
                const Signal b = RunDSP(stereo, {in, in}, 2, block)[0];
                for (size_t i = 0; i < a.size(); ++i)
                    ASSERT_NEAR(a[i], b[i], 1e-5f) << "feedback " << feedback << ", blocks of " << block << ", mode "
                                                   << mode << " at " << i;
            }
}

TEST(RingFreqShiftDSPTest, SidechainCarriesTheModulation) {
    DSP dsp(48000.0f, 2, 2, 2, nullptr, 512);
    Prepare(dsp, DSP::kRingSidechain, 0.0f);
    const size_t n = 48000;
    const Signal in = Sine(1000.0, 48000.0, n), side = Sine(250.0, 48000.0, n, 1.0);
    const Signal out = RunDSP(dsp, {in, in, side, side}, 2)[0];
    EXPECT_NEAR(Level(out, n / 2, n / 4, 1250.0, 48000.0), 0.25, 0.02);
    EXPECT_NEAR(Level(out, n / 2, n / 4, 750.0, 48000.0), 0.25, 0.02);
}

TEST(RingFreqShiftDSPTest, ChannelSetsAndTheMonoInput) {
    EXPECT_THROW(DSP(44100.0f, 2, 0, 1, nullptr, 512), GSysMemoryException);
    EXPECT_THROW(DSP(44100.0f, 3, 0, 3, nullptr, 512), GSysMemoryException);
    EXPECT_THROW(DSP(44100.0f, 1, 0, 0, nullptr, 512), GSysMemoryException);
    DSP mono(44100.0f, 1, 0, 2, nullptr, 512);
    Prepare(mono, DSP::kShiftSingle, 100.0f, 0.0f);
    const Signals out = RunDSP(mono, {Sine(500.0, 44100.0, 8192)}, 2);
    double energy = 0;
    for (size_t i = 0; i < out[0].size(); ++i) {
        EXPECT_NEAR(out[1][i], out[0][i], 1e-6f) << i;
        energy += out[0][i] * out[0][i];
    }
    EXPECT_GT(energy, 100.0) << "the mono input reaches both outputs";
}

TEST(RingFreqShiftDSPTest, DryPathIsDelayedByTheReportedLatency) {
    // Fully dry: the output is the input through the rate converters alone,
    // so a tone well inside the band comes out the reported frames later.
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        DSP dsp(rate, 1, 0, 1, nullptr, 256);
        dsp.SetParameter(DSP::kDryWet, 0.0f);
        const Signal in = Sine(700.0, rate, 8192);
        const Signal out = RunDSP(dsp, {in}, 1, 256)[0];
        const long latency = dsp.GetLatencyFrames();
        EXPECT_EQ(latency == 0, rate == 96000.0f) << rate;
        for (size_t i = 1000; i < in.size(); i += 13) ASSERT_NEAR(out[i], in[i - latency], 2e-3f) << rate << " at " << i;
    }
}

TEST(RingFreqShiftDSPTest, ModulationAmountsNeedTheirSourceSwitchedOn) {
    // Each amount at full against none: with its source off the output is
    // the same sample for sample, with it on it differs.
    struct Case { unsigned long amount, source; };
    const Case cases[] = {{DSP::kEnvToOsc, DSP::kEnvOn}, {DSP::kEnvToDryWet, DSP::kEnvOn},
                          {DSP::kLfoToOsc, DSP::kLfoOn}, {DSP::kLfoToDryWet, DSP::kLfoOn}};
    const Signal in = Sine(700.0, 44100.0, 8192, 0.8);
    auto run = [&](const Case& c, float amount, float source) {
        DSP dsp(44100.0f, 1, 0, 1, nullptr, 512);
        Prepare(dsp, DSP::kRingSine, 300.0f);
        dsp.SetParameter(DSP::kDryWet, 0.5f);
        dsp.SetParameter(DSP::kLfoRateHz, 5.0f);
        dsp.SetParameter(c.amount, amount);
        dsp.SetParameter(c.source, source);
        return RunDSP(dsp, {in}, 1)[0];
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c, 1.0f, 0.0f), run(c, 0.0f, 0.0f)) << c.amount;
        EXPECT_NE(run(c, 1.0f, 1.0f), run(c, 0.0f, 1.0f)) << c.amount;
    }
}

TEST(RingFreqShiftDSPTest, DelayTimeNeverFallsBelowTwoSamples) {
    DSP dsp(44100.0f, 2, 0, 2, nullptr, 512);
    struct Case { float ms; float samples; };
    for (const Case c : {Case{0.0f, 2.0f}, Case{0.01f, 2.0f}, Case{10.0f, 882.0f}, Case{-5.0f, 2.0f}}) {
        dsp.SetParameter(DSP::kDelayTimeMs, c.ms);
        EXPECT_FLOAT_EQ(dsp.GetDelayTime(), c.samples) << c.ms;
    }
}

TEST(RingFreqShiftDSPTest, DelayAmountEchoesTheWetSignal) {
    // Ring sine with a 100 ms echo at full amount: a burst comes back later.
    DSP dsp(44100.0f, 1, 0, 1, nullptr, 512);
    Prepare(dsp, DSP::kRingSine, 1000.0f);
    dsp.SetParameter(DSP::kDelayAmount, 1.0f);
    dsp.SetParameter(DSP::kDelayTimeMs, 100.0f);
    Signal in = Sine(300.0, 44100.0, 22050);
    std::fill(in.begin() + 2205, in.end(), 0.0f);  // 50 ms of tone
    const Signal out = RunDSP(dsp, {in}, 1)[0];
    auto peakIn = [&](size_t a, size_t b) {
        float m = 0;
        for (size_t i = a; i < b; ++i) m = std::max(m, std::fabs(out[i]));
        return m;
    };
    EXPECT_LT(peakIn(0, 2000), 0.01f) << "only the echo is heard";
    EXPECT_GT(peakIn(4410 + 600, 4410 + 2000), 0.1f) << "the echo arrives after 100 ms";
}

TEST(RingFreqShiftDSPTest, HostileInputAndSettingsStayFinite) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    struct Case { const char* name; float a, b; };
    const Case signals[] = {{"silence", 0, 0}, {"dc", 1, 1}, {"square", 1, -1}, {"nan", nan, 0.5f},
                            {"inf", inf, -inf}, {"huge", big, -big}, {"denormal", 1e-40f, -1e-40f}};
    for (long mode = 0; mode <= 4; ++mode) {
        for (const Case& c : signals) {
            DSP dsp(44100.0f, 2, 2, 2, nullptr, 512);
            Prepare(dsp, mode, 4000.0f, 0.7f);
            dsp.SetParameter(DSP::kFeedback, 1.0f);
            dsp.SetParameter(DSP::kDelayAmount, 0.5f);
            dsp.SetParameter(DSP::kDelayTimeMs, 3.0f);
            dsp.SetParameter(DSP::kLowCut, 500.0f);
            dsp.SetParameter(DSP::kHighCut, 500.0f);  // a 10 Hz wide band
            dsp.SetParameter(DSP::kEnvOn, 1.0f);
            dsp.SetParameter(DSP::kEnvToOsc, 1.0f);
            dsp.SetParameter(DSP::kLfoOn, 1.0f);
            dsp.SetParameter(DSP::kLfoToDryWet, -1.0f);
            dsp.SetParameter(DSP::kLfoRateHz, 20.0f);
            dsp.SetParameter(40, nan);  // beyond the table: ignored
            Signal x(4096);
            for (size_t i = 0; i < x.size(); ++i) x[i] = (i / 50) % 2 ? c.b : c.a;
            const Signals out = RunDSP(dsp, {x, x, x, x}, 2);
            for (const Signal& s : out)
                for (size_t i = 0; i < s.size(); ++i) ASSERT_TRUE(std::isfinite(s[i])) << c.name << " mode " << mode;
        }
    }
}

TEST(RingFreqShiftDSPTest, EnvelopeDisplayFallsToZeroWhenBlocksStop) {
    DSP dsp(44100.0f, 2, 0, 2, nullptr, 512);
    dsp.SetParameter(DSP::kEnvOn, 1.0f);
    auto read = [&](bool swap) {
        uint32_t word = 0;
        std::memcpy(&word, dsp.GetData(DSP::kEnvelopeDisplay, 4, 0, swap), 4);
        return word;
    };
    auto asFloat = [](uint32_t word) {
        float v;
        std::memcpy(&v, &word, 4);
        return v;
    };
    EXPECT_EQ(asFloat(read(false)), 0.0f) << "nothing processed yet";
    const Signal dc(2048, 0.4f);
    RunDSP(dsp, {dc, dc}, 2);
    const uint32_t plain = read(false);
    EXPECT_NEAR(asFloat(plain), 0.8f, 1e-6f) << "the follower's peak of the summed channels";
    EXPECT_EQ(read(true), __builtin_bswap32(plain));
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_EQ(asFloat(read(false)), 0.0f);
}

TEST(RingFreqShiftDSPTest, ConcurrencyParametersArriveWhileBlocksRun) {
    // The caller's thread changes every parameter while the audio thread
    // processes: the hand-over is lock-free and every block stays finite.
    DSP dsp(44100.0f, 2, 0, 2, nullptr, 256);
    std::atomic<bool> done{false};
    std::thread caller([&] {
        for (int round = 0; !done.load(); ++round)
            for (unsigned long index = 0; index < DSP::kParameterCount; ++index) {
                const float value = index == DSP::kOperatingMode ? static_cast<float>(round % 4)
                                                                 : static_cast<float>((round * 7 + index) % 10) / 10.0f;
                dsp.SetParameter(index, value);
                (void)dsp.GetOscillatorFrequency();
                (void)dsp.GetDelayTime();
            }
    });
    const Signal in = Sine(500.0, 44100.0, 256);
    for (int block = 0; block < 400; ++block) {
        const Signals out = RunDSP(dsp, {in, in}, 2, 256);
        for (const Signal& s : out)
            for (const float x : s) ASSERT_TRUE(std::isfinite(x)) << "block " << block;
        (void)dsp.GetData(DSP::kEnvelopeDisplay, 4, 0, false);
    }
    done.store(true);
    caller.join();
}

// ---- The shell ----

class RingFreqShiftShellTest : public ModulationShellTest {};

TEST_F(RingFreqShiftShellTest, RoutesEachParameterToItsDspNumber) {
    struct Case { long index; long parameter; };
    const Case cases[] = {{P::kFrequency, DSP::kFrequency},   {P::kShiftMode, DSP::kFrequencyCurve},
                          {P::kOperatingMode, DSP::kOperatingMode}, {P::kDryWet, DSP::kDryWet},
                          {P::kLfoSymmetry, DSP::kLfoSymmetry}, {P::kDelayAmount, DSP::kDelayAmount},
                          {P::kLowCut, DSP::kLowCut},         {P::kHighCut, DSP::kHighCut},
                          {P::kLfoRate, DSP::kLfoRateHz},     {P::kDelayTime, DSP::kDelayTimeMs},
                          {P::kLfoSync, CRingFreqShiftShell::kNotForDsp},
                          {P::kDelaySync, CRingFreqShiftShell::kNotForDsp},
                          {P::kMixCaption, DSP::kParameterCount}, {3, DSP::kParameterCount}};
    for (const Case& c : cases) EXPECT_EQ(CRingFreqShiftShell::DspParameterOf(c.index), c.parameter) << c.index;
}

TEST_F(RingFreqShiftShellTest, DialTextKeepsFourFiguresOrSo) {
    struct Case { float hz; const char* text; };
    const Case cases[] = {{-1000.4f, "-1000 Hz"}, {56.789f, "56.79 Hz"}, {150.0f, "150.0 Hz"}, {0.5f, "0.500 Hz"},
                          {5000.0f, "5000 Hz"},   {-15.81f, "-15.81 Hz"}, {0.0f, "0.000 Hz"}, {-99.99f, "-99.99 Hz"}};
    for (const Case& c : cases) EXPECT_EQ(CRingFreqShiftShell::FrequencyText(c.hz), c.text) << c.hz;
}

TEST_F(RingFreqShiftShellTest, StartsOnItsDefaultsAndShowsTheFrequency) {
    auto shell = Start<CRingFreqShiftShell>(host, 2, 2);
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->GetControllerCount(), 32);
    EXPECT_EQ(shell->GetController(0), nullptr);
    EXPECT_EQ(shell->GetController(3), nullptr);
    EXPECT_EQ(shell->GetController(32), nullptr);
    struct Case { long index; float value; };
    for (const Case c : {Case{P::kFrequency, -0.7f}, Case{P::kShiftMode, 1.0f}, Case{P::kOperatingMode, 2.0f},
                         Case{P::kStereoWidth, 0.25f}, Case{P::kDryWet, 1.0f}, Case{P::kLowCut, 20.0f},
                         Case{P::kHighCut, 10000.0f}, Case{P::kFeedback, 0.0f}})
        EXPECT_NEAR(shell->GetController(c.index)->GetValue(), c.value, 1e-3f) << c.index;
    const double expected = (std::pow(10.0, -3.5) - std::pow(10.0, 3.5)) / (1e5 - 1e-5) * 5000.0;
    EXPECT_NEAR(shell->GetDSP()->GetOscillatorFrequency(), expected, 0.05);
    EXPECT_EQ(shell->GetPerformance(), 19.0f);
    EXPECT_EQ(shell->GetDelaySamples(), shell->GetDSP()->GetLatencyFrames());
    EXPECT_GT(shell->GetDelaySamples(), 0) << "oversampled at 44.1 kHz";
}

TEST_F(RingFreqShiftShellTest, OperatingModeSetsThePerformanceValue) {
    auto shell = Start<CRingFreqShiftShell>(host, 2, 2);
    ASSERT_TRUE(shell);
    struct Case { float mode; float performance; };
    for (const Case c : {Case{1, 15}, Case{0, 13}, Case{3, 19}, Case{2, 19}}) {
        shell->GetController(P::kOperatingMode)->SetValue(c.mode, kReasonUser, nullptr);
        EXPECT_EQ(shell->GetPerformance(), c.performance) << c.mode;
    }
}

TEST_F(RingFreqShiftShellTest, DelayTimeReachesTheDspInSamples) {
    auto shell = Start<CRingFreqShiftShell>(host, 2, 2);
    ASSERT_TRUE(shell);
    CCTRLController* time = shell->GetController(P::kDelayTime);
    time->SetValue(500.0f, kReasonUser, nullptr);
    const float ms = time->GetValue();
    EXPECT_NEAR(shell->GetDSP()->GetDelayTime(), ms * 0.001f * 88200.0f, 0.5f) << "processing rate 88.2 kHz";
    time->SetValue(0.0f, kReasonUser, nullptr);
    EXPECT_FLOAT_EQ(shell->GetDSP()->GetDelayTime(), 2.0f);
}

TEST_F(RingFreqShiftShellTest, LowCutAndHighCutStayInOrder) {
    auto shell = Start<CRingFreqShiftShell>(host, 2, 2);
    ASSERT_TRUE(shell);
    CCTRLController* low = shell->GetController(P::kLowCut);
    CCTRLController* high = shell->GetController(P::kHighCut);
    low->SetValue(15000.0f, kReasonUser, nullptr);
    EXPECT_LE(low->GetCurrentStep(), high->GetCurrentStep());
    high->SetValue(100.0f, kReasonUser, nullptr);
    EXPECT_LE(low->GetCurrentStep(), high->GetCurrentStep());
    EXPECT_NEAR(high->GetValue(), 100.0f, 10.0f);
}

TEST_F(RingFreqShiftShellTest, SettingsRoundTripAndLoadUnsynced) {
    auto shell = Start<CRingFreqShiftShell>(host, 2, 2);
    ASSERT_TRUE(shell);
    shell->GetController(P::kFeedback)->SetValue(0.6f, kReasonUser, nullptr);
    shell->GetController(P::kOperatingMode)->SetValue(0.0f, kReasonUser, nullptr);
    shell->GetController(P::kLfoSync)->SetValue(1.0f, kReasonUser, nullptr);
    shell->GetController(P::kDelaySync)->SetValue(1.0f, kReasonUser, nullptr);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    ASSERT_GT(setting.size(), 0u);
    shell->ExportSetting(setting.data());

    CTestHost otherHost;
    auto other = Start<CRingFreqShiftShell>(otherHost, 2, 2);
    ASSERT_TRUE(other);
    // Damaged settings are refused and change nothing.
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    EXPECT_FALSE(other->ImportSetting(nullptr, 0, 0));
    EXPECT_EQ(other->GetController(P::kFeedback)->GetValue(), 0.0f);
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    EXPECT_NEAR(other->GetController(P::kFeedback)->GetValue(), 0.6f, 0.01f);
    EXPECT_EQ(other->GetController(P::kOperatingMode)->GetValue(), 0.0f);
    EXPECT_EQ(other->GetController(P::kLfoSync)->GetValue(), 0.0f) << "a loaded setting never starts synced";
    EXPECT_EQ(other->GetController(P::kDelaySync)->GetValue(), 0.0f);
}

TEST_F(RingFreqShiftShellTest, EnvelopeDisplayIsOfferedThroughTheShell) {
    auto shell = Start<CRingFreqShiftShell>(host, 2, 2);
    ASSERT_TRUE(shell);
    CDataExchange* exchange = shell->GetDSPObject();
    ASSERT_EQ(exchange, static_cast<CDataExchange*>(shell->GetDSP()));
    const Signal dc(1024, 0.5f);
    Run(*shell, {dc, dc, dc, dc}, 2);
    float v = 0;
    std::memcpy(&v, exchange->GetData(DSP::kEnvelopeDisplay, 4, 0, false), 4);
    EXPECT_GT(v, 0.0f);
}

}  // namespace
