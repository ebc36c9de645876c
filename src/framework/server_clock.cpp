#include "framework/server_clock.h"

#include "engine/base/log.h"
#include "net/common_define.h"
#include "net/https_fetch.h"

namespace veltrune::QuorvantLocalizeTools {
namespace {

constexpr float kRetrySeconds = 3;
/// The year of the dates that mean "never" or "none", such as an end that does not come.
constexpr int kNoDateYear = 1970;

uint64_t DeviceUnixTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<int> DateField(char letter, size_t width, DateTime date) {
    switch (letter) {
        case 'y': return width > 2 ? date.Year() : date.Year() % 100;
        case 'M': return date.Month();
        case 'd': return date.Day();
        case 'H': return date.Hour();
        case 'm': return date.Minute();
        case 's': return date.Second();
        default: return std::nullopt;
    }
}

}  // namespace

void TimeUtils::OnLoadRuntimeInitialize() {
    if (CommonDefine::GetServerTimeUrl().empty()) return;
    const Ref<TimeUtils> clock = Object::Create("QuorvantLocalizeTools.TimeUtils")->AddComponent<TimeUtils>();
    if (clock == _instance) clock->StartRoutine(clock->Synchronise());
}

Ref<TimeUtils> TimeUtils::Instance() {
    if (!_instance) Log::Error("クラスの実体がありません");
    return _instance;
}

void TimeUtils::OnCreate() {
    if (_instance) {
        Log::Error("多重生成禁止");
        GetObject().Destroy();
        return;
    }
    _instance = this;
    GetObject().SetPersistent();
}

void TimeUtils::OnApplicationPause(bool paused) {
    if (!paused) UpdateServerTime();
}

void TimeUtils::UpdateServerTime(TimeCallback callback, Action endCallback) {
    StartRoutine(ServerTimeRequest(std::move(callback), std::move(endCallback)));
}

// Until the first reply every dated offer looks closed, so one failure must not be the end of it.
Routine TimeUtils::Synchronise() {
    for (;;) {
        co_await ServerTimeRequest(nullptr, nullptr);
        if (_init) co_return;
        co_await RealSeconds(kRetrySeconds);
    }
}

Routine TimeUtils::ServerTimeRequest(TimeCallback callback, Action endCallback) {
    HttpsFetch request(CommonDefine::GetServerTimeUrl());
    co_await NextFrame();
    co_await Until([&] { return request.IsDone(); });

    const https::Response& response = request.Result();
    const std::optional<uint64_t> serverTime = response.IsOk() ? TryParse<uint64_t>(response.body) : std::nullopt;
    if (!serverTime) {
        Log::Warning("No server time: {}", response.IsOk() ? "the reply is not a number" : response.error);
        Call(endCallback);
        co_return;
    }
    SetServerTime(*serverTime);
    Call(callback, GetNowTime());
    // The profile tells it from the start; the server's own word follows, for a profile written before its last change.
    if (!_serverUtcOffset) co_await UtcOffsetRequest();
}

Routine TimeUtils::UtcOffsetRequest() {
    HttpsFetch request(CommonDefine::GetUtcOffsetUrl());
    co_await Until([&] { return request.IsDone(); });
    const https::Response& response = request.Result();
    _serverUtcOffset = response.IsOk() ? TryParse<int64_t>(response.body) : std::nullopt;
    if (!_serverUtcOffset) Log::Info("The server does not tell its time zone; its dates are read as this device's");
}

DateTime TimeUtils::ServerToLocalTime(DateTime serverTime) {
    // The clock's word is the later one; the profile's is there before the first date arrives.
    const std::optional<int64_t> offset =
        _instance && _instance->_serverUtcOffset ? _instance->_serverUtcOffset : CommonDefine::ServerUtcOffset();
    if (!offset || serverTime.Year() <= kNoDateYear) return serverTime;
    // A server in this device's zone keeps its dates across a change to summer time as the device does, which one
    // offset for every date would not.
    if (*offset == DateTime::UtcOffsetAt(static_cast<int64_t>(DeviceUnixTime()))) return serverTime;
    return DateTime::FromUnixTime((serverTime - DateTime()) - *offset);
}

void TimeUtils::SetServerTime(uint64_t unixtime) {
    _serverTime = unixtime;
    _localTime = DeviceUnixTime();
    _init = true;
}

uint64_t TimeUtils::GetNowTime() const { return _init ? DeviceUnixTime() - _localTime + _serverTime : 0; }

DateTime TimeUtils::GetNowDateTime() const { return DateTimeToLocalTime(UnixTimeToDateTime(GetNowTime())); }

DateTime TimeUtils::DateTimeToLocalTime(DateTime utc) {
    const int64_t now = DeviceUnixTime();
    return utc.AddSeconds(DateTime::FromUnixTime(now) - DateTime::FromUnixTimeUtc(now));
}

std::string TimeUtils::Format(std::string_view format, uint64_t unixtime) const {
    if (!_init) return "";
    const DateTime date = DateTimeToLocalTime(UnixTimeToDateTime(unixtime));
    std::string text;
    while (!format.empty()) {
        const size_t width = std::min(format.find_first_not_of(format[0]), format.size());
        const std::optional<int> field = DateField(format[0], width, date);
        text += field ? fmt::format("{:0{}}", *field, width) : std::string(format.substr(0, width));
        format.remove_prefix(width);
    }
    return text;
}

}  // namespace veltrune::QuorvantLocalizeTools
