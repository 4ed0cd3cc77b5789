// The channel EQ base through its two faces: the controller table of each
// variant, the gain-Q coupling, the signal path against filter designs
// computed here, the linear-phase delay, and the tail and latency figures.

#include <complex>
#include <random>
#include <string>

#include "dsp/biquad_chain.h"
#include "platform/accelerate/real_fft.h"
#include "plugin-framework/menu_controllers.h"
#include "plugins/eq-filter/channel-eq/channel_eq_dependencies.h"
#include "tests/plugins/eq-filter/channel-eq/channel_eq_test_support.h"

namespace {

using namespace channel_eq_test;
using std::numbers::pi;
constexpr long kEq = CMultiBandEQShell::kPlugInId;
constexpr long kLinear = CLinearPhaseMultiBandEQShell::kPlugInId;

// A peak section: 1 + g·BP(s), BP(s) = (s/Q')/(s² + s/Q' + 1), mapped by the
// bilinear transform warped at the centre, with Q' = Q·θ/tan θ (θ = π f0/fs)
// so that the digital bandwidth matches the analog one. Cuts divide Q by
// the linear gain so that boost and cut mirror each other.
double PeakGainDb(double f, double f0, double gainDb, double q, double rate) {
    const double theta = pi * f0 / rate;
    const double g = std::pow(10.0, gainDb / 20.0) - 1.0;
    const double qe = (g < 0.0 ? q * (g + 1.0) : q) * theta / std::tan(theta);
    const std::complex<double> s(0.0, std::tan(pi * f / rate) / std::tan(theta));
    const std::complex<double> h = 1.0 + g * (s / qe) / (s * s + s / qe + 1.0);
    return 20.0 * std::log10(std::abs(h));
}

// A fourth-order Butterworth high-pass at fc through the bilinear transform
// warped at fc: |H|² = Ω⁸ / (1 + Ω⁸).
double ButterworthHighPass4Db(double f, double fc, double rate) {
    const double w = std::tan(pi * f / rate) / std::tan(pi * fc / rate);
    return 10.0 * std::log10(std::pow(w, 8) / (1.0 + std::pow(w, 8)));
}

std::vector<long> PresentControllers(CPlugInShell& shell) {
    std::vector<long> present;
    for (long i = 0; i < shell.GetControllerCount(); ++i)
        if (shell.GetController(i)) present.push_back(i);
    return present;
}

class ChannelEqShellTest : public ChannelEqFixture {};

TEST_F(ChannelEqShellTest, ControllerSetsOfTheThreeVariants) {
    auto eight = Start(kEq, 0);
    ASSERT_NE(eight, nullptr);
    EXPECT_STREQ(eight->GetLongName(), "Trennik");
    EXPECT_EQ(eight->GetControllerCount(), 58);
    EXPECT_EQ(eight->GetParameterCount(), 45);
    std::vector<long> all;
    for (long i = 1; i <= 57; ++i)
        if (i != 44 && i != 45) all.push_back(i);
    EXPECT_EQ(PresentControllers(*eight), all);
    EXPECT_EQ(eight->GetController(58), nullptr);
    EXPECT_EQ(eight->GetController(-1), nullptr);

    auto four = Start(kEq, 1);
    ASSERT_NE(four, nullptr);
    EXPECT_STREQ(four->GetLongName(), "Formavel");
    std::vector<long> expected;
    for (long i : {5, 6, 7, 8}) expected.push_back(i);
    for (long i = 13; i <= 20; ++i) expected.push_back(i);
    for (long i : {25, 26, 27, 28}) expected.push_back(i);
    for (long i = 33; i <= 44; ++i) expected.push_back(i);
    for (long i : {47, 48}) expected.push_back(i);
    EXPECT_EQ(PresentControllers(*four), expected);
    // The reduced host sees the four frequencies and gains and the analyser switch.
    std::vector<long> visible;
    for (long i : expected)
        if (!four->GetController(i)->IsHidden()) visible.push_back(i);
    EXPECT_EQ(visible, (std::vector<long>{6, 7, 14, 15, 18, 19, 26, 27, 34}));
    EXPECT_TRUE(four->GetController(42)->IsFixed());
    EXPECT_EQ(Value(*four, 42), 1.0f);
    EXPECT_EQ(Value(*four, 14), 250.0f);

    auto linear = Start(kLinear);
    ASSERT_NE(linear, nullptr);
    EXPECT_STREQ(linear->GetLongName(), "Strevanta");
    EXPECT_EQ(PresentControllers(*linear), all);
    // Finer gain steps in the linear-phase face.
    EXPECT_EQ(linear->GetController(7)->GetStepCount(), 480);
    EXPECT_EQ(eight->GetController(7)->GetStepCount(), 96);
}

TEST_F(ChannelEqShellTest, NamesMenusAndDefaults) {
    auto shell = Start(kEq);
    ASSERT_NE(shell, nullptr);
    struct Row { long index; const char* name; float value; };
    const Row rows[] = {
        {1, "Sobrel On/Off", 0}, {2, "Sobrel Frequency", 30}, {3, "Sobrel Slope", 4}, {5, "Low Shelf On/Off", 1},
        {14, "Peak 2 Frequency", 500}, {22, "Peak 4 Frequency", 3500}, {26, "High Shelf Frequency", 10000},
        {30, "Tipsel Frequency", 17000}, {31, "Tipsel Slope", 2}, {33, "Master  Gain", 0},
        {35, "Analyzer Resolution", 10.0f}, {38, "Band Select", -1}, {39, "Analyzer Position", 2},
        {41, "Analyzer Decay", 10}, {43, "Gain-Q Couple Strength", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_STREQ(shell->GetController(row.index)->GetLongName(), row.name);
        EXPECT_NEAR(Value(*shell, row.index), row.value, std::fabs(row.value) * 0.005f + 1e-6f);
    }
    auto* slope = dynamic_cast<CCTRLMenu*>(shell->GetController(3));
    ASSERT_NE(slope, nullptr);
    const float orders[] = {1, 2, 3, 4, 6, 8};
    for (long i = 0; i < 6; ++i) {
        float v = 0.0f;
        slope->StepToValue(i, &v);
        EXPECT_EQ(v, orders[i]);
    }
    // The whole part of the resolution is the FFT order, the tenths the overlap.
    struct Resolution { float value; long order; long overlap; };
    for (const Resolution r : {Resolution{12.2f, 12, 4}, Resolution{11.1f, 11, 2}, Resolution{10.0f, 10, 1}}) {
        Set(*shell, 35, r.value);
        EXPECT_EQ(shell->GetAnalyzerOrder(), r.order);
        EXPECT_EQ(shell->GetAnalyzerOverlap(), r.overlap);
    }
}

TEST_F(ChannelEqShellTest, GainQCoupling) {
    EXPECT_NEAR(GainQMultiplier(24.0f, 1.0f, 1.0f), 5.68f, 1e-5f);
    EXPECT_NEAR(GainQMultiplier(-12.0f, 1.0f, 3.0f), 1.0f + 3.0f * 12.0f * 0.1275f, 1e-5f);

    auto shell = Start(kEq);
    ASSERT_NE(shell, nullptr);
    // Coupling off: the real Q follows the Q step for step, the gain leaves it.
    Set(*shell, 12, 2.0f);
    EXPECT_EQ(shell->GetController(46)->GetStep(), shell->GetController(12)->GetStep());
    Set(*shell, 11, 12.0f);
    EXPECT_EQ(shell->GetController(46)->GetStep(), shell->GetController(12)->GetStep());

    // Turning it on at medium with +12 dB and Q 1 narrows the user's Q so the
    // real Q stays at 1.
    Set(*shell, 12, 1.0f);
    const float realBefore = Value(*shell, 46);
    Set(*shell, 43, 1.0f);
    Set(*shell, 42, 1.0f);
    EXPECT_NEAR(Value(*shell, 12), 1.0f / (1.0f + 12.0f * 0.1275f), 0.03f);
    EXPECT_NEAR(Value(*shell, 46), realBefore, realBefore * 0.03f);

    // With coupling on, +24 dB at Q 1 makes the real Q 5.68 (to the step).
    Set(*shell, 12, 1.0f);
    Set(*shell, 11, 24.0f);
    EXPECT_NEAR(Value(*shell, 46), Value(*shell, 12) * 5.68f, 5.68f * 0.03f);
}

TEST_F(ChannelEqShellTest, DefaultsPassTheInputWithoutTail) {
    auto shell = Start(kEq);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetTailLength(), 0);
    EXPECT_EQ(shell->GetDelaySamples(), 0);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> noise(20000);
    for (float& x : noise) x = uniform(random);
    const Signal out = Process(*shell, {noise, noise});
    for (size_t i = 0; i < noise.size(); ++i) ASSERT_NEAR(out[1][i], noise[i], 1e-5f) << i;

    // A band with gain makes a tail of 0.2 s; back at 0 dB there is none.
    Set(*shell, 15, 6.0f);
    EXPECT_EQ(shell->GetTailLength(), static_cast<long>(0.2f * 44100.0f));
    Set(*shell, 15, 0.0f);
    EXPECT_EQ(shell->GetTailLength(), 0);
}

TEST_F(ChannelEqShellTest, PeakMatchesItsDesign) {
    constexpr float kRate = 44100.0f;
    auto shell = Start(kEq, 0, 2, kRate);
    ASSERT_NE(shell, nullptr);
    Set(*shell, 14, 1000.0f);
    Set(*shell, 15, 6.0f);
    Set(*shell, 16, 2.0f);
    const double f0 = Value(*shell, 14), q = Value(*shell, 47);
    for (float hz : {100.0f, 600.0f, float(f0), 1500.0f, 5000.0f}) {
        SCOPED_TRACE(hz);
        EXPECT_NEAR(SineGainDb(*shell, hz, kRate), PeakGainDb(hz, f0, 6.0, q, kRate), 0.05);
    }
    // A cut mirrors the boost.
    Set(*shell, 15, -6.0f);
    EXPECT_NEAR(SineGainDb(*shell, 700.0f, kRate), PeakGainDb(700.0, f0, -6.0, q, kRate), 0.05);
    EXPECT_NEAR(SineGainDb(*shell, 700.0f, kRate), -PeakGainDb(700.0, f0, 6.0, q, kRate), 0.05);
}

TEST_F(ChannelEqShellTest, LowCut24dBPerOctaveIsAFourthOrderButterworth) {
    constexpr float kRate = 48000.0f;
    auto shell = Start(kEq, 0, 2, kRate);
    ASSERT_NE(shell, nullptr);
    Set(*shell, 2, 200.0f);
    Set(*shell, 3, 4.0f);
    Set(*shell, 1, 1.0f);
    const double fc = Value(*shell, 2);
    for (float hz : {50.0f, 100.0f, float(fc), 300.0f, 1000.0f}) {
        SCOPED_TRACE(hz);
        EXPECT_NEAR(SineGainDb(*shell, hz, kRate), ButterworthHighPass4Db(hz, fc, kRate), 0.2);
    }
    // 18 dB/Oct uses two sections; a frequency change afterwards keeps it.
    Set(*shell, 3, 3.0f);
    EXPECT_TRUE(shell->GetDesignChain().GetBand(0, 1)->active != 0);
    EXPECT_FALSE(shell->GetDesignChain().GetBand(0, 2)->active > 0);
    Set(*shell, 2, 400.0f);
    const double slope = SineGainDb(*shell, 50.0f, kRate) - SineGainDb(*shell, 25.0f, kRate);
    EXPECT_NEAR(slope, 18.0, 0.5);
}

TEST_F(ChannelEqShellTest, LinearPhaseDefaultsDelayTheInputByTheLatency) {
    auto shell = Start(kLinear, 0, 2, 44100.0f);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetChainRate(), 88200);
    EXPECT_EQ(shell->GetDesignOrder(), 12);
    EXPECT_EQ(shell->GetTailLength(), 5120);
    const long latency = shell->GetDelaySamples();
    EXPECT_GT(latency, 0);
    EXPECT_EQ(shell->GetLatency(), latency);
    // An impulse comes out at the latency, whole; the rest of the response
    // is design noise far below it.
    std::vector<float> impulse(16384, 0.0f);
    impulse[100] = 1.0f;
    const Signal response = Process(*shell, {impulse, impulse});
    double rest = 0.0;
    for (size_t i = 0; i < response[1].size(); ++i)
        if (i != static_cast<size_t>(100 + latency)) rest += double(response[1][i]) * response[1][i];
    EXPECT_NEAR(response[1][static_cast<size_t>(100 + latency)], 1.0f, 1e-3f);
    EXPECT_LT(rest, 1e-8);

