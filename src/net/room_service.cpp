/*
 * Speaks a JSON protocol with the room server over one websocket and reports to a Callbacks
 * object. Connect opens the socket and sends hello; from then on Service has to be called
 * repeatedly, since it polls the socket and passes text frames to Handle, which moves _detail on
 * to the lobby and into a room. That state decides which requests are accepted. Buffered remote
 * calls are also kept here, so that joining the same room again can resend those the server lacks.
 */
#include "net/room_service.h"

#include "engine/base/device_clock.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/log_text.h"
#include "engine/runtime/runtime.h"
#include "engine/transport/websocket.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "net/http_manager.h"

namespace veltrune {
namespace {

constexpr char kPath[] = "/realtime";
constexpr int kCreateFlags = 0;

std::string Frame(const char* op, Json members = Json::object()) {
    // Written last, so it replaces a member of the same name among those passed in.
    members["op"] = op;
    return DumpJson(members);
}

}  // namespace

RoomService::RoomService(Callbacks& callbacks)
    : _callbacks(callbacks), _keepAlive(Runtime::AddKeepAlive([this] { Beat(); })) {}

// The registered lambda holds this, so it must be removed before the object goes.
RoomService::~RoomService() { Runtime::RemoveKeepAlive(_keepAlive); }

bool RoomService::Connect(const std::string& gameVersion) {
    if (_socket) return false;
    _gameVersion = gameVersion;
    // Also withdraws a disconnect that Service has not yet reported.
    _isDisconnectAsked = false;
    _wasInLobby = false;
    _ownId = 0;
    _hostOwnId = 0;
    _socket = std::make_unique<websocket::Client>("wss://" + CommonDefine::GetServerDomain() + kPath);
    Json credentials{{"version", gameVersion}, {"name", _playerName}};
    HttpManager::AddCommonParam(credentials);
    _socket->Send(
        Frame("hello", {{"version", gameVersion}, {"auth", DumpJson(RSACrypto().Encrypt(DumpJson(credentials)))}}));
    _detail = Detail::kConnecting;
    return true;
}

void RoomService::Disconnect() {
    if (!_socket) return;
    // The count belongs to the socket and must be saved before the reset.
    _incomingBase += _socket->ReceivedCount();
    _socket.reset();
    _detail = Detail::kIdle;
    // OnDisconnected is not called from here; the next Service does it, so the caller is not
    // re-entered.
    _isDisconnectAsked = true;
}

bool RoomService::IsConnected() const { return _socket && _detail != Detail::kConnecting; }

bool RoomService::CreateRoom(const std::string& roomName, int emptyRoomTtlMs) {
    // Relies on the order of Detail's values. True means only that the request was sent; the
    // result comes later through a callback.
    if (!_socket || _detail < Detail::kJoinedLobby) return false;
    EnterRoomName(roomName);
    _detail = Detail::kJoining;
    _socket->Send(Frame("create", {{"room", roomName}, {"ttl", emptyRoomTtlMs}, {"flags", kCreateFlags}}));
    return true;
}

bool RoomService::JoinRoom(const std::string& roomName) {
    if (!_socket || _detail < Detail::kJoinedLobby) return false;
    EnterRoomName(roomName);
    _detail = Detail::kJoining;
    _socket->Send(Frame("join", {{"room", roomName}}));
    return true;
}

bool RoomService::RemoteCall(Target target, const std::string& objectName, const std::string& methodName,
                             const std::optional<std::string>& param) {
    if (!_socket || _detail != Detail::kJoined) return false;
    Json frame{{"target", static_cast<int>(target)}, {"object", objectName}, {"method", methodName}};
    // No param leaves the member out, which keeps it distinct from an empty string.
    if (param) frame["param"] = *param;
    std::string text = Frame("rpc", std::move(frame));
    // The finished frame is kept, in sending order, so that it can be sent again unchanged.
    if (target == Target::kAllBuffered || target == Target::kOtherBuffered) _sentBuffered.push_back(text);
    _socket->Send(std::move(text));
    return true;
}

bool RoomService::Sync() {
    if (!_socket || _detail != Detail::kJoined) return false;
    _socket->Send(Frame("sync"));
    return true;
}

void RoomService::EnterRoomName(const std::string& roomName) {
    // Rejoining under the same name keeps the buffered frames for the resend; under another name
    // they would reach the wrong room.
    if (roomName == _roomName) return;
    _roomName = roomName;
    _sentBuffered.clear();
}

void RoomService::Beat() {
    // Service and the keep-alive both come here, and the shared _lastBeat holds them to one
    // interval. Nothing is sent before the lobby is reached.
    if (!_socket || !_wasInLobby || DeviceClock::SteadySeconds() - _lastBeat < kBeatInterval) return;
    _lastBeat = DeviceClock::SteadySeconds();
    _socket->Send(Frame("beat"));
}

// If earlier sockets received 40 and the present one 5, this gives 45, so the total does not fall
// on a reconnect.
uint64_t RoomService::IncomingCommands() const { return _incomingBase + (_socket ? _socket->ReceivedCount() : 0); }

void RoomService::Sever() {
    if (_socket) _socket->Sever();
}

void RoomService::Service() {
    if (_isDisconnectAsked && !_socket) {
        _isDisconnectAsked = false;
        _callbacks.OnDisconnected();
        return;
    }
    if (!_socket) return;
    Beat();
    for (websocket::Event& event : _socket->Poll()) {
        if (!_socket) return;  // a callback disconnected
        switch (event.kind) {
            case websocket::Event::Kind::kOpen: _callbacks.OnConnectedToServer(); break;
            case websocket::Event::Kind::kText: Handle(event.text); break;
            case websocket::Event::Kind::kClosed: {
                Log::Info("The room service closed: {}", Plain(event.text));
                _incomingBase += _socket->ReceivedCount();
                // The socket goes before the callbacks run, so one of them may call Connect at
                // once. The return below then keeps this loop from applying the old socket's
                // events to the new one.
                _socket.reset();
                _detail = Detail::kIdle;
                _isDisconnectAsked = false;
                // A close before the lobby was reached counts as a failed connection, a later one
                // as a lost connection; OnDisconnected follows both.
                _wasInLobby ? _callbacks.OnConnectionLost() : _callbacks.OnConnectionFail();
                _callbacks.OnDisconnected();
                return;
            }
        }
    }
}

void RoomService::Handle(const std::string& text) {
    const std::optional<Json> frame = ParseJson(text);
    if (!frame || !frame->is_object()) return Log::Warning("The room service sent a malformed frame");
    // Callbacks run inside the try as well, so a FormatError from one of them is also logged as a
    // malformed frame.
    try {
        const std::string op = TextAt(*frame, "op");
        if (op == "beat") return;
        if (op == "rpc") {
            const auto param = frame->find("param");
            std::optional<std::string> paramText;
            // A param that is not a string is passed on as absent.
            if (param != frame->end() && param->is_string()) paramText = param->get<std::string>();
            return _callbacks.OnRemoteCall(NumberAt<uint32_t>(*frame, "sender"), TextAt(*frame, "object"),
                                           TextAt(*frame, "method"), paramText);
        }
        if (op == "synced")
            return _callbacks.OnSynced(NumberAt<size_t>(*frame, "own_buffered") >= _sentBuffered.size());
        if (op == "lobby") {
            _ownId = NumberAt<uint32_t>(*frame, "own_id");
            _detail = Detail::kJoinedLobby;
            _wasInLobby = true;
            return _callbacks.OnJoinedLobby();
        }
        if (op == "created") {
            _hostOwnId = _ownId;
            // A newly created room has none of the earlier calls, so the resend list starts empty.
            _sentBuffered.clear();
            _detail = Detail::kJoined;
            return _callbacks.OnCreatedRoom();
        }
        if (op == "create_failed") {
            _detail = Detail::kJoinedLobby;
            return _callbacks.OnCreateRoomFailed();
        }
        if (op == "joined") {
            _hostOwnId = NumberAt<uint32_t>(*frame, "host");
            _detail = Detail::kJoined;
            // With three frames kept and a server count of 2, only index 2 is sent again. A count
            // of 5 is cut to 3 and sends nothing; a missing count is taken as 0 and sends all
            // three. This happens before OnJoinedRoom, so older calls go ahead of new ones made
            // there.
            const auto kept = std::min(NumberAt<size_t>(*frame, "own_buffered", 0), _sentBuffered.size());
            for (size_t index = kept; index < _sentBuffered.size(); ++index) _socket->Send(_sentBuffered[index]);
            return _callbacks.OnJoinedRoom();
        }
        if (op == "join_failed") {
            _detail = Detail::kJoinedLobby;
            return _callbacks.OnJoinRoomFailed();
        }
        if (op == "entered")
            return _callbacks.OnPlayerEnteredRoom(std::to_string(NumberAt<uint32_t>(*frame, "member")));
        if (op == "left") return _callbacks.OnPlayerLeftRoom(std::to_string(NumberAt<uint32_t>(*frame, "member")));
        if (op == "refused") return Log::Warning("The room service refused the connection");
    } catch (const FormatError& error) {
        Log::Warning("The room service sent a malformed frame: {}", Plain(error.what()));
    }
}

}  // namespace veltrune
