#include "toolkit/foundation/date_time.h"

#include <chrono>
#include <ctime>

namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr int64_t kSecondsPerDay = 86400;
// January 1, 1904 in days from the system clock's epoch.
const int64_t kEpochDays = sys_days{std::chrono::year{1904} / 1 / 1}.time_since_epoch().count();

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

std::tm ToTm(const GDateFields& fields) {
    std::tm out{};
    out.tm_year = fields.year - 1900;
    out.tm_mon = fields.month - 1;
    out.tm_mday = fields.day;
    out.tm_hour = fields.hour;
    out.tm_min = fields.minute;
    out.tm_sec = fields.second;
    out.tm_wday = fields.weekday;
    return out;
}

std::string Format(const GDateFields& fields, const char* format) {
    const std::tm record = ToTm(fields);
    char text[256];
    const size_t length = std::strftime(text, sizeof text, format, &record);
    return std::string(text, length);
}

}  // namespace

GDateTime GDateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int64_t localSeconds = static_cast<int64_t>(now) + local.tm_gmtoff;
    return GDateTime(localSeconds - kEpochDays * kSecondsPerDay);
}

void GDateTime::SetFromFields(const GDateFields& fields) {
    // Months carry into years first, then days and times add up linearly.
    const int64_t monthIndex = int64_t{fields.month} - 1;
    const int64_t year = fields.year + FloorDiv(monthIndex, 12);
    const int64_t month = monthIndex - 12 * FloorDiv(monthIndex, 12) + 1;
    const sys_days first{std::chrono::year{static_cast<int>(year)} / std::chrono::month{static_cast<unsigned>(month)} / 1};
    const int64_t dayCount = first.time_since_epoch().count() - kEpochDays + (int64_t{fields.day} - 1);
    seconds_ = dayCount * kSecondsPerDay + int64_t{fields.hour} * 3600 + int64_t{fields.minute} * 60 + fields.second;
}

GDateTime GDateTime::FromFields(const GDateFields& fields) {
    GDateTime value;
    value.SetFromFields(fields);
    return value;
}

void GDateTime::SetFromValues(long year, long month, long day, long hour, long minute, long second) {
    SetFromFields(GDateFields(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day),
                              static_cast<int32_t>(hour), static_cast<int32_t>(minute), static_cast<int32_t>(second)));
}

GDateFields GDateTime::GetFields() const {
    const int64_t dayCount = FloorDiv(seconds_, kSecondsPerDay);
    const int64_t secondOfDay = seconds_ - dayCount * kSecondsPerDay;
    const sys_days date{days{dayCount + kEpochDays}};
    const std::chrono::year_month_day ymd{date};
    GDateFields fields;
    fields.year = static_cast<int>(ymd.year());
    fields.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    fields.weekday = static_cast<int>(std::chrono::weekday{date}.c_encoding());
    fields.hour = static_cast<int32_t>(secondOfDay / 3600);
    fields.minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    fields.second = static_cast<int32_t>(secondOfDay % 60);
    return fields;
}

GDateFields GDateTime::EpochFields() { return GDateTime(0).GetFields(); }

std::string GDateTime::GetDateString(bool shortForm) const {
    return Format(GetFields(), shortForm ? "%x" : "%a, %b %e, %Y");
}

std::string GDateTime::GetTimeString(bool withSeconds) const {
    return Format(GetFields(), withSeconds ? "%X" : "%H:%M");
}
