#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "toolkit/images/blend_modes.h"
#include "toolkit/images/mode_random.h"

namespace {

GRGB Blend(uint32_t mode, uint8_t channels, uint8_t opacity, GRGB dst, GRGB src) {
    GMode m(mode, channels, opacity);
    GRGB out = dst;
    BlendPixel(m, &out, &dst, &src);
    return out;
}

// The Normal mix written out from the definition.
int MixByHand(int weight, int over, int under) { return (weight * (over + 1) + (255 - weight) * (under + 1)) / 256; }

struct RgbCase {
    const char* what;
    uint32_t mode;
    uint8_t channels;
    uint8_t opacity;
    GRGB dst, src, expected;
};

TEST(BlendModes, PixelResultsFollowTheIntegerArithmetic) {
    const GRGB white(255, 255, 255, 255), black(255, 0, 0, 0);
    const RgbCase cases[] = {
        {"multiply white on white", kModeMultiply, 15, 255, white, white, GRGB(255, 254, 254, 254)},
        {"screen black on black", kModeScreen, 15, 255, black, black, GRGB(255, 1, 1, 1)},
        {"normal full copies", kModeNormal, 15, 255, GRGB(10, 1, 2, 3), GRGB(255, 200, 100, 50), GRGB(255, 200, 100, 50)},
        {"srcover tiny weight leaves dst", kModeSrcOver, 15, 1, GRGB(10, 1, 2, 3), GRGB(254, 200, 100, 50),
         GRGB(10, 1, 2, 3)},
        {"srcover half", kModeSrcOver, 15, 128, GRGB(10, 0, 100, 255), GRGB(255, 255, 0, 100),
         GRGB(128, uint8_t(MixByHand(128, 255, 0)), uint8_t(MixByHand(128, 0, 100)), uint8_t(MixByHand(128, 100, 255)))},
        {"not of zero gives one", kModeNot, 15, 255, white, GRGB(255, 0, 7, 0), GRGB(255, 1, 0, 1)},
        {"softlight decided by red", kModeSoftLight, 15, 255, GRGB(255, 100, 100, 100), GRGB(255, 200, 10, 10),
         GRGB(255, 0, 90, 90)},
        {"softlight low red adds", kModeSoftLight, 15, 255, GRGB(255, 100, 250, 100), GRGB(255, 10, 10, 10),
         GRGB(255, 110, 255, 110)},
        {"xor ignores opacity and writes src alpha on colour mask", kModeXor, 7, 0, GRGB(9, 0xF0, 0x0F, 0xFF),
         GRGB(77, 0xFF, 0xFF, 0x0F), GRGB(77, 0x0F, 0xF0, 0xF0)},
        {"highlight flips with 0x85", kModeHighlight, 8, 0, GRGB(9, 0, 0x85, 0xFF), black, GRGB(9, 0x85, 0, 0x7A)},
        {"set rgba", kModeSet, 15, 77, black, black, GRGB(77, 255, 255, 255)},
        {"set alpha only", kModeSet, 8, 77, black, black, GRGB(77, 0, 0, 0)},
        {"mode 18 writes nothing", kModeUnused18, 15, 255, GRGB(1, 2, 3, 4), white, GRGB(1, 2, 3, 4)},
        {"mode 19 writes nothing", kModeUnused19, 7, 255, GRGB(1, 2, 3, 4), white, GRGB(1, 2, 3, 4)},
        {"unknown channel mask writes nothing", kModeSrc, 3, 255, GRGB(1, 2, 3, 4), white, GRGB(1, 2, 3, 4)},
        {"src below full mixes by min(op, alpha)", kModeSrc, 15, 200, GRGB(50, 0, 0, 0), GRGB(100, 255, 255, 255),
         GRGB(100, uint8_t(MixByHand(100, 255, 0)), uint8_t(MixByHand(100, 255, 0)), uint8_t(MixByHand(100, 255, 0)))},
        {"srcin scales by dst alpha", kModeSrcIn, 15, 255, GRGB(127, 0, 0, 0), GRGB(200, 255, 100, 0),
         GRGB(127, uint8_t((127 * 256) >> 8), uint8_t((127 * 101) >> 8), uint8_t((127 * 1) >> 8))},
        {"dstout on colour keeps alpha", kModeDstOut, 7, 255, GRGB(9, 255, 255, 255), GRGB(255, 0, 0, 0),
         GRGB(9, 0, 0, 0)},
        {"hardlight low byte kept", kModeHardLight, 15, 255, GRGB(255, 255, 200, 0), GRGB(255, 127, 255, 255),
         GRGB(255, uint8_t((255 * 127) >> 7), uint8_t((200 * 255) >> 7 & 0xFF), 0)},
        {"overlay divides by 255", kModeOverlay, 15, 255, GRGB(255, 100, 100, 100), GRGB(255, 200, 200, 200),
         GRGB(255, uint8_t((155 * (100 * 200 / 255) + 100 * (255 - 55 * 155 / 255)) / 255),
              uint8_t((155 * (100 * 200 / 255) + 100 * (255 - 55 * 155 / 255)) / 255),
              uint8_t((155 * (100 * 200 / 255) + 100 * (255 - 55 * 155 / 255)) / 255))},
    };
    for (const RgbCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Blend(c.mode, c.channels, c.opacity, c.dst, c.src), c.expected);
    }
}

