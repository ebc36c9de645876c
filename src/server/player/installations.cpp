#include "server/player/installations.h"

#include "engine/crypto/crypto.h"
#include "server/player/player.h"
#include "server/player/player_tables.h"

namespace veltrune::server {
namespace {

const Schema kSchema{R"(
    CREATE TABLE IF NOT EXISTS installations (
        device_digest TEXT PRIMARY KEY, own_id INTEGER NOT NULL, noted_at INTEGER NOT NULL
    );
    CREATE INDEX IF NOT EXISTS installations_by_account ON installations (own_id, noted_at);
)"};

constexpr size_t kPasswordLength = 12;

std::string DigestOf(const std::string& deviceId) { return crypto::Hex(crypto::Md5("installation:" + deviceId)); }

/// The device id that a User-Agent ends with, before the sender's own id: "…:<device id>:<own id>".
std::optional<std::string> DeviceIdIn(std::string_view userAgent, uint32_t ownId) {
    const std::string ending = ":" + std::to_string(ownId);
    if (!userAgent.ends_with(ending)) return std::nullopt;
    userAgent.remove_suffix(ending.size());
    const size_t colon = userAgent.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view id = userAgent.substr(colon + 1);
    if (!crypto::IsGuid(id)) return std::nullopt;
    return std::string(id);
}

}  // namespace

void Installations::Note(Call& call, std::string_view userAgent) {
    if (call.ownId == 0) return;
    const std::optional<std::string> deviceId = DeviceIdIn(userAgent, call.ownId);
    if (!deviceId) return;
    // Any sender may name any installation, so a call only claims one that no account holds, and moves none from
    // another account: only the server's own process knows its installation for sure (`Keep`). Written only when it
    // changes, which is once for each start: the time tells which installation came last.
    call.db.Run(
        "INSERT INTO installations (device_digest, own_id, noted_at) VALUES (?, ?, ?) ON CONFLICT (device_digest) "
        "DO UPDATE SET noted_at = excluded.noted_at WHERE own_id = excluded.own_id AND noted_at < (SELECT "
        "coalesce(max(noted_at), 0) FROM installations WHERE own_id = excluded.own_id AND device_digest != "
        "excluded.device_digest)",
        DigestOf(*deviceId), call.ownId, call.steadyNow);
}

void Installations::Keep(Call& call, const std::string& deviceId, uint32_t ownId) {
    call.db.Run(
        "INSERT INTO installations (device_digest, own_id, noted_at) VALUES (?, ?, ?) ON CONFLICT (device_digest) "
        "DO UPDATE SET own_id = excluded.own_id, noted_at = excluded.noted_at WHERE own_id != excluded.own_id OR "
        "noted_at < (SELECT coalesce(max(noted_at), 0) FROM installations WHERE own_id = excluded.own_id AND "
        "device_digest != excluded.device_digest)",
        DigestOf(deviceId), ownId, call.steadyNow);
}

void Installations::Forget(Call& call, uint32_t ownId) {
    call.db.Run("DELETE FROM installations WHERE own_id = ?", ownId);
}

std::optional<Installations::Kept> Installations::Find(Call& call, const std::string& deviceId) {
    const auto ownId =
        call.db.Value<uint32_t>("SELECT own_id FROM installations WHERE device_digest = ?", DigestOf(deviceId));
    if (!ownId) return std::nullopt;
    const auto latest = call.db.Value<std::string>(
        "SELECT device_digest FROM installations WHERE own_id = ? ORDER BY noted_at DESC, rowid DESC LIMIT 1", *ownId);
    if (latest != DigestOf(deviceId) || !Accounts(call).Exists(*ownId)) return std::nullopt;
    const Row data = Player(call, *ownId).Get(kUserData);
    return Kept{*ownId, data.Text("player_id"), data.Text("name")};
}

std::optional<Identity> Installations::TakeBack(Call& call, const std::string& deviceId) {
    const std::optional<Kept> kept = Find(call, deviceId);
    if (!kept) return std::nullopt;
    Identity identity = Accounts(call).Transfer(kept->ownId, RandomToken(kReadableCharacters, kPasswordLength));
    Keep(call, deviceId, kept->ownId);
    return identity;
}

}  // namespace veltrune::server
