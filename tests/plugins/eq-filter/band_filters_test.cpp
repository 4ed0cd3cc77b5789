// The equalisers' band filters: their gain on steady sines against the
// transfer function of their design worked out here, cut against boost,
// the untouched path at 0 dB, stability at the edges of their ranges,
// clamping codes, glides and the magnitude cache.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "plugins/eq-filter/eq_first_order_shelves.h"
#include "plugins/eq-filter/eq_pass_cascades.h"
#include "plugins/eq-filter/eq_peak_filter.h"
#include "plugins/eq-filter/eq_second_order_shelves.h"

namespace {

using cplx = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

// Runs one block through a DSP object at a frame position.
void RunBlock(CDSPObject& dsp, std::vector<std::vector<float>>& ins, std::vector<std::vector<float>>& outs,
         int32_t position = 0) {
    std::vector<float*> in, out;
    for (auto& v : ins) in.push_back(v.data());
    for (auto& v : outs) out.push_back(v.data());
    TBufferList list{position, static_cast<int32_t>(ins[0].size()), in.data(), out.data()};
    dsp.ProcessBlock(list);
}

std::vector<float> Process(CDSPObject& dsp, const std::vector<float>& signal) {
    std::vector<std::vector<float>> ins{signal}, outs{std::vector<float>(signal.size())};
    RunBlock(dsp, ins, outs);
    return outs[0];
}

// The amplitude of a sine of `cycles` whole periods in the last `n` samples.
double SineAmplitude(const std::vector<float>& y, size_t n, double cycles) {
    double s = 0, c = 0;
    const size_t start = y.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const double phase = 2 * kPi * cycles * double(i) / double(n);
        s += y[start + i] * std::sin(phase);
        c += y[start + i] * std::cos(phase);
    }
    return 2.0 * std::hypot(s, c) / double(n);
}

// The measured gain in dB of a filter at (about) `frequency`; the frequency
// is moved to a whole number of periods in the measuring window, and
// `exact` receives it.
double MeasuredGainDb(CDSPObject& dsp, double fs, double frequency, double* exact) {
    const size_t window = 8192, settle = static_cast<size_t>(fs);
    const double cycles = std::max(1.0, std::round(frequency * window / fs));
    *exact = cycles * fs / window;
    std::vector<float> x(settle + window);
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(0.25 * std::sin(2 * kPi * *exact * i / fs));
    return 20 * std::log10(SineAmplitude(Process(dsp, x), window, cycles) / 0.25);
}

double Db(cplx h) { return 20 * std::log10(std::abs(h)); }

// The designs, written out from the filters' definitions.
cplx Peak(double fs, double f, double gainDb, double Q, double at) {
    const double G = std::pow(10, gainDb / 20), h = G - 1;
    if (gainDb < 0) Q *= G;
    const double w = kPi * f / fs, K = 1 / std::tan(w), t = (fs / kPi) * std::tan(w) * K / (Q * f);
    const double u = K * K + t + 1;
    const double gc = h * t / u, a1 = 2 * (1 - K * K) / u, a2 = 1 - 2 * t / u;
    const cplx z = std::polar(1.0, 2 * kPi * at / fs);
    return ((1 + gc) * z * z + a1 * z + (a2 - gc)) / (z * z + a1 * z + a2);
}

cplx HighShelf1(double fs, double f, double gainDb, double at) {
    const double G = std::pow(10, gainDb / 20), h = G - 1;
    if (gainDb < 0) f *= G;
    const double K = 1 / std::tan(kPi * f / fs), m = K / (K + 1), gc = m * h, p = 1 - 2 * m;
    const cplx z = std::polar(1.0, 2 * kPi * at / fs);
    return ((1 + gc) * z + (p - gc)) / (z + p);
}

cplx LowShelf1(double fs, double f, double gainDb, double at) {
    const double G = std::pow(10, gainDb / 20), h = G - 1;
    if (gainDb < 0) f = (fs / kPi) * std::atan(kPi * f / (fs * G));
    const double K = 1 / std::tan(kPi * f / fs), m = 1 / (K + 1), gc = m * h, p = 2 * m - 1;
    const cplx z = std::polar(1.0, 2 * kPi * at / fs);
    return ((1 + gc) * z + (p + gc)) / (z + p);
}

