#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/document/file_name_order.h"

namespace {

TEST(FileNameOrder, SortsIgnoringCaseAndNumbersByValue) {
    std::vector<std::string> names{"b", "A", "a10", "a9"};
    SvSortStringArray(names);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a9", "a10", "b"}));
}

TEST(FileNameOrder, ComparesAsTheRulesSay) {
    struct Case {
        const char* what;
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"case ignored", "Take", "take", 0},
        {"composed equals decomposed", "Caf\xC3\xA9", "Cafe\xCC\x81", 0},                  // U+00E9 / e + U+0301
        {"full-width equals half-width", "\xEF\xBC\xA1" "1", "A1", 0},                    // U+FF21
        {"half-width katakana equals full-width", "\xEF\xBD\xB1", "\xE3\x82\xA2", 0},     // U+FF71 / U+30A2
        {"diacritics count", "Cafe", "Caf\xC3\xA9", -1},
        {"punctuation counts", "a-b", "ab", -1},
        {"digits as numbers", "Track 2", "Track 10", -1},
        {"longer number later", "x100", "x99", 1},
    };
    for (const auto& c : cases) {
        const int result = SvCompareStrings(c.a, c.b);
        const int sign = (result > 0) - (result < 0);
        EXPECT_EQ(sign, c.sign) << c.what;
        EXPECT_EQ(-((SvCompareStrings(c.b, c.a) > 0) - (SvCompareStrings(c.b, c.a) < 0)), c.sign) << c.what;
    }
}

TEST(FileNameOrder, EqualNamesKeepTheirOrderAndBadBytesDoNotBreakTheSort) {
    std::vector<std::string> names{"take", "Take", "\xFF\xFE", "TAKE", "a"};
    SvSortStringArray(names);
    ASSERT_EQ(names.size(), 5u);
    const auto take = std::find(names.begin(), names.end(), "take");
    ASSERT_LT(take + 2, names.end() + 1);
    EXPECT_EQ(*(take + 1), "Take");
    EXPECT_EQ(*(take + 2), "TAKE");
}

}  // namespace
