#pragma once
// Dates and times as the platform keeps them: GDateTime counts seconds from
// January 1, 1904, 00:00:00 local time (wall-clock seconds, no time zone in
// the arithmetic), and GDateFields is its broken-down form. Every toolkit
// view keeps one as its creation time.

#include <cstdint>
#include <string>

struct GDateFields {
    int32_t year = 0;
    int32_t month = 0;    // 1..12
    int32_t weekday = 0;  // 0 Sunday .. 6 Saturday
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;

    GDateFields() = default;
    // Weekday 0.
    GDateFields(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
        : year(year), month(month), day(day), hour(hour), minute(minute), second(second) {}
};

class GDateTime {
public:
    GDateTime() = default;
    explicit GDateTime(int64_t seconds) : seconds_(seconds) {}

    void Set(int64_t seconds) { seconds_ = seconds; }
    int64_t GetSeconds() const { return seconds_; }

    // The current local date and time.
    static GDateTime Now();

    // Fields out of range carry into the next larger one (month 13 is
    // January of the next year, day 0 the last day of the month before).
    // The weekday of the fields is ignored.
    void SetFromFields(const GDateFields& fields);
    static GDateTime FromFields(const GDateFields& fields);
    void SetFromValues(long year, long month, long day, long hour, long minute, long second);

    GDateFields GetFields() const;
    // 1904-01-01 00:00:00, a Friday.
    static GDateFields EpochFields();

    // The date in the locale's short numeric form, or abbreviated with
    // weekday and month names; the time with or without seconds.
    std::string GetDateString(bool shortForm) const;
    std::string GetTimeString(bool withSeconds) const;

private:
    int64_t seconds_ = 0;
};
