#include "app/document/time_format.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    int32_t format;
    int64_t frames;
    const char* text;
};

// 93.5 s is 93.5 * 44100 = 4123350 frames; one minute is 60 * 44100.
const FormatCase kFormatCases[] = {
    {1, 0, " 0"},
    {2, 0, " 00:00:00000"},
    {3, 0, " 00:00:000"},
    {4, 0, " 0"},
    {5, 0, " 00:00:00"},
    {6, 0, " 00:00:00"},
    {9, 0, " 00:00:00"},
    {1, -44100, " -44100"},
    {3, -44100, "-00:01:000"},
    {3, 44078, " 00:01:000"},  // 999.5 ms rounds up into the next second
    {4, 587, " 0"},
    {5, 587, " 00:00:01"},
    {4, -1176, " -2"},
    {5, -1176, "-00:00:02"},
    {2, 4123350, " 01:33:22050"},
    {3, 4123350, " 01:33:500"},
    {9, 4123350, " 01:33:15"},
    {8, 2646000, " 01:00:02"},  // drop-frame numbering skips frames 0 and 1
    {9, 2646000, " 01:00:00"},
    {3, int64_t{100} * 60 * 44100, " 100:00:000"},
    {5, int64_t{60} * 75 * 588, " 01:00:00"},
    {6, 44100 / 24 * 5, " 00:00:05"},
    {7, 44100 / 25 * 3, " 00:00:03"},
    {10, int64_t{10} * 2646000, " 10:00:00"},  // every tenth minute keeps frames 0 and 1
};

TEST(TimeFormat, FormatsFramesInEveryFormat) {
    for (const auto& c : kFormatCases) {
        SvFormatter formatter;
        formatter.setTimeFormat(c.format);
        EXPECT_EQ(formatter.stringForAudioFrames(c.frames).value_or("<none>"), c.text)
            << "format " << c.format << ", frames " << c.frames;
    }
}

TEST(TimeFormat, ChoosingAFormatAnswersWhetherItChanged) {
    SvFormatter formatter;
    EXPECT_EQ(formatter.timeFormat(), 5);
    EXPECT_TRUE(formatter.canBeNegative());
    EXPECT_FALSE(formatter.setTimeFormat(12));
    EXPECT_FALSE(formatter.setTimeFormat(0));
    EXPECT_EQ(formatter.timeFormat(), 5);
    EXPECT_FALSE(formatter.setTimeFormat(5));
    EXPECT_TRUE(formatter.setTimeFormat(11));
    EXPECT_EQ(formatter.timeFormat(), 11);
}

struct ParseCase {
    const char* text;
    bool ok;
    int64_t frames;
};

TEST(TimeFormat, ParsesTypedMinutesSecondsAndCdFrames) {
    const ParseCase cases[] = {
        {"00:02:00", true, 88200},
        {"01:00:00", true, 2646000},
        {"-01:00:00", true, -2646000},
        {"01:-00:00", true, -2646000},  // a "-" anywhere makes the time negative
        {" 00:00:01", true, 588},
        {"2:00", true, 88200},
        {"00:00:75", false, 0},
        {"00:60:00", false, 0},
        {"1:2:3:4", false, 0},
        {"ab:cd", false, 0},
        {"", false, 0},
        {"99999999999999999999:00:00", false, 0},
    };
    SvFormatter formatter;
    for (const auto& c : cases) {
        const auto result = formatter.getObjectValue(c.text);
        EXPECT_EQ(result.ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(result.frames, c.frames) << c.text;
        } else {
            EXPECT_FALSE(result.errorDescription.empty()) << c.text;
        }
    }
}

TEST(TimeFormat, ParsingKeepsEveryFrameOfLongTimes) {
    // 80 minutes and 1 CD frame: a single-precision float would lose the frame.
    SvFormatter formatter;
    const auto result = formatter.getObjectValue("80:00:01");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.frames, (int64_t{80} * 60 * 75 + 1) * 588);
}

TEST(TimeFormat, PlainCdFrameFormatParsesACount) {
    SvFormatter formatter;
    formatter.setTimeFormat(4);
    EXPECT_EQ(formatter.getObjectValue("75").frames, 75 * 588);
    EXPECT_FALSE(formatter.getObjectValue("00:01:00").ok);
    formatter.setTimeFormat(5);
    EXPECT_EQ(formatter.getObjectValue("00:01:00").frames, 44100);
}

TEST(TimeFormat, PartialTextAllowsDigitsColonsAndALeadingMinus) {
    SvFormatter formatter;
    EXPECT_TRUE(formatter.isPartialStringValid(" -01:0"));
    EXPECT_FALSE(formatter.isPartialStringValid("01-"));
    EXPECT_FALSE(formatter.isPartialStringValid("1a"));
    formatter.setCanBeNegative(false);
    EXPECT_FALSE(formatter.isPartialStringValid("-1"));
}

TEST(TimeFormat, NamesAndNumbersMapBothWays) {
    const char* names[] = {"TimeFormat44100",   "TimeFormatMsf44100", "TimeFormatMsf1000", "TimeFormat75",
                           "TimeFormatMsf75",   "TimeFormatMsf24",    "TimeFormatMsf25",   "TimeFormatMsf30d",
                           "TimeFormatMsf30",   "TimeFormatMsf29d",   "TimeFormatMsf29"};
    for (int32_t format = 1; format <= 11; ++format) {
        EXPECT_EQ(SvTimeFormatName(format), names[format - 1]);
        EXPECT_EQ(SvTimeFormatFromName(names[format - 1]), format);
    }
    EXPECT_EQ(SvTimeFormatName(12), "Unknown");
    EXPECT_EQ(SvTimeFormatFromName("timeformat75"), 0);
}

TEST(TimeFormat, MenuListsNineItemsTaggedFormatPlusFifty) {
    auto menu = SvTimeFormatMenu::createTimeFormatMenu();
    const int32_t expectedTags[] = {56, 57, 60, 59, 54, 55, 53, 51, 52};
    ASSERT_EQ(menu.size(), 9u);
    for (size_t i = 0; i < menu.size(); ++i) EXPECT_EQ(menu[i].tag, expectedTags[i]);
    SvTimeFormatMenu::checkTimeFormat(3, true, menu);
    EXPECT_TRUE(menu[6].checked);
    SvTimeFormatMenuHelper helper(5, 0);
    helper.timeFormatSelected(menu[0].tag);
    helper.timeModeSelected();
    EXPECT_EQ(helper.currFormat(), 6);
    EXPECT_EQ(helper.timeMode(), 1);
}

TEST(TimeFormat, MegabytesAndDecibelsShowOneOptionalDecimal) {
    EXPECT_EQ(SvStringFromMegabytes(12.25), "12.2 MB");
    EXPECT_EQ(SvStringFromMegabytes(3.0), "3 MB");
    EXPECT_EQ(SvStringFromDecibels(-6.02), "-6 dB");
}

}  // namespace
