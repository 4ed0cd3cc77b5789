#include "toolkit/foundation/calendar_date.h"

#include <algorithm>

namespace {

constexpr int kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The last Julian day; the next day number is October 15, 1582.
constexpr uint32_t kLastJulianDay = 577737;
constexpr int kReformYear = 1582;
constexpr int kSunday = 7;

// October 1582 counts 21 days (1-4 and 15-31) but spans 31 day numbers of
// its month: days 5 to 14 were dropped by the reform. Sums and walks over
// months use the span, so the days after the reform keep their numbers.
int MonthSpan(long month, long year) {
    if (year == kReformYear && month == 10) return 31;
    return GCalendarDate::DaysInMonth(month, year);
}

bool IsDroppedByReform(long month, long day, long year) {
    return year == kReformYear && month == 10 && day >= 5 && day <= 14;
}

}  // namespace

GCalendarDate::GCalendarDate() = default;

GCalendarDate::GCalendarDate(long month, long day, long year) { Set(month, day, year); }

GCalendarDate::GCalendarDate(const std::tm& record) { Set(record.tm_mon + 1, record.tm_mday, record.tm_year + 1900); }

GCalendarDate GCalendarDate::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return GCalendarDate(local);
}

GCalendarDate GCalendarDate::FromDayNumber(int32_t dayNumber) {
    GCalendarDate date;
    date.SetDayNumber(dayNumber);
    return date;
}

void GCalendarDate::Set(long month, long day, long year) {
    month_ = static_cast<int16_t>(month);
    day_ = static_cast<int16_t>(day);
    year_ = static_cast<int16_t>(year);
    dayNumber_ = ComputeDayNumber(month_, day_, year_);
}

bool GCalendarDate::IsLeapYear(long year) {
    if (year % 4 != 0) return false;
    if (year >= kReformYear && year % 100 == 0 && year % 400 != 0) return false;
    return true;
}

