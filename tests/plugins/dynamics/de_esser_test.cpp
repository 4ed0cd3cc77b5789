// The Sibrant de-esser: the cut against the band-pass response computed
// here from its definition, the trigger with its hysteresis, the monitor
// modes, clamping, hostile input and settings round trips.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/de_esser_shell.h"
#include "plugins/dynamics/dynamics_family.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using P = CDeEsserShell::Parameter;
constexpr float kRate = 44100.0f;
constexpr double kPi = 3.14159265358979323846;

std::vector<float> Sine(double hz, double amplitude, size_t n) {
    std::vector<float> v(n);
    for (size_t j = 0; j < n; ++j) v[j] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * j / kRate));
    return v;
}

std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

// One pass of the band pass b (1 - z^-2) / (1 + a1 z^-1 + a2 z^-2) at f,
// designed as the de-esser's bands are: K = cot w, Q = qScale (w / tan w),
// w = pi f0 / rate.
std::complex<double> BandPass(double f0, double qScale, double f) {
    const double w0 = kPi * f0 / kRate, k = 1.0 / std::tan(w0), q = qScale * w0 / std::tan(w0);
    const double d = k / q + 1.0 + k * k, b = (k / q) / d, a1 = 2.0 * (1.0 - k * k) / d, a2 = 1.0 - 2.0 * b;
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / kRate);
    return b * (1.0 - z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1);
}

// The gain of the full cut at f: x + t BP^2(x), t = 10^(dB/20) - 1.
double CutGain(double suppressionDb, double f0, double f) {
    const double t = std::pow(10.0, suppressionDb / 20.0) - 1.0;
    const std::complex<double> h = BandPass(f0, 1.2 * (1.0 + t), f);
    return std::abs(1.0 + t * h * h);
}

double Rms(const std::vector<float>& v, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t j = from; j < to; ++j) sum += static_cast<double>(v[j]) * v[j];
    return std::sqrt(sum / static_cast<double>(to - from));
}

class DeEsserTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CDeEsserShell> Start(long channels) {
        CPlugTab::ReplaceRows({{nullptr, 154, 0}, {nullptr, 199, 0}, {nullptr, 193, 0}, {nullptr, 194, 0},
                               {nullptr, 254, 0}, {nullptr, 180, 0}, {nullptr, 179, 0}, {nullptr, 157, 0},
                               {nullptr, 156, 0}, {nullptr, 176, 0}, {nullptr, CDeEsserShell::kPlugInId, 0}});
        EXPECT_TRUE(RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CDeEsserShell> shell(
            dynamic_cast<CDeEsserShell*>(CPlugTab::CreateByID(CDeEsserShell::kPlugInId)));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<std::vector<float>> Run(CPlugInShell& shell, std::vector<std::vector<float>> ins) {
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

    static long Activity(CPlugInShell& shell) { return shell.GetExchangeLong(CDeEsser::kActivity, 0, 2); }

    CTestHost host;
};

TEST_F(DeEsserTest, FixedCutFollowsTheSquaredBandPass) {
    // Monitor "Sup." holds the cut on, so the steady output of each sine is
    // the input times |1 + t BP^2| at its frequency.
    struct Case { float suppressionDb, centre; };
    for (const Case c : {Case{-12.0f, 6000.0f}, Case{-20.0f, 3000.0f}, Case{-3.0f, 10000.0f}}) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kSuppression, c.suppressionDb);
        shell->SetParameter(P::kSuppressionFrequency, c.centre);
        shell->SetParameter(P::kMonitor, CDeEsser::kMonitorSuppression);
        float centre = 0.0f;
        shell->GetParameter(P::kSuppressionFrequency, &centre);  // the controller's step nearest the wish
        for (double f : {0.5 * centre, 0.8 * centre, 1.0 * centre, 1.25 * centre, 1.8 * centre}) {
            f = std::round(f);  // whole cycles in the one-second window
            shell->ResetDSP();
            const std::vector<float> in = Sine(f, 0.5, 2 * static_cast<size_t>(kRate));
            const auto out = Run(*shell, {in})[0];
            const size_t from = static_cast<size_t>(kRate), to = in.size();
            const double expected = CutGain(c.suppressionDb, centre, f);
            EXPECT_NEAR(Rms(out, from, to) / Rms(in, from, to), expected, 2e-3 * expected)
                << c.suppressionDb << " dB at " << centre << " Hz, sine " << f;
        }
    }
}

