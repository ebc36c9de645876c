#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "server/http_message.h"

namespace veltrune::server {

/// The server's end of one open WebSocket. Safe on any thread: sending and closing happen on the listener's threads, in
/// order.
class SocketPeer {
public:
    virtual ~SocketPeer() = default;

    /// Queues one text frame. After the close it does nothing.
    virtual void Send(std::string text) = 0;
    /// Ends the connection; the handler's `OnClose` follows.
    virtual void Close() = 0;
};

/// What one WebSocket says. Its calls take turns with the API's handlers, on the listener's threads.
class SocketHandler {
public:
    virtual ~SocketHandler() = default;

    virtual void OnText(std::string_view text) = 0;
    /// About once a second, while the connection is open.
    virtual void OnTick() {}
    /// The last call, also when the peer vanished or sent a frame that was too long.
    virtual void OnClose() = 0;
};

class Context;

/// Serves WebSocket connections to one path (the query aside).
struct SocketRoute {
    const char* path;
    /// Null turns the connection down.
    std::unique_ptr<SocketHandler> (*open)(Context& server, const HttpRequest& request,
                                           const std::shared_ptr<SocketPeer>& peer);
};

/// Registers socket paths at namespace scope, as `Routes` does for the API.
struct SocketRoutes {
    SocketRoutes(std::initializer_list<SocketRoute> routes);

    static const SocketRoute* Find(const std::string& path);
};

}  // namespace veltrune::server
