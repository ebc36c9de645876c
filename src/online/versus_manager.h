#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "engine/base/json.h"
#include "engine/core/ref.h"
#include "framework/singleton.h"
#include "online/online_multi_client.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"

namespace veltrune {

struct UserDeckValue;
class NowLoading;

enum class BattleRestartState { kForcedDefeat = 0, kRestart = 1, kNogame = 2 };

/// Holds what a spectator receives of a battle that was under way before it came, and hands it to the battle scene
/// one message at a time as the replay reaches it. Once the replay has caught up, the moves still pass through it:
/// a spectator that falls behind the players (a slow frame, a busy machine) plays each move in its own turn, where
/// the board would drop a move of a turn that it has not reached yet.
class BattleOperationStack {
public:
    BattleOperationStack() = default;
    BattleOperationStack(const BattleOperationStack&) = delete;
    BattleOperationStack& operator=(const BattleOperationStack&) = delete;
    ~BattleOperationStack() { EndOperationHook(); }

    void BeginOperationHook(const Ref<OnlineMultiClient>& client);
    void EndOperationHook();
    bool IsHookedTo(const Ref<OnlineMultiClient>& client) const {
        return _rpcBuffer && _onlinemultiClient.Get() == client.Get();
    }
    bool IsEmpty() const;
    /// The replay has caught up: from now on only the moves of a turn wait here, and the rest is delivered at once.
    void GoLive() {
        _isLive = true;
        _arrivals.clear();
    }
    /// For a watcher who is in the room before the battle: goes live as if it had been from the start. The moves taken
    /// so far keep waiting for their turns; what else was taken is handed back, in the order in which it came.
    std::vector<ReceiveData> GoLiveFromTheStart();
    bool IsLive() const { return _isLive; }
    /// Takes every message, or after the replay every move; true when it took it.
    bool OnClientReceivedMessage(uint32_t senderOwnId, const ReceiveData& data);
    /// Delivers the first opening-hand exchange of each side, dropping what came before it. Live, it does nothing:
    /// the exchanges went to the battle as they came, and what waits is moves of turns.
    void TryTradeOperation(uint32_t myselfOwnId, uint32_t opponentOwnId);
    /// Delivers the next message of the side whose turn it is.
    void TryUpdateOperation(uint32_t activeOwnId);

private:
    /// Files the message under the side whose turn it belongs to.
    void File(const ReceiveData& data);

    Ref<OnlineMultiClient> _onlinemultiClient;
    int _handle = 0;
    bool _isLive = false;
    std::optional<std::map<uint32_t, std::deque<ReceiveData>>> _rpcBuffer;
    /// Everything taken before going live, in order, until the battle has begun to take the moves.
    std::vector<ReceiveData> _arrivals;
};

/// One online match, from the matching to the result: the realtime client, both sides' identities, the messages
/// of the battle, spectating, and every request of an online battle.
class VersusManager : public Singleton<VersusManager> {
public:
    struct MatchingResponseData {
        uint32_t _enemyWinCnt = 0;
        uint32_t _enemyRankId = 0;
        /// The local side moves first.
        bool _firstFlg = false;
        uint32_t _mySkinId = 0;
        uint32_t _enemySkinId = 0;
        std::shared_ptr<const UserDeckValue> _myDeckData;
        std::shared_ptr<const UserDeckValue> _enemyDeckData;
        std::string _enemyName;
        int32_t _randomSeed = 0;
        std::string _myName;
        uint32_t _eventId = 0;
    };

    struct WatcherData {
        explicit WatcherData(uint32_t ownId) : _watchingOwnId(ownId) {}
        uint32_t GetWatchingOwnId() const { return _watchingOwnId; }
        /// Whether both players are away now.
        bool LeavePlayer(uint32_t ownId);
        void ResumePlayer(uint32_t ownId);
        bool IsBothPlayerLeft() const { return _isUserLeft && _isEnemyLeft; }

        uint32_t _watchingOwnId = 0;
        bool _isUserLeft = false;
        bool _isEnemyLeft = false;
    };

    using MatchingDataDelegate = std::function<void(const MatchingResponseData& data)>;
    /// An object that the reply lacks is null.
    using BattleEndDelegate =
        std::function<void(BattleResult result, uint32_t classExp, const Json& rewardOver, const Json& questClear)>;
    using ReplyCallback = std::function<void(const Json& reply)>;
    using PlayerCallback = std::function<void(uint32_t ownId)>;

    static constexpr char kSceneObjectName[] = "SceneManager";

    // Identity and state

