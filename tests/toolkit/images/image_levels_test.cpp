#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/images/image.h"
#include "toolkit/images/image_colour_shift.h"
#include "toolkit/images/image_levels.h"
#include "toolkit/images/image_operator.h"

namespace {

GRP<GImage> Ramp(long w, long h) {
    GRP<GImage> image = GImage::CreateBlank(w, h, kPixelFormatARGB);
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            *reinterpret_cast<GRGB*>(image->GetPtr(x, y)) =
                GRGB(uint8_t(200 + x), uint8_t((x * 16 + y) % 256), uint8_t((x * 5 + y * 40) % 256), uint8_t(255 - x * 3));
    return image;
}

GRGB At(const GImage& image, long x, long y) { return *reinterpret_cast<const GRGB*>(image.GetPtr(x, y)); }

TEST(Levels, TablesFollowTheirCurves) {
    const GLevelTable identity = GIdentityLevels();
    EXPECT_EQ(GGammaLevels(1), identity);
    EXPECT_EQ(GGainLevels(0.5f), identity);
    EXPECT_EQ(GBiasLevels(0.5f), identity);
    for (uint8_t v : GGainLevels(0)) EXPECT_EQ(v, 128);  // the gain curve is 0.5 everywhere
    // Gamma 2: entry i = floor(255 sqrt(i / 255) + 0.5).
    const GLevelTable gamma = GGammaLevels(2);
    for (int i = 0; i < 256; i += 17)
        EXPECT_EQ(gamma[size_t(i)], int(std::floor(255 * std::sqrt(i * 0.003921569) + 0.5))) << i;
    // Gain 0.8 below the middle: 0.5 (2t)^(ln 0.2 / ln 0.5).
    const GLevelTable gain = GGainLevels(0.8f);
    const double t = 64 * 0.003921569;
    EXPECT_EQ(gain[64], int(std::floor(255 * 0.5 * std::pow(2 * t, std::log(0.2) / std::log(0.5)) + 0.5)));
    EXPECT_EQ(GGainLevelsClamped(3), GGainLevels(1));
    EXPECT_EQ(GGainLevelsClamped(-7), GGainLevels(-1));
    // A bias of 0 drives the curve to infinity: such entries store 0.
    EXPECT_EQ(GBiasLevels(0)[128], 0);
}

TEST(Levels, TablesSkipKeyColouredPixels) {
    GRP<GImage> image = Ramp(4, 2);
    *reinterpret_cast<GRGB*>(image->GetPtr(1, 1)) = GRGB(7, 0, 255, 255);
    GLevelTable invert{};
    for (int i = 0; i < 256; ++i) invert[size_t(i)] = uint8_t(255 - i);
    const GRGB before = At(*image, 2, 0);
    image->ApplyTable(invert.data());
    EXPECT_EQ(At(*image, 1, 1), GRGB(7, 0, 255, 255));
    EXPECT_EQ(At(*image, 2, 0), GRGB(before.a, uint8_t(255 - before.r), uint8_t(255 - before.g), uint8_t(255 - before.b)));

    const GLevelTable identity = GIdentityLevels();
    image->ApplyTables(identity.data(), identity.data(), identity.data(), invert.data());
    EXPECT_EQ(At(*image, 2, 0).a, 255 - before.a);
    EXPECT_EQ(At(*image, 1, 1), GRGB(7, 0, 255, 255));

    GRP<GImage> same = Ramp(4, 2);
    GRP<GImage> reference = Ramp(4, 2);
    same->ApplyGamma(1);
    same->ApplyGain(0.5f);
    for (long x = 0; x < 4; ++x) EXPECT_EQ(At(*same, x, 1), At(*reference, x, 1));
}

TEST(Levels, GreyConversionAndAlphaFade) {
    GRP<GImage> image = Ramp(3, 1);
    const GRGB before = At(*image, 2, 0);
    image->ToGray();
    const uint8_t luma = uint8_t((299 * before.r + 587 * before.g + 114 * before.b) / 1000);
    EXPECT_EQ(At(*image, 2, 0), GRGB(before.a, luma, luma, luma));

    struct Case {
        float factor;
        uint8_t alpha;  // of a pixel with alpha 201
    };
    for (const Case& c : {Case{1.5f, 201}, Case{-1, 0}, Case{0.5f, 100}, Case{1, 201}}) {
        GRP<GImage> faded = Ramp(3, 1);
        faded->FadeAlpha(c.factor);
        EXPECT_EQ(At(*faded, 1, 0).a, c.alpha) << c.factor;
    }
}

TEST(Levels, TheLoadTableStartsAsTheIdentity) {
    EXPECT_EQ(GetImageLoadTable(), GIdentityLevels());
    const GLevelTable gamma = GGammaLevels(2);
    SetImageLoadTable(gamma.data());
    EXPECT_EQ(GetImageLoadTable(), gamma);
    const GLevelTable identity = GIdentityLevels();
    SetImageLoadTable(identity.data());
}

// The kernel of the blur, from its definition, in single precision.
std::vector<int> KernelByHand(float r, int& half) {
    const float q = logf(0.003921569f);
    const float s = sqrtf(r * r / (-2 * q));
    const float f = s * (s + s);
    int n = int(std::floor(2 * ceilf(sqrtf(-f * q)) + 0.5f));
    if (n % 2 == 0) ++n;
    half = n / 2;
    std::vector<int> k;
    for (int t = -half; t <= half; ++t) k.push_back(t == 0 ? 255 : int(255 * expf(-float(t * t) / f)));
    return k;
}

std::vector<uint8_t> BlurByHand(const std::vector<uint8_t>& v, float r) {
    int half = 0;
    const std::vector<int> k = KernelByHand(r, half);
    int divisor = 0;
    for (int t = -half; t < half; ++t) divisor += k[size_t(t + half)];
    std::vector<uint8_t> out(v.size());
    const long n = long(v.size());
    for (long l = 0; l < n; ++l) {
        long sum = 0;
        for (int t = -half; t < half; ++t) sum += k[size_t(t + half)] * v[size_t(std::clamp<long>(l + t, 0, n - 1))];
        out[size_t(l)] = uint8_t(sum / divisor);
    }
    return out;
}

TEST(Blur, RadiusOneUsesTheLeftTapAndTheCentre) {
    int half = 0;
    const std::vector<int> k = KernelByHand(1, half);
    ASSERT_EQ(half, 1);
    EXPECT_EQ(k, (std::vector<int>{1, 255, 1}));

    // One row: out[l] = (1 x v[l - 1] + 255 x v[l]) / 256.
    GRP<GImage> grey = GImage::CreateBlank(5, 1, kPixelFormatGray);
    const uint8_t row[5] = {0, 100, 200, 100, 40};
    grey->SetChannelRow(0, 0, row, 5, 16);
    grey->GaussianBlur(1, 16);
    const int expected[5] = {0, (0 + 255 * 100) / 256, (100 + 255 * 200) / 256, (200 + 255 * 100) / 256,
                             (100 + 255 * 40) / 256};
    for (long x = 0; x < 5; ++x) EXPECT_EQ(*grey->GetPtr(x, 0), expected[x]) << x;
}

TEST(Blur, ColumnsThenRowsOfTheChosenChannels) {
    for (float radius : {2.5f, 4.0f}) {
        GRP<GImage> image = Ramp(9, 7);
        GRP<GImage> original = Ramp(9, 7);
        image->GaussianBlur(radius, 7);
        // Red by hand: every column, then every row.
        std::vector<std::vector<uint8_t>> red(7, std::vector<uint8_t>(9));
        for (long y = 0; y < 7; ++y)
            for (long x = 0; x < 9; ++x) red[size_t(y)][size_t(x)] = At(*original, x, y).r;
        for (long x = 0; x < 9; ++x) {
            std::vector<uint8_t> column;
            for (long y = 0; y < 7; ++y) column.push_back(red[size_t(y)][size_t(x)]);
            column = BlurByHand(column, radius);
            for (long y = 0; y < 7; ++y) red[size_t(y)][size_t(x)] = column[size_t(y)];
        }
        for (long y = 0; y < 7; ++y) {
            red[size_t(y)] = BlurByHand(red[size_t(y)], radius);
            for (long x = 0; x < 9; ++x) {
                EXPECT_EQ(At(*image, x, y).r, red[size_t(y)][size_t(x)]) << radius << " at " << x << "," << y;
                EXPECT_EQ(At(*image, x, y).a, At(*original, x, y).a);  // alpha not chosen
            }
        }
    }

    GRP<GImage> uniform = GImage::CreateBlank(6, 6, kPixelFormatARGB);
    uniform->Fill(GRGB(90, 30, 60, 120), 15);
    uniform->GaussianBlur(3, 15);
    for (long y = 0; y < 6; ++y)
        for (long x = 0; x < 6; ++x) EXPECT_EQ(At(*uniform, x, y), GRGB(90, 30, 60, 120));

    GRP<GImage> grey = GImage::CreateBlank(4, 4, kPixelFormatGray);
    *grey->GetPtr(2, 2) = 200;
    grey->GaussianBlur(2, 7);  // colour channels of a grey image: nothing
    EXPECT_EQ(*grey->GetPtr(2, 2), 200);
}

TEST(ColourShift, ShiftsHueSaturationAndLightness) {
    // Pure red (H 0, L 127, S 255) turned by 120 degrees: m2 = 127 x 510 / 255
    // = 254, m1 = 0, so green 254.
    GRP<GImage> image = GImage::CreateBlank(2, 1, kPixelFormatARGB);
    *reinterpret_cast<GRGB*>(image->GetPtr(0, 0)) = GRGB(77, 255, 0, 0);
    *reinterpret_cast<GRGB*>(image->GetPtr(1, 0)) = GRGB(255, 0, 255, 255);  // the key colour
    GImgColor turn(120, 0, 0);
    GRP<GImage> holder = image;
    turn.SetDestination(holder);
    ASSERT_TRUE(turn.Run());
    EXPECT_EQ(At(*image, 0, 0), GRGB(77, 0, 254, 0));
    // In place every pixel is shifted, the key colour too: cyan (H 180) goes to H 300.
    EXPECT_EQ(At(*image, 1, 0), GRGB(255, 254, 0, 254));

    // Lightness and saturation: grey 100 lightened by 50 is grey 150.
    GImgColor lighten(0, 50, 50);
    EXPECT_EQ(lighten.Shift(GRGB(9, 100, 100, 100)), GRGB(9, 150, 150, 150));
    // Without a shift only the integer conversion's truncation remains.
    GImgColor none(0, 0, 0);
    const GRGB kept = none.Shift(GRGB(255, 10, 200, 30));
    EXPECT_NEAR(kept.r, 10, 1);
    EXPECT_NEAR(kept.g, 200, 1);
    EXPECT_NEAR(kept.b, 30, 1);
}

TEST(ColourShift, KeyPixelsKeepTheKeyColourInANewDestination) {
    GRP<GImage> source = GImage::CreateBlank(3, 1, kPixelFormatARGB);
    // Turned by 180 degrees, pure red becomes (0, 254, 254): make that the key.
    const GRGB key(255, 0, 254, 254);
    source->SetKeyColour(key);
    *reinterpret_cast<GRGB*>(source->GetPtr(0, 0)) = GRGB(5, 0, 254, 254);  // key colour, other alpha
    *reinterpret_cast<GRGB*>(source->GetPtr(1, 0)) = GRGB(255, 255, 0, 0);
    *reinterpret_cast<GRGB*>(source->GetPtr(2, 0)) = GRGB(255, 0, 0, 255);
    GImgColor turn(180, 0, 0);
    turn.SetSource1(source);
    GRP<GImage> out;
    turn.SetDestination(out);
    ASSERT_TRUE(out);
    ASSERT_TRUE(turn.Run());
    EXPECT_EQ(turn.GetDestination().Get(), out.Get());
    EXPECT_EQ(At(*out, 0, 0), key);
    EXPECT_EQ(At(*out, 1, 0), GRGB(255, 0, 253, 253));  // landed on the key: one step darker
    EXPECT_EQ(At(*out, 2, 0), GRGB(255, 254, 254, 0));

    GImgColor greySource(10, 0, 0);
    greySource.SetSource1(GImage::CreateBlank(2, 2, kPixelFormatGray));
    EXPECT_FALSE(greySource.Run());
    EXPECT_EQ(greySource.GetDestination()->GetFormat(), kPixelFormatARGB);
}

struct CountingOperator : GImgOperator {
    int calls[3] = {0, 0, 0};
    bool Process0() override { return ++calls[0], true; }
    bool Process1() override { return ++calls[1], true; }
    bool Process2() override { return ++calls[2], true; }
};

TEST(ImageOperator, RunPicksTheProcessingByTheSourcesSet) {
    CountingOperator none;
    EXPECT_FALSE(none.Run());
    EXPECT_EQ(none.calls[0] + none.calls[1] + none.calls[2], 0);

    CountingOperator one;
    one.SetSource1(GImage::CreateBlank(5, 4, kPixelFormatGray));
    ASSERT_TRUE(one.Run());
    EXPECT_EQ(one.calls[1], 1);
    EXPECT_EQ(one.GetDestination()->GetWidth(), 5);
    EXPECT_EQ(one.GetDestination()->GetFormat(), kPixelFormatGray);

    CountingOperator two;
    GRP<GImage> a = Ramp(3, 2), b = Ramp(3, 2);
    two.SetSource1(a);
    two.SetSource2(b);
    ASSERT_TRUE(two.Run());
    EXPECT_EQ(two.calls[2], 1);
    uint8_t* row = two.GetRow(2, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 4), (std::vector<uint8_t>{200, 1, 40, 255}));
    EXPECT_EQ(two.GetRow(3, 0), nullptr);
    EXPECT_EQ(two.GetPtr(1, 0, 0), a->GetPtr(0, 0));

