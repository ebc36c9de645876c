/*
 * Builds the user agent from the packaged settings, the device and the player's own id.
 * `MakeUserAgent` joins two parts, each cached under `_mutex`: the base code, made at the first
 * call, and the user code, left empty until `Account::OwnId` is nonzero. `Reset` empties both, so
 * that the next call builds them anew.
 */
#include "net/user_agent.h"

#include <fmt/format.h>

#include "engine/crypto/crypto.h"
#include "engine/platform/device.h"
#include "engine/storage/storage.h"
#include "net/account.h"
#include "net/crypto.h"
#include "net/file_utils.h"

namespace veltrune {
namespace {

std::string PlatformSetting(std::string_view name) {
    return TextAt(Member(QvrPlayerSettings::GetPlayerSettings(), QvrPlayerSettings::kAndroidSettingsIndex), name);
}

std::string MakeBaseCode() {
    return fmt::format("{}/{}({}; {})/QUORVANT_UA/{}", QvrPlayerSettings::GetBundleName(),
                       QvrPlayerSettings::GetApplicationVersion(), Device::Model(), Device::OperatingSystem(),
                       QvrPlayerSettings::GetCType());
}

std::string MakeUserCode(uint32_t ownId) {
    return fmt::format("/{}_ver{}:{}:{}:{}", QvrPlayerSettings::GetBundleName(),
                       QvrPlayerSettings::GetBuildVersionCode(), AESCrypto::EncryptAesBase64(std::to_string(ownId)),
                       CidUnique::CreateUUID(), ownId);
}

}  // namespace

const Json& QvrPlayerSettings::GetPlayerSettings() {
    // Loaded at the first call and kept from then on; threads that arrive together still load it
    // once.
    static const Json kSettings =
        FileUtils::LoadToJson("Resources/Common/PlayerSettings.json", FileUtils::FileType::kApplication);
    return kSettings;
}

std::string QvrPlayerSettings::GetBundleName() {
    // An identifier of `a.b.game` gives `game`.
    return Split(TextAt(GetPlayerSettings(), "bundleIdentifier"), '.').back();
}

std::string QvrPlayerSettings::GetApplicationVersion() { return PlatformSetting("version"); }

std::string QvrPlayerSettings::GetBuildVersionCode() { return PlatformSetting("versionCode"); }

std::string CidUnique::CreateUUID() {
    const std::string id = GetUUID();
    // The fallback differs at each call, so the user agent stays the same only because `_userCode`
    // is cached.
    return id.empty() ? AESCrypto::EncryptAesBase64(crypto::NewGuid()) : id;
}

std::string CidUnique::GetUUID() { return Storage::DeviceId(); }

std::string UserAgent::MakeUserAgent() {
    const uint32_t ownId = Account::OwnId();
    UserAgent& self = Instance();
    const std::scoped_lock lock(self._mutex);
    if (self._baseCode.empty()) self._baseCode = MakeBaseCode();
    // The cached code is not compared with the current id, which is why a change of account needs
    // `Reset`.
    if (self._userCode.empty() && ownId != 0) self._userCode = MakeUserCode(ownId);
    return self._baseCode + self._userCode;
}

void UserAgent::Reset() {
    UserAgent& self = Instance();
    const std::scoped_lock lock(self._mutex);
    self._baseCode.clear();
    self._userCode.clear();
}

}  // namespace veltrune
