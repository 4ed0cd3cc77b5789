// Magnitude responses of the single biquad module and of the biquad chain,
// measured from impulse responses and compared with the analog designs on
// the warped frequency axis.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "dsp/biquad_chain.h"
#include "dsp/filter_module.h"
#include "plugin-framework/proc_data.h"
#include "tests/dsp/response_support.h"

namespace {

using dsp_test::Complex;
using dsp_test::WarpedS;

constexpr double kRate = 44100.0;
constexpr double kCorner = 1000.0;
constexpr long kLength = 8192;

struct DesignCase {
    const char* name;
    long type;
    double q;
    double gainDb;
    // Analog transfer function of the design at the test frequency.
    std::function<Complex(double hz)> expected;
};

double CornerAngle() { return M_PI * kCorner / kRate; }

Complex S(double hz) { return WarpedS(hz, kRate, CornerAngle()); }

// Bandwidth correction of the peak designs.
double PeakX() {
    const double v = M_PI * kCorner / kRate;
    return v / std::tan(v);
}

Complex Peak(double hz, double q, double gainDb, bool dry) {
    const double g = std::pow(10.0, gainDb / 20.0) - 1.0;
    const double qe = g < 0 ? q * (g + 1.0) : q;
    const Complex s = S(hz), k = s / (PeakX() * qe);
    return (dry ? 1.0 : 0.0) + g * k / (s * s + k + 1.0);
}

Complex Shelf(double hz, double q, double gainDb, bool high) {
    const double A = std::pow(10.0, gainDb / 40.0);
    const double invQ = std::sqrt((A + 1.0 / A) * (1.0 / q - 1.0) + 2.0);
    const Complex s = S(hz), m = std::sqrt(A) * invQ * s;
    if (high) return A * (A * s * s + m + 1.0) / (s * s + m + A);
    return A * (s * s + m + A) / (A * s * s + m + 1.0);
}

Complex FirstOrderShelf(double hz, double gainDb, bool high) {
    const double g = std::pow(10.0, gainDb / 20.0) - 1.0;
    double angle = CornerAngle();
    if (g < 0) angle = high ? angle * (g + 1.0) : std::atan(angle / (g + 1.0));
    const Complex s = WarpedS(hz, kRate, angle);
    return 1.0 + g * (high ? s / (s + 1.0) : 1.0 / (s + 1.0));
}

// Default prototype of both designs: two coincident real poles, -3 dB at
// the corner.
constexpr double kA = 1.2872, kB = 0.4142;

std::vector<DesignCase> CommonCases() {
    return {
        {"PrototypeLowPass", 0, 1, 0, [](double f) { Complex s = S(f); return 1.0 / (kB * s * s + kA * s + 1.0); }},
        {"BandPass", 1, 2, 0, [](double f) { Complex s = S(f); return (s / 2.0) / (s * s + s / 2.0 + 1.0); }},
        {"PrototypeHighPass", 2, 1, 0, [](double f) { Complex s = S(f); return s * s / (s * s + kA * s + kB); }},
        {"PeakBandBoost", 3, 1.5, 9, [](double f) { return Peak(f, 1.5, 9, false); }},
        {"PeakCut", 4, 0.7, -12, [](double f) { return Peak(f, 0.7, -12, true); }},
        {"PeakBoost", 4, 3, 6, [](double f) { return Peak(f, 3, 6, true); }},
        {"FirstOrderHighShelfBoost", 5, 1, 6, [](double f) { return FirstOrderShelf(f, 6, true); }},
        {"FirstOrderHighShelfCut", 5, 1, -6, [](double f) { return FirstOrderShelf(f, -6, true); }},
        {"HighShelf", 6, 1, 6, [](double f) { return Shelf(f, 1, 6, true); }},
        {"FirstOrderLowShelfBoost", 7, 1, 6, [](double f) { return FirstOrderShelf(f, 6, false); }},
        {"FirstOrderLowShelfCut", 7, 1, -6, [](double f) { return FirstOrderShelf(f, -6, false); }},
        {"LowShelfCut", 8, 0.8, -9, [](double f) { return Shelf(f, 0.8, -9, false); }},
        {"FirstOrderLowPass", 9, 1, 0, [](double f) { return 1.0 / (S(f) + 1.0); }},
        {"FirstOrderHighPass", 10, 1, 0, [](double f) { Complex s = S(f); return s / (s + 1.0); }},
        {"FirstOrderAllPass", 11, 1, 0, [](double) { return Complex(1.0); }},
        {"AllPass", 12, 0.9, 0, [](double) { return Complex(1.0); }},
    };
}

const double kTestFrequencies[] = {150.0, 700.0, 1000.0, 1800.0, 6000.0};

std::vector<float> Impulse() {
    std::vector<float> x(kLength, 0.0f);
    x[0] = 1.0f;
    return x;
}

void ExpectMatches(const DesignCase& c, const std::vector<float>& response) {
    for (double f : kTestFrequencies) {
        const double measured = dsp_test::Db(dsp_test::MeasuredMagnitude(response, f, kRate));
        const double expected = dsp_test::Db(std::abs(c.expected(f)));
        EXPECT_NEAR(measured, expected, 0.02) << c.name << " at " << f << " Hz";
    }
}

TEST(FilterModuleDesign, EveryTypeFollowsItsAnalogDesign) {
    CProcData context(kLength);
    context.SetSampleRate(float(kRate));
    context.BeginBlock(kLength, 0);
    for (const DesignCase& c : CommonCases()) {
        CFilterModule filter(&context);
        filter.SetFrequency(float(kCorner));
        filter.SetQ(float(c.q));
        filter.SetGain(float(c.gainDb));
        filter.SetType(c.type);
        std::vector<float> in = Impulse(), out(kLength);
        filter.SetInput(0, in.data());
        filter.SetOutput(0, out.data());
        filter.Process();
        ExpectMatches(c, out);
    }
}

TEST(BiquadChainDesign, EveryTypeFollowsItsAnalogDesign) {
    CProcData context(kLength);
    context.SetSampleRate(float(kRate));
    context.BeginBlock(kLength, 0);
    std::vector<DesignCase> cases = CommonCases();
    cases.push_back({"PrototypeBandPass", 13, 1, 0,
                     [](double f) { Complex s = S(f); return s / (kB * s * s + kA * s + 1.0); }});
    cases.push_back({"MirroredHighShelf", 14, 1, -6, [](double f) { return Shelf(f, 1, -6, true); }});
    for (const DesignCase& c : cases) {
        CBiquadChain chain(1, 1, &context, false, false);
        chain.Update();
        chain.SetFrequency(0, 0, float(kCorner), false);
        chain.SetQ(0, 0, float(c.q), false);
        chain.SetGain(0, 0, float(c.gainDb), false);
        chain.SetType(0, 0, c.type, true);
        std::vector<float> in = Impulse(), out(kLength);
        chain.SetInput(0, in.data());
        chain.SetOutput(0, out.data());
        chain.Process();
        ExpectMatches(c, out);

        // The drawn response curve follows the same design.
        std::vector<float> hz(std::begin(kTestFrequencies), std::end(kTestFrequencies)), curve(hz.size());
        std::vector<double> table(4 * hz.size());
        ASSERT_EQ(chain.PrepareResponseTable(long(hz.size()), hz.data(), table.data()), long(table.size()));
        ASSERT_EQ(chain.GetBandResponse(0, nullptr, curve.data(), table.data(), long(hz.size())), 0);
        for (std::size_t i = 0; i < hz.size(); ++i) {
            EXPECT_NEAR(dsp_test::Db(curve[i]), dsp_test::Db(std::abs(c.expected(hz[i]))), 0.02)
                << c.name << " curve at " << hz[i] << " Hz";
        }
    }
}

// The module designs in float what the chain designs in double, except that
// the module's second-order shelves carry the mirrored numerator (b0 and b2
// exchanged, b0 on the newest recursion value). With Q 1 and a gain below
// 21 dB both shelf slope limits leave Q as it is. Float rounding in the
// module's design bounds the difference (relative 1e-5).
TEST(FilterModuleDesign, MatchesTheChainDesignInFloat) {
    CProcData context(64);
    context.SetSampleRate(float(kRate));
    context.BeginBlock(64, 0);
    for (long type = 0; type <= 12; ++type) {
        SCOPED_TRACE(type);
        CFilterModule module(&context);
        module.SetFrequency(float(kCorner));
        module.SetGain(6.0f);
        module.SetType(type);
        float m[6];  // b0, b1, b2, a2, a1, direct
        module.GetCoefficients(m);
        CBiquadChain chain(1, 1, &context, false, false);
        chain.Update();
        chain.SetFrequency(0, 0, float(kCorner), false);
        chain.SetGain(0, 0, 6.0f, false);
        chain.SetType(0, 0, type, true);
        const CBiquadChain::tBiquadData& b = *chain.GetBand(0, 0);
        const bool mirrored = type == CBiquadChain::kHighShelf || type == CBiquadChain::kLowShelf;
        const double expected[6] = {mirrored ? b.b2 : b.b0, b.b1, mirrored ? b.b0 : b.b2, b.a2, b.a1, b.direct};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(m[i], expected[i], 1e-5 * (1.0 + std::fabs(expected[i]))) << i;
    }
}

TEST(FilterModuleDesign, LimitsAndSilentStates) {
    CProcData context(64);
    context.BeginBlock(64, 0);
    CFilterModule filter(&context);
    std::vector<float> in(64, 0.5f), out(64, 3.0f);
    filter.SetInput(0, in.data());
    filter.SetOutput(0, out.data());
    filter.Process();  // nothing designed yet: silence
    for (float v : out) EXPECT_EQ(v, 0.0f);

    filter.SetFrequency(30000.0f);
    EXPECT_FLOAT_EQ(filter.GetFrequency(), 19845.0f);

    filter.SetType(13);  // unknown types design all-zero coefficients
    std::fill(out.begin(), out.end(), 3.0f);
    filter.SetOutputMode(CFilterModule::kAdd);
    filter.Process();
    for (float v : out) EXPECT_EQ(v, 3.0f);

    filter.SetType(CFilterModule::kPeak);  // 0 dB peak: identity
    filter.SetOutputMode(2);               // writes nothing
    filter.Process();
    for (float v : out) EXPECT_EQ(v, 3.0f);
    filter.SetOutputMode(CFilterModule::kOverwrite);
    filter.SetInput(0, out.data());  // in place
    filter.Process();
    for (float v : out) EXPECT_NEAR(v, 3.0f, 1e-6f);

    float q5[6], q2[6];
    filter.SetType(CFilterModule::kHighShelf);
    filter.SetGain(6.0f);
    filter.SetQ(5.0f);
    filter.GetCoefficients(q5);
    filter.SetQ(2.0f);
    filter.GetCoefficients(q2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(q5[i], q2[i]);
}

TEST(FilterModuleDesign, ZeroQualityKeepsThePreviousDesign) {
    CProcData context(64);
    CFilterModule filter(&context);
    filter.SetType(CFilterModule::kBandPass);
    float before[6], after[6];
    filter.GetCoefficients(before);
    filter.SetQ(0.0f);
    filter.SetPrototypeFromQ(0.0f, 1.0f);
    filter.GetCoefficients(after);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after[i], before[i]);
}

TEST(FilterModuleDesign, PrototypeFromQGivesButterworthSection) {
    CProcData context(64);
    CFilterModule butterworth(&context), reference(&context);
    butterworth.SetPrototypeFromQ(float(1.0 / std::sqrt(2.0)), 1.0f);
    reference.SetPrototype(float(std::sqrt(2.0)), 1.0f);
    float a[6], b[6];
    butterworth.GetCoefficients(a);
    reference.GetCoefficients(b);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f);
}

}  // namespace
