#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "server/context.h"
#include "server/log_limit.h"
#include "server/socket_peer.h"

namespace veltrune::server {

/// Who is connected to the presence channel, by connection id. A `Context::Service`; it is used only under the
/// server's lock, as sockets and requests take turns.
class Presence {
public:
    static constexpr const char* kPath = "/socket.io/";
    static constexpr int kPingInterval = 25'000;
    static constexpr int kPingTimeout = 60'000;

    explicit Presence(Context& server) : _server(server) {}

    /// Handshakes that wait for their upgrade, from one address and from all: past them, the oldest is forgotten.
    /// A client upgrades at once, so a crowd must outrun it to take its place.
    static constexpr size_t kWaitingForEachAddress = 64;
    static constexpr size_t kMostWaiting = 4096;

    /// A new connection id, waiting for its upgrade. `address` is the caller's.
    std::string Open(const std::string& address = {});
    /// Null unless the id is waiting for its upgrade. `address` is the connection's.
    std::unique_ptr<SocketHandler> Upgrade(const std::string& sid, std::shared_ptr<SocketPeer> peer,
                                           std::string address = {});

    bool IsOnline(uint32_t ownId) const;
    /// To every connection of that player that said it is online.
    void SendEvent(uint32_t ownId, const std::string& name, const Json& argument);

private:
    class Connection;
    struct Session {
        int64_t made = 0;
        /// Of the handshake.
        std::string address;
        /// Handshakes in the order they came.
        uint64_t order = 0;
        std::shared_ptr<SocketPeer> peer;
        uint32_t ownId = 0;
        bool isOnline = false;
    };

    Context& _server;
    std::map<std::string, Session> _sessions;
    uint64_t _opened = 0;
    LogLimit _log;
};

}  // namespace veltrune::server
