#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/crypto/certificate.h"
#include "server/http_message.h"
#include "server/socket_peer.h"

namespace veltrune::server {

/// Serves HTTPS, one request to a connection, on a pool of threads, one for each core. Each connection keeps to a
/// strand of its own, so that a slow client holds up nobody, but the handler and the upgrader are entered from several
/// threads at once. Connections are limited overall and for each address, and one that waits too long for its handshake
/// or its request is cut.
class Listener {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    /// Takes a request to open a WebSocket. Null turns it down with status 404.
    using Upgrader =
        std::function<std::unique_ptr<SocketHandler>(const HttpRequest&, const std::shared_ptr<SocketPeer>&)>;

    /// Port 0 takes a free one; 0 threads, one for each core. Throws when it cannot listen.
    Listener(const std::string& address, int port, const crypto::Credentials& credentials, Handler handler,
             Upgrader upgrader = {}, unsigned threads = 0);
    ~Listener();

    int Port() const;

private:
    class Loop;
    std::unique_ptr<Loop> _loop;
};

}  // namespace veltrune::server