// The shelves of the audio EQ cookbook with the shelf slope S.
cplx Shelf2(bool high, double fs, double f, double gainDb, double S, double at) {
    const double A = std::pow(10, gainDb / 40), w0 = 2 * kPi * f / fs, c = std::cos(w0);
    const double alpha = std::sin(w0) / 2 * std::sqrt((A + 1 / A) * (1 / S - 1) + 2);
    const double r = 2 * std::sqrt(A) * alpha, sg = high ? 1 : -1;
    const double b0 = A * ((A + 1) + sg * (A - 1) * c + r), b1 = -2 * sg * A * ((A - 1) + sg * (A + 1) * c);
    const double b2 = A * ((A + 1) + sg * (A - 1) * c - r), a0 = (A + 1) - sg * (A - 1) * c + r;
    const double a1 = 2 * sg * ((A - 1) - sg * (A + 1) * c), a2 = (A + 1) - sg * (A - 1) * c - r;
    const cplx zi = std::polar(1.0, -2 * kPi * at / fs);
    return (b0 + b1 * zi + b2 * zi * zi) / (a0 + a1 * zi + a2 * zi * zi);
}

// n equal bilinear first-order sections at corner fc.
cplx Cascade(bool lowPass, double fs, double fc, int n, double at) {
    const double K = 1 / std::tan(kPi * fc / fs);
    const double m = lowPass ? 1 / (K + 1) : K / (K + 1), p = lowPass ? 2 * m - 1 : 1 - 2 * m;
    const cplx z = std::polar(1.0, 2 * kPi * at / fs);
    return std::pow(m * (z + (lowPass ? 1.0 : -1.0)) / (z + p), n);
}

double LowPassCorner(double fs, double f, int n) {
    const double F[] = {1.0, 1.55, 1.95, 2.3, 2.55, 2.83, 3.05, 3.26, 3.47, 3.65, 3.82, 4.0};
    const double half = fs / 2, d = (f - half) / (1000 - half);
    return f < 1000 ? F[n - 1] * f : f * (1 + (F[n - 1] - 1) * d * d);
}

double HighPassCorner(double fs, double f, int n) {
    const double F[] = {1.0, 1.55, 1.95, 2.3, 2.55, 2.83, 3.05, 3.26, 3.47, 3.65, 3.82, 4.1};
    return f / (1 + (F[n - 1] - 1) * (fs / 2 - f) / (fs / 2));
}

struct GainCase {
    std::string name;
    double fs;
    std::function<std::unique_ptr<CDSPObject>(double fs)> make;
    std::function<cplx(double fs, double at)> design;
    double probe;  // Hz
};

