#pragma once

#include <optional>
#include <string>

#include "engine/base/json.h"
#include "server/player/accounts.h"
#include "shared/php_define.h"

namespace veltrune {

/// Calls the API over the server's real sockets, one signed envelope at a time, as a client that keeps to none of
/// the game's rules might: the same call twice, a guess after a guess, or a second player beside the test's own.
class ApiPeer {
public:
    /// `uuid` empty: a caller that has no account yet, or does not tell it.
    explicit ApiPeer(std::string uuid = {}) : _uuid(std::move(uuid)) {}
    explicit ApiPeer(const server::Identity& identity) : _uuid(identity.uuid) {}

    struct Reply {
        ServerReturnCode code = ServerReturnCode::kError;
        /// The payload as it came: for some codes a text to show.
        std::string text;
        /// The payload when it is JSON, else null.
        Json payload;
        /// Whether the payload carries the server's signature.
        bool signedByServer = false;
    };

    /// Sends `param` with the common members, and `callId` as the game's client names each call, if given.
    Reply Call(const std::string& path, Json param, const std::optional<std::string>& callId = std::nullopt) const;

    /// The payload of a call that succeeded with the server's signature; null when it was refused or failed.
    Json Post(const std::string& path, Json param = Json::object()) const;

    /// What the calls say they come from, in place of the game's own User-Agent.
    void SetUserAgent(std::string userAgent) { _userAgent = std::move(userAgent); }

private:
    std::string _uuid;
    std::optional<std::string> _userAgent;
};

}  // namespace veltrune