    // Noise comes out as the delayed input to within -60 dB.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(-0.8f, 0.8f);
    std::vector<float> noise(30000);
    for (float& x : noise) x = uniform(random);
    shell->Reset();
    const Signal out = Process(*shell, {noise, noise});
    double error = 0.0, power = 0.0;
    for (size_t i = 0; i < noise.size(); ++i) {
        const float expected = i >= static_cast<size_t>(latency) ? noise[i - static_cast<size_t>(latency)] : 0.0f;
        error += double(out[0][i] - expected) * (out[0][i] - expected);
        power += double(expected) * expected;
    }
    EXPECT_LT(10.0 * std::log10(error / power), -100.0);
}

// The transforms are planned once per process: a second linear-phase shell
// at the same rate plans none and delays an impulse exactly as the first.
TEST_F(ChannelEqShellTest, ASecondLinearPhaseShellPlansNoTransformAndSoundsTheSame) {
    auto first = Start(kLinear, 0, 2, 48000.0f);
    ASSERT_NE(first, nullptr);
    const std::size_t plans = platform::accelerate::RealFft::SharedPlanCount();
    EXPECT_GT(plans, 0u);
    auto second = Start(kLinear, 0, 2, 48000.0f);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(platform::accelerate::RealFft::SharedPlanCount(), plans);

    std::vector<float> impulse(8192, 0.0f);
    impulse[7] = 1.0f;
    const Signal a = Process(*first, {impulse, impulse});
    const Signal b = Process(*second, {impulse, impulse});
    EXPECT_EQ(a, b);
    EXPECT_NEAR(a[0][static_cast<size_t>(7 + first->GetDelaySamples())], 1.0f, 1e-3f);
}

