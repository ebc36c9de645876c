/*
 * Passes the device's push token on to the services that want it, and keeps a list of local
 * notifications in memory, in a JSON file and in the scheduler. The constructor loads the list;
 * scheduling adds to it, saves it and hands the entry over under its key. Pausing and resuming
 * touch only the scheduler's side, apart from entries whose time has passed, which resuming drops.
 */
#include "net/notification.h"

#include <algorithm>

#include "data/time_utils.h"
#include "data/user/user_setting.h"
#include "engine/base/log.h"
#include "engine/crypto/crypto.h"
#include "net/file_utils.h"
#include "net/http_manager.h"
#include "net/outside_services.h"

namespace veltrune {
namespace {

constexpr char kFileName[] = "LocalNotification.json";

// Positive only for a date still to come; the same figure serves as the test for expiry and as the
// scheduler's delay.
int64_t SecondsUntil(DateTime date) { return TimeUtils::DateTimeToUnixTime(date) - TimeUtils::NowUnixTime(); }

}  // namespace

void Notification::RegisterForNotifications() {
    if (!PushService::Instance().isAvailable) return Log::Warning("The push service is unavailable");
    InitializePushService();
}

void Notification::InitializePushService() {
    PushService& service = PushService::Instance();
    service.onMessage = OnMessageReceived;
    // OnTokenReceived is a member, so the handler reaches it through Instance(); OnMessageReceived
    // is static and can be assigned directly.
    service.onToken = [](const std::string& token) { Instance().OnTokenReceived(token); };
    Log::Info("The push service is initialised");
}

void Notification::OnTokenReceived(const std::string& token) {
    _deviceToken = token;
    AttributionService::Instance().uninstallToken = token;
    Log::Info("Received a device token");
}

void Notification::OnMessageReceived(const std::string& sender) {
    Log::Info("Received a new message from: {}", sender);
}

void Notification::SetDeviceToken() {
    // Without a token nothing is posted, and a token that arrives later is not posted by
    // OnTokenReceived, so this has to be called again then.
    if (_deviceToken.empty()) return;
    Log::Info("devicetoken発行");
    AttributionService::Instance().uninstallToken = _deviceToken;
    HttpManager::Instance().Post("/notification/set_devicetoken.php", {{"device_token", _deviceToken}},
                                 [](const Json& reply) {
                                     // Returning false refuses the reply, so a reply without the
                                     // settings leaves the stored ones untouched.
                                     if (!HasMember(reply, "user_setting")) return false;
                                     UserSetting::Instance().SetValue(reply["user_setting"]);
                                     return true;
                                 });
}

void Notification::ScheduleLocalNotification(std::string title, std::string message, DateTime date) {
    ScheduleLocalNotification({std::move(title), std::move(message), date});
}

void Notification::ScheduleLocalNotification(LocalNotificationModel model) {
    if (!VerificationLocalNotification(model)) return;
    // Any key the caller set is overwritten. Keys must differ within the list, because the
    // scheduler stores and cancels by key and a second entry with the same one would replace the
    // first.
    do {
        model.key = crypto::NewGuid();
    } while (std::ranges::count(_LNModels, model.key, &LocalNotificationModel::key) > 0);
    _LNModels.push_back(model);
    SaveLocalNotification();
    SetScheduleLocalNotification(model);
}

void Notification::PauseLocalNotification() {
    for (const LocalNotificationModel& model : _LNModels)
        NotificationScheduler::Instance().CancelNotification(model.key);
}

void Notification::ResumeLocalNotification() {
    // Expired entries go first, or they would be handed over with a delay of zero or less. Entries
    // still scheduled are not doubled, since the same key overwrites them.
    VerificationLocalNotification();
    std::ranges::for_each(_LNModels, SetScheduleLocalNotification);
}

void Notification::SetScheduleLocalNotification(const LocalNotificationModel& model) {
    NotificationScheduler::Instance().SendNotification(model.key,
                                                       {model.title, model.message, SecondsUntil(model.fireDate)});
}

bool Notification::VerificationLocalNotification(const LocalNotificationModel& model) {
    return SecondsUntil(model.fireDate) > 0;
}

void Notification::VerificationLocalNotification() {
    std::erase_if(_LNModels, [](const LocalNotificationModel& model) { return !VerificationLocalNotification(model); });
}

void Notification::LoadLocalNotification() {
    try {
        for (const Json& entry : FileUtils::LoadToJson(kFileName, FileUtils::FileType::kData)) {
            // The key is read back rather than drawn anew, so an entry keeps its identity from one
            // run to the next.
            _LNModels.push_back(
                {entry.at("title"), entry.at("message"), DateTime::Parse(TextAt(entry, "fireDate")), entry.at("key")});
        }
    } catch (const std::exception& error) {
        Log::Warning("{} is damaged and counts as missing: {}", kFileName, error.what());
        // One bad entry discards the whole list, including those read before it, so no partial
        // list remains.
        _LNModels.clear();
    }
    // Only the list in memory is pruned; the file changes at the next save.
    VerificationLocalNotification();
}

void Notification::SaveLocalNotification() const {
    Json list = Json::array();
    for (const LocalNotificationModel& model : _LNModels) {
        list.push_back({{"title", model.title},
                        {"message", model.message},
                        {"fireDate", model.fireDate.ToString()},
                        {"key", model.key}});
    }
    if (!list.empty()) FileUtils::SaveFromJson(kFileName, list, FileUtils::FileType::kData);
}

}  // namespace veltrune