    /// The local player's id, or the watched player's.
    uint32_t GetUserOwnId() const { return _userOwnId; }
    void SetUserOwnId(uint32_t ownId) { _userOwnId = ownId; }
    uint32_t GetEnemyOwnId() const { return _enemyOwnId; }
    void SetEnemyOwnId(uint32_t ownId) { _enemyOwnId = ownId; }
    bool IsEnemyUser(uint32_t ownId) const { return ownId == _enemyOwnId; }
    /// False for a spectator.
    bool IsPlayableUser() const;
    /// A battle begins, fresh or resumed: nothing that the one before left carries over, neither its opponent's
    /// absence nor a support that waited for its choice, the count of moves or its verdict.
    void BeginBattle();
    bool IsEnemyInterrupt() const { return _isEnemyInterrupt; }
    void SetEnemyInterrupt(bool isInterrupt) { _isEnemyInterrupt = isInterrupt; }
    void SetBattleKind(BattleKind kind) { _battleKind = kind; }
    BattleKind GetBattleKind() const { return _battleKind; }
    /// The realtime client of the match; null when there is none.
    Ref<OnlineMultiClient> Client() const { return _onlinemultiClient; }

    bool IsConnectionOut() const;
    /// The messages that were held while receiving was suspended.
    std::deque<ReceiveData>& GetWaitReceiveList();
    /// Keeps what arrives in that list until `Resume`: for the way from one scene to the next, where no scene would
    /// take it.
    void HoldReceived();
    void Resume();
    void OnTimeout() { CallbackCancel(true); }
    void SetNowLoading();
    void RemoveNowLoading();

    // Random matching

    /// The hand-shake's messages go to the handlers of those names on the scene object `objectName`.
    void RandomMatchingRequest(BattleKind kind, uint32_t deckNo, const std::string& objectName,
                               const std::string& joinMethodName, const std::string& hostMethodName,
                               const std::string& successMethodName);
    /// Runs in place of the popup that says why the server refused; null restores the popup.
    void SetNotJoinCallback(Action notJoinCallback) { _notJoinCallback = std::move(notJoinCallback); }
    void SendMatchingHostRequest();
    void SendMatchingSuccessRequest();
    void GetMatchingDataRequest(MatchingDataDelegate callback);
    /// Sets both sides' own ids too.
    MatchingResponseData ParseMatchingData(const Json& reply);
    /// Leaves a matching, also one whose request is still on its way.
    void Cancel(bool setSearchable);

    // The room's members

    void SetOtherPlayerJoinCallback(PlayerCallback callback);
    void SetOtherPlayerLeaveCallback(PlayerCallback callback);

    // Result, interruption and return

    /// Reports the result and calls back with the one that the server settled, once it has heard both players.
    void BattleEnd(BattleResult result, bool ownRetire, CardClass playerClass, BattleEndDelegate callback);
    /// The last battle that the server settled counts for nobody: its two reports differed, or it never ran.
    bool IsNoResult() const { return _isNoResult; }
    void Interrupt();
    void RealtimeDisconnect();
    /// Disconnects and destroys the realtime client, which would otherwise live on and keep reconnecting.
    void DestroyClient();
    bool DisconnectCallback();
    /// Posts the report, and again while the server waits for the other player's.
    void PostBattleEnd(Json body, BattleEndDelegate callback);
    bool CallbackCancel(bool withDestroyClient);
    /// `roomRefusedCallback` runs each time the room turns the reconnection of a player away.
    void SetBattleDisConnectCallback(Action connectionOutCallback, Action reconnectCallback,
                                     Action roomRefusedCallback = nullptr);
    /// Ends a reconnection that no retry can bring back into its room, and the client with it.
    void EndReconnection();
    void RestartCheck(std::function<void(BattleRestartState)> callback, Action errorCallback);
    /// The room turned the way back in away: asks the server what has become of the battle, one question at a time,
    /// and hands on a verdict that ends it. After a verdict to restart, the reconnection tries on.
    void AskVerdictOnRefusedRejoin(std::function<void(BattleRestartState)> onEnd);
    void Restart(const std::string& roomId, std::function<void(bool canRestart)> callback, Action errorCallback);
    void RestartJoin(Action callback, Action failureCallback);
    void InterruptEnemy(std::function<void(int limitCount)> callback);
    /// Tells the server of a move of the other player's that the rules refused here.
    void ReportViolation(const std::string& why);
    void EnemyRestartCheck(ReplyCallback callback);
    void IsPlayerInterrupted(ReplyCallback callback);
    void GetPlayerRestartLimitTime(std::function<void(int waitTime)> callback);
    void LoginCheck();
    void OnApplicationPause();
    void OnApplicationResume();
    void OpenDebugPopup(const std::string& message, Action onClosed);
    /// The room-not-found message, then the home screen's versus page.
    void PrivateBattleRoomJoinFailure();
    /// After a private room's battle: back into the room.
    void ReturnToPrivateBattleRoom();

    // Watching

