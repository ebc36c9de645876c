#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrune {

/// A calendar date and time of day, to the second, without a time zone.
/// Two values compare by their clock reading alone. The default is 1970-01-01 00:00:00.
class DateTime {
public:
    static constexpr int64_t kSecondsPerMinute = 60;
    static constexpr int64_t kSecondsPerHour = 3600;
    static constexpr int64_t kSecondsPerDay = 86400;

    DateTime() = default;
    /// Throws std::invalid_argument for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    /// Reads "1970-01-01 09:00:00". Throws std::invalid_argument for anything else.
    static DateTime Parse(std::string_view text);
    /// What a clock in this machine's time zone shows at `unixTime`.
    static DateTime FromUnixTime(int64_t unixTime);
    /// What a clock in UTC shows at `unixTime`.
    static DateTime FromUnixTimeUtc(int64_t unixTime) { return DateTime().AddSeconds(unixTime); }
    /// This machine's own clock. Game decisions use the server clock instead.
    static DateTime Now();
    /// Seconds by which this machine's clocks are ahead of UTC at `unixTime`.
    static int64_t UtcOffsetAt(int64_t unixTime) { return FromUnixTime(unixTime) - FromUnixTimeUtc(unixTime); }

    /// The moment at which a clock in this machine's time zone shows this value.
    int64_t ToUnixTime() const;
    /// The form that Parse reads.
    std::string ToString() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    /// The same day at 00:00.
    DateTime Date() const;

    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddMinutes(int64_t minutes) const { return AddSeconds(minutes * kSecondsPerMinute); }
    DateTime AddHours(int64_t hours) const { return AddSeconds(hours * kSecondsPerHour); }
    DateTime AddDays(int64_t days) const { return AddSeconds(days * kSecondsPerDay); }

    /// The difference of two clock readings in seconds.
    int64_t operator-(DateTime other) const { return _seconds - other._seconds; }
    auto operator<=>(const DateTime&) const = default;

private:
    int64_t _seconds = 0;
};

}  // namespace veltrune