TEST(EQBandFilters, SteadySinesFollowTheDesignedTransferFunction) {
    // Values on the controllers' steps: 1000, 200 and 4000 Hz, Q 0.7 and 2,
    // gains in half-dB steps.
    std::vector<GainCase> cases = {
        {"peak +12", 44100, [](double fs) {
             auto f = std::make_unique<CEQPeakFilter>(fs, 1, 1);
             f->SetParameters(1000, 12, 0.7f, false);
             return f;
         }, [](double fs, double at) { return Peak(fs, 1000, 12, 0.7, at); }, 1000},
        {"peak -9.5 off centre", 48000, [](double fs) {
             auto f = std::make_unique<CEQPeakFilter>(fs, 1, 1);
             f->SetParameters(4000, -9.5f, 2.0f, false);
             return f;
         }, [](double fs, double at) { return Peak(fs, 4000, -9.5, 2, at); }, 5000},
        {"high shelf 1 +6", 44100, [](double fs) {
             auto f = std::make_unique<CEQHighShelf1>(fs, 1, 1);
             f->SetParameters(4000, 6, 0);
             return f;
         }, [](double fs, double at) { return HighShelf1(fs, 4000, 6, at); }, 10000},
        {"high shelf 1 -18", 44100, [](double fs) {
             auto f = std::make_unique<CEQHighShelf1>(fs, 1, 1);
             f->SetParameters(4000, -18, 0);
             return f;
         }, [](double fs, double at) { return HighShelf1(fs, 4000, -18, at); }, 3000},
        {"low shelf 1 +9", 44100, [](double fs) {
             auto f = std::make_unique<CEQLowShelf1>(fs, 1, 1);
             f->SetParameters(200, 9, 0);
             return f;
         }, [](double fs, double at) { return LowShelf1(fs, 200, 9, at); }, 100},
        {"low shelf 1 -12", 96000, [](double fs) {
             auto f = std::make_unique<CEQLowShelf1>(fs, 1, 1);
             f->SetParameters(200, -12, 0);
             return f;
         }, [](double fs, double at) { return LowShelf1(fs, 200, -12, at); }, 300},
        {"high shelf 2 +12 S1", 44100, [](double fs) {
             auto f = std::make_unique<CEQHighShelf2>(fs, 1, 1);
             f->SetParameters(4000, 12, 1.0f, 0);
             return f;
         }, [](double fs, double at) { return Shelf2(true, fs, 4000, 12, 1.0, at); }, 6000},
        {"low shelf 2 -6 S2", 44100, [](double fs) {
             auto f = std::make_unique<CEQLowShelf2>(fs, 1, 1);
             f->SetParameters(200, -6, 2.0f, 0);
             return f;
         }, [](double fs, double at) { return Shelf2(false, fs, 200, -6, 2.0, at); }, 250},
        {"low-pass order 4 at 1000", 44100, [](double fs) {
             auto f = std::make_unique<CEQLowPassCascade>(fs, 1, 1);
             f->SetParameters(1000, 4, 20);
             return f;
         }, [](double fs, double at) { return Cascade(true, fs, LowPassCorner(fs, 1000, 4), 4, at); }, 2000},
        {"low-pass order 12 at 7000", 44100, [](double fs) {
             auto f = std::make_unique<CEQLowPassCascade>(fs, 1, 1);
             f->SetParameters(7000, 12, 20);
             return f;
         }, [](double fs, double at) { return Cascade(true, fs, LowPassCorner(fs, 7000, 12), 12, at); }, 9000},
        {"high-pass order 3 at 400", 44100, [](double fs) {
             auto f = std::make_unique<CEQHighPassCascade>(fs, 1, 1);
             f->SetParameters(400, 3, 20);
             return f;
         }, [](double fs, double at) { return Cascade(false, fs, HighPassCorner(fs, 400, 3), 3, at); }, 300},
        {"high-pass order 12 at 32 kHz", 32000, [](double fs) {
             auto f = std::make_unique<CEQHighPassCascade>(fs, 1, 1);
             f->SetParameters(1000, 12, 20);
             return f;
         }, [](double fs, double at) { return Cascade(false, fs, HighPassCorner(fs, 1000, 12), 12, at); }, 1500},
    };
    for (const GainCase& c : cases) {
        auto filter = c.make(c.fs);
        double exact = 0;
        const double measured = MeasuredGainDb(*filter, c.fs, c.probe, &exact);
        EXPECT_NEAR(measured, Db(c.design(c.fs, exact)), 0.02) << c.name << " at " << exact << " Hz";
    }
}

TEST(EQBandFilters, CutSectionCornersFollowTheOrderFactor) {
    CEQLowPassCascade low(44100, 1, 1);
    EXPECT_DOUBLE_EQ(low.SectionCorner(1000, 12), 4000.0);
    CEQHighPassCascade high(44100, 1, 1);
    EXPECT_NEAR(high.SectionCorner(1000, 12), 1000 / (1 + 3.1 * (22050 - 1000) / 22050.0), 1e-9);
    // From 1 kHz up the low-pass factor falls to 1 at half the rate.
    EXPECT_NEAR(low.SectionCorner(21000, 2), 21000 * (1 + 0.55 * std::pow(1050.0 / 21050.0, 2)), 1e-6);
}

TEST(EQBandFilters, PeakCutIsTheExactInverseOfTheBoost) {
    for (double q : {0.1, 0.7, 4.0, 10.0}) {
        CEQPeakFilter boost(44100, 1, 1), cut(44100, 1, 1);
        boost.SetParameters(1000, 12, float(q), false);
        cut.SetParameters(1000, -12, float(q), false);
        std::vector<float> impulse(8192, 0.0f);
        impulse[0] = 1.0f;
        const std::vector<float> y = Process(cut, Process(boost, impulse));
        // The product of the two responses is flat: the impulse comes back
        // (the denormal offsets add a constant far below this bound).
        EXPECT_NEAR(y[0], 1.0f, 1e-4f) << q;
        for (size_t i = 1; i < y.size(); ++i) ASSERT_NEAR(y[i], 0.0f, 1e-4f) << q << " at " << i;
    }
}

