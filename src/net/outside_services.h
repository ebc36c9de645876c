#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/singleton.h"

// The third-party services that the game reports to. A desktop has none of them, so each is a local sink that keeps
// what it is told and sends nothing anywhere.
namespace veltrune {

class AttributionService : public Singleton<AttributionService> {
public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> values;
    };

    std::string appId;
    std::string uninstallToken;
    std::vector<Event> events;
};

class OfferWallService : public Singleton<OfferWallService> {
public:
    struct Event {
        std::string name;
        int64_t value = 0;
    };

    std::string userId;
    uint32_t userLevel = 0;
    std::vector<Event> events;
    /// A desktop never connects, so no placement's content is ever asked for or shown.
    bool isConnected = false;
};

class PushService : public Singleton<PushService> {
public:
    using Handler = std::function<void(const std::string&)>;

    /// Whether the device can receive pushes, after trying to make it so.
    bool isAvailable = true;
    /// Given the device token, and a message's sender.
    Handler onToken;
    Handler onMessage;
};

class NotificationScheduler : public Singleton<NotificationScheduler> {
public:
    struct Entry {
        std::string title;
        std::string message;
        int64_t delaySeconds = 0;
    };

    void SendNotification(const std::string& key, Entry entry) { scheduled[key] = std::move(entry); }
    void CancelNotification(const std::string& key) { scheduled.erase(key); }

    std::map<std::string, Entry> scheduled;
};

}  // namespace veltrune