TEST(BlendModes, UserColorAddsTheColourAtUserData) {
    GRGB user(0, 10, 200, 0);
    GMode m(kModeUserColor, 255);
    m.userData = &user;
    GRGB dst(255, 0, 0, 0), src(255, 100, 100, 100), out = dst;
    BlendPixel(m, &out, &dst, &src);
    EXPECT_EQ(out, GRGB(255, 110, 255, 100));
    EXPECT_FALSE(m.Begin(GModeRect{0, 0, 4, 4}));
}

TEST(BlendModes, HlsModesTakeTheNamedComponentsFromTheSource) {
    const GRGB dst(255, 200, 50, 50), src(255, 50, 50, 200);
    int dh, dl, ds, sh, sl, ss;
    GRGB::ToHLS(dst, dh, dl, ds);
    GRGB::ToHLS(src, sh, sl, ss);
    GRGB hue = GRGB::FromHLS(sh, ds, dl), colour = GRGB::FromHLS(sh, ss, dl);
    EXPECT_EQ(Blend(kModeHue, 15, 255, dst, src), hue);
    EXPECT_EQ(Blend(kModeColor, 15, 255, dst, src), colour);
}

TEST(BlendModes, JitterWithoutAmountMasksToSteppedValues) {
    GMode m(kModeJitter, 255);
    GRGB dst(255, 0, 0, 0), src(255, 255, 13, 250), out = dst;
    BlendPixel(m, &out, &dst, &src, 5, 9);
    EXPECT_EQ(out, GRGB(255, 0xF8, 8, 0xF8));
    m.jitter = 3;
    src = GRGB(255, 248, 255, 250);
    for (int x = 0; x < 64; ++x) {
        out = dst;
        BlendPixel(m, &out, &dst, &src, x, x * 3);
        EXPECT_EQ(out, src) << x;  // components above 247 stay
    }
}

TEST(BlendModes, DissolveAtFullOpacityTakesTheSourceAndRepeatsItsPattern) {
    GMode full(kModeDissolve, 255);
    GRGB dst(255, 0, 0, 0), src(255, 255, 255, 255);
    for (int i = 0; i < 100; ++i) {
        GRGB out = dst;
        BlendPixel(full, &out, &dst, &src);
        EXPECT_EQ(out, src);
    }
    GMode half(kModeDissolve, 128);
    auto draw = [&] {
        std::vector<GRGB> row(64, dst);
        std::vector<GRGB> source(64, src);
        EXPECT_TRUE(half.Begin(GModeRect{3, 7, 67, 8}));
        CompositeRgbaRow(half, row.data(), row.data(), source.data(), 64, 7);
        return row;
    };
    const std::vector<GRGB> first = draw();
    EXPECT_EQ(draw(), first);
    int taken = 0;
    for (const GRGB& p : first) taken += p == src;
    EXPECT_GT(taken, 10);
    EXPECT_LT(taken, 54);
}

TEST(BlendModes, PrivateGeneratorRepeatsTheLibrarySequence) {
    GModeRandom mine(314159265);
    srand(314159265);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(mine.Next(), rand()) << i;
    const GModeTables& t = GGetModeTables();
    for (int i = 0; i < 1024; ++i) {
        EXPECT_GE(t.jitterPerm[i], 0);
        EXPECT_LT(t.jitterPerm[i], 1024);
    }
}

