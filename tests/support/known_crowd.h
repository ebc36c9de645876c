#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/transport/websocket.h"
#include "server/player/accounts.h"
#include "support/relay_peer.h"

namespace veltrune {

/// `count` new accounts, registered over the network ten from each of many addresses, as a crowd would make them.
/// Those of every `everyNth` get the transfer password `common`, when one is given.
std::vector<server::Identity> NewAccounts(int port, int count, const std::string& common = {}, int everyNth = 1);

/// Addresses for a crowd, apart from players' own 127.0.0.x: 127.0.1.1 onwards, `count` of them (up to 254).
std::vector<std::string> CrowdAddresses(int count);

/// Players behind one address, each holding a relay and a presence socket that have said whose they are, and then
/// saying nothing more: the sockets that a crowd of accounts keeps open to hold places.
class KnownCrowd {
public:
    /// On the server that `CommonDefine` was given, listening on `port`; returns once the relay has let each in.
    KnownCrowd(const std::string& address, int port, const std::vector<server::Identity>& players);

    /// How many relay sockets the relay took in.
    int Welcomed() const { return _welcomed; }
    /// How many of its sockets are still open.
    int Open();

private:
    std::vector<std::unique_ptr<RelayPeer>> _relays;
    std::vector<std::unique_ptr<websocket::Client>> _presences;
    int _welcomed = 0;
};

}  // namespace veltrune
