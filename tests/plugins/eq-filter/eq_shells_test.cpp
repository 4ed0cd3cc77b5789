// The equaliser shells as the host drives them: identity and controllers,
// the five-band EQ's untouched defaults, response curve, tail and cost,
// the single-band and legacy shells' mapping of controllers to their
// bands, and settings that round-trip or are refused when cut short.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/eq-filter/eq_filter_family.h"
#include "plugins/eq-filter/five_band_eq_shell.h"
#include "plugins/eq-filter/legacy_eq_shells.h"
#include "plugins/eq-filter/single_band_shells.h"
#include "tests/plugin-framework/test_host.h"

namespace {

using cplx = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;
constexpr float kRate = 44100.0f;
using B = CFiveBandEQShell::Parameter;

class EQShellTest : public ::testing::Test {
protected:
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CPlugInShell> Start(long id, long channels, float rate = kRate) {
        CPlugTab::ReplaceRows({{nullptr, 173, 0}, {nullptr, 174, 0}, {nullptr, 167, 0}, {nullptr, 139, 0},
                               {nullptr, 143, 0}, {nullptr, 142, 0}, {nullptr, 171, 0}, {nullptr, 172, 0},
                               {nullptr, 140, 0}, {nullptr, 141, 0}});
        EXPECT_TRUE(RegisterEqFilterPlugIns(&CPlugTab::RegisterFactory));
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
        if (!shell) return shell;
        shell->SetSampleRate(rate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    // Runs the channels through in blocks of 512 at running frame positions.
    static std::vector<std::vector<float>> Run(CPlugInShell& shell, std::vector<std::vector<float>> ins,
                                               int32_t position = 0) {
        std::vector<std::vector<float>> outs(ins.size(), std::vector<float>(ins[0].size(), 0.0f));
        for (size_t at = 0; at < ins[0].size(); at += 512) {
            const long n = static_cast<long>(std::min<size_t>(512, ins[0].size() - at));
            std::vector<float*> in, out;
            for (auto& v : ins) in.push_back(v.data() + at);
            for (auto& v : outs) out.push_back(v.data() + at);
            TBufferList list{position + static_cast<int32_t>(at), static_cast<int32_t>(n), in.data(), out.data()};
            shell.Process(list);
        }
        return outs;
    }

    CTestHost host;
};

std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1, 1);
    std::vector<float> v(n);
    for (float& x : v) x = uniform(random);
    return v;
}

std::vector<float> Sine(size_t n, double frequency, double amplitude = 0.25) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = float(amplitude * std::sin(2 * kPi * frequency * i / kRate));
    return v;
}

// Gain in dB of a steady sine over the last `window` samples (whole periods).
double GainDb(const std::vector<float>& out, double frequency, size_t window, double amplitude = 0.25) {
    double s = 0, c = 0;
    const size_t start = out.size() - window;
    for (size_t i = start; i < out.size(); ++i) {
        s += out[i] * std::sin(2 * kPi * frequency * i / kRate);
        c += out[i] * std::cos(2 * kPi * frequency * i / kRate);
    }
    return 20 * std::log10(2 * std::hypot(s, c) / window / amplitude);
}

double PeakDb(double fs, double f, double gainDb, double Q, double at) {
    const double G = std::pow(10, gainDb / 20);
    if (gainDb < 0) Q *= G;
    const double w = kPi * f / fs, K = 1 / std::tan(w), t = (fs / kPi) * std::tan(w) * K / (Q * f);
    const double u = K * K + t + 1, gc = (G - 1) * t / u, a1 = 2 * (1 - K * K) / u, a2 = 1 - 2 * t / u;
    const cplx z = std::polar(1.0, 2 * kPi * at / fs);
    return 20 * std::log10(std::abs(((1 + gc) * z * z + a1 * z + (a2 - gc)) / (z * z + a1 * z + a2)));
}

// Logarithmic controllers keep their values to two significant digits.
double TwoDigits(double v) {
    const double scale = std::pow(10.0, std::floor(std::log10(v)) - 1);
    return std::floor(v / scale + 0.5) * scale;
}

std::string StepText(CPlugInShell& shell, long index) {
    char text[64] = {};
    shell.GetAnyParameterStepText(index, text, sizeof text, 0);
    return text;
}