TEST(EQBandFilters, ShelfCutsMirrorTheirBoostsAtTheShelf) {
    // Far from the corner both shelves of the same size cancel.
    const double fs = 44100;
    for (double gain : {6.0, 12.0, 18.0}) {
        EXPECT_NEAR(Db(HighShelf1(fs, 4000, gain, 18000)) + Db(HighShelf1(fs, 4000, -gain, 18000)), 0.0, 0.3);
        EXPECT_NEAR(Db(LowShelf1(fs, 200, gain, 20)) + Db(LowShelf1(fs, 200, -gain, 20)), 0.0, 0.3);
        CEQLowShelf1 boost(fs, 1, 1), cut(fs, 1, 1);
        boost.SetParameters(200, float(gain), 0);
        cut.SetParameters(200, float(-gain), 0);
        double exact = 0;
        const double up = MeasuredGainDb(boost, fs, 20, &exact), down = MeasuredGainDb(cut, fs, 20, &exact);
        EXPECT_NEAR(up + down, 0.0, 0.3) << gain;
    }
}

TEST(EQBandFilters, ZeroDecibelsPassesAudioBitExactly) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-1, 1);
    std::vector<float> noise(4096);
    for (float& x : noise) x = uniform(random);
    std::vector<std::unique_ptr<CDSPObject>> filters;
    auto peak = std::make_unique<CEQPeakFilter>(44100, 1, 1);
    peak->SetParameters(1000, 0, 3, true);
    auto hs1 = std::make_unique<CEQHighShelf1>(44100, 1, 1);
    hs1->SetParameters(5000, 0, 1);
    auto ls1 = std::make_unique<CEQLowShelf1>(44100, 1, 1);
    ls1->SetParameters(100, 0, 1);
    auto hs2 = std::make_unique<CEQHighShelf2>(44100, 1, 1);
    hs2->SetParameters(5000, 0, 2.5f, 1);
    auto ls2 = std::make_unique<CEQLowShelf2>(44100, 1, 1);
    ls2->SetParameters(100, 0, 0.1f, 1);
    filters.push_back(std::move(peak));
    filters.push_back(std::move(hs1));
    filters.push_back(std::move(ls1));
    filters.push_back(std::move(hs2));
    filters.push_back(std::move(ls2));
    for (size_t k = 0; k < filters.size(); ++k) {
        const std::vector<float> y = Process(*filters[k], noise);
        EXPECT_EQ(std::memcmp(y.data(), noise.data(), noise.size() * sizeof(float)), 0) << k;
        // In place too.
        std::vector<std::vector<float>> io{noise};
        std::vector<float*> p{io[0].data()};
        TBufferList list{0, 4096, p.data(), p.data()};
        filters[k]->ProcessBlock(list);
        EXPECT_EQ(io[0], noise) << k;
    }
}

TEST(EQBandFilters, EdgesOfTheRangesStayStable) {
    // Order 12 at 32 kHz, at the lowest and highest frequency, and the
    // steepest second-order shelf at its deepest cut: an impulse dies away
    // and full-scale squares stay bounded.
    std::vector<std::pair<std::string, std::function<std::unique_ptr<CDSPObject>()>>> cases = {
        {"low-pass 12 at 20 kHz", [] { auto f = std::make_unique<CEQLowPassCascade>(32000, 1, 1); f->SetParameters(20000, 12, 10); return f; }},
        {"low-pass 12 at 20 Hz", [] { auto f = std::make_unique<CEQLowPassCascade>(32000, 1, 1); f->SetParameters(20, 12, 10); return f; }},
        {"high-pass 12 at 20 kHz", [] { auto f = std::make_unique<CEQHighPassCascade>(32000, 1, 1); f->SetParameters(20000, 12, 10); return f; }},
        {"high-pass 12 at 20 Hz", [] { auto f = std::make_unique<CEQHighPassCascade>(32000, 1, 1); f->SetParameters(20, 12, 10); return f; }},
        {"high shelf 2 -30 dB slope 2.5", [] { auto f = std::make_unique<CEQHighShelf2>(44100, 1, 1); f->SetParameters(5000, -30, 2.5f, 0); return f; }},
        {"peak +30 Q 10 at 20 kHz, 32 kHz", [] { auto f = std::make_unique<CEQPeakFilter>(32000, 1, 1); f->SetParameters(20000, 30, 10, false); return f; }},
        {"high shelf 1 +18 at 20 kHz, 32 kHz", [] { auto f = std::make_unique<CEQHighShelf1>(32000, 1, 1); f->SetParameters(20000, 18, 0); return f; }},
        {"low shelf 2 +18 at 20 kHz, 32 kHz", [] { auto f = std::make_unique<CEQLowShelf2>(32000, 1, 1); f->SetParameters(20000, 18, 2.5f, 0); return f; }},
    };
    for (auto& [name, make] : cases) {
        auto filter = make();
        std::vector<float> impulse(64000, 0.0f);
        impulse[0] = 1.0f;
        const std::vector<float> y = Process(*filter, impulse);
        for (float v : y) ASSERT_TRUE(std::isfinite(v)) << name;
        double late = 0;
        for (size_t i = y.size() - 1000; i < y.size(); ++i) late = std::max(late, std::fabs(double(y[i])));
        EXPECT_LT(late, 1e-3) << name;
        std::vector<float> square(32000);
        for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 40) % 2 ? 1.0f : -1.0f;
        for (float v : Process(*filter, square)) ASSERT_LT(std::fabs(v), 100.0f) << name;
    }
}

