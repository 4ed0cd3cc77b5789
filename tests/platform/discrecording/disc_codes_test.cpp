#include "platform/discrecording/disc_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::discrecording;

// An ISRC is 12 characters of A-Z and 0-9; a catalogue number 12 (UPC) or
// 13 (EAN) digits. Each row is checked against both, so a form valid for one
// shows up where the other must refuse it.
TEST(DiscCodes, ChecksOfIsrcAndCatalogueNumber) {
    const struct {
        std::string code;
        bool isrc, mcn;
    } cases[] = {
        {"USABC2600001", true, false},
        {"000000000000", true, true},       // 12 digits are both
        {"0123456789012", false, true},
        {"", false, false},
        {"USABC260000", false, false},      // 11 characters
        {"USABC26000012", false, false},    // 13 characters
        {"usabc2600001", false, false},     // lower case as stored
        {"USABC26\n0001", false, false},    // a line feed inside
        {"USABC2600001\n", false, false},   // a line feed after
        {"US-ABC-26-00", false, false},     // separators
        {"USABC 260000", false, false},
        {"01234567890\n", false, false},
        {"01234567890123", false, false},   // 14 digits
        {"01234567890A", true, false},      // a letter: an ISRC, no catalogue number
        {std::string("USABC26\0" "0001", 12), false, false},
        {"USABC26\xC3\x89" "001", false, false},  // a non-ASCII letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SvIsValidIsrc(c.code), c.isrc) << c.code;
        EXPECT_EQ(SvIsValidMcn(c.code), c.mcn) << c.code;
    }
}

TEST(DiscCodes, TypedCodesTakeUpperCaseLettersOnly) {
    EXPECT_EQ(SvCodeAsTyped("usabc2600001"), "USABC2600001");
    EXPECT_TRUE(SvIsValidIsrc(SvCodeAsTyped("usAbc2600001")));
    // Nothing but the case changes: spaces, separators and other letters stay.
    EXPECT_EQ(SvCodeAsTyped("us-abc 26\n"), "US-ABC 26\n");
    EXPECT_EQ(SvCodeAsTyped("\xC3\xA9z"), "\xC3\xA9Z");
}

TEST(DiscCodes, ABurnLayoutNamesItsFirstBadCode) {
    std::vector<TrackLayout> tracks(3);
    tracks[0].isrc = "USABC2600001";
    BurnSettings settings;
    settings.mediaCatalogNumber = "123456789012";
    EXPECT_FALSE(BadDiscCode(tracks, settings));

    tracks[2].isrc = "USABC26\n0001";
    const auto bad = BadDiscCode(tracks, settings);
    ASSERT_TRUE(bad);
    EXPECT_NE(bad->find("track 3"), std::string::npos) << *bad;

    tracks[2].isrc.reset();
    settings.mediaCatalogNumber = "12345678901234";
    ASSERT_TRUE(BadDiscCode(tracks, settings));
    EXPECT_NE(BadDiscCode(tracks, settings)->find("UPC/EAN"), std::string::npos);
}

}  // namespace
