/*
 * Keeps the presence channel up, announces the player on it and shows the invites that arrive.
 * Handlers on the socket's thread leave flags and queued texts behind, and the frame update turns
 * them into notifications and new connection attempts. Connecting switches the keep-alive on, and
 * shutting down switches it off before the socket closes. A locator creates the service on first
 * use, on an object that outlives scene changes.
 */
#include "online/presence/socket_io_service.h"

#include "engine/core/time.h"
#include "framework/widget/game_notification.h"
#include "net/common_define.h"
#include "net/http_manager.h"
#include "net/user_agent.h"

namespace veltrune {
namespace {

constexpr const char* kInviteEvent = "invite for private battle";
/// About every ten seconds.
constexpr int kReConnectFrames = 10 * Time::kFrameRate;

}  // namespace

void InviteMessageQueue::Enqueue(std::string text) {
    std::lock_guard lock(_mutex);
    _texts.push_back(std::move(text));
}

std::optional<std::string> InviteMessageQueue::TryDequeue() {
    // The socket's thread fills the queue while the frame update empties it; an empty queue
    // returns at once without waiting.
    std::lock_guard lock(_mutex);
    if (_texts.empty()) return std::nullopt;
    std::string text = std::move(_texts.front());
    _texts.pop_front();
    return text;
}

SocketIoService::SocketIoService() : _uri(CommonDefine::GetNodeHost(), CommonDefine::GetNodePort(), true) {}

void SocketIoService::OnCreate() {
    // Has to exist before a connection does, because announcing the player signs its message with
    // it.
    _rsa = std::make_unique<RSACrypto>();
    _client = std::make_unique<SocketIo::Client>(SocketIo::MakePlatformWebSocket());
    // These run on the socket's thread.
    _client->OnConnected.Add([this] {
        _isConnected = true;
        EmitOnline();
    });
    _client->OnDisconnected.Add([this] {
        _isConnected = false;
        // A close that Shutdown causes finds the keep-alive off and asks for no new connection.
        if (_isKeepAlive) _shouldReConnect = true;
    });
    _client->OnError.Add([this] {
        // An error on a live connection, such as an unreadable event, does not lead to a
        // reconnection.
        if (_isKeepAlive && !_isConnected) _shouldReConnect = true;
    });
    _client->On(kInviteEvent, [this](const Json& argument) {
        if (argument.is_null()) return;
        _inviteMessageQ.Enqueue(TextOf(argument));
    });
    // Last, because it reads the device id, which a folder that cannot be written may fail to keep.
    _userAgent = UserAgent::MakeUserAgent();
}

void SocketIoService::Connect() {
    if (!_client) return;
    _isKeepAlive = true;
    _reConnectCount = 0;
    StartRoutine(_client->Connect(_uri, std::nullopt));
}

void SocketIoService::InviteForPrivateBattle(uint32_t guestOwnId) {
    Emit(kInviteEvent, {{"guest_own_id", guestOwnId}});
}

void SocketIoService::OnUpdate() {
    // Takes one invite a frame; further ones wait for the next frames.
    if (const std::optional<std::string> text = _inviteMessageQ.TryDequeue()) {
        const Ref<GameNotification> notification = GameNotification::Instantiate();
        notification->SetText(*text);
        notification->PlayAnimation();
    }
    // The frame number decides, not the time since the loss, so the wait lasts anything up to a
    // full period. The flag falls before the attempt, so that a failure can raise it again.
    if (_shouldReConnect && Time::FrameCount() % kReConnectFrames == 0) {
        _shouldReConnect = false;
        // Past the limit the request is dropped. Connect, or a resume without a connection, sets
        // the count back to 0.
        if (_reConnectCount <= kMaxReConnectCount) {
            ++_reConnectCount;
            StartRoutine(_client->Connect(_uri, std::nullopt));
        }
    }
}

void SocketIoService::OnApplicationPause(bool paused) {
    if (paused) {
        if (_isConnected) Emit("offline", {{"socket_id", _client->SocketId()}});
        return;
    }
    // Coming back without a connection asks for one with a fresh count, which OnUpdate then
    // starts. With the connection still up, the player is announced again, since the pause
    // reported them offline.
    if (_isKeepAlive && !_isConnected) {
        _shouldReConnect = true;
        _reConnectCount = 0;
    } else if (_isConnected) {
        EmitOnline();
    }
}

void SocketIoService::OnDestroy() { Shutdown(); }

void SocketIoService::OnApplicationQuit() { Shutdown(); }

void SocketIoService::Shutdown() {
    // Both flags are cleared first, because closing may still raise the disconnect handler.
    // Running twice, on quit and on destroy, does no harm: the second Dispose finds no connection.
    _isKeepAlive = false;
    _shouldReConnect = false;
    // Joins the socket's thread, whose handlers point at this service.
    if (_client) _client->Dispose();
}

void SocketIoService::EmitOnline() { Emit("online", {{"socket_id", _client->SocketId()}}); }

void SocketIoService::Emit(const std::string& eventName, Json data) {
    if (!_client) return;
    data["user_agent"] = _userAgent;
    HttpManager::AddCommonParam(data);
    // The object is written out once and sent as a string, so the signature covers exactly the
    // text that the server receives. The event carries two values, the text and its signature.
    const std::string text = DumpJson(data);
    _client->Emit(eventName, {text, _rsa->CreateSignature(text)});
}

ISocketIoService& SocketIoServiceLocator::GetService() {
    Ref<SocketIoService>& service = Instance()._service;
    if (!service) {
        const Ref<Object> object = Object::Create("_SocketIoService");
        object->SetPersistent();
        service = object->AddComponent<SocketIoService>();
    }
    return *service;
}

void SocketIoServiceLocator::DestoryService() {
    Ref<SocketIoService>& service = Instance()._service;
    if (!service) return;
    service->GetObject().Destroy();
    // Clearing the reference lets the next GetService create a new service.
    service = nullptr;
}

}  // namespace veltrune
