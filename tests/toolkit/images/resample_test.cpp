#include "toolkit/images/resample.h"
#include "toolkit/images/scale_spans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979;

double Sinc(double t) { return t == 0 ? 1.0 : std::sin(kPi * t) / (kPi * t); }

// The kernels written out from their definitions.
struct KernelCase {
    GResampleKernel kernel;
    double support;
    std::function<double(double)> value;
};

std::vector<KernelCase> Kernels() {
    return {
        {GResampleKernel::kBox, 0.5, [](double x) { return (x > -0.5 && x <= 0.5) ? 1.0 : 0.0; }},
        {GResampleKernel::kTriangle, 1.0, [](double x) { return std::fabs(x) < 1 ? 1 - std::fabs(x) : 0.0; }},
        {GResampleKernel::kBell, 1.5,
         [](double x) {
             const double a = std::fabs(x);
             return a < 0.5 ? 0.75 - a * a : (a < 1.5 ? 0.5 * (a - 1.5) * (a - 1.5) : 0.0);
         }},
        {GResampleKernel::kBSpline, 2.0,
         [](double x) {
             const double a = std::fabs(x);
             return a < 1 ? 0.5 * a * a * a - a * a + 2.0 / 3 : (a < 2 ? (2 - a) * (2 - a) * (2 - a) / 6 : 0.0);
         }},
        {GResampleKernel::kHermite, 1.0,
         [](double x) {
             const double a = std::fabs(x);
             return a < 1 ? 2 * a * a * a - 3 * a * a + 1 : 0.0;
         }},
        {GResampleKernel::kLanczos3, 3.0,
         [](double x) {
             const double a = std::fabs(x);
             return a < 3 ? Sinc(a) * Sinc(a / 3) : 0.0;
         }},
        {GResampleKernel::kMitchell, 2.0,
         [](double x) {
             const double a = std::fabs(x), b = 1.0 / 3, c = 1.0 / 3;
             if (a < 1) return ((12 - 9 * b - 6 * c) * a * a * a + (-18 + 12 * b + 6 * c) * a * a + (6 - 2 * b)) / 6;
             if (a < 2)
                 return ((-b - 6 * c) * a * a * a + (6 * b + 30 * c) * a * a + (-12 * b - 48 * c) * a + (8 * b + 24 * c)) / 6;
             return 0.0;
         }},
    };
}

TEST(ResampleKernels, MatchTheirDefinitionsAcrossTheSupport) {
    for (const KernelCase& k : Kernels()) {
        EXPECT_FLOAT_EQ(GResampleSupport(k.kernel), static_cast<float>(k.support));
        for (double x = -3.5; x <= 3.5; x += 0.125) {
            for (bool precise : {false, true})
                EXPECT_NEAR(GResampleKernelValue(k.kernel, static_cast<float>(x), precise), k.value(x), 1e-5)
                    << static_cast<int>(k.kernel) << " at " << x;
        }
    }
    // The box is open on the left and closed on the right; NaN gives 0.
    EXPECT_EQ(GResampleKernelValue(GResampleKernel::kBox, -0.5f, false), 0.0f);
    EXPECT_EQ(GResampleKernelValue(GResampleKernel::kBox, 0.5f, false), 1.0f);
    EXPECT_EQ(GResampleKernelValue(GResampleKernel::kTriangle, std::nanf(""), false), 0.0f);
}

TEST(ResampleKernels, TheTwoNumberingsPickTheirOwnKernels) {
    EXPECT_EQ(GImgScale::FilterFor(0).kernel, GResampleKernel::kBox);
    EXPECT_EQ(GImgScale::FilterFor(4).kernel, GResampleKernel::kHermite);
    for (int other : {6, 7, 8, 100, -1}) EXPECT_EQ(GImgScale::FilterFor(other).kernel, GResampleKernel::kMitchell);
    EXPECT_EQ(GResizeFilterFor(0).kernel, GResampleKernel::kHermite);
    EXPECT_EQ(GResizeFilterFor(1).kernel, GResampleKernel::kBox);
    EXPECT_EQ(GResizeFilterFor(5).kernel, GResampleKernel::kLanczos3);
    EXPECT_EQ(GResizeFilterFor(6).kernel, GResampleKernel::kMitchell);
    EXPECT_EQ(GResizeFilterFor(99).kernel, GResampleKernel::kMitchell);
}

