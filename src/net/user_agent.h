#pragma once

#include <mutex>
#include <string>

#include "engine/base/json.h"
#include "framework/singleton.h"

namespace veltrune {

/// The build's packaged settings.
class QvrPlayerSettings {
public:
    static constexpr char kAndroidSettingsIndex[] = "Android";

    static const Json& GetPlayerSettings();
    /// The last part of the bundle identifier.
    static std::string GetBundleName();
    static std::string GetApplicationVersion();
    static std::string GetBuildVersionCode();
    static std::string GetCType() { return "Android"; }
};

/// The identifier of this installation.
class CidUnique {
public:
    /// `GetUUID`, or a new random one each time when there is none.
    static std::string CreateUUID();
    static std::string GetUUID();
};

/// The text that tells the server the app, the device and, after login, the player. Safe on any thread.
class UserAgent : public Singleton<UserAgent> {
public:
    static std::string MakeUserAgent();
    /// For a change of account.
    static void Reset();

private:
    std::mutex _mutex;
    std::string _baseCode;
    std::string _userCode;
};

}  // namespace veltrune
