#include <gtest/gtest.h>

#include <string>

#include "toolkit/foundation/text_conversions.h"

namespace {

TEST(TextConversions, GlobCodes) {
    struct Case {
        const char* pattern;
        const char* text;
        int code;
    };
    const Case cases[] = {
        {"*.png", "knob.png", 1},  {"*.png", "knob.tif", 3},  {"[a-c]x", "bx", 1},     {"[!a-c]x", "bx", 4},
        {"[a-c", "a", 6},          {"[]", "a", 6},            {"[c-a]x", "bx", 1},     {"[^a-c]x", "dx", 1},
        {"abc", "abcd", 2},        {"abcd", "abc", 3},        {"abc*", "abc", 1},      {"abc**", "abc", 3},
        {"a?c", "abc", 1},         {"a?c", "ab", 3},          {"a\\*c", "a*c", 1},     {"a\\*c", "abc", 5},
        {"abc\\", "abcd", 6},       {"a*", "abc", 1},          {"*?", "", 3},           {"*??", "a", 3},
        {"*[xy]z", "aayz", 1},     {"*\\?", "ab?", 1},        {"*[b", "ab", 6},        {"Knob", "knob", 5},
        {"*_*.png", "knob_12.png", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(GGlobMatch(c.pattern, c.text), c.code) << c.pattern << " / " << c.text;
    EXPECT_TRUE(GGlobMatches("*.png", "knob.png"));
    EXPECT_FALSE(GGlobMatches("*.png", "knob.tif"));
}

TEST(TextConversions, NumbersToText) {
    EXPECT_EQ(GFloatToString(1234567.5f, 1), "1,234,567.5");
    EXPECT_EQ(GFloatToString(-123.5f, 1), "-,123.5");
    EXPECT_EQ(GFloatToString(0.5f, 3), "0.500");
    EXPECT_EQ(GFloatToString(0.5f, 0), "0.500000");
    EXPECT_EQ(GFloatToString(2.75f, 1), "2.7");  // cut, not rounded
    EXPECT_EQ(GFloatToString(123.25f, 2), "123.25");
    EXPECT_EQ(GLongToString(-42), "-42");
    EXPECT_EQ(GLongLongToString(int64_t{1} << 40), "1099511627776");
    EXPECT_EQ(GStrFormat("%s-%03d", "a", 7), "a-007");
    EXPECT_EQ(GStrFormat("%2000d", 1).size(), 1023u);
}

TEST(TextConversions, TextToNumbers) {
    EXPECT_EQ(GStringToLong(""), 0);
    EXPECT_EQ(GStringToLong("abc"), 0);
    EXPECT_EQ(GStringToLong(" -17x"), -17);
    EXPECT_FLOAT_EQ(GStringToFloat("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(GStringToFloat("x"), 0);
    EXPECT_EQ(GStringToLongLong("1099511627776"), int64_t{1} << 40);
}

TEST(TextConversions, PascalStrings) {
    const std::string longText(300, 'x');
    const unsigned char* first = GCStringToTempPString(longText.c_str());
    EXPECT_EQ(first[0], 255);
    EXPECT_EQ(GPStringToString(first), std::string(255, 'x'));
    for (int i = 0; i < 7; ++i) EXPECT_NE(GCStringToTempPString("y"), first);
    EXPECT_EQ(GStringToTempPString("ninth"), first);  // the ring of eight wraps
    EXPECT_EQ(GCStringToTempPString(nullptr), nullptr);
    unsigned char buffer[256];
    EXPECT_EQ(GStringToPString("hello", buffer, 3), 3);
    EXPECT_EQ(GPStringToString(buffer), "hel");
    EXPECT_EQ(GStringToPString(longText, buffer, 1000), 255);
}

TEST(TextConversions, EditingHelpers) {
    char text[] = "abc";
    EXPECT_STREQ(GStrReverse(text), "cba");
    char empty[] = "";
    EXPECT_EQ(GStrReverse(empty), empty);
    EXPECT_EQ(GStrReverse(nullptr), nullptr);
    const std::string quoted = GTypographicQuotes("\"a\" \"b\n'");
    const std::string expected = std::string("\xD2" "a" "\xD3" " " "\xD2" "b\r" "\xD5");
    EXPECT_EQ(quoted, expected);
    std::string shared = "value";
    GStrUnshare(shared);
    EXPECT_EQ(shared, "value");
    EXPECT_EQ(GStrCopy("copy"), "copy");
}

}  // namespace
