#pragma once

#include <cstdint>
#include <string>

#include "engine/base/date_time.h"

namespace veltrune {

/// Date decisions and texts. "Now" is always the server-adjusted clock.
class TimeUtils {
public:
    enum class DateTimeStringKind { kShort, kInMinutes, kFull };

    /// Both ends are inclusive.
    struct LoginBonusRange {
        DateTime beganOn;
        DateTime endedOn;
    };

    /// 0 until the clock has been synchronised.
    static int64_t NowUnixTime();
    static DateTime NowDateTime();
    static int64_t DateTimeToUnixTime(DateTime dateTime) { return dateTime.ToUnixTime(); }
    static DateTime UnixTimeToDateTime(int64_t unixTime) { return DateTime::FromUnixTime(unixTime); }
    static std::string DateTimeToString(DateTime dateTime, DateTimeStringKind kind);
    /// A date as the server wrote it, in its own zone, as this device's clock shows that moment. Every date that comes
    /// from the server is read through this, so that the game's dates are all the device's.
    static DateTime FromServerTime(DateTime serverTime);

    /// The end date of a period that never ends.
    static DateTime OpenEnd() { return {1970, 1, 1, 9}; }
    /// Whether now lies in [startDate, endDate).
    static bool IsOnTime(DateTime startDate, DateTime endDate);
    /// "HH:MM" below a day, else whole days rounded up.
    static std::string MakeRemainingTimeString(int64_t seconds);
    static DateTime LastDayInMonth(int year, int month);
    /// The login-bonus day around `now`; it turns at 05:00.
    static LoginBonusRange CalcLoginBonusRange(DateTime now);
};

}  // namespace veltrune
