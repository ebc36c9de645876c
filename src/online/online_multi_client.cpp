/*
 * Carries remote calls between the players of a room and brings a broken link back. Connecting,
 * creating and joining store callbacks, which the service's later reports run to set `_state`.
 * Incoming calls pass the sender check and the subscribers, then go to the named scene object or
 * wait in `_waitReceiveList`. Separately, `_reconnectionState` is stepped by OnUpdate: the link is
 * closed, server and room are joined again, and it returns to kNone or ends in kTimeOut, which
 * delayed steps and answers check before they act.
 */
#include "online/online_multi_client.h"

#include <stdexcept>

#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "data/user/user_data.h"
#include "engine/base/log.h"
#include "engine/base/log_text.h"
#include "engine/core/object.h"
#include "engine/core/real_time.h"
#include "engine/core/time.h"
#include "framework/game_utils.h"
#include "framework/layer_utils.h"
#include "framework/popup/common_popups.h"
#include "net/user_agent.h"
#include "scenes/startup/logo_scene_manager.h"

namespace veltrune {
namespace {

constexpr char kTimeOutText[] = "通信がタイムアウトしました\nタイトル画面に移動します。";
constexpr char kConnectFailedText[] = "接続に失敗しました\nタイトル画面に移動します。";
/// The payload's own words on who sent it, which must agree with the room's.
constexpr const char* kSenderKeys[] = {"sender_id", "senderOwnId", "own_id"};

std::string KindName(OnlineMultiClient::ClientKind kind) {
    switch (kind) {
        case OnlineMultiClient::ClientKind::kVersus: return "kVersus";
    }
    return "";
}

uint32_t LocalOwnId() {
    const auto user = UserData::Instance().GetValue();
    // 0 stands for a player whose data isn't loaded yet.
    return user ? user->_ownId : 0;
}

/// A popup in front of everything, with its one close button.
void OpenSystemPopup(const std::string& text, Action onClosed) {
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(text, "");
    popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    popup->SetLayerAllChildren(LayerKind::kSystemUI);
    popup->DeleteAddButton();
    popup->SetCloseEndCallback(std::move(onClosed));
    popup->Open();
}

// Each key is optional, so a payload with none of them passes. From sender 42, a `sender_id` of 7
// is refused even if another key says 42.
bool IsSenderConsistent(const Json& param, uint32_t senderOwnId) {
    for (const char* key : kSenderKeys) {
        if (!HasMember(param, key)) continue;
        if (NumberAt<uint32_t>(param, key, 0) != senderOwnId) return false;
    }
    return true;
}

}  // namespace

VELTRUNE_COMPONENT(OnlineMultiClient);

// Creation and connection

Ref<OnlineMultiClient> OnlineMultiClient::Create(ClientKind kind, NetworkingCallback connectionCallback) {
    const SceneObject object = GameUtils::CreateTemplate(kTemplatePath);
    const Ref<OnlineMultiClient> client = object->AddComponent<OnlineMultiClient>();
    client->Init(kind, std::move(connectionCallback));
    return client;
}

Ref<OnlineMultiClient> OnlineMultiClient::CreateForResume(ClientKind kind, Action connectEndCallback,
                                                          Action timeOutCallback) {
    const SceneObject object = GameUtils::CreateTemplate(kTemplatePath);
    const Ref<OnlineMultiClient> client = object->AddComponent<OnlineMultiClient>();
    client->InitForResume(kind, std::move(connectEndCallback), std::move(timeOutCallback));
    return client;
}

void OnlineMultiClient::Init(ClientKind kind, NetworkingCallback callback) {
    GetObject().SetPersistent();
    _clientKind = kind;
    Connection(GetGameVersion(), std::move(callback), nullptr);
}

void OnlineMultiClient::InitForResume(ClientKind kind, Action connectEndCallback, Action timeOutCallback) {
    GetObject().SetPersistent();
    _reconnectCallback = std::move(connectEndCallback);
    _timeOutCallback = std::move(timeOutCallback);
    _clientKind = kind;
    // Nothing connects here. Starting in kConnectionOut lets the next OnUpdate take the same path
    // as after a lost link, beginning with a disconnect.
    _reconnectionState = ReconnectionState::kConnectionOut;
}

std::string OnlineMultiClient::GetGameVersion() const {
    const std::string version = QvrPlayerSettings::GetApplicationVersion();
    // Version 1.2.0 gives "1.2.0_kVersus", and "1.2.0_kVersus_1.2.0" for a debug user. Connection
    // passes the text on as the server name, so these two kinds of user connect under different
    // names.
    std::string gameVersion = version + "_" + KindName(_clientKind);
    const auto user = UserData::Instance().GetValue();
    if (user && user->IsDebugUser()) gameVersion += "_" + version;
    return gameVersion;
}

bool OnlineMultiClient::Connection(const std::string& serverName, NetworkingCallback callback,
                                   NetworkingCallback failureCallback) {
    GetObject().SetName(serverName);
    // Both callbacks are replaced before Connect, so that the report of this attempt doesn't run
    // those of an earlier one. Passing null clears the old callback.
    _lobbyJoinCallback = std::move(callback);
    _connectFailureCallback = std::move(failureCallback);
    _state = State::kProc;
    _service.SetPlayerName(std::to_string(LocalOwnId()));
    if (!_service.IsConnected()) _service.Connect(serverName);
    return false;
}

bool OnlineMultiClient::CreateRoom(const std::string& roomName, NetworkingCallback callback) {
    _roomCreateCallback = std::move(callback);
    _state = State::kProc;
    // False means that the request wasn't even accepted; the room itself is confirmed later,
    // through OnCreatedRoom or OnCreateRoomFailed.
    if (_service.CreateRoom(roomName, kEmptyRoomTimeToLive)) return true;
    _state = State::kError;
    return false;
}

bool OnlineMultiClient::JoinRoom(const std::string& roomName, NetworkingCallback callback,
                                 NetworkingCallback failureCallback) {
    _roomJoinCallback = std::move(callback);
    _roomJoinFailureCallback = std::move(failureCallback);
    _state = State::kProc;
    if (_service.JoinRoom(roomName)) return true;
    _state = State::kError;
    return false;
}

void OnlineMultiClient::DisConnect() {
    _service.Disconnect();
    // Messages still waiting belong to the closed link and are dropped undelivered.
    _waitReceiveList.clear();
}

void OnlineMultiClient::ChangeState(ReconnectionState state, bool forceChange) {
    // kTimeOut is final unless forced: a retry that was already delayed when time ran out must not
    // start the reconnection again.
    if (_reconnectionState == ReconnectionState::kTimeOut && !forceChange) return;
    _reconnectionState = state;
}

void OnlineMultiClient::DelayMethod(Action action, float delay) { RealDelay(delay, std::move(action)); }

uint32_t OnlineMultiClient::HostOwnId() const { return _service.InRoom() ? _service.HostOwnId() : 0; }

// Runs `done` once the room has answered for the calls sent so far, or at once outside a room. A
// newer call replaces a callback still pending, and clearing the flag makes it ask anew.
void OnlineMultiClient::Flush(Action done) {
    _flushCallback = std::move(done);
    _isSyncAsked = false;
    AskSync();
}

void OnlineMultiClient::AskSync() {
    if (!_flushCallback || _isSyncAsked || IsConnectionOut()) return;
    if (_service.InRoom()) {
        // If the service can't take the question now, the flag stays false and OnUpdate asks again
        // in a later frame.
        _isSyncAsked = _service.Sync();
        return;
    }
    // Outside a room nothing is on its way.
    if (const Action done = std::exchange(_flushCallback, nullptr)) done();
}

void OnlineMultiClient::OnSynced(bool isAllKept) {
    // An answer to a question that went with a lost link is ignored; AskSync puts it again after
    // the reconnection.
    if (!_isSyncAsked) return;
    _isSyncAsked = false;
    if (!isAllKept) Log::Warning("The room did not keep every call sent to it");
    // `done` runs even if calls were lost, so the caller doesn't wait forever. The member is
    // emptied first, so that `done` may call Flush again without its new callback being wiped.
    if (const Action done = std::exchange(_flushCallback, nullptr)) done();
}

int OnlineMultiClient::AddReceivedMessageHandler(ReceivedMessageHandler handler) {
    _onReceivedMessage.emplace_back(_nextHandlerHandle, std::move(handler));
    // The number stored and the number returned are the same: with 7 next, the entry gets 7, the
    // caller gets 7, and the following handler 8.
    return _nextHandlerHandle++;
}

void OnlineMultiClient::RemoveReceivedMessageHandler(int handle) {
    std::erase_if(_onReceivedMessage, [handle](const auto& entry) { return entry.first == handle; });
}

// Messages

void OnlineMultiClient::Send(SendTarget target, const std::string& objectName, const std::string& methodName,
                             const std::optional<Json>& param) {
    const int value = static_cast<int>(target);
    // Checked before the cast below, which would turn any number into a service target without
    // complaint.
    if (value < 0 || value > static_cast<int>(SendTarget::kOtherBuffered)) {
        throw std::out_of_range("no such send target: " + std::to_string(value));
    }
    std::optional<std::string> text;
    if (param) text = DumpJson(*param);
    _service.RemoteCall(static_cast<RoomService::Target>(value), objectName, methodName, text);
}

void OnlineMultiClient::OnRemoteCall(uint32_t senderOwnId, const std::string& objectName, const std::string& methodName,
                                     const std::optional<std::string>& param) {
    SendRecieve(std::to_string(senderOwnId), objectName, methodName, param);
}

void OnlineMultiClient::SendRecieve(const std::string& senderName, const std::string& objectName,
                                    const std::string& methodName, const std::optional<std::string>& jsonString) {
    // The sender comes from the room, not from the payload, and is what the payload's own ids are
    // measured against.
    const std::optional<uint32_t> sender = TryParse<uint32_t>(senderName);
    // The method's name is the other player's own text.
    if (!sender) return Log::Warning("Dropped {}: the sender {} is no own id", Quoted(methodName), Quoted(senderName));
    // An empty string counts as no payload, like a missing one. Anything else must be a JSON
    // object; a bare array or number is dropped.
    if (jsonString && !jsonString->empty()) {
        const std::optional<Json> param = ParseJson(*jsonString);
        if (!param || !param->is_object())
            return Log::Warning("Dropped {}: its payload is malformed", Quoted(methodName));
        if (!IsSenderConsistent(*param, *sender)) {
            return Log::Warning("Dropped {}: it claims another sender than {}", Quoted(methodName), *sender);
        }
    }
    const ReceiveData data{objectName, methodName, jsonString.value_or(""), *sender};
    // A subscriber may subscribe or leave while it runs.
    for (const auto& [handle, handler] : std::vector(_onReceivedMessage)) {
        // The first subscriber to return true consumes the message: later ones don't see it, and
        // it is neither delivered nor queued.
        if (handler && handler(*sender, data)) return;
    }
    if (_state != State::kReceiveWait && _isCanReceive) return ProcReceiveData(data);
    // Kept in order of arrival until ResumeReceiveWaitState delivers it.
    _waitReceiveList.push_back(data);
}

void OnlineMultiClient::ProcReceiveData(const ReceiveData& data) {
    const Ref<Object> target = Object::FindInScene(data._sceneObjectName);
    // The target is looked up at delivery, not at arrival, so a message that waited through a
    // scene change goes to the object that bears the name now, or nowhere.
    if (!target) return;
    std::optional<Json> param;
    if (!data._paramJsonString.empty()) {
        param = ParseJson(data._paramJsonString);
        if (!param) return Log::Warning("Dropped {}: its payload is malformed", Quoted(data._methodName));
    }
    // Handlers can read who sent the message they are running for. The former value is put back
    // below, because a handler may itself deliver another message.
    const uint32_t outer = std::exchange(currentSender, data._senderOwnId);
    try {
        param ? SendMessage(*target, data._methodName, *param) : SendMessage(*target, data._methodName);
    } catch (const FormatError& error) {
        Log::Warning("Dropped {}: {}", Quoted(data._methodName), Plain(error.what()));
    } catch (const nlohmann::json::exception& error) {
        Log::Warning("Dropped {}: {}", Quoted(data._methodName), Plain(error.what()));
    }
    currentSender = outer;
}

void OnlineMultiClient::ProcReceiveData(const std::string& objectName, const std::string& methodName,
                                        const std::string& jsonString) {
    ProcReceiveData(ReceiveData{objectName, methodName, jsonString});
}

void OnlineMultiClient::SetReceiveWaitState() {
    if (IsConnectionOut()) return;
    _state = State::kReceiveWait;
}

void OnlineMultiClient::ResumeReceiveWaitState() {
    // While the link is out, the list and the state stay as they are.
    if (IsConnectionOut()) return;
    while (!_waitReceiveList.empty()) {
        // Taken off the list before it runs, since the handler may add to the list or clear it
        // through DisConnect.
        const ReceiveData data = std::move(_waitReceiveList.front());
        _waitReceiveList.pop_front();
        ProcReceiveData(data);
    }
    // Set only after the list is empty: a message that arrives during the loop is still queued
    // behind the older ones instead of overtaking them.
    _state = State::kProc;
}

// The service's reports

void OnlineMultiClient::SetStateByResult(const NetworkingCallback& callback) {
    const NetworkingCallback run = callback;  // it may replace itself
    // No callback counts as success; a callback that returns false puts the client in kError.
    _state = !run || run() ? State::kReady : State::kError;
}

void OnlineMultiClient::OnConnectionFail() {
    const bool isReconnecting = IsConnectionOut();
    // The copy keeps the callback alive while it runs: AnswerConnectFailed can reach
    // StopReconnecting, which clears the member.
    if (const NetworkingCallback failure = _connectFailureCallback) {
        failure();
    } else if (!isReconnecting) {
        // Nothing else would ever take the player away from a screen that waits for the room.
        ConnectionFailedPopup();
        _isConnectionFailShown = true;
    }
    _state = State::kError;
}

void OnlineMultiClient::OnConnectionLost() {
    _state = State::kError;
    // Without a connection-out callback a closed link starts no reconnection here, and after a
    // timeout there is nothing left to bring back.
    if (_reconnectionState == ReconnectionState::kTimeOut || !_connectionOutCallback) return;
    // A link that the reconnection had made again closed as well: that attempt failed, and the next one follows.
    if (IsConnectionOut()) {
        AnswerConnectFailed();
        return;
    }
    Log::Info("The room's link closed: reconnecting");
    StartReconnection();
}

void OnlineMultiClient::OnDisconnected() {
    // The reconnection closes the link itself as its first step, and the client must outlive that.
    if (IsConnectionOut()) return;
    // A connection that never reached the lobby asked nothing of the server for the disconnect action to take back,
    // and its message already leads away: a second message and a second way out would only compete with it.
    const NetworkingCallback disconnect = _isConnectionFailShown ? nullptr : _disconnectCallback;
    if (disconnect && !disconnect()) _state = State::kError;
    // Set before Destroy, because this report can come from within Service(), and OnUpdate must
    // stop right after it.
    _isDestroyed = true;
    GetObject().Destroy();
}

void OnlineMultiClient::OnCreatedRoom() { SetStateByResult(_roomCreateCallback); }

void OnlineMultiClient::OnCreateRoomFailed() {
    _state = State::kError;
    // During a reconnection no message is shown, as that path has its own retries and its own
    // final popup.
    if (!IsConnectionOut()) ConnectionFailedPopup();
}

void OnlineMultiClient::OnJoinedRoom() { SetStateByResult(_roomJoinCallback); }

void OnlineMultiClient::OnJoinRoomFailed() {
    _state = State::kError;
    // A caller with its own failure callback handles the refusal alone, without the popup and its
    // way back to the title.
    if (const NetworkingCallback failure = _roomJoinFailureCallback) {
        failure();
        return;
    }
    ConnectionFailedPopup();
}

void OnlineMultiClient::ConnectionFailedPopup() { OpenSystemPopup(kConnectFailedText, LogoSceneManager::ReplaceScene); }

void OnlineMultiClient::OnJoinedLobby() { SetStateByResult(_lobbyJoinCallback); }

void OnlineMultiClient::OnPlayerEnteredRoom(const std::string& playerName) {
    if (const NetworkOtherPlayerConnectCallback join = _otherUserJoinCallback) {
        if (!join(playerName)) _state = State::kError;
    }
}

void OnlineMultiClient::OnPlayerLeftRoom(const std::string& playerName) {
    if (const NetworkOtherPlayerConnectCallback leave = _otherUserLeaveCallback) {
        if (!leave(playerName)) _state = State::kError;
    }
}

// Per frame

void OnlineMultiClient::OnUpdate() {
    // The service is polled every second frame. Its reports may destroy this client, hence the
    // test that follows.
    if (Time::FrameCount() % 2 == 0) _service.Service();
    if (_isDestroyed) return;
    if (_reconnectionState != ReconnectionState::kNone) {
        // Both measures of silence start afresh, or the time spent reconnecting would count as
        // silence and break the new link at once.
        _connectionCheckFrameCount = 0;
        _lastTrafficTime = std::chrono::steady_clock::now();
        return StepReconnection();
    }
    ++_connectionCheckFrameCount;
    // Frames without a window take less than their step; the silence must also be one of real time.
    const auto silence = std::chrono::steady_clock::now() - _lastTrafficTime;
    const bool isSilent = silence > std::chrono::duration<double>(kConnectionCheckFrames * Time::kStep);
    // Both must hold: frames that run too fast don't pass for a long silence, and one long stall
    // doesn't either, since it adds only a single frame.
    if (_connectionCheckFrameCount > kConnectionCheckFrames && isSilent) {
        Log::Info("The room fell silent: reconnecting");
        StartReconnection();
    }
    AskSync();
    const uint64_t total = _service.IncomingCommands();
    // Any change of the total counts as traffic, even a lower one.
    if (total != _totalCommandsInPackets) {
        _connectionCheckFrameCount = 0;
        _totalCommandsInPackets = total;
        _lastTrafficTime = std::chrono::steady_clock::now();
    }
}

void OnlineMultiClient::StartReconnection() {
    _reconnectionState = ReconnectionState::kConnectionOut;
    _isSyncAsked = false;  // the question went with the link
    if (const Action out = _connectionOutCallback) out();
}

void OnlineMultiClient::StepReconnection() {
    switch (_reconnectionState) {
        case ReconnectionState::kConnectionOut:
            // The state moves on before DisConnect, so a report raised by the closing link already
            // finds the reconnection under way.
            _reconnectionState = ReconnectionState::kDisconnecting;
            DisConnect();
            break;
        case ReconnectionState::kDisconnecting:
            // Waits over as many frames as the service needs to come to rest. The retry count is
            // cleared only here and on reaching the lobby, so retries through kDisconnected keep
            // counting.
            if (_service.GetDetail() == RoomService::Detail::kIdle) {
                _reconnetCount = 0;
                ChangeState(ReconnectionState::kDisconnected);
            }
            break;
        case ReconnectionState::kDisconnected:
            _reconnectionState = ReconnectionState::kReconnectingServer;
            // False means that no answer has come yet, which is what lets WaitLimit count. Its
            // clock starts now, so kReconnectDelay is part of the time allowed.
            _isActiveReconnecting = false;
            _activeReconnectingCount = 0;
            DelayMethod(Bind([this] {
                            // The state may have changed during the delay, for instance by a
                            // timeout; connecting then would open a link that nobody waits for.
                            if (_reconnectionState != ReconnectionState::kReconnectingServer) return;
                            Connection(GetGameVersion(), Bind(&OnlineMultiClient::AnswerLobbyJoined),
                                       Bind(&OnlineMultiClient::AnswerConnectFailed));
                        }),
                        kReconnectDelay);
            break;
        case ReconnectionState::kReconnectedServer: {
            _reconnectionState = ReconnectionState::kTryJoinRoom;
            _isActiveReconnecting = false;
            _activeReconnectingCount = 0;
            // At the result the battle's save, and the room id in it, are gone while the last moves may still wait
            // to be sent again: then it is the room the client was in.
            std::string roomId = BattleSnapshotManager::GetRoomId();
            if (roomId.empty()) roomId = _service.RoomName();
            JoinRoom(roomId, Bind(&OnlineMultiClient::AnswerRoomJoined),
                     Bind(&OnlineMultiClient::AnswerRoomJoinFailed));
            break;
        }
        case ReconnectionState::kReconnectingServer:
        case ReconnectionState::kTryJoinRoom: WaitLimit(); break;
        default: break;
    }
}

void OnlineMultiClient::WaitLimit() {
    // Once an answer is in, the pause before the next attempt isn't counted against the limit.
    if (_isActiveReconnecting) return;
    _activeReconnectingCount += RealTime::DeltaTime();
    if (_activeReconnectingCount >= kReconnectWaitLimit) TimeOut(true);
}

bool OnlineMultiClient::AnswerLobbyJoined() {
    _isActiveReconnecting = true;
    if (_reconnectionState == ReconnectionState::kTimeOut) return true;
    // The server has been reached, so joining the room gets the full number of tries for itself.
    _reconnetCount = 0;
    _reconnectionState = ReconnectionState::kReconnectedServer;
    // SetStateByResult runs a copy, so the member can be cleared from inside its own callback.
    _lobbyJoinCallback = nullptr;
    return true;
}

bool OnlineMultiClient::AnswerConnectFailed() {
    _isActiveReconnecting = true;
    if (_reconnectionState == ReconnectionState::kTimeOut) return true;
    // Compares first and counts after: if kTryReconnectCount were 3, failures at counts 0, 1 and 2
    // would each bring another try, and the fourth failure would time out.
    if (_reconnetCount++ < kTryReconnectCount) {
        DelayMethod(Bind([this] { ChangeState(ReconnectionState::kDisconnected); }), kTryReconnectDelay);
    } else {
        TimeOut(true);
    }
    return true;
}

bool OnlineMultiClient::AnswerRoomJoined() {
    _isActiveReconnecting = true;
    if (_reconnectionState == ReconnectionState::kTimeOut) return true;
    // Runs while the state is still kTryJoinRoom; only after it does kNone let OnUpdate watch for
    // silence again.
    if (const Action reconnect = _reconnectCallback) reconnect();
    _timeOutCallback = nullptr;
    _reconnectionState = ReconnectionState::kNone;
    return true;
}

bool OnlineMultiClient::AnswerRoomJoinFailed() {
    _isActiveReconnecting = true;
    if (_reconnectionState == ReconnectionState::kTimeOut) return true;
    if (const Action refused = _roomRefusedCallback) {
        refused();
        // The callback may have ended the reconnection itself, and then neither a retry nor a
        // timeout may follow.
        if (_reconnectionState == ReconnectionState::kTimeOut) return true;
    }
    if (_reconnetCount++ < kTryReconnectCount) {
        // Goes back only to kReconnectedServer: the server link still stands, so just the room is
        // tried again.
        DelayMethod(Bind([this] { ChangeState(ReconnectionState::kReconnectedServer); }), kTryReconnectDelay);
    } else {
        TimeOut(true);
    }
    return true;
}

void OnlineMultiClient::StopReconnecting() {
    // Set first, so that whatever DisConnect or a late answer sets off finds the reconnection
    // over. A pending flush is dropped without being run.
    _reconnectionState = ReconnectionState::kTimeOut;
    _flushCallback = nullptr;
    _roomJoinCallback = nullptr;
    _roomJoinFailureCallback = nullptr;
    _lobbyJoinCallback = nullptr;
    _connectFailureCallback = nullptr;
    _roomRefusedCallback = nullptr;
    DisConnect();
}

// Gives up quietly: the timeout callback is dropped unrun, and as the state is then kTimeOut, a
// later TimeOut opens no popup.
void OnlineMultiClient::EndReconnection() {
    _timeOutCallback = nullptr;
    StopReconnecting();
}

void OnlineMultiClient::TimeOut(bool withDestroyClient) {
    // Must be read before StopReconnecting, which sets this very state. It keeps a second timeout
    // from opening a second popup.
    const bool wasTimeOut = _reconnectionState == ReconnectionState::kTimeOut;
    StopReconnecting();
    // Taken out of the member before it runs, so it runs at most once even if it leads back here.
    if (const Action timeOut = std::exchange(_timeOutCallback, nullptr)) timeOut();
    if (wasTimeOut) return;
    OpenSystemPopup(kTimeOutText, [self = Ref<OnlineMultiClient>(this), withDestroyClient] {
        // The player may leave the popup open for long, so the client is tested again when it
        // closes.
        if (withDestroyClient && self) self->GetObject().Destroy();
        LogoSceneManager::ReplaceScene();
    });
}

// Also covers destruction from outside, so that an OnUpdate in the middle of Service() stops there
// too.
void OnlineMultiClient::OnDestroy() { _isDestroyed = true; }

}  // namespace veltrune
