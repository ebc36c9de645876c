#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "server/context.h"
#include "server/guards/log_limit.h"
#include "server/socket_peer.h"

namespace veltrune::server {

/// Who is connected to the presence channel, by connection id. A `Context::Service`; it is used only under the
/// server's lock, as sockets and requests take turns.
class Presence {
public:
    static constexpr const char* kPath = "/socket.io/";
    static constexpr int kPingInterval = 25'000;
    static constexpr int kPingTimeout = 60'000;

    explicit Presence(Context& server);

    /// A new connection id for its upgrade. Nothing is kept until the upgrade: the id carries its time and a proof,
    /// under a key of this run of the server, that this server gave it to `address`, the caller's.
    std::string Open(const std::string& address = {}) const;
    /// Null unless the server gave the id to `address`, the connection's, a short while ago, and it is not in use.
    std::unique_ptr<SocketHandler> Upgrade(const std::string& sid, std::shared_ptr<SocketPeer> peer,
                                           const std::string& address = {});

    bool IsOnline(uint32_t ownId) const;
    /// To every connection of that player that said it is online.
    void SendEvent(uint32_t ownId, const std::string& name, const Json& argument);

private:
    class Connection;
    struct Session {
        /// When the handshake was made.
        int64_t made = 0;
        std::shared_ptr<SocketPeer> peer;
        uint32_t ownId = 0;
        bool isOnline = false;
    };

    /// Names the session as the player's, in the index by player.
    void Know(const std::string& sid, Session& session, uint32_t ownId);
    void Forget(const std::string& sid);
    /// The sessions of the player, by connection id; none when it has none.
    const std::set<std::string>* SessionsOf(uint32_t ownId) const;

    Context& _server;
    /// The upgraded connections.
    std::map<std::string, Session> _sessions;
    /// The connection ids of each player's named sessions: an event to a player, or a player's naming, looks up its
    /// own, not every connection of the server.
    std::map<uint32_t, std::set<std::string>> _sidsByOwnId;
    const std::string _key;
    LogLimit _log;
};

}  // namespace veltrune::server
