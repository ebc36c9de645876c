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
    void ReturnToPrivateBattleRoom() {}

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

private:
    uint32_t _userOwnId = 0;
    uint32_t _enemyOwnId = 0;
    int _sendMethodCnt = 0;
    bool _isEnemyInterrupt = false;
    std::optional<WatcherData> _watcherData;
    std::deque<ReceiveData> _waitReceiveList;
};

}  // namespace veltrune