// A grey ramp with a bright spike, so that sharp kernels overshoot.
GRP<GImage> GreyFixture(long w, long h) {
    GRP<GImage> image = GImage::CreateBlank(w, h, kPixelFormatGray);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) {
            const uint8_t v = (x == 3 && y == 2) ? 255 : static_cast<uint8_t>((x * 37 + y * 11) % 200);
            *image->GetPtr(x, y) = v;
        }
    return image;
}

int Reflect(long j, long n) {
    if (j < 0) j = -j;
    else if (j >= n) j = 2 * n - j - 1;
    return static_cast<int>(std::clamp(j, 0L, n - 1));
}

// One pass of the separable filter over one line, as defined: taps from
// ceil(c - w) to floor(c + w), weights not normalised, sums clamped and truncated.
std::vector<int> FilterLine(const std::vector<int>& in, long outSize, const KernelCase& k) {
    const long n = static_cast<long>(in.size());
    const double ratio = static_cast<double>(outSize) / n;
    std::vector<int> out(static_cast<size_t>(outSize));
    for (long i = 0; i < outSize; ++i) {
        const double c = i / ratio;
        const double scale = ratio < 1 ? 1 / ratio : 1.0;
        const double w = k.support * scale;
        double sum = 0;
        for (long j = static_cast<long>(std::ceil(c - w)); j <= static_cast<long>(std::floor(c + w)); ++j)
            sum += k.value((c - j) / scale) / scale * in[static_cast<size_t>(Reflect(j, n))];
        out[static_cast<size_t>(i)] = sum < 0 ? 0 : (sum > 255 ? 255 : static_cast<int>(sum));
    }
    return out;
}

