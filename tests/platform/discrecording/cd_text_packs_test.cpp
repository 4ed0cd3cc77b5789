#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/discrecording/cd_text_packs.h"

namespace {

using platform::discrecording::CdTextPack;
using platform::discrecording::MakeCdTextPacks;

// CRC-16/CCITT bit by bit, low bit of the polynomial table-free, MSB first:
// the pack's CRC field is its one's complement.
uint16_t referenceCrc(const CdTextPack& pack) {
    uint32_t crc = 0;
    for (int i = 0; i < 16; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = (pack[static_cast<size_t>(i)] >> bit) & 1;
            const bool top = (crc >> 15) & 1;
            crc = (crc << 1) & 0xFFFF;
            if (in != top) crc ^= 0x1021;
        }
    }
    return static_cast<uint16_t>(crc ^ 0xFFFF);
}

TEST(CdTextCrc, MatchesTheCcittCheckValueInverted) {
    // CRC-16/XMODEM of "123456789" is 0x31C3; the pack CRC is its inverse.
    const std::string check = "123456789";
    EXPECT_EQ(platform::discrecording::CdTextCrc(reinterpret_cast<const uint8_t*>(check.data()), check.size()),
              0x31C3 ^ 0xFFFF);
}

TEST(CdTextPacks, TitlesOfDiscAndTracksRunThroughPacksWithSizeInfoLast) {
    SvCdTextBlock block;
    block.setValue(0, SvCdTextKey::title, std::string("Album"));
    block.setValue(1, SvCdTextKey::title, std::string("First Song"));
    block.setValue(2, SvCdTextKey::title, std::string("B"));
    block.setValue(0, SvCdTextKey::performer, std::string("Caf\xC3\xA9"));
    auto packs = MakeCdTextPacks(block, 2);
    ASSERT_TRUE(packs);

    // Titles: "Album\0First Song\0B\0" is 19 bytes, two packs.
    const std::string titles = std::string("Album") + '\0' + "First Song" + '\0' + "B" + '\0';
    // Performers: "Caf\xE9\0" then empty texts for tracks 1 and 2: 7 bytes, one pack.
    const std::string performers = std::string("Caf\xE9") + '\0' + '\0' + '\0';
    ASSERT_EQ(packs->size(), 2u + 1u + 3u);

    struct Expected {
        uint8_t type, track, charPos;
        std::string text;
    };
    const std::vector<Expected> expected = {
        {0x80, 0, 0, titles.substr(0, 12)},
        // "First Song" starts in the first pack: 6 of its characters came earlier.
        {0x80, 1, 6, titles.substr(12) + std::string(12 - (titles.size() - 12), '\0')},
        {0x81, 0, 0, performers + std::string(12 - performers.size(), '\0')},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const CdTextPack& pack = (*packs)[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(pack[0], expected[i].type);
        EXPECT_EQ(pack[1], expected[i].track);
        EXPECT_EQ(pack[2], i);  // sequence number
        EXPECT_EQ(pack[3], expected[i].charPos);
        EXPECT_EQ(std::string(pack.begin() + 4, pack.begin() + 16), expected[i].text);
    }
    for (size_t i = 0; i < packs->size(); ++i) {
        const CdTextPack& pack = (*packs)[i];
        EXPECT_EQ((pack[16] << 8) | pack[17], referenceCrc(pack)) << "pack " << i;
    }

    // The size information: 36 bytes over the last three packs.
    std::vector<uint8_t> size;
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_EQ((*packs)[i][0], 0x8F);
        EXPECT_EQ((*packs)[i][1], i - 3);
        EXPECT_EQ((*packs)[i][2], i);
        size.insert(size.end(), (*packs)[i].begin() + 4, (*packs)[i].begin() + 16);
    }
    EXPECT_EQ(size[0], 0x00);  // ISO 8859-1
    EXPECT_EQ(size[1], 1);
    EXPECT_EQ(size[2], 2);
    EXPECT_EQ(size[4 + 0], 2);    // title packs
    EXPECT_EQ(size[4 + 1], 1);    // performer packs
    EXPECT_EQ(size[4 + 15], 3);   // size packs
    EXPECT_EQ(size[20], 5);       // last sequence number of block 0
}

TEST(CdTextPacks, GenreCodeComesFirstInTheGenrePackAndIsrcsGoUnderTheirTracks) {
    SvCdTextBlock block;
    block.setValue(0, SvCdTextKey::genreCode, int32_t{0x0102});
    block.setValue(0, SvCdTextKey::genre, std::string("Jazz"));
    block.setValue(1, SvCdTextKey::mcnIsrc, std::string("ABCDE1234567"));
    auto packs = MakeCdTextPacks(block, 1);
    ASSERT_TRUE(packs);
    ASSERT_EQ(packs->size(), 1u + 2u + 3u);
    const CdTextPack& genre = (*packs)[0];
    EXPECT_EQ(genre[0], 0x87);
    EXPECT_EQ(std::string(genre.begin() + 4, genre.begin() + 11), std::string("\x01\x02Jazz\0", 7));
    // Catalogue slot (track 0) empty, then the ISRC of track 1 from its second byte.
    const CdTextPack& isrc = (*packs)[1];
    EXPECT_EQ(isrc[0], 0x8E);
    EXPECT_EQ(isrc[1], 0);
    EXPECT_EQ(std::string(isrc.begin() + 4, isrc.begin() + 16), std::string("\0ABCDE123456", 12));
    EXPECT_EQ((*packs)[2][1], 1);
    EXPECT_EQ((*packs)[2][3], 11);
}

TEST(CdTextPacks, EmptyBlockGivesNoPacksAndOversizedTextIsRefused) {
    auto none = MakeCdTextPacks(SvCdTextBlock(), 3);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    SvCdTextBlock huge;
    for (int track = 1; track <= 99; ++track)
        huge.setValue(track, SvCdTextKey::title, std::string(40, 'x'));
    std::string error;
    EXPECT_FALSE(MakeCdTextPacks(huge, 99, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
