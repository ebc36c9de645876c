#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "engine/base/json.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "net/room_service.h"

namespace veltrune {

/// A message from another member of the room.
struct ReceiveData {
    std::string _sceneObjectName;
    std::string _methodName;
    /// Empty when the message has no payload.
    std::string _paramJsonString;
    /// Who sent it, as the room vouches; 0 for a message that was not received.
    uint32_t _senderOwnId = 0;
};

/// The realtime room of one match: connecting, the room, its messages, and finding the way back after a silence.
///
/// It lives on an object of its own that survives scene changes, from the matching to the result. A received message
/// goes to the live scene object of its name, and there only to a handler that the object registered under the
/// message's name (`Behaviour::OnMessage`); anything else is dropped. A payload that names a sender ("sender_id",
/// "senderOwnId", "own_id") that is not the one the room vouches for is dropped too, as is malformed JSON.
/// `CurrentSender` says, inside a handler, who sent the message.
class OnlineMultiClient : public Behaviour, private RoomService::Callbacks {
public:
    enum class ClientKind { kVersus = 1 };
    enum class SendTarget { kAll = 0, kAllBuffered = 1, kHost = 2, kOther = 3, kOtherBuffered = 4 };
    enum class State { kReady = 0, kProc = 1, kReceiveWait = 2, kError = 3 };
    enum class ReconnectionState {
        kNone = 0,
        kConnectionOut = 1,
        kDisconnecting = 2,
        kDisconnected = 3,
        kReconnectingServer = 4,
        kReconnectedServer = 5,
        kTryJoinRoom = 6,
        kTimeOut = 7,
        kError = 8,
    };

    static constexpr int kTryReconnectCount = 10;
    static constexpr float kTryReconnectDelay = 1.5f;
    /// Frames without incoming traffic after which the connection counts as out.
    static constexpr int kConnectionCheckFrames = 100;
    static constexpr float kReconnectDelay = 2;
    static constexpr float kReconnectWaitLimit = 10;
    static constexpr int kEmptyRoomTimeToLive = 180'000;
    static constexpr char kTemplatePath[] = "OnlineMultiClient/OnlineMultiClient";

    using NetworkingCallback = std::function<bool()>;
    using NetworkOtherPlayerConnectCallback = std::function<bool(const std::string& playerName)>;
    /// True takes the message: it is neither delivered nor held.
    using ReceivedMessageHandler = std::function<bool(uint32_t senderOwnId, const ReceiveData& data)>;

    static Ref<OnlineMultiClient> Create(ClientKind kind, NetworkingCallback connectionCallback);
    static Ref<OnlineMultiClient> CreateForResume(ClientKind kind, Action connectEndCallback, Action timeOutCallback);

    void Init(ClientKind kind, NetworkingCallback callback);
    void InitForResume(ClientKind kind, Action connectEndCallback, Action timeOutCallback);

    std::string GetGameVersion() const;
    bool Connection(const std::string& serverName, NetworkingCallback callback, NetworkingCallback failureCallback);
    bool CreateRoom(const std::string& roomName, NetworkingCallback callback);
    bool JoinRoom(const std::string& roomName, NetworkingCallback callback, NetworkingCallback failureCallback);
    void DisConnect();

    bool IsError() const { return _state == State::kError; }
    bool IsConnectionOut() const { return _reconnectionState != ReconnectionState::kNone; }
    State GetState() const { return _state; }
    void ChangeState(ReconnectionState state, bool forceChange = false);
    void ChangeState(State state) { _state = state; }
    void DelayMethod(Action action, float delay);

    void SetOtherUserJoinCallback(NetworkOtherPlayerConnectCallback callback) {
        _otherUserJoinCallback = std::move(callback);
    }
    void SetOtherUserLeaveCallback(NetworkOtherPlayerConnectCallback callback) {
        _otherUserLeaveCallback = std::move(callback);
    }
    void SetDisConnectCallback(NetworkingCallback callback) { _disconnectCallback = std::move(callback); }
    void RemoveDisConnectCallback() { _disconnectCallback = nullptr; }
    void SetConnectionOutCallback(Action callback) { _connectionOutCallback = std::move(callback); }
    void SetReconnectCallback(Action callback) { _reconnectCallback = std::move(callback); }
    /// Runs each time the room turns a reconnection away. The reconnection tries on until its limits, unless the
    /// action finds that the room is gone for good and ends it.
    void SetRoomRefusedCallback(Action callback) { _roomRefusedCallback = std::move(callback); }

