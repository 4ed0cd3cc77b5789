#include <gtest/gtest.h>

#include <string>

#include "platform/discrecording/cd_text_block.h"

namespace {

TEST(CdTextBlock, StoresTextsPerTrackAndTheGenreCodeAsANumber) {
    SvCdTextBlock block;
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(block.lastTrackIndex(), -1);
    ASSERT_TRUE(block.setValue(0, SvCdTextKey::title, std::string("Disc")));
    ASSERT_TRUE(block.setValue(0, SvCdTextKey::genreCode, int32_t{7}));
    ASSERT_TRUE(block.setValue(2, SvCdTextKey::performer, std::string("Caf\xC3\xA9")));  // U+00E9 fits Latin-1
    EXPECT_EQ(*block.text(0, SvCdTextKey::title), "Disc");
    EXPECT_EQ(std::get<int32_t>(*block.value(0, SvCdTextKey::genreCode)), 7);
    EXPECT_EQ(*block.text(2, SvCdTextKey::performer), "Caf\xC3\xA9");
    EXPECT_EQ(block.text(1, SvCdTextKey::title), nullptr);
    EXPECT_EQ(block.lastTrackIndex(), 2);
}

TEST(CdTextBlock, RefusesWhatTheDiscCannotHold) {
    struct Case {
        const char* what;
        int track;
        SvCdTextKey key;
        SvCdTextBlock::Value value;
    };
    const Case cases[] = {
        {"track below 0", -1, SvCdTextKey::title, std::string("x")},
        {"track above 99", 100, SvCdTextKey::title, std::string("x")},
        {"number under a text key", 1, SvCdTextKey::title, int32_t{1}},
        {"text under the genre code", 0, SvCdTextKey::genreCode, std::string("1")},
        {"character beyond Latin-1", 1, SvCdTextKey::title, std::string("\xE2\x82\xAC")},  // U+20AC
        {"cut-short UTF-8", 1, SvCdTextKey::title, std::string("a\xC3")},
    };
    for (const auto& c : cases) {
        SvCdTextBlock block;
        EXPECT_FALSE(block.setValue(c.track, c.key, c.value)) << c.what;
        EXPECT_TRUE(block.empty()) << c.what;
    }
    SvCdTextBlock block;
    EXPECT_TRUE(block.setValue(99, SvCdTextKey::title, std::string("last")));
}

TEST(CdTextBlock, KeyNamesAreTheStoredOnes) {
    EXPECT_EQ(SvCdTextKeyName(SvCdTextKey::specialMessage), "specialMessage");
    EXPECT_EQ(SvCdTextKeyName(SvCdTextKey::closed), "closed");
    EXPECT_EQ(SvCdTextKeyName(SvCdTextKey::genreCode), "genreCode");
}

}  // namespace
