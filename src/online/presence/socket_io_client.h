#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "engine/base/json.h"
#include "engine/core/routine.h"
#include "online/presence/socket_io_protocol.h"

namespace veltrune::SocketIo {

/// What the transport needs of a WebSocket client. Its events may come on any thread; a close must follow a
/// failed connect as well as a closed connection.
class PlatformWebSocket {
public:
    struct Events {
        Action onOpen;
        std::function<void(bool isBinary, const std::string& text)> onMessage;
        std::function<void(const std::string& error)> onError;
        Action onClose;
    };
    using Factory = std::function<std::unique_ptr<PlatformWebSocket>(const std::string& url, Events events)>;

    /// Joins whatever thread raises the events, so that none runs afterwards.
    virtual ~PlatformWebSocket() = default;
    virtual void Connect() = 0;
    /// Safe on any thread.
    virtual void Send(const std::string& text) = 0;
    virtual void Close() = 0;
};

/// A handler list: every action added runs, in order.
template <class... Arguments>
class Multicast {
public:
    void Add(std::function<void(Arguments...)> action) { _actions.push_back(std::move(action)); }
    void Clear() { _actions.clear(); }
    bool IsEmpty() const { return _actions.empty(); }
    void operator()(const Arguments&... arguments) const {
        for (const auto& action : _actions) Call(action, arguments...);
    }

private:
    std::vector<std::function<void(Arguments...)>> _actions;
};

/// The Engine.IO transport: probe, upgrade and the Socket.IO frames over one WebSocket.
class WebSocket {
public:
    enum State : int16_t { kConnecting = 0, kOpen = 1, kClosing = 2, kClosed = 3 };
    static constexpr const char* PingPacketTypeId = "2";

    explicit WebSocket(PlatformWebSocket::Factory factory) : _factory(std::move(factory)) {}
    ~WebSocket() { Dispose(); }

    /// "Open" means the server has connected a namespace, not merely that the socket is open.
    State GetState() const { return _state; }

    void Connect(const std::string& url);
    void EmitMessage(MessageTypeId type, std::string_view data);
    void Ping();
    void Dispose();

    Multicast<> OnClosed;
    Multicast<> OnFailure;
    Multicast<std::string> OnConnect;
    Multicast<std::string, Json> OnEvent;

private:
    void Send(const std::string& text);
    void HandleOpen();
    void HandleMessage(bool isBinary, const std::string& text);
    void HandleFrame(const std::string& text);
    void HandleClose();

    PlatformWebSocket::Factory _factory;
    std::unique_ptr<PlatformWebSocket> _engine;
    std::mutex _sendMutex;
    std::atomic<State> _state = kClosed;
};

/// The Socket.IO layer: the connect routine, events by name, and the namespace.
class Client {
public:
    /// How long the handshake's request may take.
    static constexpr std::chrono::seconds kHandshakeTimeout{30};

    explicit Client(PlatformWebSocket::Factory factory);
    ~Client() { Dispose(); }

    /// Run on the main thread: the handshake, the upgrade, then a ping every period while open.
    Routine Connect(Uri uri, std::optional<std::string> endPoint);
    /// Nothing is sent unless the namespace is connected.
    void Emit(const std::string& eventName, const std::vector<Json>& values);
    /// Fill before connecting: the map is only read afterwards.
    void On(const std::string& eventName, std::function<void(const Json&)> action);
    void Dispose();

    std::string SocketId() const;
    WebSocket::State GetState() const { return _webSocket.GetState(); }
    /// The Engine.IO connection under the events.
    WebSocket& Transport() { return _webSocket; }

    Multicast<> OnConnected;
    Multicast<> OnDisconnected;
    Multicast<> OnError;

private:
    void HandleConnect(const std::string& nsp);
    void HandleEvent(const std::string& name, const Json& data);

    std::optional<std::string> _endPoint;
    WebSocket _webSocket;
    std::unique_ptr<std::map<std::string, std::function<void(const Json&)>>> _onEvents;
    mutable std::mutex _socketIdMutex;
    std::string _socketId;
    bool _isHandshaking = false;
};

}  // namespace veltrune::SocketIo