TEST_F(EQShellTest, FamilyRegistersEveryShellWithItsIdentity) {
    struct Case {
        long id;
        const char* longName;
        const char* shortName;
        const char* category;
        long controllers;
    };
    const Case cases[] = {
        {173, "Brondel", "Brond", "EQ", 25},
        {139, "Tessivan", "Tessi", "EQ:\x7FSingle Band", 3},
        {140, "Ulmaro", "Ulmar", "EQ:\x7FSingle Band", 3},
        {141, "Ostrel", "Ostrl", "EQ:\x7FSingle Band", 3},
        {142, "Fundrel", "Fundre", "EQ:\x7FSingle Band", 2},
        {143, "Altorin", "Altori", "EQ:\x7FSingle Band", 2},
        {171, "Tipsel", "Tipsel", "EQ:\x7FSingle Band", 2},
        {172, "Sobrel", "Sobrel", "EQ:\x7FSingle Band", 2},
        {167, "Rakso", nullptr, "EQ:\x7F\x7FLegacy", 5},
        {174, "Narvel", "Narvl", "EQ:\x7F\x7FLegacy", 7},
    };
    for (const Case& c : cases) {
        auto shell = Start(c.id, 2);
        ASSERT_NE(shell, nullptr) << c.id;
        EXPECT_STREQ(shell->GetLongName(), c.longName);
        if (c.shortName) EXPECT_STREQ(shell->GetShortName(), c.shortName);
        EXPECT_STREQ(shell->GetCategory(), c.category);
        EXPECT_EQ(shell->GetPlugInID(), c.id);
        EXPECT_EQ(shell->GetControllerCount(), c.controllers + 1) << c.id;
        EXPECT_EQ(shell->GetLatency(), 0) << c.id;
        EXPECT_NE(shell->FindConfiguration(1, 1), -1) << c.id;
    }
}

