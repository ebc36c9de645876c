#pragma once

#include <deque>
#include <set>
#include <string_view>

#include "engine/base/json.h"
#include "engine/core/ref.h"
#include "online/versus_manager.h"

namespace veltrune {

class BattleSceneManager;

/// Turns the messages of an online battle into rule events.
///
/// Nothing in a message is trusted: one that is malformed, out of range or not from one of the two players is dropped.
/// Messages that were held during an interruption pass through a queue, from which the phases take one at a time.
class BattleMessageReceiver : public Trackable {
public:
    explicit BattleMessageReceiver(BattleSceneManager& scene) : _scene(scene) {}

    /// Makes the scene's object answer to the messages' names.
    void Listen();
    /// The counters start again with every turn, and when the opponent comes back.
    void ResetReceivedMethod() { _receivedMethodCnt.clear(); }

    /// Sorts the held messages into those to queue, to deliver at once and to drop.
    void CheckEffectiveWaitReceive();
    bool HasQueued() const { return !_receiveFuncQueue.empty(); }
    /// Delivers one queued message. When none is left it lets messages flow live again, and is false.
    bool RunReceiveFuncQueue();

private:
    /// What becomes of a message that was held.
    enum class Replay { kDrop, kAtOnce, kQueue, kQueueIfNew };
    struct Receiver {
        std::string_view method;
        void (BattleMessageReceiver::*receive)(const Json& param);
        Replay replay;
    };
    static const Receiver kReceivers[];

    static const Receiver* FindReceiver(std::string_view method);
    void Deliver(const Receiver& receiver, const Json& param);
    bool IsNewToReplay(const Receiver& receiver, const Json& param) const;
    /// Accepts a counted message of this turn once.
    bool CheckEffectiveReceive(PlayerCamp camp, int turnCnt, int methodCnt);
    bool CheckEffectiveReceive(const Json& param);
    /// This side has been away since its turn began, or replays what came meanwhile: only then may the other end
    /// its turn for it or win by its absence.
    bool HasBeenAway() const;

    void RecieveSendSummonEvent(const Json& param);
    void RecieveSendSupportEvent(const Json& param);
    void RecieveSendAttackEvent(const Json& param);
    void RecieveSendEvolutionEvent(const Json& param);
    void RecieveSendTurnEnd(const Json& param);
    void RecieveSendTurnAbort(const Json& param);
    void RecieveSendHandSelected(const Json& param);
    void RecieveSendHandSelectedEnd(const Json& param);
    void RecieveSendHandOperation(const Json& param);
    void RecieveSendEndHandOperation(const Json& param);
    void RecieveSendTalk(const Json& param);
    void RecieveSendPreparationHandChange(const Json& param);
    void RecieveBattleRetire(const Json& param);
    void ReceiveRestart(const Json& param);
    void ReceiveRestartLimitOver(const Json& param);

    BattleSceneManager& _scene;
    std::set<int> _receivedMethodCnt;
    std::deque<std::pair<const Receiver*, Json>> _receiveFuncQueue;
};

}  // namespace veltrune
