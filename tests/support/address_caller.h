#pragma once

#include <optional>
#include <string>

#include "engine/base/json.h"
#include "shared/php_define.h"

namespace veltrune {

/// Calls the API as `ApiPeer` does, but from an address of its choice among 127.0.0.0/8: each of a crowd of players
/// behind different addresses, all on this machine. It takes the server that `https::Configure` and `CommonDefine`
/// were given, and does not check the server's certificate.
class AddressCaller {
public:
    AddressCaller(std::string address, int port) : _address(std::move(address)), _port(port) {}

    struct Reply {
        ServerReturnCode code = ServerReturnCode::kError;
        /// The payload as it came: for some codes a text to show.
        std::string text;
        /// The payload when it is JSON, else null.
        Json payload;
    };

    /// The reply to the call, with the common members added to `param`; nothing when no reply came.
    std::optional<Reply> Ask(const std::string& path, Json param) const;
    /// Only the return code of that reply.
    std::optional<ServerReturnCode> Call(const std::string& path, Json param) const;
    /// The body of the reply to a plain GET of `target`, a path with its query; nothing when no reply came.
    std::optional<std::string> Get(const std::string& target) const;

private:
    /// The body of the reply to the whole request, as far as its length says.
    std::optional<std::string> Exchange(const std::string& request) const;

    std::string _address;
    int _port;
};

}  // namespace veltrune
