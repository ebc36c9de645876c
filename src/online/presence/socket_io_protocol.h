#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/json.h"
#include "shared/socket_io_frame.h"

/// The client's side of the presence channel's handshake.
namespace veltrune::SocketIo {

/// The two addresses of one server: the polling handshake and the WebSocket upgrade.
class Uri {
public:
    Uri(std::string host, int32_t port, bool isSecure);

    std::string BuildHandshakeUri();
    std::string BuildWebSocketUri(const std::string& sid);

private:
    struct Builder {
        std::string scheme;
        std::string host;
        int32_t port = 0;
        std::string path = "socket.io/";
        std::string query;

        std::string ToString() const;
    };

    Builder _builder;
    bool _isSecure;
};

/// Reads the open record at the head of a polling reply ("<length>:0{...}").
class HandshakeParser {
public:
    struct Result {
        std::string sid;
        int32_t pingInterval = 0;
        int32_t pingTimeout = 0;
    };

    explicit HandshakeParser(std::string source) : _source(std::move(source)) {}

    /// Nothing unless the reply begins with an open record whose object names a connection.
    std::optional<Result> Parse() const;

private:
    std::string _source;
};

}  // namespace veltrune::SocketIo