    CountingOperator inPlace;
    GRP<GImage> mine = Ramp(2, 2);
    GRP<GImage> holder = mine;
    inPlace.SetDestination(holder);
    EXPECT_EQ(holder.Get(), mine.Get());
    ASSERT_TRUE(inPlace.Run());
    EXPECT_EQ(inPlace.calls[0], 1);

    // A source wider than the destination is not read past the row buffer.
    CountingOperator wide;
    GRP<GImage> narrow = GImage::CreateBlank(2, 2, kPixelFormatGray);
    GRP<GImage> narrowHolder = narrow;
    wide.SetDestination(narrowHolder);
    wide.SetSource1(Ramp(8, 2));
    EXPECT_EQ(wide.GetRow(1, 0), nullptr);
}

}  // namespace

namespace {

struct RecordingOperator : GImgOperator {
    std::vector<int> calls;
    bool Process0() override { return calls.push_back(0), true; }
    bool Process1() override { return calls.push_back(1), true; }
    bool Process2() override { return calls.push_back(2), true; }
};

// A destination without a first source is worked on in place, also when a
// second source is set; the base's own processing does nothing and says so.
TEST(ImageOperator, ADestinationWithoutAFirstSourceIsProcessedInPlace) {
    GRP<GImage> image = GImage::CreateBlank(4, 3, kPixelFormatARGB);
    RecordingOperator inPlace;
    inPlace.SetDestination(image);
    EXPECT_TRUE(inPlace.Run());
    EXPECT_EQ(inPlace.calls, std::vector<int>{0});

    RecordingOperator secondOnly;
    secondOnly.SetDestination(image);
    secondOnly.SetSource2(GImage::CreateBlank(4, 3, kPixelFormatARGB));
    EXPECT_TRUE(secondOnly.Run());
    EXPECT_EQ(secondOnly.calls, std::vector<int>{0});

    RecordingOperator nothing;
    nothing.SetSource2(GImage::CreateBlank(4, 3, kPixelFormatARGB));
    EXPECT_FALSE(nothing.Run());
    EXPECT_TRUE(nothing.calls.empty());

    GImgOperator base;
    base.SetDestination(image);
    EXPECT_FALSE(base.Run());
    GImgOperator baseWithSource;
    baseWithSource.SetSource1(GImage::CreateBlank(6, 2, kPixelFormatARGB));
    EXPECT_FALSE(baseWithSource.Run());
    ASSERT_TRUE(baseWithSource.GetDestination());
    EXPECT_EQ(baseWithSource.GetDestination()->GetWidth(), 6);
}

}  // namespace
