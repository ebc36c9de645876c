#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/date_time.h"
#include "framework/singleton.h"

namespace veltrune {

/// The device's push token, and the stored list of notifications that it is to show later. Main thread only.
class Notification : public Singleton<Notification> {
public:
    enum class State { kUnRegister, kIdle, kError };

    struct LocalNotificationModel {
        std::string title;
        std::string message;
        DateTime fireDate;
        /// Drawn when the entry is scheduled.
        std::string key;
    };

    Notification() { LoadLocalNotification(); }

    void RegisterForNotifications();
    /// Sends the token to the server, if one has arrived.
    void SetDeviceToken();
    const std::string& GetDeviceToken() const { return _deviceToken; }
    bool IsUnRegister() const { return _state == State::kUnRegister; }
    bool IsIdle() const { return _state == State::kIdle; }
    bool IsError() const { return _state == State::kError; }

    /// An entry whose time is not in the future is ignored.
    void ScheduleLocalNotification(std::string title, std::string message, DateTime date);
    void ScheduleLocalNotification(LocalNotificationModel model);
    /// Takes the entries away from the scheduler, and keeps the list.
    void PauseLocalNotification();
    void ResumeLocalNotification();

private:
    void InitializePushService();
    void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& sender);

    static void SetScheduleLocalNotification(const LocalNotificationModel& model);
    static bool VerificationLocalNotification(const LocalNotificationModel& model);
    void VerificationLocalNotification();
    void LoadLocalNotification();
    void SaveLocalNotification() const;

    std::string _deviceToken;
    State _state = State::kUnRegister;
    std::vector<LocalNotificationModel> _LNModels;
};

}  // namespace veltrune
