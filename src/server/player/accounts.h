#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/api.h"

namespace veltrune::server {

/// What a device keeps of its account. The server cannot give the secrets out again by itself.
struct Identity {
    uint32_t ownId = 0;
    std::string uuid;
    std::string playerId;
    std::string supportId;
    std::string password;

    /// As a registration or a transfer sends it, and as `DataManager::UpdateIdentity` takes it.
    Json ToJson() const;
};

/// Who may act as which player.
///
/// A device logs in with its uuid, of which only a digest is stored. The transfer password is stored as a slow hash.
/// The client also expects to be told its password at every login, so a second copy is encrypted under the uuid:
/// only a request from the account's own device can open it.
class Accounts {
public:
    struct Device {
        uint32_t ownId;
        /// The account has since been transferred to another device.
        bool isRetired;
    };

    explicit Accounts(Call& call) : _call(call) {}

    /// Makes an account in the state of a new player.
    Identity Create();

    std::optional<Device> FindDevice(const std::string& uuid) const { return FindDevice(_call.db, uuid); }
    static std::optional<Device> FindDevice(Database& db, const std::string& uuid);
    std::optional<uint32_t> FindByPlayerId(const std::string& playerId) const;
    bool Exists(int64_t ownId) const;
    /// Makes what every check of an id that nobody holds uses, once, beside the calls: a server does it as it starts.
    static void Prepare();
    /// The account that this id and password open.
    std::optional<uint32_t> Verify(const std::string& playerId, const std::string& password) const;

    /// Gives the account a new uuid and retires the old one; no installation that played it is offered it back.
    /// `password` must have been verified.
    Identity Transfer(uint32_t ownId, const std::string& password);

    /// These two concern the request's sender.
    std::string Password() const;
    void SetPassword(const std::string& password);

private:
    void AddDevice(const Identity& identity);
    void StorePassword(uint32_t ownId, const std::string& uuid, const std::string& password);

    Call& _call;
};

/// A text of random characters of `alphabet`, from the secure generator.
std::string RandomToken(std::string_view alphabet, size_t length);
/// Letters and digits that are not mistaken for one another when copied by hand.
inline constexpr std::string_view kReadableCharacters = "abcdefghjkmnpqrstuvwxyz23456789";

}  // namespace veltrune::server
