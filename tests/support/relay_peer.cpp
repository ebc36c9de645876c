#include "support/relay_peer.h"

#include <thread>

#include "net/common_define.h"
#include "net/crypto.h"
#include "server/room_relay.h"

namespace veltrune {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

RelayPeer::RelayPeer(const server::Identity& identity, const std::string& version, websocket::Options options)
    : ownId(identity.ownId),
      _socket("wss://" + CommonDefine::GetServerDomain() + server::RoomRelay::kPath, std::move(options)) {
    const Json credentials{{"uuid", identity.uuid}, {"os_type", CommonDefine::kOSType}};
    Send({{"op", "hello"}, {"version", version}, {"auth", DumpJson(RSACrypto().Encrypt(DumpJson(credentials)))}});
}

void RelayPeer::Send(const Json& frame) { _socket.Send(DumpJson(frame)); }

void RelayPeer::SendText(std::string text) { _socket.Send(std::move(text)); }

void RelayPeer::Call(int target, const std::string& method, const Json& param) {
    Json frame{{"op", "rpc"}, {"target", target}, {"object", "SceneManager"}, {"method", method}};
    if (!param.is_null()) frame["param"] = DumpJson(param);
    Send(frame);
}

Json RelayPeer::Await(const std::string& op, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        for (auto found = _pending.begin(); found != _pending.end(); ++found) {
            if ((*found)["op"] != op) continue;
            Json frame = std::move(*found);
            _pending.erase(found);
            return frame;
        }
        if (!Pump()) std::this_thread::sleep_for(2ms);
    }
    return nullptr;
}

std::vector<Json> RelayPeer::AwaitCalls(size_t count, std::chrono::milliseconds limit) {
    std::vector<Json> calls;
    const auto end = Clock::now() + limit;
    while (calls.size() < count && Clock::now() < end) {
        for (Json& call : Calls()) calls.push_back(std::move(call));
        if (calls.size() < count) std::this_thread::sleep_for(2ms);
    }
    return calls;
}

std::vector<Json> RelayPeer::Calls() {
    Pump();
    std::vector<Json> calls;
    std::erase_if(_pending, [&](const Json& frame) {
        if (frame["op"] != "rpc") return false;
        calls.push_back(frame);
        return true;
    });
    return calls;
}

bool RelayPeer::IsClosed() {
    Pump();
    return _isClosed;
}

bool RelayPeer::Pump() {
    bool any = false;
    for (websocket::Event& event : _socket.Poll()) {
        any = true;
        if (event.kind == websocket::Event::Kind::kClosed) _isClosed = true;
        if (event.kind != websocket::Event::Kind::kText) continue;
        Json frame = Json::parse(event.text);
        if (frame["op"] != "beat") _pending.push_back(std::move(frame));
    }
    return any;
}

}  // namespace veltrune
