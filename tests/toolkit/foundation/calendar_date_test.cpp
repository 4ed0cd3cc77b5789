#include <gtest/gtest.h>

#include <chrono>

#include "toolkit/foundation/calendar_date.h"

namespace {

using namespace std::chrono;

// Independent references for the day number. Gregorian dates from October
// 15, 1582: the standard library's proleptic calendar, whose January 1, 1 is
// day 1 of the ordinal count; the day numbers run two above it. Julian dates
// up to October 4, 1582: the Julian day number by the textbook formula,
// where January 1, 1 is Julian day 1721424.
long GregorianDayNumber(int y, unsigned m, unsigned d) {
    const long fromUnixEpoch = sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
    const long ordinalOfUnixEpoch = 719163;
    return fromUnixEpoch + ordinalOfUnixEpoch + 2;
}

long JulianDayNumber(long y, long m, long d) {
    const long a = (14 - m) / 12;
    const long yy = y + 4800 - a;
    const long mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083 - 1721423;
}

TEST(CalendarDate, DayNumbersMatchBothCalendarsAndRoundTrip) {
    // Every day of the Julian span sampled every 7 days, then every day from
    // the reform to 2100.
    for (long n = 1; n <= 577737; n += 7) {
        const GCalendarDate date = GCalendarDate::FromDayNumber(static_cast<int32_t>(n));
        ASSERT_TRUE(date.IsValid()) << n;
        ASSERT_EQ(JulianDayNumber(date.GetYear(), date.GetMonth(), date.GetDay()), n) << n;
        ASSERT_EQ(GCalendarDate::ComputeDayNumber(date.GetMonth(), date.GetDay(), date.GetYear()), n) << n;
    }
    for (sys_days day = sys_days{year{1582} / 10 / 15}; day <= sys_days{year{2100} / 12 / 31}; day += days{1}) {
        const year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year());
        const unsigned m = static_cast<unsigned>(ymd.month()), d = static_cast<unsigned>(ymd.day());
        const GCalendarDate date(m, d, y);
        ASSERT_EQ(date.GetDayNumber(), GregorianDayNumber(y, m, d)) << y << "-" << m << "-" << d;
        const GCalendarDate back = GCalendarDate::FromDayNumber(date.GetDayNumber());
        ASSERT_EQ(back.GetYear(), y);
        ASSERT_EQ(back.GetMonth(), static_cast<int>(m));
        ASSERT_EQ(back.GetDay(), static_cast<int>(d));
        // Weekday 1 Monday .. 7 Sunday; the library's ISO encoding is the same.
        ASSERT_EQ(date.GetWeekday(), static_cast<int>(weekday{day}.iso_encoding()));
    }
}

TEST(CalendarDate, ReformAndKnownDays) {
    const GCalendarDate first;
    EXPECT_EQ(first.GetDayNumber(), 1);
    EXPECT_EQ(first.GetWeekday(), 6);
    EXPECT_EQ(GCalendarDate(1, 1, 2000).GetWeekday(), 6);
    const GCalendarDate lastJulian(10, 4, 1582);
    EXPECT_EQ(lastJulian.GetDayNumber(), 577737);
    EXPECT_EQ(lastJulian.GetWeekday(), 4);  // a Thursday
    const GCalendarDate firstGregorian = lastJulian + 1;
    EXPECT_EQ(firstGregorian.GetDayNumber(), 577738);
    EXPECT_EQ(firstGregorian.GetMonth(), 10);
    EXPECT_EQ(firstGregorian.GetDay(), 15);
    EXPECT_EQ(firstGregorian.GetWeekday(), 5);
    EXPECT_EQ(GCalendarDate(10, 15, 1582).GetDayNumber(), 577738);
    // After the reform the days run on without a gap or a double: the last
    // of October, November 1 and January 1, 1583 are consecutive with their
    // neighbours.
    EXPECT_EQ(GCalendarDate(11, 1, 1582) - GCalendarDate(10, 31, 1582), 1);
    EXPECT_EQ(GCalendarDate(1, 1, 1583) - GCalendarDate(12, 31, 1582), 1);
    EXPECT_EQ(GCalendarDate(11, 1, 1582) - GCalendarDate(10, 4, 1582), 18);
    // A dropped day is read as its Julian date: October 10 is the
    // Gregorian October 20.
    EXPECT_EQ(GCalendarDate(10, 10, 1582), GCalendarDate(10, 20, 1582));
}