    bool IsWatcher() const { return _watcherData.has_value(); }
    uint32_t WatchingOwnId() const { return _watcherData ? _watcherData->_watchingOwnId : 0; }
    WatcherData* GetWatcherData() { return _watcherData ? &*_watcherData : nullptr; }
    /// 0 ends spectating: a player who watched, or was refused a watch, then joins as one who plays.
    void MakeWathcerData(uint32_t watchingOwnId);
    void ResetWatcher() { _watcherData.reset(); }
    void GetWatchingDataRequest(uint32_t ownId, MatchingDataDelegate callback);
    void BeginBattleOperationHook();
    void EndBattleOperationHook();
    void TryTradeBattleOperation();
    void TryUpdateBattleOperation(uint32_t activeOwnId);
    /// A spectator that is in the room before the battle takes it live, yet each move still waits for its turn.
    void WatchFromTheStart();
    /// A spectator that came late still replays the battle so far.
    bool IsCatchingUp() const { return _battleOperationStack && !_battleOperationStack->IsLive(); }
    /// Moves of the players that the spectator's board has yet to play.
    bool HasMovesToReplay() const { return _battleOperationStack && !_battleOperationStack->IsEmpty(); }

    // Battle messages

    void RPC(OnlineMultiClient::SendTarget sendMode, const std::string& procedureName, const std::string& objectName,
             const std::optional<Json>& parameter);
    void AddCommonParam(Json& param, bool withMethodCnt);
    PlayerCamp GetPlayerCamp(const Json& param) const {
        return NumberAt<uint32_t>(param, "sender_id") == _userOwnId ? PlayerCamp::kMy : PlayerCamp::kEnemy;
    }
    static int GetTurnCnt(const Json& param) { return NumberAt<int>(param, "turn_cnt", 0); }
    static int GetSendMethodCnt(const Json& param) { return NumberAt<int>(param, "send_method_cnt"); }
    int GetSendMethodCnt() const { return _sendMethodCnt; }
    void SetSendMethodCnt(int count) { _sendMethodCnt = count; }
    void ResetSendMethodCnt() { _sendMethodCnt = 0; }

    void SendPreparationHandChange(const std::vector<int>& changeIndexList, uint32_t senderOwnId,
                                   const std::string& randomState);
    void SendTurnEnd(bool timeup);
    void SendTurnAbort();
    void SendSummonAndTrickEvent(int handIndex, uint32_t cardId, int fieldIndex, int selectedIndex,
                                 int selectedFieldIndex, uint32_t trickSupportId);
    void SendSummonEvent(int handIndex, uint32_t cardId, int fieldIndex, int selectedIndex, int selectedFieldIndex);
    void SendSummonEvent(int handIndex, uint32_t cardId, int fieldIndex, int selectedIndex, int selectedFieldIndex,
                         int secondSelectedFieldIndex);
    /// The message of any choose-one card is held until `SendSelectSupportEvent`.
    void SendSupportEvent(int handIndex, uint32_t cardId, int fieldIndex, bool isCombo);
    void SendMultiSupportEvent(int handIndex, uint32_t cardId, int firstFieldIndex, int secondFieldIndex);
    void SendSelectSupportEvent(int selectedIndex);
    void SendAttackEvent(int characterFieldIndex, int targetFieldIndex);
    void SendEvolutionEvent(uint32_t evolutionCardId, int characterFieldIndex, int targetFieldIndex);
    void SendHandSelected(int handIndex);
    void SendHandSelectedEnd(int handIndex);
    void SendTalk(const std::string& sendMessage, uint32_t expression, uint32_t emotKind);
    void BattleRetire(uint32_t senderOwnId);
    void SendRestartLimit();
    void SendRestart();
    void SendHandOperation(int handIndex, uint32_t cardId);
    void SendEndHandOperation();

    // Private rooms

    /// One side of a private room, as the room data gives it.
    struct PrivateBattlePlayerData {
        std::string name;
        uint32_t rankId = 0;
        /// None for an empty text or "{}".
        std::shared_ptr<const UserDeckValue> deck;
        int32_t winCnt = 0;

        /// Throws FormatError for a deck that is not a JSON object.
        void Assign(std::string playerName, uint32_t playerRankId, const std::string& deckData, int32_t playerWinCnt);
    };
    using PrivateRoomCreateCallback =
        std::function<void(const std::string& searchId, int32_t winCnt, std::shared_ptr<const UserDeckValue> deck)>;
    using PrivateRoomDataCallback =
        std::function<void(PrivateBattlePlayerData myself, PrivateBattlePlayerData opponent)>;

