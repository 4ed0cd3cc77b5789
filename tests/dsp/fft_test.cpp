// FFT wrappers, spectral helpers, the radix-2 complex FFT and the
// Dolph-Chebyshev window.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "dsp/complex_fft.h"
#include "dsp/dolph_chebyshev.h"
#include "dsp/fft_setup.h"

namespace {

TEST(FftSetup, ForwardMatchesDirectDftAndRoundTripScales) {
    CFFTSetup fft;
    ASSERT_TRUE(fft.Create(10, false));
    EXPECT_FLOAT_EQ(fft.GetScale(), 1.0f / 2048.0f);
    const long n = 256;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> dist(-1, 1);
    std::vector<float> x(n), re(n / 2), im(n / 2);
    for (auto& v : x) v = dist(rng);
    DSPSplitComplex split{re.data(), im.data()};
    InterleavedToSplit(x.data(), &split, n);
    fft.Forward(&split, 8);
    for (long k = 1; k < n / 2; k += 7) {
        std::complex<double> sum;
        for (long j = 0; j < n; ++j) sum += double(x[j]) * std::polar(1.0, -2.0 * M_PI * double(k * j) / n);
        EXPECT_NEAR(re[k], 2.0 * sum.real(), 1e-4) << k;
        EXPECT_NEAR(im[k], 2.0 * sum.imag(), 1e-4) << k;
    }
    fft.Inverse(&split, 8);
    std::vector<float> back(n);
    SplitToInterleaved(&split, back.data(), n);
    for (long j = 0; j < n; ++j) EXPECT_NEAR(back[j] / (2.0f * n), x[j], 1e-5f);
}

TEST(FftSetup, SizeZeroMeansOwnSizeAndLargerSizesDoNothing) {
    CFFTSetup fft;
    ASSERT_TRUE(fft.Create(3, true));
    EXPECT_EQ(fft.GetWorkBufferLength(), 16384);
    CFFTSetup larger;
    ASSERT_TRUE(larger.Create(5, true));
    EXPECT_EQ(larger.GetWorkBufferLength(), 20480);
    std::vector<float> re(8, 1.0f), im(8, 0.0f);
    DSPSplitComplex split{re.data(), im.data()};
    fft.Forward(&split, 4);
    for (float v : re) EXPECT_EQ(v, 1.0f);
    std::fill(im.begin(), im.end(), 1.0f);
    fft.Forward(&split, 0);  // eight samples of 1: DC 2 x 8, the rest 0
    EXPECT_FLOAT_EQ(re[0], 16.0f);
    EXPECT_FLOAT_EQ(im[0], 0.0f);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(std::hypot(re[i], im[i]), 0.0f, 1e-6f);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(re[i], 1.0f);  // beyond the size: untouched
}

TEST(SpectralHelpers, PackedElementZeroStaysTwoRealValues) {
    float ar[] = {3, 1}, ai[] = {4, 2};
    float pr[2], pi[2];
    DSPSplitComplex a{ar, ai}, p{pr, pi};
    PowerSpectrum(&a, &p, 2);
    EXPECT_EQ(pr[0], 9.0f);
    EXPECT_EQ(pi[0], 16.0f);
    EXPECT_EQ(pr[1], 5.0f);

    float xr[] = {2, 1}, xi[] = {3, 2}, yr[] = {5, 3}, yi[] = {7, 4}, cr[] = {1, 1}, ci[] = {1, 1};
    float dr[2], di[2];
    DSPSplitComplex x{xr, xi}, y{yr, yi}, c{cr, ci}, d{dr, di};
    SpectrumConjMulAdd(&x, &y, &c, &d, 2);
    EXPECT_EQ(dr[0], 11.0f);
    EXPECT_EQ(di[0], 22.0f);
    // conj(1 + 2i)(3 + 4i) + (1 + i) = (11 - 2i) + (1 + i)
    EXPECT_EQ(dr[1], 12.0f);
    EXPECT_EQ(di[1], -1.0f);
    EXPECT_EQ(xr[0], 2.0f);
    EXPECT_EQ(yi[0], 7.0f);
}

// Summing three terms in one pass must give, to the bit, what three
// multiply-adds in a row give, over groups of bins of every width the
// processor offers, a tail and element 0.
TEST(SpectralHelpers, AccumulatingManyTermsEqualsOneMultiplyAddAfterAnother) {
    constexpr long kTerms = 3;
    for (long bins : {7L, 8L, 21L, 513L}) {
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        auto randomFloats = [&] {
            std::vector<float> v(static_cast<size_t>(bins));
            for (float& x : v) x = dist(rng);
            return v;
        };
        std::vector<std::vector<float>> store;
        std::vector<DSPSplitComplex> a, b;
        for (long t = 0; t < kTerms; ++t) {
            store.push_back(randomFloats());
            store.push_back(randomFloats());
            store.push_back(randomFloats());
            store.push_back(randomFloats());
        }
        for (long t = 0; t < kTerms; ++t) {
            a.push_back({store[size_t(4 * t)].data(), store[size_t(4 * t + 1)].data()});
            b.push_back({store[size_t(4 * t + 2)].data(), store[size_t(4 * t + 3)].data()});
        }
        std::vector<float> oneByOneRe = randomFloats(), oneByOneIm = randomFloats();
        std::vector<float> togetherRe = oneByOneRe, togetherIm = oneByOneIm;
        DSPSplitComplex oneByOne{oneByOneRe.data(), oneByOneIm.data()}, together{togetherRe.data(), togetherIm.data()};
        for (long t = 0; t < kTerms; ++t) SpectrumConjMulAdd(&a[size_t(t)], &b[size_t(t)], &oneByOne, &oneByOne, bins);
        SpectrumConjMulAccumulate(a.data(), b.data(), kTerms, &together, bins);
        EXPECT_EQ(togetherRe, oneByOneRe) << bins << " bins";
        EXPECT_EQ(togetherIm, oneByOneIm) << bins << " bins";
    }
}

TEST(SpectralHelpers, DivisionGuardsZeroDivisorsAndAllowsAliasing) {
    float ar[] = {6, 1, 4}, ai[] = {8, 2, 4}, br[] = {0, 0, 1}, bi[] = {2, 0, 1};
    float outr[3], outi[3];
    DSPSplitComplex a{ar, ai}, b{br, bi}, out{outr, outi};
    ComplexDivide(&a, &b, &out, 3);
    EXPECT_EQ(outr[0], 3.4028235e38f);
    EXPECT_EQ(outi[0], 4.0f);
    EXPECT_EQ(outr[1], 0.0f);
    EXPECT_EQ(outi[1], 0.0f);
    EXPECT_FLOAT_EQ(outr[2], 4.0f);  // (4 + 4i) / (1 + i) = 4
    EXPECT_FLOAT_EQ(outi[2], 0.0f);
    ComplexDivide(&a, &b, &a, 3);  // in place gives the same
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ar[i], outr[i]);
        EXPECT_EQ(ai[i], outi[i]);
    }
    float rr[] = {2, 0, 0}, ri[] = {0, 1, 2};
    DSPSplitComplex r{rr, ri};
    ComplexReciprocal(&r, &r, 3);
    EXPECT_EQ(rr[0], 0.5f);
    EXPECT_EQ(ri[0], 3.4028235e38f);
    EXPECT_FLOAT_EQ(ri[2], -0.5f);  // 1 / 2i
}

