/*
 * Keeps a clock reading as seconds since 1970-01-01 00:00:00, as if that clock ran on UTC, and
 * derives each calendar field from the number on demand. `Parse` checks the layout and leaves the
 * ranges to the constructor. The machine's time zone enters just in `FromUnixTime` and
 * `ToUnixTime`.
 */
#include "engine/base/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "engine/base/device_clock.h"

namespace veltrune {
namespace {

namespace chrono = std::chrono;

// Rounds down rather than towards zero, so that times before 1970 fall on the right day: -1 gives
// day -1, 1969-12-31, where plain division would give day 0.
chrono::sys_days DayOf(int64_t seconds) {
    return chrono::floor<chrono::days>(chrono::sys_seconds(chrono::seconds(seconds)));
}

chrono::year_month_day CalendarOf(int64_t seconds) { return DayOf(seconds); }

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    const auto date = chrono::year(year) / month / day;
    const auto within = [](int value, int end) { return value >= 0 && value < end; };
    // `ok` knows the month lengths and leap years, so 2023-02-29 is refused. So is a leap second,
    // 23:59:60.
    if (!date.ok() || !within(hour, 24) || !within(minute, 60) || !within(second, 60)) {
        throw std::invalid_argument(
            fmt::format("no such date: {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
    }
    // For example, 1970-01-02 01:00:00 becomes 1 * 86400 + 3600 = 90000.
    _seconds = chrono::sys_days(date).time_since_epoch().count() * kSecondsPerDay + hour * kSecondsPerHour +
               minute * kSecondsPerMinute + second;
}

DateTime DateTime::Parse(std::string_view text) {
    constexpr std::string_view kShape = "0000-00-00 00:00:00";
    const auto fits = [](char c, char shape) { return shape == '0' ? c >= '0' && c <= '9' : c == shape; };
    // `equal` compares the lengths too, so the fixed offsets below stay inside the text and
    // `from_chars` meets nothing but digits.
    if (!std::ranges::equal(text, kShape, fits)) throw std::invalid_argument(fmt::format("not a date: {}", text));

    const auto number = [text](size_t at, size_t length) {
        int value = 0;
        std::from_chars(text.data() + at, text.data() + at + length, value);
        return value;
    };
    return {number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
}

DateTime DateTime::FromUnixTime(int64_t unixTime) {
    const std::time_t time = unixTime;
    std::tm local{};
    localtime_r(&time, &local);
    // Adding the zone's offset at that moment turns the UTC reading into the local one: an offset
    // of 32400 shows Unix time 0 as 09:00:00.
    return FromUnixTimeUtc(unixTime + local.tm_gmtoff);
}

DateTime DateTime::Now() { return FromUnixTime(DeviceClock::WallUnixTime()); }

int64_t DateTime::ToUnixTime() const {
    const std::time_t reading = _seconds;
    std::tm local{};
    gmtime_r(&reading, &local);
    // `gmtime_r` just splits the reading into fields and sets this flag to 0, standard time. With
    // -1, `mktime` works out for itself whether summer time holds on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

int DateTime::Year() const { return static_cast<int>(CalendarOf(_seconds).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(_seconds).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(_seconds).day())); }
// The distance from midnight is never negative, because `Date` rounds down, so the divisions here
// and below also hold before 1970.
int DateTime::Hour() const { return static_cast<int>((*this - Date()) / kSecondsPerHour); }
int DateTime::Minute() const { return static_cast<int>((*this - Date()) % kSecondsPerHour / kSecondsPerMinute); }
int DateTime::Second() const { return static_cast<int>((*this - Date()) % kSecondsPerMinute); }

DateTime DateTime::Date() const { return DateTime().AddDays(DayOf(_seconds).time_since_epoch().count()); }

DateTime DateTime::AddSeconds(int64_t seconds) const {
    DateTime result = *this;
    result._seconds += seconds;
    return result;
}

}  // namespace veltrune
