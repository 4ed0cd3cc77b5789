#pragma once
// A calendar date with a running day number over the Julian calendar (up to
// October 4, 1582) and the Gregorian calendar (from October 15, 1582). Day 1
// is January 1 of year 1; every operation keeps the day number and the
// month, day and year fields in step. Weekdays run 1 (Monday) .. 7 (Sunday).

#include <compare>
#include <cstdint>
#include <ctime>

class GCalendarDate {
public:
    // January 1, year 1.
    GCalendarDate();
    GCalendarDate(long month, long day, long year);
    // month + 1, day, year + 1900 of the record.
    explicit GCalendarDate(const std::tm& record);
    GCalendarDate(const GCalendarDate&) = default;
    GCalendarDate& operator=(const GCalendarDate&) = default;

    static GCalendarDate Today();
    // A date from its day number.
    static GCalendarDate FromDayNumber(int32_t dayNumber);

    void Set(long month, long day, long year);
    void SetDayNumber(int32_t dayNumber);
    int32_t GetDayNumber() const { return dayNumber_; }
    static int32_t ComputeDayNumber(long month, long day, long year);

    int16_t GetMonth() const { return month_; }
    int16_t GetDay() const { return day_; }
    int16_t GetYear() const { return year_; }

    static bool IsValid(long month, long day, long year);
    bool IsValid() const { return IsValid(month_, day_, year_); }
    static bool IsLeapYear(long year);
    bool IsLeapYear() const { return IsLeapYear(year_); }
    static int DaysInMonth(long month, long year);
    int GetDaysInMonth() const { return DaysInMonth(month_, year_); }
    static int DaysInYear(long year);
    int GetDaysInYear() const { return DaysInYear(year_); }

    int GetWeekday() const;
    int GetDayOfYear() const;
    int GetWeekOfYear() const;
    int GetWeekOfMonth() const;
    static int WeeksInYear(long year);
    int WeeksInYear() const { return WeeksInYear(year_); }
    // Kind 0 the day, 1 the month, 2 the year minus 1900, as a signed byte;
    // -1 for any other kind.
    int8_t GetField(long kind) const;
    // Whole years from other to this date, as an age is counted.
    long YearsSince(const GCalendarDate& other) const;

    long operator-(const GCalendarDate& other) const { return long{dayNumber_} - other.dayNumber_; }
    bool operator==(const GCalendarDate& other) const { return dayNumber_ == other.dayNumber_; }
    auto operator<=>(const GCalendarDate& other) const { return dayNumber_ <=> other.dayNumber_; }

    GCalendarDate& operator+=(int32_t days);
    GCalendarDate& operator-=(int32_t days);
    GCalendarDate& operator+=(int16_t days) { return *this += int32_t{days}; }
    GCalendarDate& operator-=(int16_t days) { return *this -= int32_t{days}; }
    GCalendarDate operator+(int32_t days) const;
    GCalendarDate operator-(int32_t days) const;
    GCalendarDate& operator++();
    GCalendarDate operator++(int);
    GCalendarDate& operator--();
    GCalendarDate operator--(int);

    GCalendarDate AddWeeks(long weeks) const;
    GCalendarDate AddMonths(long months) const;
    GCalendarDate AddYears(long years) const;

    // Gregorian Easter Sunday, by the Gregorian computus for every year.
    static GCalendarDate Easter(long year);
    GCalendarDate Easter() const { return Easter(year_); }
    // 0..7: eighths of the synodic month.
    int GetMoonPhase() const;
    // First Sunday of April, last Sunday of October.
    static GCalendarDate DaylightSavingStart(long year);
    static GCalendarDate DaylightSavingEnd(long year);
    GCalendarDate DaylightSavingStart() const { return DaylightSavingStart(year_); }
    GCalendarDate DaylightSavingEnd() const { return DaylightSavingEnd(year_); }
    // Both bounds included.
    bool IsDaylightSaving() const;

private:
    int16_t month_ = 1;
    int16_t day_ = 1;
    int16_t year_ = 1;
    int32_t dayNumber_ = 1;
};