TEST_F(DeEsserTest, TriggeredCutOnlyOnSibilance) {
    // Sensitivity 50 gives G = 2: a sine at the detector frequency stands at
    // twice the full-band level and triggers; a low sine never does.
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kSuppression, -12.0f);
    const size_t n = static_cast<size_t>(kRate);
    const auto outs = Run(*shell, {Sine(6000.0, 0.5, n), Sine(500.0, 0.5, n)});
    const double sibilant = Rms(outs[0], n / 2, n) / Rms(Sine(6000.0, 0.5, n), n / 2, n);
    EXPECT_NEAR(sibilant, CutGain(-12.0, 6000.0, 6000.0), 2e-3);
    EXPECT_NEAR(sibilant, std::pow(10.0, -12.0 / 20.0), 2e-3) << "the full depth at the centre";
    // The onset of the low sine is broadband and may trigger for a moment;
    // once the fade has closed the low sine passes untouched.
    const auto low = Sine(500.0, 0.5, n);
    for (size_t j = n / 4; j < n; ++j) ASSERT_NEAR(outs[1][j], low[j], 1e-6f) << j;
    EXPECT_EQ(Activity(*shell), 1) << "the light shows any channel's cut";

    auto quiet = Start(1);
    ASSERT_NE(quiet, nullptr);
    Run(*quiet, {low});
    EXPECT_EQ(Activity(*quiet), 0);
}

TEST_F(DeEsserTest, SuppressionZeroPassesTheInput) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kSuppression, 0.0f);
    shell->SetParameter(P::kSensitivity, 1000.0f);
    std::vector<float> in = Noise(20000, 5);
    const auto sibilant = Sine(6000.0, 0.9, in.size());
    for (size_t j = 0; j < in.size(); ++j) in[j] = 0.1f * in[j] + sibilant[j];
    const auto out = Run(*shell, {in})[0];
    for (size_t j = 0; j < in.size(); ++j) ASSERT_NEAR(out[j], in[j], 1e-6f) << j;
    EXPECT_EQ(Activity(*shell), 1) << "the detector still triggers; there is nothing to cut";
}

TEST_F(DeEsserTest, TriggerHoldsItsStateBetweenTheTwoThresholds) {
    // A 300 Hz sine as loud as the sibilant one doubles the full-band peak:
    // the band then stands at about 1.0 times it, between 1/1.4 and 1.4.
    const size_t n = static_cast<size_t>(kRate / 2);
    std::vector<float> between = Sine(6000.0, 0.4, n);
    const auto low = Sine(300.0, 0.4, n);
    for (size_t j = 0; j < n; ++j) between[j] += low[j];

    auto fromActive = Start(1);
    ASSERT_NE(fromActive, nullptr);
    Run(*fromActive, {Sine(6000.0, 0.4, n)});
    ASSERT_EQ(Activity(*fromActive), 1);
    Run(*fromActive, {between});
    EXPECT_EQ(Activity(*fromActive), 1) << "an active trigger stays active";

    auto fromQuiet = Start(1);
    ASSERT_NE(fromQuiet, nullptr);
    Run(*fromQuiet, {between});
    EXPECT_EQ(Activity(*fromQuiet), 0) << "an inactive trigger stays inactive";
}

TEST_F(DeEsserTest, MonitorModes) {
    const size_t n = static_cast<size_t>(kRate);
    // "Det.": the detector band at unity, the sensitivity gain taken out.
    for (double f : {3000.0, 6000.0, 9000.0}) {
        auto shell = Start(1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kMonitor, CDeEsser::kMonitorDetector);
        float centre = 0.0f;
        shell->GetParameter(P::kDetectorFrequency, &centre);
        const auto in = Sine(f, 0.5, n);
        const auto out = Run(*shell, {in})[0];
        const double expected = std::norm(BandPass(centre, 1.2, f));
        EXPECT_NEAR(Rms(out, n / 2, n) / Rms(in, n / 2, n), expected, 2e-3 * expected + 1e-5) << f;
    }
    // "Sens.": the processed signal times the cut's fade, silent until the
    // detector triggers; with smoothing 0 the fade switches at once.
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kMonitor, CDeEsser::kMonitorSensitivity);
    shell->SetParameter(P::kSmoothing, 0.0f);
    const auto silent = Run(*shell, {Sine(500.0, 0.5, n)})[0];
    for (size_t j = n / 4; j < n; ++j) ASSERT_EQ(silent[j], 0.0f) << j;  // past the onset
    const auto in = Sine(6000.0, 0.5, n);
    const auto out = Run(*shell, {in})[0];
    EXPECT_NEAR(Rms(out, n / 2, n) / Rms(in, n / 2, n), CutGain(-3.0, 6000.0, 6000.0), 2e-3);
}