TEST_F(EQShellTest, BrondelDefaultsLeaveAudioBitIdentical) {
    auto shell = Start(CFiveBandEQShell::kPlugInId, 2);
    ASSERT_NE(shell, nullptr);
    const std::vector<float> left = Noise(8192, 1), right = Noise(8192, 2);
    const auto outs = Run(*shell, {left, right}, 44100);
    EXPECT_EQ(std::memcmp(outs[0].data(), left.data(), left.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(outs[1].data(), right.data(), right.size() * sizeof(float)), 0);
    // Nine ring-outs of a tenth of a second; no latency.
    EXPECT_EQ(shell->GetTailLength(), 9 * 4410);
    EXPECT_EQ(shell->GetLatency(), 0);
    EXPECT_FLOAT_EQ(shell->GetPerformance(), 0.0f);
    auto* eq = static_cast<CFiveBandEQShell*>(shell.get());
    eq->RefreshCurve();
    for (long i = 0; i < CFiveBandEQShell::kOffsetCount; ++i) ASSERT_EQ(eq->GetCurveOffsets()[i], 0) << i;
}

TEST_F(EQShellTest, BrondelCurveOffsetsFollowTheResponse) {
    auto shell = Start(CFiveBandEQShell::kPlugInId, 2);
    ASSERT_NE(shell, nullptr);
    auto* eq = static_cast<CFiveBandEQShell*>(shell.get());
    shell->SetParameter(B::kGain3, 12.0f);
    shell->SetParameter(B::kMasterLevel, -3.0f);
    eq->RefreshCurve();
    EXPECT_FLOAT_EQ(shell->GetPerformance(), 0.4f);
    // The band's frequency and Q as their controllers' grids hold them.
    float f3 = 0, q3 = 0;
    ASSERT_TRUE(shell->GetParameter(B::kFrequency3, &f3));
    ASSERT_TRUE(shell->GetParameter(B::kQ3, &q3));
    for (long i = 0; i < CFiveBandEQShell::kCurvePoints; ++i) {
        // The points run from 20 Hz to 20 kHz in equal ratios.
        const double f = 20.0 * std::pow(1000.0, i / 328.0);
        const double a = std::pow(10.0, (PeakDb(kRate, f3, 12, q3, f) - 3.0) / 20.0);
        // The graph reads dB from a table of 20 log10(n / 20): n = 19.9 a
        // from 1 up, 199 a (and 20 dB less) below 1, rounded.
        const double db = a >= 10.0 ? 20.0
                          : a >= 1.0 ? 20 * std::log10(std::trunc(19.9 * a + 0.5) / 20)
                          : a >= 0.1 ? -20 + 20 * std::log10(std::trunc(199 * a + 0.5) / 20)
                                     : -20.0;
        const double pixels = std::round(db * -2.3333);
        // One pixel either way where a table entry or a half pixel falls
        // on the edge in single precision.
        ASSERT_NEAR(eq->GetCurveOffsets()[24 + i], pixels, 1.0) << i << " at " << f << " Hz";
    }
    for (long i = 0; i < 24; ++i) EXPECT_EQ(eq->GetCurveOffsets()[i], 0);
    for (long i = 24 + 329; i < CFiveBandEQShell::kOffsetCount; ++i) EXPECT_EQ(eq->GetCurveOffsets()[i], 0);

    // +20 dB of level lifts the curve to the top edge, where it is held.
    shell->SetParameter(B::kMasterLevel, 20.0f);
    eq->RefreshCurve();
    for (long i = 0; i < CFiveBandEQShell::kCurvePoints; ++i) {
        EXPECT_FLOAT_EQ(eq->GetCurveDb()[i], 20.0f) << i;
        EXPECT_EQ(eq->GetCurveOffsets()[24 + i], -47) << i;  // 20 x -2.3333, halves away from zero
    }
}

TEST_F(EQShellTest, BrondelInstancesKeepTheirOwnRateAndLevelInTheCurve) {
    // Two instances at different rates and levels: each curve peaks at the
    // band's frequency and carries its own level.
    auto first = Start(CFiveBandEQShell::kPlugInId, 2, 44100.0f);
    auto second = Start(CFiveBandEQShell::kPlugInId, 2, 96000.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (CPlugInShell* shell : {first.get(), second.get()}) shell->SetParameter(B::kGain3, 12.0f);
    second->SetParameter(B::kMasterLevel, -6.0f);
    static_cast<CFiveBandEQShell*>(second.get())->RefreshCurve();
    static_cast<CFiveBandEQShell*>(first.get())->RefreshCurve();
    float f3 = 0;
    ASSERT_TRUE(first->GetParameter(B::kFrequency3, &f3));
    const long expected = std::lround(std::log10(f3 / 20.0) * 328.0 / 3.0);
    for (CPlugInShell* shell : {first.get(), second.get()}) {
        const float* db = static_cast<CFiveBandEQShell*>(shell)->GetCurveDb();
        // The graph's dB steps make a plateau of the top: take its middle.
        const float top = *std::max_element(db, db + CFiveBandEQShell::kCurvePoints);
        long from = 0, to = CFiveBandEQShell::kCurvePoints - 1;
        while (db[from] < top) ++from;
        while (db[to] < top) --to;
        EXPECT_NEAR((from + to) / 2.0, expected, 2.0) << shell->GetSampleRate();
        EXPECT_NEAR(db[0], shell == first.get() ? 0.0 : -6.0, 0.2) << shell->GetSampleRate();
    }
}

TEST_F(EQShellTest, BrondelCutBandFiltersAtZeroGainAndIsBypassedWhenOff) {
    auto shell = Start(CFiveBandEQShell::kPlugInId, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(B::kMode1, 1.0f);
    shell->SetParameter(B::kFrequency1, 1000.0f);
    const std::vector<float> tone = Sine(22050, 100.0);
    auto out = Run(*shell, {tone})[0];
    EXPECT_LT(GainDb(out, 100.0, 4410), -20.0) << "a third-order cut at 1 kHz";
    EXPECT_EQ(static_cast<CFiveBandEQShell*>(shell.get())->Band1Cut().GetOrder(), 3);
    EXPECT_FLOAT_EQ(shell->GetPerformance(), 0.0f) << "the cost counts gains only";
    shell->SetParameter(B::kBand1, 0.0f);
    out = Run(*shell, {tone})[0];
    EXPECT_EQ(out, tone);
    // Mode 2 as a shelf with Q 5 takes the steepest slope; both of the
    // band's filters keep the values, so switching back lands on the peak.
    shell->SetParameter(B::kBand1, 1.0f);
    shell->SetParameter(B::kMode1, 0.0f);
    shell->SetParameter(B::kMode2, 1.0f);
    shell->SetParameter(B::kGain2, 6.0f);
    shell->SetParameter(B::kFrequency2, 200.0f);
    shell->SetParameter(B::kMode2, 0.0f);
    out = Run(*shell, {Sine(22050, 200.0)})[0];
    EXPECT_NEAR(GainDb(out, 200.0, 4410), 6.0, 0.05);
}

TEST_F(EQShellTest, BrondelStaysFiniteOnHostileInputAtExtremeSettings) {
    auto shell = Start(CFiveBandEQShell::kPlugInId, 2, 32000.0f);
    ASSERT_NE(shell, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const long gains[] = {B::kGain1, B::kGain2, B::kGain3, B::kGain4, B::kGain5};
    for (long g : gains) shell->SetParameter(g, 18.0f);
    shell->SetParameter(B::kMode2, 1.0f);
    shell->SetParameter(B::kMode4, 1.0f);
    shell->SetParameter(B::kQ2, 10.0f);
    shell->SetParameter(B::kQ4, 10.0f);
    shell->SetParameter(B::kFrequency4, 20000.0f);
    shell->SetParameter(B::kFrequency5, 20000.0f);
    shell->SetParameter(B::kMasterLevel, 20.0f);
    std::vector<float> left(8192), right(8192);
    for (size_t i = 0; i < left.size(); ++i) {
        const float pattern[] = {nan, inf, -inf, 1e30f, 1e-40f, 1.0f, -1.0f, 0.0f};
        left[i] = pattern[i % 8];
        right[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    }
    for (const auto& out : Run(*shell, {left, right}, 1000))
        for (float y : out) ASSERT_TRUE(std::isfinite(y));
}

TEST_F(EQShellTest, CascadeShellsMapOrderAndReportItsCost) {
    struct Calls {
        std::vector<unsigned long> reasons;
    } calls;
    auto record = [](void* data, float, unsigned long reason) -> long {
        static_cast<Calls*>(data)->reasons.push_back(reason);
        return 0;
    };
    for (long id : {CHighPassCascadeShell::kPlugInId, CLowPassCascadeShell::kPlugInId}) {
        for (long channels : {1L, 2L}) {
            auto shell = Start(id, channels);
            ASSERT_NE(shell, nullptr);
            auto* filter = id == 141 ? static_cast<CEQPassCascade*>(static_cast<CHighPassCascadeShell*>(shell.get())->GetFilter())
                                     : static_cast<CEQPassCascade*>(static_cast<CLowPassCascadeShell*>(shell.get())->GetFilter());
            EXPECT_EQ(filter->GetOrder(), 3);
            EXPECT_EQ(shell->GetTailLength(), 4410);
            calls.reasons.clear();
            shell->SetPerformanceCallback(record, &calls);
            shell->SetParameter(1, 1000.0f);
            EXPECT_TRUE(calls.reasons.empty()) << "the frequency costs nothing more";
            shell->SetParameter(2, 12.0f);
            ASSERT_EQ(calls.reasons.size(), 1u);
            EXPECT_EQ(calls.reasons[0], 8u);
            Run(*shell, std::vector<std::vector<float>>(channels, std::vector<float>(64)));
            EXPECT_EQ(filter->GetOrder(), 12);
            EXPECT_FLOAT_EQ(shell->GetPerformance(), channels == 1 ? 2.4f : 4.32f);
        }
    }
}

TEST_F(EQShellTest, FixedCutsHoldOrderThreeBehindAPlaceholder) {
    for (long id : {CFixedHighPassShell::kPlugInId, CFixedLowPassShell::kPlugInId}) {
        auto shell = Start(id, 2);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(StepText(*shell, 1), "n/a");
        EXPECT_EQ(shell->GetController(1)->GetStateFlags() & 0x8, 0u);
        float frequency = 0;
        ASSERT_TRUE(shell->GetParameter(2, &frequency));
        // The grid's step next to the default.
        EXPECT_NEAR(frequency, id == 172 ? 400.0f : 7000.0f, id == 172 ? 10.0f : 100.0f);
        shell->SetParameter(2, 1000.0f);
        const auto out = Run(*shell, {Sine(22050, 100.0), Sine(22050, 100.0)})[0];
        // A third-order high-pass cuts hard below 1 kHz, a low-pass hardly.
        if (id == 172) EXPECT_LT(GainDb(out, 100.0, 4410), -20.0);
        else EXPECT_GT(GainDb(out, 100.0, 4410), -0.5);
    }
}

TEST_F(EQShellTest, ZeroGainBandsPassAudioUnchanged) {
    const std::vector<float> noise = Noise(4096, 3);
    // Tessivan at any frequency and Q, Rakso and Narvel at their defaults.
    auto peak = Start(CPeakBandShell::kPlugInId, 1);
    ASSERT_NE(peak, nullptr);
    peak->SetParameter(CPeakBandShell::kFrequency, 20000.0f);
    peak->SetParameter(CPeakBandShell::kQ, 10.0f);
    EXPECT_EQ(Run(*peak, {noise}, 512)[0], noise);
    for (long id : {CFixedShelfEQShell::kPlugInId, CThreeBandEQShell::kPlugInId}) {
        auto shell = Start(id, 1);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(Run(*shell, {noise}, 512)[0], noise) << id;
        auto* legacy = static_cast<CLegacyEQShellBasis*>(shell.get());
        EXPECT_FALSE(legacy->IsMidActive());
        EXPECT_FALSE(legacy->IsLowActive());
        EXPECT_EQ(shell->GetTailLength(), 3 * 4410);
    }
}

TEST_F(EQShellTest, LegacyBandsFollowTheirControllers) {
    // Rakso's high shelf sits at 15 kHz whatever happens; at -30 dB its
    // corner moves down by the gain.
    auto rakso = Start(CFixedShelfEQShell::kPlugInId, 1);
    ASSERT_NE(rakso, nullptr);
    rakso->SetParameter(CFixedShelfEQShell::kHighShelf, -30.0f);
    const double G = std::pow(10.0, -30.0 / 20.0), fc = 15000.0 * G;
    const double K = 1 / std::tan(kPi * fc / kRate), m = K / (K + 1), gc = m * (G - 1), p = 1 - 2 * m;
    for (double f : {1000.0, 20000.0}) {
        const cplx z = std::polar(1.0, 2 * kPi * f / kRate);
        const double expected = 20 * std::log10(std::abs(((1 + gc) * z + (p - gc)) / (z + p)));
        EXPECT_NEAR(GainDb(Run(*rakso, {Sine(22050, f)})[0], f, 4410), expected, 0.02) << f;
    }
    // Narvel's low shelf stops the moment its gain reads 0.
    auto narvel = Start(CThreeBandEQShell::kPlugInId, 1);
    ASSERT_NE(narvel, nullptr);
    auto* legacy = static_cast<CLegacyEQShellBasis*>(narvel.get());
    narvel->SetParameter(CThreeBandEQShell::kLowShelf, 6.0f);
    EXPECT_GT(GainDb(Run(*narvel, {Sine(22050, 30.0)})[0], 30.0, 4410 * 3), 4.0);
    EXPECT_TRUE(legacy->IsLowActive());
    narvel->SetParameter(CThreeBandEQShell::kLowShelf, 0.0f);
    const std::vector<float> noise = Noise(2048, 4);
    EXPECT_EQ(Run(*narvel, {noise}, 30000)[0], noise);
    EXPECT_FALSE(legacy->IsLowActive());
    // The mid Q runs 0.7 to 4 in four steps of equal ratio.
    for (long step = 0; step <= 4; ++step) {
        float q = 0;
        ASSERT_TRUE(narvel->ParameterStepToValue(CThreeBandEQShell::kQ, step, &q));
        EXPECT_NEAR(q, TwoDigits(0.7 * std::pow(4.0 / 0.7, step / 4.0)), 1e-5) << step;
    }
}

TEST_F(EQShellTest, SettingsRoundTripAndCutShortSettingsAreRefused) {
    struct Case {
        long id;
        long index;
        float value;
    };
    const Case cases[] = {{173, B::kFrequency2, 500.0f}, {139, 1, -6.0f}, {140, 2, 8.0f}, {141, 3, 100.0f},
                          {142, 1, 3.0f},                  {143, 2, 5000.0f}, {171, 2, 3000.0f}, {172, 2, 90.0f},
                          {167, 4, 9.0f},                  {174, 7, 200.0f}};
    for (const Case& c : cases) {
        auto shell = Start(c.id, 2);
        ASSERT_NE(shell, nullptr) << c.id;
        shell->SetParameter(c.index, c.value);
        float expected = 0;
        ASSERT_TRUE(shell->GetParameter(c.index, &expected));
        std::vector<unsigned char> setting(shell->ExportSetting(nullptr));
        shell->ExportSetting(setting.data());
        auto other = Start(c.id, 2);
        ASSERT_NE(other, nullptr);
        float before = 0;
        other->GetParameter(c.index, &before);
        EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0)) << c.id;
        float after = 0;
        other->GetParameter(c.index, &after);
        EXPECT_EQ(after, before) << c.id;
        ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0)) << c.id;
        float restored = 0;
        other->GetParameter(c.index, &restored);
        EXPECT_EQ(restored, expected) << c.id;
    }
}

}  // namespace