TEST(ResampleImage, EveryKernelShrinksAndEnlargesAsDefined) {
    const long sw = 7, sh = 5;
    GRP<GImage> source = GreyFixture(sw, sh);
    for (const KernelCase& k : Kernels()) {
        for (auto [dw, dh] : {std::pair<long, long>{4, 3}, {11, 9}}) {
            GRP<GImage> dest = GImage::CreateBlank(dw, dh, kPixelFormatGray);
            GResampleFilter filter{k.kernel, static_cast<float>(k.support), true};
            ASSERT_TRUE(GResample(*source, *dest, filter, GMode(kModeSrc, 255)));
            // Rows, then columns.
            std::vector<std::vector<int>> rows;
            for (long y = 0; y < sh; ++y) {
                std::vector<int> line;
                for (long x = 0; x < sw; ++x) line.push_back(*source->GetPtr(x, y));
                rows.push_back(FilterLine(line, dw, k));
            }
            for (long x = 0; x < dw; ++x) {
                std::vector<int> column;
                for (long y = 0; y < sh; ++y) column.push_back(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
                const std::vector<int> expected = FilterLine(column, dh, k);
                for (long y = 0; y < dh; ++y)
                    // Float sums may land one step apart where a sum sits on a whole number.
                    EXPECT_NEAR(*dest->GetPtr(x, y), expected[static_cast<size_t>(y)], 1)
                        << "kernel " << static_cast<int>(k.kernel) << " to " << dw << "x" << dh << " at " << x << "," << y;
            }
        }
    }
}

TEST(ResampleImage, BoxAtScaleOneCopiesAndTriangleHalvingAverages) {
    GRP<GImage> source = GImage::CreateBlank(6, 4, kPixelFormatARGB);
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 6; ++x)
            source->SetPixel(x, y, GRGB(uint8_t(200 + x), uint8_t(x * 40), uint8_t(y * 60), 7), GMode(kModeSrc, 255));
    GImgScale same(1.0f, 1.0f, GImgScale::kBox);
    same.SetSource1(source);
    ASSERT_TRUE(same.Run());
    const GRP<GImage>& copy = same.GetDestination();
    ASSERT_EQ(copy->GetWidth(), 6);
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 6; ++x) {
            GRGB a, b;
            source->GetPixel(x, y, a);
            copy->GetPixel(x, y, b);
            EXPECT_EQ(a, b);
        }

    // Halving a row of 0, 100, 200, 100, 0, 100 with the triangle: destination
    // column 1 has centre 2 and taps 0..4 weighted (2 - |d|) / 4.
    GRP<GImage> line = GImage::CreateBlank(6, 2, kPixelFormatGray);
    const uint8_t values[6] = {0, 100, 200, 100, 0, 100};
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 6; ++x) *line->GetPtr(x, y) = values[x];
    GRP<GImage> half = GImage::CreateBlank(3, 2, kPixelFormatGray);
    ASSERT_TRUE(GResample(*line, *half, GImgScale::FilterFor(GImgScale::kTriangle), GMode(kModeSrc, 255)));
    // Row pass 0.25*100 + 0.5*200 + 0.25*100 = 150; the column pass at ratio 1
    // gives 150 * (1 + 0) with the reflected neighbour weighted 0.
    EXPECT_EQ(*half->GetPtr(1, 0), 150);
    // Column 0 has centre 0: taps -1, 0, 1 weighted 0.25, 0.5, 0.25, and
    // column -1 reflects to column 1.
    EXPECT_EQ(*half->GetPtr(0, 0), static_cast<int>(0.25 * 100 + 0.5 * 0 + 0.25 * 100));
}

TEST(ResampleImage, SharpKernelsClampOvershoot) {
    // A hard edge from black to white rings below 0 and above 255 on either side.
    GRP<GImage> source = GImage::CreateBlank(8, 3, kPixelFormatGray);
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 8; ++x) *source->GetPtr(x, y) = x < 4 ? 0 : 255;
    GRP<GImage> dest = GImage::CreateBlank(29, 3, kPixelFormatGray);
    ASSERT_TRUE(GResample(*source, *dest, GImgScale::FilterFor(GImgScale::kLanczos3), GMode(kModeSrc, 255)));
    // Clamped, the rings stay at 0 and 255; wrapped, they would flip to the other end.
    for (long x = 0; x < 29; ++x) {
        const int v = *dest->GetPtr(x, 1);
        if (x <= 10) {
            EXPECT_LT(v, 40) << x;
        }
        if (x >= 19) {
            EXPECT_GT(v, 215) << x;
        }
    }
}

TEST(ResizeImage, SizesAndKindsAsAsked) {
    GRP<GImage> grey = GreyFixture(7, 5);
    GResizeImage(*grey, 1, 100, 2);  // too small a side: unchanged
    EXPECT_EQ(grey->GetWidth(), 7);
    EXPECT_EQ(grey->GetHeight(), 5);

    GRP<GImage> floats = GImage::CreateBlank(8, 8, kPixelFormatFloat);
    GResizeImage(*floats, 40, 40, 2);
    EXPECT_EQ(floats->GetWidth(), 40);
    EXPECT_EQ(floats->GetFormat(), kPixelFormatFloat);

    GRP<GImage> picture = GImage::CreateBlank(33, 20, kPixelFormatARGB);
    GScaleImage(*picture, 0.0f, 1);
    GScaleImage(*picture, 1e-11f, 1);
    GScaleImage(*picture, -1e-10f, 1);
    EXPECT_EQ(picture->GetWidth(), 33);
    GScaleImage(*picture, 0.5f, 1);
    EXPECT_EQ(picture->GetWidth(), 17);
    EXPECT_EQ(picture->GetHeight(), 10);
}