TEST_F(ChannelEqShellTest, LinearPhasePeakFollowsTheChainAtTwiceTheRate) {
    constexpr float kRate = 44100.0f;
    auto shell = Start(kLinear, 0, 2, kRate);
    ASSERT_NE(shell, nullptr);
    Set(*shell, 14, 1000.0f);
    Set(*shell, 15, 9.0f);
    Set(*shell, 16, 1.5f);
    const double f0 = Value(*shell, 14), q = Value(*shell, 47);
    for (float hz : {300.0f, float(f0), 2500.0f}) {
        SCOPED_TRACE(hz);
        EXPECT_NEAR(SineGainDb(*shell, hz, kRate), PeakGainDb(hz, f0, 9.0, q, 2.0 * kRate), 0.1);
    }
}

TEST_F(ChannelEqShellTest, LinearPhaseOrderAtOtherRates) {
    // The design order is log2(rate / 40000) truncated toward zero, plus 12.
    struct Case { float rate; long chainRate; long order; long tail; };
    for (const Case c : {Case{96000.0f, 96000, 13, 8192 + 1024}, Case{48000.0f, 96000, 12, 4096 + 1024},
                         Case{22050.0f, 44100, 12, 4096 + 1024}, Case{192000.0f, 192000, 14, 16384 + 1024}}) {
        SCOPED_TRACE(c.rate);
        auto shell = Start(kLinear, 0, 2, c.rate);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->GetChainRate(), c.chainRate);
        EXPECT_EQ(shell->GetDesignOrder(), c.order);
        EXPECT_EQ(shell->GetTailLength(), c.tail);
    }
}