TEST(BlendModes, RowMatchesPixelsForEveryModeAndMask) {
    std::vector<GRGB> dst(37), src(37);
    for (int i = 0; i < 37; ++i) {
        dst[i] = GRGB(uint8_t(i * 7), uint8_t(i * 13), uint8_t(255 - i * 5), uint8_t(i * 29));
        src[i] = GRGB(uint8_t(255 - i * 3), uint8_t(i * 31), uint8_t(i * 11), uint8_t(128 + i));
    }
    for (uint32_t mode = 0; mode < kModeCount; ++mode) {
        if (mode == kModeDissolve || mode == kModeCallback) continue;
        for (uint8_t channels : {7, 8, 15}) {
            GMode m(mode, channels, 180);
            m.jitter = 2;
            std::vector<GRGB> row = dst;
            CompositeRgbaRow(m, row.data(), row.data(), src.data(), 37, 4);
            for (int i = 0; i < 37; ++i) {
                GRGB one = dst[i];
                BlendPixel(m, &one, &dst[i], &src[i], i, 4);
                ASSERT_EQ(row[i], one) << "mode " << mode << " mask " << int(channels) << " x " << i;
            }
        }
    }
}

TEST(BlendModes, GreyLayouts) {
    // Grey onto grey: only 0, 1, 2, 6, 8, 14, 15 and 31 write.
    for (uint32_t mode = 0; mode < kModeCount; ++mode) {
        GMode m(mode, 200);
        uint8_t d = 100, s = 30, out = d;
        BlendGrayPixel(m, &out, &d, &s);
        int expected = 100;
        switch (mode) {
        case 0: expected = 200; break;
        case 2: case 6: expected = MixByHand(200, 30, 100); break;
        case 8: expected = MixByHand(200, (100 * 30) >> 8, 100); break;
        case 14: expected = MixByHand(200, 30, 100); break;
        case 15: expected = MixByHand(200, 100, 100); break;
        default: break;
        }
        EXPECT_EQ(out, expected) << "mode " << mode;
    }
    GMode normal(kModeNormal, 255);
    GRGB src(255, 100, 200, 50);
    uint8_t d = 0, out = 0;
    BlendRgbaToGrayPixel(normal, &out, &d, &src);
    EXPECT_EQ(out, (299 * 100 + 587 * 200 + 114 * 50) / 1000);
    GRGB rgbaDst(10, 0, 0, 0), rgbaOut = rgbaDst;
    uint8_t g = 90;
    GMode half(kModeSrcOver, 100);
    BlendGrayToRgbaPixel(half, &rgbaOut, &rgbaDst, &g);
    EXPECT_EQ(rgbaOut, GRGB(100, uint8_t(MixByHand(100, 90, 0)), uint8_t(MixByHand(100, 90, 0)),
                            uint8_t(MixByHand(100, 90, 0))));
}

TEST(BlendModes, CallbackSeesBeginRowAndPixels) {
    struct Seen {
        std::vector<std::pair<int, int>> kinds;
    } seen;
    GMode m(kModeCallback, 255);
    m.userData = &seen;
    m.callback = [](void* user, GModeCallbackRecord* r) {
        static_cast<Seen*>(user)->kinds.emplace_back(r->kind, r->first);
    };
    EXPECT_TRUE(m.Begin(GModeRect{0, 0, 5, 2}));
    m.BeginRow(2, 0);
    GRGB row[2], src[2];
    CompositeRgbaRow(m, row, row, src, 2, 0);
    const std::vector<std::pair<int, int>> expected{{1, 5}, {2, 2}, {3, 2}, {3, 3}};
    EXPECT_EQ(seen.kinds, expected);
}

}  // namespace

namespace {

TEST(BlendModes, NamedFunctionsTakeTheirOwnOpacity) {
    const GMode mode(kModeMultiply, 0);  // the mode's own opacity is not read
    GRGB white(255, 255, 255, 255), out = white;
    Multiply_RGB(mode, &out, &white, &white, 255);
    EXPECT_EQ(out, GRGB(255, 254, 254, 254));
    GRGB row[3] = {white, white, white};
    const GRGB black[3] = {GRGB(255, 0, 0, 0), GRGB(255, 0, 0, 0), GRGB(255, 0, 0, 0)};
    Screen_RGBA(mode, row, row, black, 255, 3);
    for (const GRGB& p : row) EXPECT_EQ(p, white);
    GRGB src(255, 13, 250, 100), jittered = GRGB(255, 0, 0, 0);
    Jitter_RGBA(GMode(kModeJitter, 0), &jittered, &jittered, &src, 255, 4, 4);
    EXPECT_EQ(jittered, GRGB(255, 8, 248, 96));
}

}  // namespace