TEST(ComplexFft, ImpulseExponentialAndRoundTrip) {
    const long n = 1024;
    CComplexFFT fft;
    ASSERT_TRUE(fft.Init(n));
    EXPECT_FALSE(CComplexFFT().Init(1000));
    std::vector<float> data(2 * n + 1, 0.0f);
    data[0] = 42.0f;  // never touched
    data[1] = 1.0f;
    fft.Forward(data.data());
    for (long k = 0; k < n; ++k) {
        EXPECT_NEAR(data[2 * k + 1], 1.0f, 1e-5f);
        EXPECT_NEAR(data[2 * k + 2], 0.0f, 1e-5f);
    }
    EXPECT_EQ(data[0], 42.0f);
    // e^(-2 pi i 5 j / n) lands in bin 5 of the positive-exponent forward.
    for (long j = 0; j < n; ++j) {
        data[2 * j + 1] = float(std::cos(-2.0 * M_PI * 5.0 * j / n));
        data[2 * j + 2] = float(std::sin(-2.0 * M_PI * 5.0 * j / n));
    }
    std::vector<float> original = data;
    fft.Forward(data.data());
    for (long k = 0; k < n; ++k) {
        const float magnitude = std::hypot(data[2 * k + 1], data[2 * k + 2]);
        EXPECT_NEAR(magnitude, k == 5 ? float(n) : 0.0f, 2e-2f) << k;
    }
    fft.Inverse(data.data());
    for (long i = 1; i <= 2 * n; ++i) EXPECT_NEAR(data[i], original[i] * n, 2e-2f);
}

TEST(DolphChebyshev, PublishedValuesAndSymmetry) {
    const float expected[] = {0.00480f, 0.01809f, 0.04365f, 0.08017f, 0.12009f, 0.15149f, 0.16344f};
    for (long n = -6; n <= 6; ++n) {
        EXPECT_NEAR(DolphCheb(6, n, 0.001f), expected[6 - std::labs(n)], 5e-5f) << n;
        EXPECT_EQ(DolphCheb(6, n, 0.001f), DolphCheb(6, -n, 0.001f));
    }
}

// The defining property: every side lobe of the window's spectrum lies at
// the requested level below the main lobe.
TEST(DolphChebyshev, SideLobesSitAtTheRequestedLevel) {
    const long N = 20;
    const float r = std::pow(10.0f, -80.0f / 20.0f);
    std::vector<double> w;
    for (long n = -N; n <= N; ++n) w.push_back(DolphCheb(N, n, r));
    auto response = [&](double f) {
        std::complex<double> sum;
        for (std::size_t i = 0; i < w.size(); ++i) sum += w[i] * std::polar(1.0, -2.0 * M_PI * f * double(i));
        return std::abs(sum);
    };
    const double peak = response(0.0);
    // Past the main lobe (x0 cos(pi f) = 1), scan for the largest side lobe.
    const double x0 = std::cosh(std::acosh(1.0 / r) / (2.0 * N));
    const double edge = std::acos(1.0 / x0) / M_PI;
    double largest = 0.0;
    for (double f = edge + 1e-3; f <= 0.5; f += 1e-4) largest = std::max(largest, response(f));
    EXPECT_NEAR(20.0 * std::log10(largest / peak), -80.0, 0.1);
}

}  // namespace
