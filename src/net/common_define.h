#pragma once

#include <string>

#include "engine/transport/server_profile.h"

namespace veltrune {

/// The client's fixed configuration and the hosts it talks to. Safe on any thread.
class CommonDefine {
public:
    static constexpr int kOSType = 2;
    static constexpr int kAssetBundleType = 2;
    static constexpr char kServerProtocol[] = "https://";
    static constexpr float kReferenceResolutionWidth = 1440;
    static constexpr float kReferenceResolutionHeight = 1920;
    static constexpr int kFrameRate = 30;

    /// Takes the hosts and keys of this run, and starts on the default set of hosts.
    static void Configure(const ServerProfile& profile, bool isDebug = false);
    static ServerProfile Profile();
    /// As the profile says; none when it does not.
    static std::optional<int64_t> ServerUtcOffset();
    /// Whether the game was started with its debug tools.
    static bool IsDebug();

    static std::string GetServerDomain() { return Hosts().api; }
    static std::string GetResourceServerDomain() { return Hosts().resource; }
    static std::string GetNodeHost() { return Hosts().nodeHost; }
    static int GetNodePort() { return Hosts().nodePort; }

    /// Switches to the alternate hosts for the rest of the run.
    static void ChangeServerSetting();
    static bool IsAlternateServer();

    static std::string GetServerUrl(const std::string& path) { return kServerProtocol + GetServerDomain() + path; }
    static std::string GetResourceUrl(const std::string& path) {
        return kServerProtocol + GetResourceServerDomain() + path;
    }
    static std::string GetServerTimeUrl() { return GetServerUrl("/time/get_server_time.php"); }
    static std::string GetUtcOffsetUrl() { return GetServerUrl("/time/get_utc_offset.php"); }
    /// The address of a page in the API host's web area.
    static std::string GetWebViewUrl(const std::string& page);

private:
    static HostSet Hosts();
};

}  // namespace veltrune
