#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/transport/websocket.h"
#include "server/player/accounts.h"

namespace veltrune {

/// One connection to the room relay, spoken to frame by frame: another player, or one that misbehaves.
class RelayPeer {
public:
    static constexpr char kVersion[] = "1.0.0_kVersus";

    explicit RelayPeer(const server::Identity& identity, const std::string& version = kVersion,
                       websocket::Options options = {});

    void Send(const Json& frame);
    void SendText(std::string text);
    /// A call to the room's members; `target` as the client numbers it.
    void Call(int target, const std::string& method, const Json& param = nullptr);

    /// The next frame of that op; the others before it are kept in `seen`. Null after the time-out.
    /// The default limit is generous: on a loaded machine hundreds of TLS handshakes queue on the server's one thread.
    Json Await(const std::string& op, std::chrono::milliseconds limit = std::chrono::seconds(30));
    /// The calls received until there are `count` of them, or the time-out; as generous as `Await`'s.
    std::vector<Json> AwaitCalls(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30));
    /// The calls received so far, as (sender, method, payload).
    std::vector<Json> Calls();
    bool IsClosed();

    const uint32_t ownId;

private:
    bool Pump();

    websocket::Client _socket;
    std::vector<Json> _pending;
    bool _isClosed = false;
};

}  // namespace veltrune
