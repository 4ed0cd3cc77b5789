#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <ctime>

#include "toolkit/foundation/date_time.h"

namespace {

using namespace std::chrono;

// Seconds from January 1, 1904, computed with the standard library's calendar.
long long SecondsSince1904(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    const auto days1904 = sys_days{year{1904} / 1 / 1};
    const auto date = sys_days{year{y} / month{m} / day{d}};
    return (date - days1904).count() * 86400LL + hh * 3600 + mm * 60 + ss;
}

TEST(DateTime, EpochFieldsAreFridayFirstOf1904) {
    const GDateFields epoch = GDateTime::EpochFields();
    EXPECT_EQ(epoch.year, 1904);
    EXPECT_EQ(epoch.month, 1);
    EXPECT_EQ(epoch.day, 1);
    EXPECT_EQ(epoch.weekday, 5);
    EXPECT_EQ(epoch.hour, 0);
    EXPECT_EQ(epoch.minute, 0);
    EXPECT_EQ(epoch.second, 0);
}

TEST(DateTime, FieldsConvertBothWays) {
    struct Case {
        int y;
        unsigned m, d;
        int hh, mm, ss;
    };
    const Case cases[] = {{1904, 1, 1, 0, 0, 1}, {1970, 1, 1, 0, 0, 0}, {2000, 2, 29, 23, 59, 59},
                          {2040, 2, 6, 6, 28, 16}, {1900, 3, 1, 12, 0, 0}, {2100, 12, 31, 1, 2, 3}};
    for (const Case& c : cases) {
        const long long expected = SecondsSince1904(c.y, c.m, c.d, c.hh, c.mm, c.ss);
        GDateTime value;
        // The weekday of the fields is ignored.
        GDateFields fields(c.y, static_cast<int>(c.m), static_cast<int>(c.d), c.hh, c.mm, c.ss);
        fields.weekday = 3;
        value.SetFromFields(fields);
        EXPECT_EQ(value.GetSeconds(), expected) << c.y;
        const GDateFields back = value.GetFields();
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, static_cast<int>(c.m));
        EXPECT_EQ(back.day, static_cast<int>(c.d));
        EXPECT_EQ(back.hour, c.hh);
        EXPECT_EQ(back.minute, c.mm);
        EXPECT_EQ(back.second, c.ss);
        EXPECT_EQ(back.weekday, static_cast<int>(weekday{sys_days{year{c.y} / month{c.m} / day{c.d}}}.c_encoding()));
    }
}

TEST(DateTime, OutOfRangeFieldsCarry) {
    GDateTime value;
    value.SetFromValues(2007, 13, 1, 0, 0, 0);
    EXPECT_EQ(value.GetSeconds(), SecondsSince1904(2008, 1, 1, 0, 0, 0));
    value.SetFromValues(2008, 3, 0, 24, 0, 0);  // the day before March 1, plus a day
    EXPECT_EQ(value.GetSeconds(), SecondsSince1904(2008, 3, 1, 0, 0, 0));
    value.SetFromValues(2008, 0, 1, 0, 0, -1);
    EXPECT_EQ(value.GetSeconds(), SecondsSince1904(2007, 11, 30, 23, 59, 59));
    // Before 1904 the count is negative.
    EXPECT_EQ(GDateTime::FromFields(GDateFields(1903, 12, 31, 23, 59, 59)).GetSeconds(), -1);
    EXPECT_EQ(GDateTime(-1).GetFields().year, 1903);
}

TEST(DateTime, NowIsLocalWallClockTime) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const long long expected = SecondsSince1904(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                                static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min,
                                                local.tm_sec);
    // Past 2040 the count no longer fits 32 bits; it is kept whole.
    EXPECT_NEAR(static_cast<double>(GDateTime::Now().GetSeconds()), static_cast<double>(expected), 2.0);
}

TEST(DateTime, DisplayStringsFollowTheLocale) {
    std::setlocale(LC_TIME, "C");
    const GDateTime value(SecondsSince1904(2008, 6, 15, 9, 5, 7));
    EXPECT_EQ(value.GetDateString(true), "06/15/08");
    EXPECT_EQ(value.GetDateString(false), "Sun, Jun 15, 2008");
    EXPECT_EQ(value.GetTimeString(true), "09:05:07");
    EXPECT_EQ(value.GetTimeString(false), "09:05");
}

}  // namespace
