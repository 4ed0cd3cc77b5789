#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "toolkit/images/colour_constants.h"
#include "toolkit/images/rgb.h"

namespace {

TEST(ColourModels, IntegerHlsRoundTripsPrimariesAndGreys) {
    struct Case {
        GRGB colour;
        int hue, lightness, saturation;
    };
    // Hue in degrees, lightness (max + min) / 2, saturation 255 d / (max + min) or / (510 - max - min).
    const Case cases[] = {
        {GRGB(255, 255, 0, 0), 0, 127, 255},
        {GRGB(255, 0, 255, 0), 120, 127, 255},
        {GRGB(255, 0, 0, 255), 240, 127, 255},
        {GRGB(255, 255, 255, 0), 60, 127, 255},
        {GRGB(255, 128, 128, 128), 0, 128, 0},
        {GRGB(255, 255, 255, 255), 0, 255, 0},
    };
    for (const Case& c : cases) {
        int h, l, s;
        GRGB::ToHLS(c.colour, h, l, s);
        EXPECT_EQ(h, c.hue);
        EXPECT_EQ(l, c.lightness);
        EXPECT_EQ(s, c.saturation);
    }
    // Round trip within integer rounding over a coarse colour grid.
    for (int r = 0; r < 256; r += 51)
        for (int g = 0; g < 256; g += 51)
            for (int b = 0; b < 256; b += 51) {
                int h, l, s;
                const GRGB in(255, uint8_t(r), uint8_t(g), uint8_t(b));
                GRGB::ToHLS(in, h, l, s);
                const GRGB back = GRGB::FromHLS(h, s, l);
                EXPECT_LE(std::abs(back.r - r), 4) << r << "," << g << "," << b;
                EXPECT_LE(std::abs(back.g - g), 4) << r << "," << g << "," << b;
                EXPECT_LE(std::abs(back.b - b), 4) << r << "," << g << "," << b;
            }
}

TEST(ColourModels, FloatHls) {
    float h, s, l;
    GRGB::RGBToHLSFloat(1, 0, 0, h, s, l);
    EXPECT_FLOAT_EQ(h, 0);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(l, 0.5f);
    float r, g, b;
    GRGB::HLSToRGBFloat(120, 1, 0.5f, r, g, b);
    EXPECT_FLOAT_EQ(r, 0);
    EXPECT_FLOAT_EQ(g, 1);
    EXPECT_FLOAT_EQ(b, 0);
    // Independent reference: the standard conversion of (0.2, 0.4, 0.6) has
    // hue 210 degrees, lightness 0.4, saturation 0.5.
    GRGB::RGBToHLSFloat(0.2f, 0.4f, 0.6f, h, s, l);
    EXPECT_NEAR(h, 210, 1e-3);
    EXPECT_NEAR(l, 0.4, 1e-6);
    EXPECT_NEAR(s, 0.5, 1e-6);
    GRGB out(9, 0, 0, 0);
    GRGB::HLSFloatToBytes(out, 120, 1, 0.5f);
    EXPECT_EQ(out, GRGB(9, 0, 1, 0));  // rounded in the lightness's unit, alpha untouched
}

TEST(ColourModels, MixingAndClampedArithmetic) {
    const GRGB black(255, 0, 0, 0), white(255, 255, 255, 255);
    EXPECT_EQ(GRGB::MixWeighted(128, black, white), GRGB(255, 128, 128, 128));
    EXPECT_EQ(GRGB::MixWeighted(0, black, white), black);
    EXPECT_EQ(GRGB::MixWeighted(255, black, white), white);
    EXPECT_EQ(GMixRGBA(0.5f, GRGB(0, 0, 0, 0), white), GRGB(128, 128, 128, 128));
    EXPECT_EQ(GRGB::AddClamped(GRGB(7, 250, 0, 100), 10), GRGB(7, 255, 10, 110));
    EXPECT_EQ(GRGB::SubtractClamped(GRGB(7, 5, 20, 100), 10), GRGB(7, 0, 10, 90));
    EXPECT_EQ(GRGB::MultiplyClamped(GRGB(7, 100, 20, 0), 3), GRGB(7, 255, 60, 0));
    EXPECT_EQ(GRGB::Divide(GRGB(7, 100, 20, 9), 0), GRGB(7, 100, 20, 9));
    EXPECT_EQ(GRGB::Divide(GRGB(7, 100, 20, 9), -2), GRGB(7, 0, 0, 0));
    EXPECT_EQ(GRGB::Divide(GRGB(7, 100, 20, 9), 3), GRGB(7, 33, 6, 3));
    EXPECT_EQ(GRGB::DistanceSquared(GRGB(0, 0, 0, 0), GRGB(0, 3, 4, 12)), 169);
    EXPECT_EQ(GRGB::Distance(GRGB(0, 0, 0, 0), GRGB(0, 3, 4, 12)), 13);
    EXPECT_EQ(GRGB::Distance(GRGB(0, 0, 0, 0), GRGB(0, 1, 1, 0)), 1);
    float rgb[3] = {-1, 3, 1.5f};
    GRGB::NormalizeFloat(rgb);
    EXPECT_FLOAT_EQ(rgb[0], 0);
    EXPECT_FLOAT_EQ(rgb[1], 1);
    EXPECT_FLOAT_EQ(rgb[2], 0.5f);
    // Lightness shift clamps; alpha survives.
    EXPECT_EQ(GRGB::AdjustHLS(GRGB(33, 10, 10, 10), 0, 0, 500), GRGB(33, 255, 255, 255));
}

TEST(ColourModels, Scale255) {
    int r = 255, g = 255, b = 255;
    GRGB::RGBToHLS255(r, g, b);
    EXPECT_EQ(r, 0);    // hue
    EXPECT_EQ(g, 255);  // lightness
    EXPECT_EQ(b, 0);    // saturation
    r = 255, g = 0, b = 0;
    GRGB::RGBToHLS255(r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 255 * 255 / 255);
    // Pure green in HSV: hue 2 sectors of 42.5, full saturation and value.
    r = 0, g = 255, b = 0;
    GRGB::RGBToHSV255(r, g, b);
    EXPECT_EQ(r, 85);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    GRGB::HSV255ToRGB(r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    int h = 0, l = 0, s = 0;
    h = 100, l = 77, s = 0;
    GRGB::HLS255ToRGB(h, l, s);
    EXPECT_EQ(h, 77);
    EXPECT_EQ(l, 77);
    EXPECT_EQ(s, 77);
}

TEST(ColourConstants, NamedColoursAndTables) {
    EXPECT_EQ(GetNamedColour(8), GRGB(255, 255, 0, 0));
    EXPECT_EQ(GetNamedColour(-1), GRGB(255, 255, 0, 0));
    EXPECT_EQ(GetNamedColour(0), GRGB(0, 0, 0, 0));
    EXPECT_EQ(GetNamedColour(5), GRGB(255, 255, 169, 1));
    EXPECT_STREQ(GetNamedColourName(8), "no_color");
    EXPECT_EQ(GetNamedColourName(0), nullptr);
    EXPECT_STREQ(GetNamedColourName(4), "Turkis");
    EXPECT_EQ(GetNamedColourHue(4), -180);
    EXPECT_EQ(GetNamedColourHue(9), 0);
    EXPECT_EQ(gTapGraphColours[0], GRGB(0, 0, 0, 0));
    EXPECT_EQ(gTapGraphColours[24], GRGB(20, 255, 0, 0));
    EXPECT_EQ(gTapGraphColours[36], GRGB(20, 255, 255, 255));
    EXPECT_EQ(gTapGraphColours[7], GRGB(255, 0, 0, 255));
    EXPECT_EQ(gLayerViewColours[41], GRGB(255, 188, 140, 86));
    EXPECT_EQ(gLayerViewColours[50], GRGB(100, 255, 123, 0));
    EXPECT_EQ(gLayerViewColours[53], GRGB(0, 0, 0, 0));
    // The runs 10-13, 21-24, 31-34 and 49-52 share the alpha pattern 0, 100, 0, 255.
    for (int start : {10, 21, 49}) {
        EXPECT_EQ(gLayerViewColours[start].a, 0);
        EXPECT_EQ(gLayerViewColours[start + 1].a, 100);
        EXPECT_EQ(gLayerViewColours[start + 2].a, 0);
        EXPECT_EQ(gLayerViewColours[start + 3].a, 255);
    }
}

}  // namespace

#include "toolkit/foundation/stream.h"
#include "toolkit/images/rgb_stream.h"

namespace {

TEST(ColourStreams, ColourBytesGoRedGreenBlueAlpha) {
    uint8_t buffer[4] = {};
    GMemoryStream writer(static_cast<void*>(buffer), 4, kBigEndian);
    writer << GRGB(4, 1, 2, 3);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[3], 4);
    GMemoryStream reader(static_cast<void*>(buffer), 4, kBigEndian);
    GRGB back;
    reader >> back;
    EXPECT_EQ(back, GRGB(4, 1, 2, 3));
}

}  // namespace

