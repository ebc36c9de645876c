/*
 * Holds the run's server profile and picks the set of hosts that addresses are built from.
 * Configure has to come first; until then the profile is a default one. The mutex guards the
 * profile, while the two flags are atomics that can be read without it.
 */
#include "net/common_define.h"

#include <atomic>
#include <mutex>

#include "engine/base/text.h"

namespace veltrune {
namespace {

std::mutex profileMutex;
ServerProfile currentProfile;
std::atomic<bool> isAlternate = false;
std::atomic<bool> isDebugRun = false;

}  // namespace

void CommonDefine::Configure(const ServerProfile& profile, bool isDebug) {
    const std::scoped_lock lock(profileMutex);
    currentProfile = profile;
    isAlternate = false;
    isDebugRun = isDebug;
}

bool CommonDefine::IsDebug() { return isDebugRun; }

ServerProfile CommonDefine::Profile() {
    const std::scoped_lock lock(profileMutex);
    return currentProfile;
}

std::optional<int64_t> CommonDefine::ServerUtcOffset() {
    const std::scoped_lock lock(profileMutex);
    return currentProfile.utcOffset;
}

void CommonDefine::ChangeServerSetting() { isAlternate = true; }

bool CommonDefine::IsAlternateServer() { return isAlternate; }

std::string CommonDefine::GetWebViewUrl(const std::string& page) {
    // Spaces alone are escaped: "/my page" gives "/webview/my%20page".
    return GetServerUrl("/webview" + ReplaceAll(page, " ", "%20"));
}

HostSet CommonDefine::Hosts() {
    const std::scoped_lock lock(profileMutex);
    // Chosen at each call, so a switch affects just the addresses built after it.
    return isAlternate ? currentProfile.alternateHosts : currentProfile.hosts;
}

}  // namespace veltrune