TEST(ResizeImage, FilterZeroIsHermiteNotBox) {
    // Enlarging a step by 2: the box repeats pixels, Hermite blends the
    // half-way column 0.5 * 0 + 0.5 * 200 = 100.
    GRP<GImage> step = GImage::CreateBlank(4, 2, kPixelFormatGray);
    const uint8_t values[4] = {0, 0, 200, 200};
    for (long y = 0; y < 2; ++y)
        for (long x = 0; x < 4; ++x) *step->GetPtr(x, y) = values[x];
    step->SetFillMode(GMode(kModeSrc, 255));
    GResizeImage(*step, 8, 4, 0);
    ASSERT_EQ(step->GetWidth(), 8);
    // Destination column 3 has centre 1.5: Hermite gives 0.5 to columns 1 and 2.
    EXPECT_EQ(*step->GetPtr(3, 0), 100);
}

TEST(ImgScale, DestinationSizeIsRoundedUp) {
    GImgScale scale(0.5f, 0.34f, GImgScale::kBell);
    GRP<GImage> made = scale.CreateDest(33, 20, kPixelFormatARGB);
    EXPECT_EQ(made->GetWidth(), 17);
    EXPECT_EQ(made->GetHeight(), 7);
}

}  // namespace

namespace {

// Each pixel of a grey row says which column it came from.
GRP<GImage> NumberedRow(long w) {
    GRP<GImage> image = GImage::CreateBlank(w, 3, kPixelFormatGray);
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < w; ++x) *image->GetPtr(x, y) = static_cast<uint8_t>(10 * x + y);
    return image;
}

std::vector<int> Row(const GImage& image, long y, long from, long to) {
    std::vector<int> out;
    for (long x = from; x <= to; ++x) out.push_back(*image.GetPtr(x, y));
    return out;
}

TEST(ScaleSpans, StretchSqueezeAndReverseByNearestNeighbour) {
    const GMode src(kModeSrc, 255);
    GRP<GImage> source = NumberedRow(6);
    GRP<GImage> dest = GImage::CreateBlank(8, 3, kPixelFormatGray);
    GScaleSpanGrey(*source, *dest, src, 0, 5, 0, 2, 1, 0);  // 3 pixels over 6
    EXPECT_EQ(Row(*dest, 0, 0, 5), (std::vector<int>{1, 1, 11, 11, 21, 21}));
    GScaleSpanGrey(*source, *dest, src, 0, 2, 0, 5, 2, 1);  // 6 pixels onto 3: first and last kept
    EXPECT_EQ(Row(*dest, 1, 0, 2), (std::vector<int>{2, 32, 52}));
    GScaleSpanGrey(*source, *dest, src, 7, 2, 0, 5, 0, 2);  // mirrored
    EXPECT_EQ(Row(*dest, 2, 2, 7), (std::vector<int>{50, 40, 30, 20, 10, 0}));

    // The same walk through a blitter's images and mode, and for a rectangle.
    GRP<GImage> colour = GImage::CreateBlank(4, 4, kPixelFormatARGB);
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 4; ++x) colour->SetPixel(x, y, GRGB(255, uint8_t(x), uint8_t(y), 0), src);
    GRP<GImage> target = GImage::CreateBlank(8, 8, kPixelFormatARGB);
    TBltInfo info;
    info.source = colour.Get();
    info.destination = target.Get();
    info.mode = src;
    Scale(info, 0, 7, 0, 3, 2, 5);
    GRGB c;
    target->GetPixel(7, 5, c);
    EXPECT_EQ(c, GRGB(255, 3, 2, 0));
    GScaleRect(*colour, *target, src, 0, 0, 3, 3, 0, 0, 1, 1);
    target->GetPixel(1, 1, c);
    EXPECT_EQ(c, GRGB(255, 3, 3, 0));
}

}  // namespace