TEST_F(DeEsserTest, OutOfRangeValuesAreClampedAndReported) {
    CDeEsser deEsser(kRate, 1, 1);
    EXPECT_EQ(deEsser.SetParameters(-3, 50, 6000, 6000, 10, 0, kRate), 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float sup, sens, supHz, detHz, smooth, monitor, rate; };
    for (const Case c : {Case{-30, 50, 6000, 6000, 10, 0, kRate}, Case{1, 50, 6000, 6000, 10, 0, kRate},
                         Case{-3, 1000, 6000, 6000, 10, 0, kRate}, Case{-3, 50, 20000, 6000, 10, 0, kRate},
                         Case{-3, 50, 6000, 100, 10, 0, kRate}, Case{-3, 50, 6000, 6000, 60, 0, kRate},
                         Case{-3, 50, 6000, 6000, 10, 4, kRate}, Case{-3, 50, 6000, 6000, 10, 0, 8000},
                         Case{nan, 50, 6000, 6000, 10, 0, kRate}, Case{-3, 50, 6000, nan, 10, 0, kRate},
                         // 12 kHz is above 0.49 of 22.05 kHz: held below it.
                         Case{-3, 50, 12000, 6000, 10, 0, 22050}})
        EXPECT_EQ(deEsser.SetParameters(c.sup, c.sens, c.supHz, c.detHz, c.smooth, c.monitor, c.rate),
                  CDeEsser::kClampedStatus)
            << c.sup << " " << c.sens << " " << c.supHz << " " << c.detHz << " " << c.rate;
    // Unknown exchange ids answer nothing rather than another value.
    EXPECT_EQ(deEsser.GetData(2, 4, 0, false), nullptr);
    EXPECT_NE(deEsser.GetData(CDeEsser::kActivity, 4, 0, false), nullptr);
}

TEST_F(DeEsserTest, ResponsesOfBothBandsAsSet) {
    // What the editor draws: one pass of each band pass, from the running
    // de-esser and from the parameters alone.
    CDeEsser deEsser(kRate, 1, 1);
    deEsser.SetParameters(-12, 50, 4000, 7000, 10, 0, kRate);
    struct Case { long band; double centre, qScale; };
    const double t = std::pow(10.0, -12.0 / 20.0) - 1.0;
    for (const Case c : {Case{CDeEsser::kDetectorBand, 7000.0, 1.2},
                         Case{CDeEsser::kSuppressionBand, 4000.0, 1.2 * (1 + t)}}) {
        for (double f : {300.0, 2000.0, 4000.0, 7000.0, 15000.0}) {
            const double w = 2.0 * kPi * f / kRate;
            const float s = float(std::sin(w)), s2 = float(std::sin(2 * w));
            const float co = float(std::cos(w)), co2 = float(std::cos(2 * w));
            const double expected = 20.0 * std::log10(std::abs(BandPass(c.centre, c.qScale, f)));
            EXPECT_NEAR(deEsser.GetResponse(c.band, s, s2, co, co2), expected, 0.01) << c.band << " at " << f;
            EXPECT_NEAR(CDeEsser::BandResponse(c.band, -12.0f, float(c.centre), kRate, s, s2, co, co2), expected, 0.01)
                << c.band << " at " << f;
        }
    }
}

TEST_F(DeEsserTest, TopFrequenciesAtALowRateStayStable) {
    CDeEsser deEsser(22050.0f, 1, 1);
    deEsser.SetParameters(-20, 100, 12000, 12000, 0, 0, 22050.0f);
    std::vector<float> in = Noise(22050, 9), out(in.size());
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    TBufferList list{0, static_cast<int32_t>(in.size()), ins, outs};
    deEsser.ProcessBlock(list);
    for (float y : out) ASSERT_LT(std::fabs(y), 4.0f);
}

TEST_F(DeEsserTest, HostileInputAndExtremeSettingsStayFinite) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> left(8192), right(8192);
    for (size_t j = 0; j < left.size(); ++j) {
        const float pattern[] = {nan, inf, -inf, 1e30f, 1e-40f, 1.0f, -1.0f, 0.0f};
        left[j] = pattern[j % 8];
        right[j] = (j / 4) % 2 ? 1.0f : -1.0f;  // full-scale square near Nyquist
    }
    for (float suppression : {0.0f, -20.0f}) {
        auto shell = Start(2);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(P::kSuppression, suppression);
        shell->SetParameter(P::kSensitivity, 1000.0f);
        shell->SetParameter(P::kSmoothing, 0.0f);
        shell->SetParameter(P::kSuppressionFrequency, 12000.0f);
        for (const auto& out : Run(*shell, {left, right}))
            for (float y : out) ASSERT_TRUE(std::isfinite(y)) << suppression;
        // And the silence after it is silence again.
        for (const auto& out : Run(*shell, {std::vector<float>(4096, 0.0f), std::vector<float>(4096, 0.0f)}))
            EXPECT_LT(std::fabs(out.back()), 1e-6f);
    }
}

TEST_F(DeEsserTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(P::kSuppression, -15.0f);
    shell->SetParameter(P::kDetectorFrequency, 4000.0f);
    shell->SetParameter(P::kSensitivity, 20.0f);
    std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
    shell->ExportSetting(setting.data());
    auto other = Start(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    float suppression = 0.0f;
    other->GetParameter(P::kSuppression, &suppression);
    EXPECT_EQ(suppression, -3.0f) << "a refused setting changes nothing";
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    other->GetParameter(P::kSuppression, &suppression);
    EXPECT_EQ(suppression, -15.0f);
    std::vector<float> left = Noise(8192, 3), right = Sine(4000.0, 0.8, 8192);
    EXPECT_EQ(Run(*other, {left, right}), Run(*shell, {left, right}));
}

}  // namespace
