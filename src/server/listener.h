#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/crypto/certificate.h"
#include "server/http_message.h"
#include "server/socket_peer.h"

namespace veltrune::server {

/// Serves HTTPS, one request to a connection. All connections share one thread, so a slow client holds up nobody
/// and the handler is never entered twice at once.
class Listener {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    /// Takes a request to open a WebSocket. Null turns it down with status 404.
    using Upgrader =
        std::function<std::unique_ptr<SocketHandler>(const HttpRequest&, const std::shared_ptr<SocketPeer>&)>;

    /// Port 0 takes a free one. Throws when it cannot listen.
    Listener(const std::string& address, int port, const crypto::Credentials& credentials, Handler handler,
             Upgrader upgrader = {});
    ~Listener();

    int Port() const;

private:
    class Loop;
    std::unique_ptr<Loop> _loop;
};

}  // namespace veltrune::server
