/*
 * Turns the server-adjusted clock into dates, period checks and display texts. `NowUnixTime` is
 * the source of the current time, and `NowDateTime` and `IsOnTime` build on it.
 */
#include "data/time_utils.h"

#include <fmt/format.h>

#include "framework/server_clock.h"

namespace veltrune {
namespace {

constexpr int kLoginBonusTurnHour = 5;

// The sign is written apart from the padding, so -5 gives "-05" and not "-5".
std::string TwoDigits(int64_t number) { return fmt::format("{}{:02}", number < 0 ? "-" : "", std::abs(number)); }

}  // namespace

int64_t TimeUtils::NowUnixTime() {
    const auto clock = QuorvantLocalizeTools::TimeUtils::Instance();
    return clock ? static_cast<int64_t>(clock->GetNowTime()) : 0;
}

DateTime TimeUtils::NowDateTime() { return UnixTimeToDateTime(NowUnixTime()); }

std::string TimeUtils::DateTimeToString(DateTime dateTime, DateTimeStringKind kind) {
    const std::string day = fmt::format("{}/{:02}/{:02}", dateTime.Year(), dateTime.Month(), dateTime.Day());
    switch (kind) {
        case DateTimeStringKind::kShort: return day;
        case DateTimeStringKind::kInMinutes:
            return fmt::format("{} {:02}:{:02}", day, dateTime.Hour(), dateTime.Minute());
        case DateTimeStringKind::kFull:
            return fmt::format("{} {:02}:{:02}:{:02}", day, dateTime.Hour(), dateTime.Minute(), dateTime.Second());
    }
    return "";
}

DateTime TimeUtils::FromServerTime(DateTime serverTime) {
    return QuorvantLocalizeTools::TimeUtils::ServerToLocalTime(serverTime);
}

bool TimeUtils::IsOnTime(DateTime startDate, DateTime endDate) {
    const DateTime now = NowDateTime();
    // The open end lies in 1970, so the plain comparison would fail for it and it needs its own
    // test.
    return startDate <= now && (now < endDate || endDate == OpenEnd());
}

std::string TimeUtils::MakeRemainingTimeString(int64_t seconds) {
    // Subtracting 1 first keeps exact days from rounding up: 86400 seconds give 1 day, 86401 give
    // 2. Below a day, leftover seconds are dropped, so 3661 gives "01:01".
    if (seconds >= DateTime::kSecondsPerDay) return fmt::format("{}日", (seconds - 1) / DateTime::kSecondsPerDay + 1);
    return TwoDigits(seconds / DateTime::kSecondsPerHour) + ":" +
           TwoDigits(seconds % DateTime::kSecondsPerHour / DateTime::kSecondsPerMinute);
}

DateTime TimeUtils::LastDayInMonth(int year, int month) {
    // Steps back a day from the first of the next month. For month 12 the division adds a year and
    // the remainder gives January.
    return DateTime(year + month / 12, month % 12 + 1, 1).AddDays(-1);
}

TimeUtils::LoginBonusRange TimeUtils::CalcLoginBonusRange(DateTime now) {
    // Shifting back 5 hours puts early hours on the previous date: 03:00 on the 10th gives 05:00
    // on the 9th to 04:59:59 on the 10th.
    const DateTime beganOn = now.AddHours(-kLoginBonusTurnHour).Date().AddHours(kLoginBonusTurnHour);
    return {beganOn, beganOn.AddDays(1).AddSeconds(-1)};
}

}  // namespace veltrune