int GCalendarDate::DaysInMonth(long month, long year) {
    if (month < 1 || month > 12) return 0;
    if (year == kReformYear && month == 10) return 21;
    return kDaysPerMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int GCalendarDate::DaysInYear(long year) {
    if (year == kReformYear) return 355;
    return IsLeapYear(year) ? 366 : 365;
}

bool GCalendarDate::IsValid(long month, long day, long year) {
    return year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= MonthSpan(month, year) &&
           !IsDroppedByReform(month, day, year);
}

int32_t GCalendarDate::ComputeDayNumber(long month, long day, long year) {
    const int64_t b = year - 1;
    int64_t n = b <= kReformYear ? 365 * b + b / 4 : 365 * b + b / 4 - b / 100 + b / 400 + 12;
    for (long m = 1; m < month && m <= 12; ++m) n += MonthSpan(m, year);
    n += day;
    // From the reform on the Julian count runs ten days ahead. A dropped
    // day (October 5 to 14, 1582) keeps its Julian count, which is the
    // Gregorian October 15 to 24.
    if (static_cast<uint32_t>(n) > kLastJulianDay && !IsDroppedByReform(month, day, year)) n -= 10;
    return static_cast<int32_t>(n);
}

void GCalendarDate::SetDayNumber(int32_t dayNumber) {
    dayNumber_ = dayNumber;
    uint32_t u = static_cast<uint32_t>(dayNumber);
    if (u > kLastJulianDay) u += 10;
    int32_t y = static_cast<int32_t>(u / 365);
    int32_t day = static_cast<int32_t>(u - 365 * static_cast<uint32_t>(y));
    if (y > 1699) day = day - y / 4 + y / 100 - y / 400 - 12;
    else day -= y / 4;
    while (day <= 0) {
        day += IsLeapYear(y) ? 366 : 365;
        --y;
    }
    const int32_t year = y + 1;
    int month = 1;
    while (month <= 12 && day > MonthSpan(month, year)) {
        day -= MonthSpan(month, year);
        ++month;
    }
    month_ = static_cast<int16_t>(month);
    day_ = static_cast<int16_t>(day);
    year_ = static_cast<int16_t>(year);
}

int GCalendarDate::GetWeekday() const { return static_cast<int>((static_cast<uint32_t>(dayNumber_) + 4) % 7) + 1; }

int GCalendarDate::GetDayOfYear() const { return dayNumber_ - ComputeDayNumber(1, 1, year_) + 1; }

int GCalendarDate::GetWeekOfYear() const { return GetDayOfYear() / 7 + 1; }

int GCalendarDate::GetWeekOfMonth() const {
    const int firstWeekday = GCalendarDate(month_, 1, year_).GetWeekday();
    return (day_ + firstWeekday - 1 - GetWeekday()) / 7 + 1;
}

int GCalendarDate::WeeksInYear(long year) { return GCalendarDate(12, 31, year).GetWeekOfYear(); }

int8_t GCalendarDate::GetField(long kind) const {
    switch (kind) {
    case 0: return static_cast<int8_t>(day_);
    case 1: return static_cast<int8_t>(month_);
    case 2: return static_cast<int8_t>(year_ - 1900);
    default: return -1;
    }
}

long GCalendarDate::YearsSince(const GCalendarDate& other) const {
    long years = year_ - other.year_;
    const bool reached = month_ > other.month_ || (month_ == other.month_ && day_ >= other.day_);
    return reached ? years : years - 1;
}

GCalendarDate& GCalendarDate::operator+=(int32_t days) {
    SetDayNumber(static_cast<int32_t>(int64_t{dayNumber_} + days));
    return *this;
}

GCalendarDate& GCalendarDate::operator-=(int32_t days) {
    SetDayNumber(static_cast<int32_t>(int64_t{dayNumber_} - days));
    return *this;
}

GCalendarDate GCalendarDate::operator+(int32_t days) const {
    return FromDayNumber(static_cast<int32_t>(int64_t{dayNumber_} + days));
}

GCalendarDate GCalendarDate::operator-(int32_t days) const {
    return FromDayNumber(static_cast<int32_t>(int64_t{dayNumber_} - days));
}

GCalendarDate& GCalendarDate::operator++() { return *this += 1; }

GCalendarDate GCalendarDate::operator++(int) {
    const GCalendarDate before = *this;
    *this += 1;
    return before;
}

GCalendarDate& GCalendarDate::operator--() { return *this -= 1; }

GCalendarDate GCalendarDate::operator--(int) {
    const GCalendarDate before = *this;
    *this -= 1;
    return before;
}

GCalendarDate GCalendarDate::AddWeeks(long weeks) const { return FromDayNumber(static_cast<int32_t>(dayNumber_ + 7 * weeks)); }

GCalendarDate GCalendarDate::AddMonths(long months) const {
    // Whole years first, so that a large count takes no long loop.
    const int64_t index = int64_t{month_} - 1 + months;
    int64_t yearsCarried = index / 12;
    int64_t monthIndex = index % 12;
    if (monthIndex < 0) {
        monthIndex += 12;
        --yearsCarried;
    }
    long month = static_cast<long>(monthIndex) + 1;
    long year = static_cast<long>(year_ + yearsCarried);
    long day = day_;
    const long length = MonthSpan(month, year);
    if (day > length) {
        if (months < 0) {
            day = length - (day - length);
        } else {
            day -= length;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return GCalendarDate(month, day, year);
}

GCalendarDate GCalendarDate::AddYears(long years) const {
    // The same month and day in the other year; a day that year's month does
    // not have (February 29) becomes its last day. Adding the lengths of the
    // years in between would be a day short from a leap day's January.
    const long year = year_ + years;
    const long day = std::min<long>(day_, MonthSpan(month_, year));
    return GCalendarDate(month_, day, year);
}

GCalendarDate GCalendarDate::Easter(long year) {
    // The Gregorian computus: golden number, century corrections, epact and
    // the weekday of the paschal full moon.
    const long golden = year % 19;
    const long century = year / 100;
    const long yearInCentury = year % 100;
    const long skippedLeaps = century / 4;
    const long centuryRest = century % 4;
    const long moonCorrection = (century - (century - 17) / 25) / 3;
    const long epact = (19 * golden + century - skippedLeaps - moonCorrection + 15) % 30;
    const long leapsInCentury = yearInCentury / 4;
    const long yearRest = yearInCentury % 4;
    const long weekday = (32 + 2 * centuryRest + 2 * leapsInCentury - epact - yearRest) % 7;
    const long correction = (golden + 11 * epact + 22 * weekday) / 451;
    const long offset = epact + weekday - 7 * correction + 114;
    return GCalendarDate(offset / 31, offset % 31 + 1, year);
}

int GCalendarDate::GetMoonPhase() const {
    const int64_t eighths = int64_t{dayNumber_} * 9693 / 35780 - 4;
    return static_cast<int>(((eighths % 8) + 8) % 8);
}

GCalendarDate GCalendarDate::DaylightSavingStart(long year) {
    GCalendarDate date(4, 1, year);
    while (date.GetWeekday() != kSunday) ++date;
    return date;
}

GCalendarDate GCalendarDate::DaylightSavingEnd(long year) {
    GCalendarDate date(10, 31, year);
    while (date.GetWeekday() != kSunday) --date;
    return date;
}

bool GCalendarDate::IsDaylightSaving() const {
    return DaylightSavingStart() <= *this && *this <= DaylightSavingEnd();
}
