#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "toolkit/images/blend_modes.h"
#include "toolkit/images/source_over_row.h"

namespace {

// Source over from its definition, one pixel at a time: the weight is
// opacity x (alpha + 1) / 256 rounded down; a pixel of weight 0 is left as
// it was; each colour channel becomes (w (s + 1) + (255 - w) (d + 1)) / 256
// and alpha the larger of the destination's alpha and the weight.
GRGB SourceOverByHand(GRGB old, GRGB d, GRGB s, int opacity, uint8_t channels) {
    const int w = opacity * (s.a + 1) / 256;
    if (w == 0) return old;
    GRGB o = old;
    auto mix = [w](int over, int under) { return uint8_t((w * (over + 1) + (255 - w) * (under + 1)) / 256); };
    if (channels & kChannelsColour) {
        o.r = mix(s.r, d.r);
        o.g = mix(s.g, d.g);
        o.b = mix(s.b, d.b);
    }
    if (channels & kChannelsAlpha) o.a = uint8_t(d.a > w ? d.a : w);
    return o;
}

// Runs: stretches of 1 to 20 pixels that are all transparent, all opaque
// or random, so that the run detection meets every boundary within a block.
// LongRuns: opaque stretches of up to 300 pixels between short others, so
// that long opaque runs start and end at every place.
enum class Alphas { Random, Edges, Opaque, Transparent, Runs, LongRuns };

uint8_t PickAlpha(Alphas alphas, std::mt19937& random) {
    static const uint8_t kEdges[] = {0, 1, 254, 255};
    switch (alphas) {
    case Alphas::Random: return uint8_t(random());
    case Alphas::Edges: return kEdges[random() % 4];
    case Alphas::Opaque: return 255;
    case Alphas::Transparent: return 0;
    case Alphas::Runs:
    case Alphas::LongRuns: break;
    }
    return 0;
}

std::vector<GRGB> Row(int count, Alphas alphas, std::mt19937& random) {
    std::vector<GRGB> row(static_cast<size_t>(count));
    Alphas run = alphas;
    int runLeft = 0;
    for (GRGB& p : row) {
        if (alphas == Alphas::Runs && runLeft-- == 0) {
            static const Alphas kRunKinds[] = {Alphas::Transparent, Alphas::Opaque, Alphas::Random};
            run = kRunKinds[random() % 3];
            runLeft = int(random() % 20);
        }
        if (alphas == Alphas::LongRuns && runLeft-- == 0) {
            run = run == Alphas::Opaque ? Alphas::Edges : Alphas::Opaque;
            runLeft = int(run == Alphas::Opaque ? random() % 300 : random() % 4);
        }
        p = GRGB(PickAlpha(run, random), uint8_t(random()), uint8_t(random()), uint8_t(random()));
    }
    return row;
}

// A row placed at a byte offset in a larger buffer, so that the vector loads
// start off any alignment.
struct PlacedRow {
    std::vector<uint8_t> bytes;
    GRGB* pixels;
    PlacedRow(const std::vector<GRGB>& row, int byteOffset) : bytes(row.size() * sizeof(GRGB) + 32) {
        pixels = reinterpret_cast<GRGB*>(bytes.data() + byteOffset);
        std::copy(row.begin(), row.end(), pixels);
    }
};

struct RowCase {
    int count, byteOffset, opacity;
    uint8_t channels;
    Alphas srcAlphas, dstAlphas;
    bool inPlace;
};

// Runs the row blend on one case and compares every pixel with the hand
// form; the bytes past the row must stay as they were.
void ExpectRowMatchesHand(const RowCase& c, std::mt19937& random,
                          void (*blendRow)(GRGB*, const GRGB*, const GRGB*, int, int, uint8_t)) {
    const std::vector<GRGB> src = Row(c.count, c.srcAlphas, random);
    const std::vector<GRGB> dst = Row(c.count, c.dstAlphas, random);
    const std::vector<GRGB> old = c.inPlace ? dst : Row(c.count, Alphas::Random, random);
    PlacedRow placedSrc(src, (c.byteOffset + 1) % 4), placedDst(dst, c.byteOffset), placedOut(old, c.byteOffset);
    const std::vector<uint8_t> outBytesBefore = placedOut.bytes;
    GRGB* out = c.inPlace ? placedDst.pixels : placedOut.pixels;
    blendRow(out, placedDst.pixels, placedSrc.pixels, c.count, c.opacity, c.channels);
    for (int i = 0; i < c.count; ++i) {
        const GRGB expected = SourceOverByHand(old[size_t(i)], dst[size_t(i)], src[size_t(i)], c.opacity, c.channels);
        ASSERT_EQ(out[i], expected) << "pixel " << i << " of " << c.count << ", offset " << c.byteOffset
                                    << ", opacity " << c.opacity << ", channels " << int(c.channels)
                                    << (c.inPlace ? ", in place" : "");
    }
    if (!c.inPlace) {
        const size_t end = size_t(c.byteOffset) + size_t(c.count) * sizeof(GRGB);
        for (size_t b = end; b < placedOut.bytes.size(); ++b) ASSERT_EQ(placedOut.bytes[b], outBytesBefore[b]);
    }
}

void ThroughTheRowFunction(GRGB* out, const GRGB* dst, const GRGB* src, int count, int opacity, uint8_t channels) {
    GSourceOverRow(out, dst, src, count, opacity, channels);
}

// The path the blitter takes: the mode's row dispatcher.
void ThroughTheMode(GRGB* out, const GRGB* dst, const GRGB* src, int count, int opacity, uint8_t channels) {
    CompositeRgbaRow(GMode(kModeSrcOver, channels, uint8_t(opacity)), out, dst, src, count, 0);
}

void ExpectEveryCaseMatches(void (*blendRow)(GRGB*, const GRGB*, const GRGB*, int, int, uint8_t)) {
    std::mt19937 random(20261214);
    const int opacities[] = {0, 1, 128, 254, 255};
    const uint8_t channelMasks[] = {kChannelsAll, kChannelsColour, kChannelsAlpha};
    const Alphas alphas[] = {Alphas::Random, Alphas::Edges, Alphas::Opaque, Alphas::Transparent, Alphas::Runs};
    for (int count = 0; count <= 70; ++count)
        for (int byteOffset = 0; byteOffset < 4; ++byteOffset)
            for (int opacity : opacities)
                for (uint8_t channels : channelMasks)
                    for (Alphas srcAlphas : alphas)
                        for (bool inPlace : {true, false})
                            ExpectRowMatchesHand({count, byteOffset * 5, opacity, channels, srcAlphas, Alphas::Edges,
                                                  inPlace},
                                                 random, blendRow);
}

TEST(SourceOverRow, EveryLengthOffsetOpacityAndAlphaMatchesTheDefinition) {
    ExpectEveryCaseMatches(&ThroughTheRowFunction);
}

TEST(SourceOverRow, TheModeRowsMatchTheDefinition) { ExpectEveryCaseMatches(&ThroughTheMode); }

// Rows as wide as a picture, where long opaque runs are copied whole.
TEST(SourceOverRow, LongOpaqueRunsMatchTheDefinition) {
    std::mt19937 random(1214);
    for (int count : {64, 65, 71, 72, 127, 130, 640, 1001})
        for (int byteOffset = 0; byteOffset < 4; ++byteOffset)
            for (int opacity : {254, 255})
                for (uint8_t channels : {kChannelsAll, kChannelsColour})
                    for (Alphas srcAlphas : {Alphas::Opaque, Alphas::LongRuns})
                        for (bool inPlace : {true, false})
                            for (int repeat = 0; repeat < 4; ++repeat)
                                ExpectRowMatchesHand({count, byteOffset * 5, opacity, channels, srcAlphas,
                                                      Alphas::Edges, inPlace},
                                                     random, &ThroughTheRowFunction);
}

// A row that opens opaque is copied from its start once the opaque lead is
// long enough: leads on either side of that length, each followed by pixels
// of every kind, still give the definition.
TEST(SourceOverRow, OpaqueLeadsOfEveryLengthMatchTheDefinition) {
    std::mt19937 random(1215);
    for (int lead = 56; lead <= 80; ++lead)
        for (int count : {lead, lead + 1, lead + 9, 249})
            for (bool inPlace : {true, false}) {
                std::vector<GRGB> src = Row(count, Alphas::Edges, random);
                for (int i = 0; i < lead; ++i) src[size_t(i)].a = 255;
                const std::vector<GRGB> dst = Row(count, Alphas::Edges, random);
                std::vector<GRGB> out = inPlace ? dst : Row(count, Alphas::Random, random);
                const std::vector<GRGB> old = out;
                GSourceOverRow(out.data(), inPlace ? out.data() : dst.data(), src.data(), count, 255, kChannelsAll);
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(out[size_t(i)],
                              SourceOverByHand(old[size_t(i)], dst[size_t(i)], src[size_t(i)], 255, kChannelsAll))
                        << "pixel " << i << " of " << count << ", lead " << lead;
            }
}

// Every weight against every pair of source and destination channel values,
// so that the extremes of the vector arithmetic (w = 255 over s = 255 and
// d = 0, and the reverse) are met, not only the ones a random row draws.
TEST(SourceOverRow, EveryWeightAndChannelPairMatchesTheDefinition) {
    std::vector<GRGB> src(65536), dst(65536), out;
    for (int weight = 0; weight <= 255; ++weight) {
        for (int i = 0; i < 65536; ++i) {
            const uint8_t s = uint8_t(i & 255), d = uint8_t(i >> 8);
            src[size_t(i)] = GRGB(uint8_t(weight), s, uint8_t(255 - s), s);
            dst[size_t(i)] = GRGB(uint8_t(i * 7), d, d, uint8_t(255 - d));
        }
        out = dst;
        GSourceOverRow(out.data(), out.data(), src.data(), 65536, 255, kChannelsAll);
        int wrong = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] != SourceOverByHand(dst[i], dst[i], src[i], 255, kChannelsAll)) ++wrong;
        ASSERT_EQ(wrong, 0) << "weight " << weight;
    }
}

// The row forms must give what the per-pixel dispatcher gives, for both
// modes that share the blend and for the copy.
TEST(SourceOverRow, RowFormsMatchThePixelDispatcher) {
    std::mt19937 random(7);
    for (uint32_t modeNumber : {uint32_t(kModeSrcOver), uint32_t(kModeNormal), uint32_t(kModeSrc)}) {
        for (int opacity : {0, 1, 254, 255}) {
            for (int count : {1, 3, 4, 5, 17, 64, 67}) {
                const GMode mode(modeNumber, kChannelsAll, uint8_t(opacity));
                const std::vector<GRGB> src = Row(count, Alphas::Edges, random);
                const std::vector<GRGB> dst = Row(count, Alphas::Random, random);
                std::vector<GRGB> byRow = dst, byPixel = dst;
                CompositeRgbaRow(mode, byRow.data(), byRow.data(), src.data(), count, 0);
                for (int i = 0; i < count; ++i)
                    BlendPixel(mode, &byPixel[size_t(i)], &byPixel[size_t(i)], &src[size_t(i)], i, 0);
                EXPECT_EQ(byRow, byPixel) << "mode " << modeNumber << ", opacity " << opacity << ", count " << count;
            }
        }
    }
}

}  // namespace