TEST(EQBandFilters, HostileSamplesLeaveFiniteOutputAndAUsableState) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    CEQPeakFilter peak(44100, 1, 1);
    peak.SetParameters(1000, 12, 1, false);
    CEQLowPassCascade low(44100, 1, 1);
    low.SetParameters(1000, 6, 10);
    CEQLowShelf2 shelf(44100, 1, 1);
    shelf.SetParameters(100, 12, 1, 0);
    for (CDSPObject* f : std::initializer_list<CDSPObject*>{&peak, &low, &shelf}) {
        std::vector<float> x(2048, 0.5f);
        for (size_t i = 0; i < 64; ++i) x[i] = std::vector<float>{nan, inf, -inf, 1e38f, -1e38f, 1e-40f}[i % 6];
        for (float v : Process(*f, x)) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(EQBandFilters, ArgumentsAreClampedWithTheLastFailingCode) {
    CEQPeakFilter peak(44100, 1, 1);
    EXPECT_EQ(peak.SetParameters(1000, 12, 1, false), 0);
    EXPECT_EQ(peak.SetParameters(1000, 40, 1, false), 1001);
    EXPECT_EQ(peak.SetParameters(1000, 40, 20, false), 1002);
    EXPECT_EQ(peak.SetParameters(5, 40, 20, false), 1003);
    EXPECT_EQ(peak.SetParameters(std::numeric_limits<float>::quiet_NaN(), 0, 1, false), 1003);

    CEQPassCascade* cascades[] = {new CEQLowPassCascade(44100, 1, 1), new CEQHighPassCascade(44100, 1, 1)};
    for (CEQPassCascade* c : cascades) {
        EXPECT_EQ(c->SetParameters(1000, 0.5f, 20), 1004);
        EXPECT_EQ(c->GetOrder(), 1);
        EXPECT_EQ(c->SetParameters(1000, 20, 20), 1004);
        EXPECT_EQ(c->GetOrder(), 12);
        EXPECT_EQ(c->SetParameters(1000, 7.9f, 20), 0);
        EXPECT_EQ(c->GetOrder(), 7);
        EXPECT_EQ(c->GetTailLength(), 4410);
        delete c;
    }
    // The first-order high shelf designs at 11 kHz below that rate.
    CEQHighShelf1 slow(8000, 1, 1);
    EXPECT_EQ(slow.SetParameters(1000, 6, 0), 1005);
    EXPECT_EQ(slow.GetTailLength(), 1100);
    CEQLowShelf2 low(44100, 1, 1);
    EXPECT_EQ(low.SetParameters(100, -24, 1, 0), 1001);
    EXPECT_EQ(low.SetParameters(100, 6, 3, 0), 1001);
}

TEST(EQBandFilters, ChangesAtPositionZeroActAtOnceAndLaterOnesGlideOnAllChannels) {
    // Two channels with the same input must stay identical through a glide.
    CEQPeakFilter peak(44100, 2, 2);
    peak.SetParameters(1000, 0, 1, true);
    std::vector<std::vector<float>> ins(2, std::vector<float>(256)), outs(2, std::vector<float>(256));
    for (size_t i = 0; i < 256; ++i) ins[0][i] = ins[1][i] = float(std::sin(2 * kPi * 1000 * i / 44100.0));
    RunBlock(peak, ins, outs, 0);
    EXPECT_EQ(outs[0], ins[0]);  // still 0 dB
    RunBlock(peak, ins, outs, 512);    // the object now stands at a non-zero position
    peak.SetParameters(1000, 12, 1, true);
    std::vector<std::vector<float>> gliding(2, std::vector<float>(256));
    RunBlock(peak, ins, gliding, 768);
    EXPECT_EQ(gliding[0], gliding[1]);
    // Mid-glide the band is neither at 0 nor at 12 dB: compare with an
    // object switched at once.
    CEQPeakFilter direct(44100, 1, 1);
    direct.SetParameters(1000, 12, 1, true);
    std::vector<std::vector<float>> one{ins[0]}, oneOut{std::vector<float>(256)};
    RunBlock(direct, one, oneOut, 0);
    EXPECT_NE(gliding[0], oneOut[0]);
    // After the 256 glide samples the band filters at its target: a long
    // sine measures +12 dB.
    std::vector<std::vector<float>> longIn(2, std::vector<float>(44100)), longOut(2, std::vector<float>(44100));
    for (size_t i = 0; i < 44100; ++i) longIn[0][i] = longIn[1][i] = 0.25f * float(std::sin(2 * kPi * 1000 * i / 44100.0));
    RunBlock(peak, longIn, longOut, 1024);
    EXPECT_NEAR(20 * std::log10(SineAmplitude(longOut[1], 44100, 1000) / 0.25), 12.0, 0.01);
}

TEST(EQBandFilters, CascadeGlideEndsOnItsDesignEvenAtABlockEdge) {
    // 10 ms at 44.1 kHz: trunc(0.01 x 4.6 x 44100) = 2028 samples, a glide
    // that four blocks of 507 use up exactly.
    CEQLowPassCascade low(44100, 1, 1);
    low.SetParameters(1000, 4, 10);
    std::vector<std::vector<float>> in(1, std::vector<float>(507, 0.1f)), out(1, std::vector<float>(507));
    RunBlock(low, in, out, 0);
    RunBlock(low, in, out, 507);
    EXPECT_EQ(low.SetParameters(5000, 4, 10), 0);
    ASSERT_EQ(low.GlideLength(), 2028);
    for (int block = 2; block < 6; ++block) RunBlock(low, in, out, 507 * block);
    EXPECT_EQ(low.GlideLength(), 0);
    float c = 0, b = 0;
    CGlidingSectionFilter::Design(CGlidingSectionFilter::kLowPass, low.SectionCorner(5000, 4), 44100, &c, &b);
    EXPECT_EQ(low.LiveC(), c);
    EXPECT_EQ(low.LiveB(), b);
}

TEST(EQBandFilters, MagnitudeCacheKeepsItsFirstPointCount) {
    std::vector<float> table(4 * 330), src(330, 1.0f), dst(330);
    for (int i = 0; i < 330; ++i) {
        const double w = 2 * kPi * (20 + 60 * i) / 44100;
        table[i] = float(std::sin(w));
        table[330 + i] = float(std::cos(w));
        table[660 + i] = float(std::sin(2 * w));
        table[990 + i] = float(std::cos(2 * w));
    }
    CEQPeakFilter peak(44100, 1, 1);
    // Before a design the curve passes unchanged.
    std::vector<float> t329(4 * 329);
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 329; ++i) t329[r * 329 + i] = table[r * 330 + i];
    EXPECT_EQ(peak.ApplyMagnitude(src.data(), dst.data(), t329.data(), 329), 0);
    EXPECT_EQ(dst[100], 1.0f);
    peak.SetParameters(1000, 6, 1, false);
    EXPECT_EQ(peak.ApplyMagnitude(src.data(), dst.data(), t329.data(), 329), 0);
    const double at = 20 + 60 * 100;
    EXPECT_NEAR(dst[100], std::abs(Peak(44100, 1000, 6, 1, at)), 1e-4);
    EXPECT_EQ(peak.ApplyMagnitude(src.data(), dst.data(), table.data(), 330), 1001);
}

}  // namespace
