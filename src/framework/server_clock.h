#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/action.h"
#include "engine/base/date_time.h"
#include "engine/core/behaviour.h"

namespace veltrune::QuorvantLocalizeTools {

/// The present time as the server sees it: the server's last answer plus what the device has counted since.
class TimeUtils : public Behaviour {
public:
    using TimeCallback = std::function<void(uint64_t now)>;

    /// Makes the clock and starts its first request. Called once, when the client has loaded.
    static void OnLoadRuntimeInitialize();
    /// Logs an error when there is none.
    static Ref<TimeUtils> Instance();

    /// `callback` follows a reply, and `endCallback` a failure.
    void UpdateServerTime(TimeCallback callback = nullptr, Action endCallback = nullptr);
    void SetServerTime(uint64_t unixtime);

    /// Unix seconds; 0 until the first reply.
    uint64_t GetNowTime() const;
    DateTime GetNowDateTime() const;
    /// Local time in a pattern of yyyy, yy, MM, M, dd, d, HH, H, mm, m, ss and s. Empty until the first reply.
    std::string Format(std::string_view format, uint64_t unixtime) const;
    std::string Format(std::string_view format) const { return Format(format, GetNowTime()); }

    static uint64_t DateTimeToUnixTime(DateTime localTime) { return localTime.ToUnixTime(); }
    /// In UTC.
    static DateTime UnixTimeToDateTime(uint64_t unixTime) { return DateTime::FromUnixTimeUtc(unixTime); }
    /// Applies the offset that is in force now, whatever the date.
    static DateTime DateTimeToLocalTime(DateTime utc);
    /// A date of the server's, which it writes as its own clock shows it, as this device's clock shows that moment.
    /// Unchanged while the server's zone is not known: a server that does not tell it is taken to share the device's.
    /// So is a date of 1970, which stands for none.
    static DateTime ServerToLocalTime(DateTime serverTime);

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

private:
    Routine Synchronise();
    Routine ServerTimeRequest(TimeCallback callback, Action endCallback);
    Routine UtcOffsetRequest();

    static inline Ref<TimeUtils> _instance;
    bool _init = false;
    uint64_t _serverTime = 0;
    /// The device's time when `_serverTime` arrived.
    uint64_t _localTime = 0;
    /// Seconds by which the server's clock readings are ahead of UTC, once it has said.
    std::optional<int64_t> _serverUtcOffset;
};

}  // namespace veltrune::QuorvantLocalizeTools