    /// `refusedCallback` runs once the server's refusal is shown, which sends the player home when it is closed.
    void PrivateBattleRoomCreateRequest(const std::string& password, bool isCreateWatch, uint32_t clientOwnId,
                                        PrivateRoomCreateCallback successCallback, Action refusedCallback = nullptr);
    /// `refusedCallback` runs after the server's refusal has been shown.
    void PrivateBattleJoinRequest(const std::string& roomId, uint32_t watchingOwnId, Action successCallback,
                                  Action refusedCallback = nullptr);
    void PrivateBattleRoomJoin(const std::string& roomId, PrivateRoomDataCallback successCallback,
                               Action failureCallback);
    void GetPrivateRoomData(PrivateRoomDataCallback callback);
    void SetDeckDataRequest(const UserDeckValue& deckData);
    void PrivateBattleReady();
    void PrivateBattleSetRoomStateBattle(Action callback);
    void PrivateBattleLeave(Action callback);

    bool IsPrivateBattleHost() const { return _isPrivateBattleHost; }
    /// A leave has been posted: for this client the room is gone, whether its reply is in or not, until the next room
    /// is created or joined.
    bool IsPrivateBattleLeaving() const { return _isPrivateBattleLeaving; }
    bool IsPrivateBattleMyReady() const;
    bool IsPrivateBattleEnemyReady() const;
    /// The room's maker, as the relay vouches; the room data's word until the relay has said.
    uint32_t PrivateBattleRoomHostOwnId() const;

    void SetPrivateBattleOtherUserJoinCallback(PlayerCallback callback) {
        _privateBattleOtherUserJoinCallback = std::move(callback);
    }
    void SetPrivateBattleOtherUserLeaveCallback(PlayerCallback callback) {
        _privateBattleOtherUserLeaveCallback = std::move(callback);
    }
    bool CallbackPrivateBattleOtherUserJoin(const std::string& playerName);
    bool CallbackPrivateBattleOtherUserLeave(const std::string& playerName);

    void PrivateBattleNowDeckSelect(uint32_t senderOwnId);
    void PrivateBattleSendMessage(uint32_t senderOwnId, const std::string& message);
    void PrivateBattleKick();
    void BothReadyForPrivateBattle();
    void AllReadyForPrivateBattle();
    void PrivateBattleGotoBattleScene();

private:
    // Private rooms
    void ShowPrivateBattleLoading();
    void RemovePrivateBattleLoading();
    void MakePrivateBattleClient(OnlineMultiClient::NetworkingCallback lobbyJoined);
    void DisconnectPrivateBattleClient();
    void PrivateBattleUnexpectedLeave();
    bool OnPrivateRoomCreated(const Json& reply);
    void SetPrivateRoomMemberActions();
    void SendPrivateRoomMessage(OnlineMultiClient::SendTarget target, const std::string& method,
                                const std::optional<Json>& param);

    void CreateClient(Action lobbyJoined);
    /// `serial` names the matching that posted the request.
    bool CallbackRandomMatchingRequest(const Json& reply, int serial);
    void PostCancel(bool setSearchable);

    Ref<OnlineMultiClient> _onlinemultiClient;
    std::string _matchingMethodkSceneObjectName;
    std::string _matchingJoinMethodName;
    std::string _matchingHostMethodName;
    std::string _matchingSuccessMethodName;
    MatchingDataDelegate _getMatchingDataCallback;
    MatchingDataDelegate _getWatchingDataCallback;
    std::optional<Json> _supportEventStack;
    int _sendMethodCnt = 0;
    uint32_t _userOwnId = 0;
    uint32_t _enemyOwnId = 0;
    BattleKind _battleKind = BattleKind{0};
    Ref<NowLoading> _nowLoading;
    Action _notJoinCallback;
    std::shared_ptr<BattleOperationStack> _battleOperationStack;
    bool _isEnemyInterrupt = false;
    bool _isNoResult = false;
    std::optional<WatcherData> _watcherData;
    /// The server is being asked what became of a battle whose room refused the way back in.
    bool _isRejoinVerdictAsked = false;
    /// A matching that was cancelled while its request was on its way.
    bool _isMatchingCancelled = false;
    /// Counts the matchings, so that a reply knows whether its matching is still the current one.
    int _matchingSerial = 0;
    /// What the battle scene holds while there is no client: messages that it delivers itself.
    std::deque<ReceiveData> _noClientReceiveList;

    bool _isPrivateBattleHost = false;
    bool _isPrivateBattleHostReady = false;
    bool _isPrivateBattleClientReady = false;
    bool _isPrivateBattleLeaving = false;
    std::string _privateBattlePassword;
    bool _isPrivateBattleWatchable = false;
    uint32_t _privateBattleRoomHostOwnId = 0;
    PrivateRoomCreateCallback _privateRoomCreateSuccessCallback;
    Action _privateRoomCreateRefusedCallback;
    Action _privateBattleJoinRequestCallback;
    PlayerCallback _privateBattleOtherUserJoinCallback;
    PlayerCallback _privateBattleOtherUserLeaveCallback;
};

}  // namespace veltrune
