#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "engine/base/json.h"
#include "framework/singleton.h"
#include "online/online_multi_client.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"

namespace veltrune {

class NowLoading;
struct UserDeckValue;

enum class BattleRestartState { kForcedDefeat, kRestart, kNogame };

/// One online match, from the matching to the result.
// TODO: there is no realtime client yet. These bodies are right for a battle against the computer only.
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
        /// Whether both players are away now.
        bool LeavePlayer(uint32_t ownId) { return false; }
        void ResumePlayer(uint32_t ownId) {}

        uint32_t _watchingOwnId = 0;
    };

    /// An object that the reply lacks is null.
    using BattleEndDelegate =
        std::function<void(BattleResult result, uint32_t classExp, const Json& rewardOver, const Json& questClear)>;
    using ReplyCallback = std::function<void(const Json& reply)>;
    using PlayerCallback = std::function<void(uint32_t ownId)>;

    /// The local player's id, or the watched player's.
    uint32_t GetUserOwnId() const { return _userOwnId; }
    void SetUserOwnId(uint32_t ownId) { _userOwnId = ownId; }
    uint32_t GetEnemyOwnId() const { return _enemyOwnId; }
    void SetEnemyOwnId(uint32_t ownId) { _enemyOwnId = ownId; }
    bool IsPlayableUser() const { return !IsWatcher(); }

    // Watching

    bool IsWatcher() const { return _watcherData.has_value(); }
    uint32_t WatchingOwnId() const { return _watcherData ? _watcherData->_watchingOwnId : 0; }
    WatcherData* GetWatcherData() { return _watcherData ? &*_watcherData : nullptr; }
    void MakeWathcerData(uint32_t watchingOwnId) {
        if (watchingOwnId != 0) _watcherData = WatcherData{watchingOwnId};
    }
    void ResetWatcher() { _watcherData.reset(); }
    void TryTradeBattleOperation() {}
    void TryUpdateBattleOperation(uint32_t activeOwnId) {}
    void EndBattleOperationHook() {}
    // TODO: spectators' buffering of battle messages.
    void BeginBattleOperationHook() {}
    // TODO: the battle kind of the match, and the spectator's set-up.
    void SetBattleKind(BattleKind kind) {}
    void GetWatchingDataRequest(uint32_t ownId, std::function<void(const MatchingResponseData&)> callback) {}
    /// The room-not-found message, then the home screen's versus page.
    void PrivateBattleRoomJoinFailure();

    // Random matching
    // TODO: the realtime client, "/battle/matching.php" and the hand-shake. Until then a matching waits for ever.

    using MatchingDataDelegate = std::function<void(const MatchingResponseData& data)>;

    /// The hand-shake's messages go to the handlers of those names on the scene object `objectName`.
    void RandomMatchingRequest(BattleKind kind, uint32_t deckNo, const std::string& objectName,
                               const std::string& joinMethodName, const std::string& hostMethodName,
                               const std::string& successMethodName) {}
    /// Runs in place of the popup that says why the server refused; null restores the popup.
    void SetNotJoinCallback(Action notJoinCallback) {}
    void SendMatchingHostRequest() {}
    void SendMatchingSuccessRequest() {}
    void GetMatchingDataRequest(MatchingDataDelegate callback) {}
    /// Leaves a matching, also one whose request is still on its way.
    void Cancel(bool setSearchable) {}

    // The connection

    bool IsConnectionOut() const { return false; }
    bool IsEnemyInterrupt() const { return _isEnemyInterrupt; }
    void SetEnemyInterrupt(bool isInterrupt) { _isEnemyInterrupt = isInterrupt; }
    /// The messages that were held while receiving was suspended.
    std::deque<ReceiveData>& GetWaitReceiveList() { return _waitReceiveList; }
    void Resume() {}
    void OnTimeout() {}
    void Interrupt() {}
    void SetOtherPlayerJoinCallback(PlayerCallback callback) {}
    void SetOtherPlayerLeaveCallback(PlayerCallback callback) {}
    void SetBattleDisConnectCallback(Action connectionOutCallback, Action reconnectCallback) {}
    void RestartCheck(std::function<void(BattleRestartState)> callback, Action errorCallback) {
        callback(BattleRestartState::kNogame);
    }
    void Restart(const std::string& roomId, std::function<void(bool canRestart)> callback, Action errorCallback) {}
    void RestartJoin(Action callback, Action failureCallback) {}
    void InterruptEnemy(std::function<void(int limitCount)> callback) {}
    void EnemyRestartCheck(ReplyCallback callback) {}
    void IsPlayerInterrupted(ReplyCallback callback) {}
    void BattleEnd(BattleResult result, bool ownRetire, CardClass playerClass, BattleEndDelegate callback) {}
    void ReturnToPrivateBattleRoom();

    // Battle messages

    PlayerCamp GetPlayerCamp(const Json& param) const {
        return NumberAt<uint32_t>(param, "sender_id") == _userOwnId ? PlayerCamp::kMy : PlayerCamp::kEnemy;
    }
    static int GetTurnCnt(const Json& param) { return NumberAt<int>(param, "turn_cnt", 0); }
    static int GetSendMethodCnt(const Json& param) { return NumberAt<int>(param, "send_method_cnt"); }
    int GetSendMethodCnt() const { return _sendMethodCnt; }
    void SetSendMethodCnt(int count) { _sendMethodCnt = count; }
    void ResetSendMethodCnt() { _sendMethodCnt = 0; }

    void SendPreparationHandChange(const std::vector<int>& changeIndexList, uint32_t senderOwnId,
                                   const std::string& randomState) {}
    void SendTurnEnd(bool timeup) {}
    void SendTurnAbort() {}
    void SendSummonAndTrickEvent(int handIndex, uint32_t cardId, int fieldIndex, int selectedIndex,
                                 int selectedFieldIndex, uint32_t trickSupportId) {}
    void SendSummonEvent(int handIndex, uint32_t cardId, int fieldIndex, int selectedIndex, int selectedFieldIndex) {}
    void SendSummonEvent(int handIndex, uint32_t cardId, int fieldIndex, int selectedIndex, int selectedFieldIndex,
                         int secondSelectedFieldIndex) {}
    /// The message of any choose-one card is held until `SendSelectSupportEvent`.
    void SendSupportEvent(int handIndex, uint32_t cardId, int fieldIndex, bool isCombo) {}
    void SendMultiSupportEvent(int handIndex, uint32_t cardId, int firstFieldIndex, int secondFieldIndex) {}
    void SendSelectSupportEvent(int selectedIndex) {}
    void SendAttackEvent(int characterFieldIndex, int targetFieldIndex) {}
    void SendEvolutionEvent(uint32_t evolutionCardId, int characterFieldIndex, int targetFieldIndex) {}
    void SendTalk(const std::string& sendMessage, uint32_t expression, uint32_t emotKind) {}
    void BattleRetire(uint32_t senderOwnId) {}
    void SendRestartLimit() {}
    void SendRestart() {}
    void SendHandOperation(int handIndex, uint32_t cardId) {}
    void SendEndHandOperation() {}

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

    void PrivateBattleRoomCreateRequest(const std::string& password, bool isCreateWatch, uint32_t clientOwnId,
                                        PrivateRoomCreateCallback successCallback);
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

    Ref<OnlineMultiClient> _onlinemultiClient;
    bool _isPrivateBattleHost = false;
    bool _isPrivateBattleHostReady = false;
    bool _isPrivateBattleClientReady = false;
    std::string _privateBattlePassword;
    bool _isPrivateBattleWatchable = false;
    uint32_t _privateBattleRoomHostOwnId = 0;
    PrivateRoomCreateCallback _privateRoomCreateSuccessCallback;
    Action _privateBattleJoinRequestCallback;
    PlayerCallback _privateBattleOtherUserJoinCallback;
    PlayerCallback _privateBattleOtherUserLeaveCallback;
    Ref<NowLoading> _nowLoading;
    uint32_t _userOwnId = 0;
    uint32_t _enemyOwnId = 0;
    int _sendMethodCnt = 0;
    bool _isEnemyInterrupt = false;
    std::optional<WatcherData> _watcherData;
    std::deque<ReceiveData> _waitReceiveList;
};

}  // namespace veltrune
