/*
 * Speaks Socket.IO over one WebSocket, in two layers. The client fetches a session over HTTPS,
 * gives its id to the transport and pings for as long as the connection is open. The transport
 * probes, upgrades, and counts as open once a connect frame arrives; event frames then pass
 * through its multicasts to the action stored under their name. Frames are handled on the platform
 * socket's thread, while the connect routine follows the progress through the atomic state.
 */
#include "online/presence/socket_io_client.h"

#include "net/https_fetch.h"

namespace veltrune::SocketIo {

// The transport

void WebSocket::Connect(const std::string& url) {
    {
        // While a connection is opening, open or closing, another call changes nothing.
        std::lock_guard lock(_sendMutex);
        if (_engine && _state != kClosed) return;
    }
    // A connection that has closed is dropped here, on the main thread: its own thread cannot join itself.
    Dispose();
    // The events hold a bare pointer to this transport. That holds because Dispose, which the
    // destructor also calls, joins their thread.
    PlatformWebSocket::Events events{
        .onOpen = [this] { HandleOpen(); },
        .onMessage = [this](bool isBinary, const std::string& text) { HandleMessage(isBinary, text); },
        .onError = [this](const std::string&) { OnFailure(); },
        .onClose = [this] { HandleClose(); },
    };
    std::unique_ptr<PlatformWebSocket> engine = _factory(url, std::move(events));
    // Without an engine the state stays closed, which also ends the wait in the client's routine.
    if (!engine) return;
    PlatformWebSocket& connecting = *engine;
    {
        std::lock_guard lock(_sendMutex);
        _engine = std::move(engine);
    }
    // Set before connecting, because the attempt may close at once and its closed state must not
    // be overwritten. The probe's pong is also heeded only in this state.
    _state = kConnecting;
    connecting.Connect();
}

void WebSocket::EmitMessage(MessageTypeId type, std::string_view data) {
    // A message for a connection that is not open is dropped, not held for later.
    if (_state != kOpen) return;
    Send(MessageFrame(type, data));
}

void WebSocket::Ping() {
    if (_state != kOpen) return;
    Send(PingPacketTypeId);
}

void WebSocket::Dispose() {
    std::unique_ptr<PlatformWebSocket> engine;
    {
        // The engine is taken out under the lock but joined without it: its thread may be waiting
        // for this mutex in Send, and the join would then never end. A second call finds no engine
        // and returns.
        std::lock_guard lock(_sendMutex);
        engine = std::move(_engine);
    }
    if (!engine) return;
    if (_state != kClosed) _state = kClosing;
    engine->Close();
    // Joins the thread of its events; a send that it makes meanwhile finds no connection.
    engine.reset();
    _state = kClosed;
}

void WebSocket::Send(const std::string& text) {
    std::lock_guard lock(_sendMutex);
    if (_engine) _engine->Send(text);
}

void WebSocket::HandleOpen() { Send(std::string(PingPacketTypeId) + "probe"); }

void WebSocket::HandleMessage(bool isBinary, const std::string& text) {
    if (isBinary || text.empty()) return;
    // The first character is the packet type and, in a message, the second is the message type. A
    // pong matters only as the answer to the probe; later ones answer the pings.
    if (text[0] == static_cast<char>(PacketTypeId::Message)) {
        HandleFrame(text);
    } else if (text[0] == static_cast<char>(PacketTypeId::Pong) && _state == kConnecting) {
        Send(std::string(1, static_cast<char>(PacketTypeId::Upgrade)));
    }
}

void WebSocket::HandleFrame(const std::string& text) {
    if (text.size() < 2) return;
    const std::optional<Frame> frame = Frame::Read(text);
    switch (static_cast<MessageTypeId>(text[1])) {
        case MessageTypeId::Connect: {
            State connecting = kConnecting;
            // Moves connecting to open in one step, so a late frame cannot reopen a connection
            // that is closing or closed. A failed exchange stores the real state in the variable,
            // and open passes: a second namespace connects on an open connection.
            if (!_state.compare_exchange_strong(connecting, kOpen) && connecting != kOpen) return;
            if (OnConnect.IsEmpty()) return;
            if (frame) {
                OnConnect(frame->nsp.empty() ? std::string("/") : frame->nsp);
            } else {
                OnFailure();
            }
            return;
        }
        case MessageTypeId::Event: {
            if (OnEvent.IsEmpty()) return;
            const std::optional<Event> event = frame ? Event::Read(frame->rest) : std::nullopt;
            if (event) {
                OnEvent(event->name, event->argument);
            } else {
                // An unreadable event is reported as a failure, but the connection stays up.
                OnFailure();
            }
            return;
        }
        default: return;
    }
}

void WebSocket::HandleClose() {
    // The state changes first, so a handler of the close already finds the connection closed.
    _state = kClosed;
    OnClosed();
}

// The Socket.IO layer

Client::Client(PlatformWebSocket::Factory factory) : _webSocket(std::move(factory)) {
    _webSocket.OnConnect.Add([this](const std::string& nsp) { HandleConnect(nsp); });
    _webSocket.OnClosed.Add([this] { OnDisconnected(); });
    _webSocket.OnFailure.Add([this] { OnError(); });
    _webSocket.OnEvent.Add([this](const std::string& name, const Json& data) { HandleEvent(name, data); });
}

Routine Client::Connect(Uri uri, std::optional<std::string> endPoint) {
    // The state is still closed during the HTTPS request, so the flag is what keeps a second call
    // from starting another handshake.
    if (_webSocket.GetState() != WebSocket::kClosed || _isHandshaking) co_return;
    _endPoint = std::move(endPoint);

    std::optional<std::string> body;
    {
        _isHandshaking = true;
        // A shared pointer runs its deleter even for null, so the flag falls on leaving the block,
        // also when the routine is destroyed while waiting.
        const std::shared_ptr<void> done(nullptr, [this](void*) { _isHandshaking = false; });
        HttpsFetch fetch(uri.BuildHandshakeUri(), {}, kHandshakeTimeout);
        co_await Until([&fetch] { return fetch.IsDone(); });
        if (fetch.Result().IsOk()) body = fetch.Result().body;
    }
    const std::optional<HandshakeParser::Result> open = body ? HandshakeParser(*body).Parse() : std::nullopt;
    if (!open) {
        OnError();
        co_return;
    }
    {
        std::lock_guard lock(_socketIdMutex);
        _socketId = open->sid;
    }
    // The interval comes in milliseconds: 25000 gives a ping every 25 seconds.
    const double period = open->pingInterval / 1000.0;
    _webSocket.Connect(uri.BuildWebSocketUri(open->sid));
    co_await Until([this] {
        const WebSocket::State state = _webSocket.GetState();
        return state == WebSocket::kOpen || state == WebSocket::kClosed;
    });
    while (_webSocket.GetState() == WebSocket::kOpen) {
        _webSocket.Ping();
        co_await RealSeconds(period);
    }
}

void Client::Emit(const std::string& eventName, const std::vector<Json>& values) {
    // The name leads the array: "online" with values "a" and "b" becomes ["online","a","b"], and
    // an end point "/x" puts "/x," before it.
    Json array = Json::array({eventName});
    for (const Json& value : values) array.push_back(value);
    std::string payload = DumpJson(array);
    if (_endPoint) payload = *_endPoint + "," + payload;
    _webSocket.EmitMessage(MessageTypeId::Event, payload);
}

void Client::On(const std::string& eventName, std::function<void(const Json&)> action) {
    if (!_onEvents) _onEvents = std::make_unique<std::map<std::string, std::function<void(const Json&)>>>();
    (*_onEvents)[eventName] = std::move(action);
}

void Client::Dispose() {
    // The goodbye has to go out before the transport closes.
    _webSocket.EmitMessage(MessageTypeId::Disconnect, _endPoint.value_or(""));
    _webSocket.Dispose();
}

std::string Client::SocketId() const {
    std::lock_guard lock(_socketIdMutex);
    return _socketId;
}

void Client::HandleConnect(const std::string& nsp) {
    // With end point "/x", a connect for "/" is answered by asking for "/x" and leaving "/". Only
    // the connect for "/x" then reaches OnConnected.
    if (_endPoint && *_endPoint != nsp) {
        _webSocket.EmitMessage(MessageTypeId::Connect, *_endPoint);
        _webSocket.EmitMessage(MessageTypeId::Disconnect, nsp);
        return;
    }
    OnConnected();
}

void Client::HandleEvent(const std::string& name, const Json& data) {
    if (!_onEvents) return;
    const auto found = _onEvents->find(name);
    if (found != _onEvents->end()) Call(found->second, data);
}

}  // namespace veltrune::SocketIo