TEST_F(ChannelEqShellTest, MasterGainAndPerformance) {
    auto shell = Start(kEq);
    ASSERT_NE(shell, nullptr);
    Set(*shell, 33, -6.0f);
    EXPECT_NEAR(SineGainDb(*shell, 1000.0f, 44100.0f), -6.0, 0.01);
    // Analyser on at medium, one band with gain: 2 · 2 + 1.
    Set(*shell, 34, 1.0f);
    Set(*shell, 35, 11.1f);
    EXPECT_EQ(shell->GetPerformance(), 5.0f);
    auto linear = Start(kLinear);
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->GetPerformance(), 2.0f * 2.0f + 1.0f);
}

TEST_F(ChannelEqShellTest, ExtremeInputStaysFinite) {
    for (long id : {kEq, kLinear}) {
        auto shell = Start(id);
        ASSERT_NE(shell, nullptr);
        Set(*shell, 15, 24.0f);
        Set(*shell, 1, 1.0f);
        std::vector<float> square(8192), dc(8192, 1.0f);
        for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
        const Signal out = Process(*shell, {square, dc});
        for (const auto& channel : out)
            for (float x : channel) ASSERT_TRUE(std::isfinite(x));
    }
}

// Not-a-number, infinities and absurd levels reach an EQ from a faulty
// plug-in before it or a damaged file. Every band is tried at the ends of
// its ranges: the block that holds them comes out as from an EQ fed silence
// in their place (huge levels held at 10^6), and so does every block after,
// so nothing of them stays in the filters.
TEST_F(ChannelEqShellTest, UnusableSamplesLeaveNoTraceInTheFilters) {
    constexpr long kLimit = 1000000;
    struct Band { const char* name; long on, frequency, shape, q; bool cut; };
    const Band bands[] = {
        {"low cut", 1, 2, 3, 4, true},     {"low shelf", 5, 6, 7, 8, false},  {"peak 1", 9, 10, 11, 12, false},
        {"peak 2", 13, 14, 15, 16, false}, {"peak 3", 17, 18, 19, 20, false}, {"peak 4", 21, 22, 23, 24, false},
        {"high shelf", 25, 26, 27, 28, false}, {"high cut", 29, 30, 31, 32, true},
    };
    const float rate = 44100.0f;
    const size_t n = 8 * 512;
    const std::vector<float> tone = Sine(1000.0f, rate, n);
    // A lone NaN in one channel, a burst of every kind in the other.
    Signal bad = {tone, tone}, clean = {tone, tone};
    bad[0][700] = std::nanf("");
    clean[0][700] = 0.0f;
    const float burst[] = {std::nanf(""), INFINITY, -INFINITY, 3.0e38f, -3.0e38f, -std::nanf("")};
    for (size_t i = 0; i < 64; ++i) {
        const float x = burst[i % std::size(burst)];
        bad[1][1500 + i] = x;
        clean[1][1500 + i] = std::isfinite(x) ? std::clamp(x, -float(kLimit), float(kLimit)) : 0.0f;
    }
    for (const Band& band : bands) {
        for (long which : {band.frequency, band.shape, band.q}) {
            for (bool top : {false, true}) {
                SCOPED_TRACE(std::string(band.name) + (top ? " top of " : " bottom of ") + std::to_string(which));
                auto shell = Start(kEq), twin = Start(kEq);
                ASSERT_NE(shell, nullptr);
                ASSERT_NE(twin, nullptr);
                for (CPlugInShell* s : {static_cast<CPlugInShell*>(shell.get()), static_cast<CPlugInShell*>(twin.get())}) {
                    Set(*s, band.on, 1.0f);
                    // A flat band does nothing: the gain stands at its top unless it is the one tried.
                    if (!band.cut) s->SetParameterStep(band.shape, s->GetController(band.shape)->GetStepCount(), kReasonUser);
                    const long steps = s->GetController(which)->GetStepCount();
                    s->SetParameterStep(which, top ? steps : 0, kReasonUser);
                }
                const Signal got = Process(*shell, bad), expected = Process(*twin, clean);
                for (size_t c = 0; c < 2; ++c) {
                    for (size_t i = 0; i < n; ++i) {
                        ASSERT_TRUE(std::isfinite(got[c][i])) << "channel " << c << ", frame " << i;
                        ASSERT_NEAR(got[c][i], expected[c][i], 1e-5 * std::max(1.0f, std::fabs(expected[c][i])))
                            << "channel " << c << ", frame " << i;
                    }
                }
            }
        }
    }
    // The linear-phase face filters through the same guard.
    auto linear = Start(kLinear), twin = Start(kLinear);
    ASSERT_NE(linear, nullptr);
    ASSERT_NE(twin, nullptr);
    for (CPlugInShell* s : {static_cast<CPlugInShell*>(linear.get()), static_cast<CPlugInShell*>(twin.get())}) {
        Set(*s, 9, 1.0f);
        Set(*s, 11, 24.0f);
    }
    const Signal got = Process(*linear, bad), expected = Process(*twin, clean);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < n; ++i) ASSERT_NEAR(got[c][i], expected[c][i], 1e-4 * std::max(1.0f, std::fabs(expected[c][i]))) << "channel " << c << ", frame " << i;
}

}  // namespace