    /// Subscribers of `OnReceivedMessage`; the handle removes one.
    int AddReceivedMessageHandler(ReceivedMessageHandler handler);
    void RemoveReceivedMessageHandler(int handle);

    /// A target outside the enumeration throws `std::out_of_range` and sends nothing.
    void Send(SendTarget target, const std::string& objectName, const std::string& methodName,
              const std::optional<Json>& param);
    /// The handler of every received call.
    void SendRecieve(const std::string& senderName, const std::string& objectName, const std::string& methodName,
                     const std::optional<std::string>& jsonString);
    /// Delivers one message to its object's handler.
    static void ProcReceiveData(const ReceiveData& data);
    static void ProcReceiveData(const std::string& objectName, const std::string& methodName,
                                const std::string& jsonString);
    /// The room's word on who sent the message being delivered now; 0 outside a delivery.
    static uint32_t CurrentSender() { return currentSender; }

    void SetIsCanReceive(bool isCanReceive) { _isCanReceive = isCanReceive; }
    std::deque<ReceiveData>& GetWaitReceiveList() { return _waitReceiveList; }
    void SetReceiveWaitState();
    void ResumeReceiveWaitState();
    void TimeOut(bool withDestroyClient);
    /// Ends a reconnection that cannot succeed, as a time-out does but without its message: whoever ends it tells the
    /// player why.
    void EndReconnection();

    /// Runs `done` once the room holds every buffered call sent in it, after the reconnection that a silent link
    /// needs; at once outside a room. A client that times out never runs it.
    void Flush(Action done);

    /// The own id of the member that made the room; 0 outside one.
    uint32_t HostOwnId() const;
    /// Lets the link fall silent, as a broken one does.
    void Sever() { _service.Sever(); }

    void OnUpdate() override;
    void OnDestroy() override;

private:
    // The service's reports.
    void OnConnectionFail() override;
    void OnConnectionLost() override;
    void OnDisconnected() override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed() override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed() override;
    void OnJoinedLobby() override;
    void OnPlayerEnteredRoom(const std::string& playerName) override;
    void OnPlayerLeftRoom(const std::string& playerName) override;
    void OnRemoteCall(uint32_t senderOwnId, const std::string& objectName, const std::string& methodName,
                      const std::optional<std::string>& param) override;
    void OnSynced(bool isAllKept) override;

    void SetStateByResult(const NetworkingCallback& callback);
    /// The link is out, by silence or because it closed: the messages are held and the link is made again.
    void StartReconnection();
    void StepReconnection();
    void WaitLimit();
    /// Gives the reconnection up for good: no answer it waits for is taken any more, and the link is let go.
    void StopReconnecting();
    void ConnectionFailedPopup();
    bool AnswerLobbyJoined();
    bool AnswerConnectFailed();
    bool AnswerRoomJoined();
    bool AnswerRoomJoinFailed();
    void AskSync();

    static inline uint32_t currentSender = 0;

    ClientKind _clientKind = ClientKind::kVersus;
    State _state = State::kReady;
    ReconnectionState _reconnectionState = ReconnectionState::kNone;
    RoomService _service{*this};
    NetworkingCallback _lobbyJoinCallback;
    NetworkingCallback _connectFailureCallback;
    NetworkingCallback _disconnectCallback;
    NetworkingCallback _roomCreateCallback;
    NetworkingCallback _roomJoinCallback;
    NetworkingCallback _roomJoinFailureCallback;
    NetworkOtherPlayerConnectCallback _otherUserJoinCallback;
    NetworkOtherPlayerConnectCallback _otherUserLeaveCallback;
    Action _connectionOutCallback;
    Action _reconnectCallback;
    Action _timeOutCallback;
    Action _roomRefusedCallback;
    std::deque<ReceiveData> _waitReceiveList;
    std::vector<std::pair<int, ReceivedMessageHandler>> _onReceivedMessage;
    int _nextHandlerHandle = 1;
    int _connectionCheckFrameCount = 0;
    uint64_t _totalCommandsInPackets = 0;
    std::chrono::steady_clock::time_point _lastTrafficTime = std::chrono::steady_clock::now();
    int _reconnetCount = 0;
    bool _isActiveReconnecting = false;
    float _activeReconnectingCount = 0;
    bool _isCanReceive = true;
    bool _isDestroyed = false;
    /// Waits for the room's word that it has everything, and whether the question is on its way.
    Action _flushCallback;
    bool _isSyncAsked = false;
    /// The connection-failed message is up for a connection that never reached the lobby.
    bool _isConnectionFailShown = false;
};

}  // namespace veltrune
