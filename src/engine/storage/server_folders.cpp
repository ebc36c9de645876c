#include "engine/storage/server_folders.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/base/json.h"
#include "engine/crypto/crypto.h"
#include "engine/storage/files.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

constexpr char kServers[] = "Servers";
/// Which server the account in the folder itself belongs to, once that is known.
constexpr char kOwnerFile[] = "Servers/Owner";
/// The server that the folder carries.
constexpr char kOwn[] = "own";
/// A server not yet seen since accounts were kept apart.
constexpr char kOther[] = "other";
/// A server's name under "Servers/" is the hex of an md5.
constexpr size_t kServerNameBytes = 16;
/// The player's options (sound, volumes, battle settings): they belong to the device, not to an account.
constexpr char kOptionFile[] = "Option.json";

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool HoldsAccount(const fs::path& folder) {
    return Exists(folder / "Protected.json") || Exists(folder / "Protected.json.last");
}

/// Whether the server of this key is the folder's own, reached by its profile.
bool IsOwn(const fs::path& ownServer, const std::string& serverKey) {
    const std::optional<std::string> profile = files::Read(ownServer / "profile.json");
    if (!profile) return false;
    const Json json = Json::parse(*profile, nullptr, false);
    return json.is_object() && json.contains("public_key") && json.at("public_key") == serverKey;
}

/// Whose the account held in the folder itself is, as recorded; nothing when no record is whole.
std::optional<std::string> RecordedOwner(const fs::path& folder) {
    std::optional<std::string> owner = files::Read(folder / kOwnerFile);
    if (owner && (*owner == kOwn || *owner == kOther || crypto::IsHex(*owner, kServerNameBytes))) return owner;
    return std::nullopt;
}

/// Whose the account held in the folder itself is, when nothing says so yet: a folder's own server that never ran, or
/// that has no record of it, did not make it. Nothing while the folder holds no account.
std::optional<std::string> FirstOwner(const fs::path& folder, const fs::path& ownServer,
                                      const ServerFolders::KeepsAccount& ownServerKeeps) {
    if (!HoldsAccount(folder)) return std::nullopt;
    return Exists(ownServer) && ownServerKeeps(ownServer, folder) ? kOwn : kOther;
}

/// A server joined for the first time starts from the settings the player already chose on this device.
void CarryOptions(const fs::path& folder, const fs::path& apart) {
    const std::optional<std::string> options = files::Read(folder / kOptionFile);
    if (!options) return;
    try {
        files::Write(apart / kOptionFile, *options);
    } catch (const std::system_error&) {
        // The defaults then; the game tells the player of a folder it cannot write.
    }
}

}  // namespace

std::string ServerFolders::NameFor(const std::string& serverKey) { return crypto::Hex(crypto::Md5(serverKey)); }

fs::path ServerFolders::Choose(const fs::path& folder, const fs::path& ownServer, const std::string& serverKey,
                               const KeepsAccount& ownServerKeeps) {
    const std::string key = !serverKey.empty() && IsOwn(ownServer, serverKey) ? std::string() : serverKey;
    const std::string name = key.empty() ? kOwn : NameFor(key);
    const fs::path apart = folder / kServers / name;
    std::error_code error;
    if (fs::is_directory(apart, error)) return apart;

    const std::optional<std::string> recorded = RecordedOwner(folder);
    // Decided once the folder holds an account, so that an own server that has since lost its records does not give
    // that account away.
    const std::optional<std::string> known = recorded ? recorded : FirstOwner(folder, ownServer, ownServerKeeps);
    std::string owner = known.value_or(kOwn);
    if (owner == kOther && !key.empty()) owner = name;
    if (known && owner != recorded) {
        try {
            files::Write(folder / kOwnerFile, owner);
        } catch (const std::system_error&) {
            // Not remembered, so chosen again next time; the game tells the player of a folder it cannot write.
        }
    }
    if (owner == name) return folder;
    CarryOptions(folder, apart);
    return apart;
}

}  // namespace veltrune