TEST(CalendarDate, LeapYearsMonthLengthsAndValidity) {
    struct Case {
        long month, year;
        int days;
    };
    const Case months[] = {{2, 1900, 28}, {2, 2000, 29}, {2, 1500, 29}, {2, 1700, 28}, {2, 1600, 29},
                           {2, 2007, 28}, {10, 1582, 21}, {10, 1583, 31}, {4, 2008, 30}, {13, 2008, 0}};
    for (const Case& c : months) EXPECT_EQ(GCalendarDate::DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    EXPECT_EQ(GCalendarDate::DaysInYear(1582), 355);
    EXPECT_EQ(GCalendarDate::DaysInYear(1500), 366);
    EXPECT_EQ(GCalendarDate::DaysInYear(1900), 365);
    EXPECT_FALSE(GCalendarDate::IsValid(2, 29, 1900));
    EXPECT_TRUE(GCalendarDate::IsValid(2, 29, 2000));
    EXPECT_TRUE(GCalendarDate::IsValid(10, 21, 1582));
    EXPECT_TRUE(GCalendarDate::IsValid(10, 31, 1582));
    EXPECT_TRUE(GCalendarDate::IsValid(10, 4, 1582));
    EXPECT_FALSE(GCalendarDate::IsValid(10, 5, 1582));
    EXPECT_FALSE(GCalendarDate::IsValid(10, 14, 1582));
    EXPECT_FALSE(GCalendarDate::IsValid(1, 1, 0));
    EXPECT_FALSE(GCalendarDate::IsValid(0, 1, 2000));
    EXPECT_FALSE(GCalendarDate::IsValid(1, 0, 2000));
}

TEST(CalendarDate, MonthAndYearSteps) {
    struct Case {
        GCalendarDate from;
        long months;
        GCalendarDate expected;
    };
    const Case cases[] = {
        {{1, 31, 2007}, 1, {3, 3, 2007}},     // February has 28: 3 days into March
        {{3, 31, 2007}, -1, {2, 25, 2007}},   // back: 28 - (31 - 28)
        {{12, 31, 2007}, 2, {3, 2, 2008}},    // into a leap February
        {{11, 30, 2007}, 2, {1, 30, 2008}},
        {{1, 15, 2008}, -13, {12, 15, 2006}},
        {{1, 15, 2008}, 24, {1, 15, 2010}},
    };
    for (const Case& c : cases) {
        const GCalendarDate result = c.from.AddMonths(c.months);
        EXPECT_EQ(result.GetYear(), c.expected.GetYear()) << c.months;
        EXPECT_EQ(result.GetMonth(), c.expected.GetMonth()) << c.months;
        EXPECT_EQ(result.GetDay(), c.expected.GetDay()) << c.months;
    }
    // The same day of another year; from the middle of January of a leap
    // year, not a day short.
    EXPECT_EQ(GCalendarDate(1, 15, 2008).AddYears(1), GCalendarDate(1, 15, 2009));
    EXPECT_EQ(GCalendarDate(3, 1, 2007).AddYears(1), GCalendarDate(3, 1, 2008));
    EXPECT_EQ(GCalendarDate(2, 29, 2008).AddYears(1), GCalendarDate(2, 28, 2009));
    EXPECT_EQ(GCalendarDate(2, 29, 2008).AddYears(4), GCalendarDate(2, 29, 2012));
    EXPECT_EQ(GCalendarDate(6, 1, 2008).AddYears(-8), GCalendarDate(6, 1, 2000));
    EXPECT_EQ(GCalendarDate(6, 1, 1581).AddYears(2), GCalendarDate(6, 1, 1583));  // 1582 counts 355 days
    EXPECT_EQ(GCalendarDate(1, 1, 2008).AddWeeks(-2), GCalendarDate(12, 18, 2007));
}

TEST(CalendarDate, ArithmeticAndComparisons) {
    GCalendarDate date(12, 31, 2008);
    EXPECT_EQ(date - GCalendarDate(1, 1, 2008), 365);
    GCalendarDate before = date++;
    EXPECT_EQ(before, GCalendarDate(12, 31, 2008));
    EXPECT_EQ(date, GCalendarDate(1, 1, 2009));
    EXPECT_EQ(--date, GCalendarDate(12, 31, 2008));
    date += int16_t{-366};
    EXPECT_EQ(date, GCalendarDate(12, 31, 2007));
    EXPECT_LT(date, GCalendarDate(1, 1, 2008));
    EXPECT_GE(date, GCalendarDate(12, 31, 2007));
    EXPECT_NE(date, GCalendarDate(12, 30, 2007));
}

TEST(CalendarDate, WeeksAgesAndFields) {
    EXPECT_EQ(GCalendarDate(1, 1, 2008).GetDayOfYear(), 1);
    EXPECT_EQ(GCalendarDate(12, 31, 2008).GetDayOfYear(), 366);
    EXPECT_EQ(GCalendarDate(1, 7, 2008).GetWeekOfYear(), 2);  // 7 / 7 + 1
    EXPECT_EQ(GCalendarDate(1, 6, 2008).GetWeekOfYear(), 1);
    EXPECT_EQ(GCalendarDate::WeeksInYear(2008), 53);           // 366 / 7 + 1
    // May 2008 began on a Thursday; weeks start on Monday.
    EXPECT_EQ(GCalendarDate(5, 4, 2008).GetWeekOfMonth(), 1);  // Sunday of the first week
    EXPECT_EQ(GCalendarDate(5, 5, 2008).GetWeekOfMonth(), 2);  // Monday
    EXPECT_EQ(GCalendarDate(5, 31, 2008).GetWeekOfMonth(), 5);
    EXPECT_EQ(GCalendarDate(6, 15, 2008).YearsSince(GCalendarDate(6, 16, 1970)), 37);
    EXPECT_EQ(GCalendarDate(6, 15, 2008).YearsSince(GCalendarDate(6, 15, 1970)), 38);
    EXPECT_EQ(GCalendarDate(7, 1, 2008).YearsSince(GCalendarDate(6, 30, 1970)), 38);
    const GCalendarDate date(7, 14, 2008);
    EXPECT_EQ(date.GetField(0), 14);
    EXPECT_EQ(date.GetField(1), 7);
    EXPECT_EQ(date.GetField(2), 108);
    EXPECT_EQ(date.GetField(3), -1);
}

TEST(CalendarDate, EasterMoonAndDaylightSaving) {
    struct Case {
        long year, month, day;
    };
    // Published Easter Sundays.
    const Case easter[] = {{2000, 4, 23}, {2008, 3, 23}, {2009, 4, 12}, {1818, 3, 22}, {1943, 4, 25},
                           {2011, 4, 24}, {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25}, {2285, 3, 22}};
    for (const Case& c : easter) EXPECT_EQ(GCalendarDate::Easter(c.year), GCalendarDate(c.month, c.day, c.year)) << c.year;

    const GCalendarDate start = GCalendarDate::DaylightSavingStart(2008);
    const GCalendarDate end = GCalendarDate::DaylightSavingEnd(2008);
    EXPECT_EQ(start, GCalendarDate(4, 6, 2008));
    EXPECT_EQ(end, GCalendarDate(10, 26, 2008));
    EXPECT_TRUE(start.IsDaylightSaving());
    EXPECT_TRUE(end.IsDaylightSaving());
    EXPECT_FALSE((start - 1).IsDaylightSaving());
    EXPECT_FALSE((end + 1).IsDaylightSaving());

    // The phase steps by one eighth every 3.69 days: over two months each
    // day moves it by 0 or 1 and every phase occurs.
    int seen = 0;
    GCalendarDate day(1, 1, 2008);
    int previous = day.GetMoonPhase();
    for (int i = 0; i < 60; ++i) {
        const int phase = (++day).GetMoonPhase();
        ASSERT_GE(phase, 0);
        ASSERT_LE(phase, 7);
        EXPECT_TRUE(phase == previous || phase == (previous + 1) % 8) << i;
        seen |= 1 << phase;
        previous = phase;
    }
    EXPECT_EQ(seen, 0xFF);
    EXPECT_EQ(GCalendarDate::FromDayNumber(1).GetMoonPhase(), 4);  // 0 - 4, taken modulo 8
}

TEST(CalendarDate, FromSystemTimeRecord) {
    std::tm record{};
    record.tm_year = 108;
    record.tm_mon = 1;
    record.tm_mday = 29;
    EXPECT_EQ(GCalendarDate(record), GCalendarDate(2, 29, 2008));
    const GCalendarDate today = GCalendarDate::Today();
    EXPECT_TRUE(today.IsValid());
    EXPECT_GE(today.GetYear(), 2024);
}

}  // namespace
