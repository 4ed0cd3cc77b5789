#include <gtest/gtest.h>

#include <vector>

#include "toolkit/images/palette.h"

namespace {

TEST(Palette, SameColourTwiceKeepsOneLeaf) {
    GPalette palette(16);
    palette.AddColor(GRGB(255, 10, 20, 30));
    palette.AddColor(GRGB(0, 10, 20, 30));
    EXPECT_EQ(palette.LeafCount(), 1);
    GRGB table[256];
    int index = 0;
    palette.FillTable(palette.Root(), table, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(table[0].r, 10);
    EXPECT_EQ(table[0].g, 20);
    EXPECT_EQ(table[0].b, 30);
}

TEST(Palette, BitsSevenAndZeroTakeNoPart) {
    GPalette palette(16);
    palette.AddColor(GRGB(255, 0x00, 0x00, 0x00));
    palette.AddColor(GRGB(255, 0x80, 0x80, 0x80));
    palette.AddColor(GRGB(255, 0x01, 0x01, 0x01));
    EXPECT_EQ(palette.LeafCount(), 1);
    EXPECT_EQ(palette.Depth(), 6);  // no reduction happened
}

TEST(Palette, MaximumOneAveragesTwoColours) {
    GPalette palette(1);
    palette.AddColor(GRGB(255, 0x02, 9, 9));
    palette.AddColor(GRGB(255, 0x05, 9, 10));  // differs in bit 1 of red (and bit 0 of blue)
    EXPECT_EQ(palette.LeafCount(), 1);
    GRGB table[256];
    int index = 0;
    palette.FillTable(palette.Root(), table, index);
    ASSERT_EQ(index, 1);
    EXPECT_EQ(table[0].r, (0x02 + 0x05) / 2);
    EXPECT_EQ(table[0].b, (9 + 10) / 2);
}

TEST(Palette, ColoursQuantiseToTheirLeafInChildOrder) {
    GPalette palette(8);
    // The eight corners of bit 6 at the root: child index 4r + 2g + b.
    std::vector<GRGB> colours;
    for (int child = 7; child >= 0; --child)
        colours.emplace_back(255, (child & 4) ? 0x40 : 0, (child & 2) ? 0x40 : 0, (child & 1) ? 0x40 : 0);
    for (const GRGB& c : colours) palette.AddColor(c);
    EXPECT_EQ(palette.LeafCount(), 8);
    GRGB table[256];
    int index = 0;
    palette.FillTable(palette.Root(), table, index);
    EXPECT_EQ(index, 8);
    for (int child = 0; child < 8; ++child) {
        const GRGB& c = colours[7 - child];
        EXPECT_EQ(palette.Root()->QuantizeColor(c), child);
        EXPECT_EQ(table[child].r, c.r);
    }
    // A ninth colour forces a reduction; everything still maps to a valid entry.
    palette.AddColor(GRGB(255, 0x7E, 0x3E, 0x1E));
    EXPECT_LE(palette.LeafCount(), 8);
}

TEST(Palette, MaximumZeroStopsAtTheRoot) {
    GPalette palette(0);
    for (int i = 0; i < 64; ++i) palette.AddColor(GRGB(255, uint8_t(i * 4), uint8_t(i * 3), uint8_t(i)));
    EXPECT_EQ(palette.LeafCount(), 1);
    EXPECT_TRUE(palette.Root()->leaf);
}

}  // namespace
