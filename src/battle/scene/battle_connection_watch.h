#pragma once

#include <cstdint>

#include "engine/base/json.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace veltrune {

class BattleSceneManager;

/// Sees an online battle through a lost connection and through players who leave, and ends it when they stay away.
class BattleConnectionWatch : public Trackable {
public:
    explicit BattleConnectionWatch(BattleSceneManager& scene) : _scene(scene) {}

    /// Subscribes to the room's events.
    void Watch();
    /// After joining anew: whoever left meanwhile did so unnoticed.
    void AskWhoIsAway();
    /// The opponent says that it is back.
    void OnEnemyRestarted();

private:
    /// The result is in, or the server's verdict is up: nothing more is waited for.
    bool IsSettled() const;
    void ConnectionOutCallback();
    void ReconnectCallback();
    void OnRoomRefused();

    void OnPlayerLeft(uint32_t ownId);
    void AwaitEnemy(int limitCount);
    Routine RestartLimitRoutine(int limitCount);
    void CheckEnemyRestart();

    void OnWatchedPlayerLeft(uint32_t ownId);
    void OnWatchedPlayerReturned(uint32_t ownId);
    Routine BothPlayerRestartLimitRoutine();

    BattleSceneManager& _scene;
    RoutineHandle _enemyInterruptRoutine;
    RoutineHandle _bothPlayerInterruptRoutine;
};

}  // namespace veltrune