namespace {

// Each colour byte moved by the amount and held in 0..255, the alpha
// kept: worked out byte by byte beside the operations.
TEST(ColourShades, DarkerAndBrighterMoveTheColourBytesAndKeepTheAlpha) {
    struct Case {
        GRGB colour;
        long amount;
    } cases[] = {
        {GRGB(255, 30, 100, 200), 50}, {GRGB(128, 200, 10, 255), 80}, {GRGB(0, 0, 0, 0), 0},
        {GRGB(17, 255, 255, 255), 1},  {GRGB(200, 1, 2, 3), 255},      {GRGB(9, 128, 127, 129), 128},
    };
    auto down = [](int v, long n) { return static_cast<uint8_t>(v - n < 0 ? 0 : v - n); };
    auto up = [](int v, long n) { return static_cast<uint8_t>(v + n > 255 ? 255 : v + n); };
    for (const Case& c : cases) {
        const GRGB& k = c.colour;
        EXPECT_EQ(k.Darker(c.amount), GRGB(k.a, down(k.r, c.amount), down(k.g, c.amount), down(k.b, c.amount)));
        EXPECT_EQ(k.Brighter(c.amount), GRGB(k.a, up(k.r, c.amount), up(k.g, c.amount), up(k.b, c.amount)));
    }
    // The two worked examples.
    EXPECT_EQ(GRGB(255, 30, 100, 200).Darker(50), GRGB(255, 0, 50, 150));
    EXPECT_EQ(GRGB(128, 200, 10, 255).Brighter(80), GRGB(128, 255, 90, 255));
    // Negative amounts stay inside the byte range.
    EXPECT_EQ(GRGB(1, 250, 0, 10).Darker(-20), GRGB(1, 255, 20, 30));
    EXPECT_EQ(GRGB(1, 250, 0, 10).Brighter(-20), GRGB(1, 230, 0, 0));
}

}  // namespace
