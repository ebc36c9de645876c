#include "battle/scene/battle_connection_watch.h"

#include "battle/scene/battle_message_receiver.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "engine/base/log.h"
#include "engine/core/real_time.h"

namespace veltrune {

using namespace shorthands;

namespace {

/// Seconds that a watcher waits for either player to come back.
constexpr float kBothPlayerRestartLimit = 90;

}  // namespace

void BattleConnectionWatch::Watch() {
    if (Battle().IsNPC()) return Versus().SetOtherPlayerLeaveCallback(nullptr);

    if (Versus().IsWatcher()) {
        Versus().SetOtherPlayerLeaveCallback(Bind(&BattleConnectionWatch::OnWatchedPlayerLeft));
        Versus().SetOtherPlayerJoinCallback(Bind(&BattleConnectionWatch::OnWatchedPlayerReturned));
    } else {
        Versus().SetOtherPlayerLeaveCallback(Bind(&BattleConnectionWatch::OnPlayerLeft));
    }
    Versus().SetBattleDisConnectCallback(Bind(&BattleConnectionWatch::ConnectionOutCallback),
                                         Bind(&BattleConnectionWatch::ReconnectCallback),
                                         Bind(&BattleConnectionWatch::OnRoomRefused));
}

void BattleConnectionWatch::AskWhoIsAway() {
    if (!Versus().IsWatcher()) return CheckEnemyRestart();
    Versus().IsPlayerInterrupted(Bind([this](const Json& reply) {
        if (TextAt(reply, "is_host_interrupted") == "1") OnWatchedPlayerLeft(NumberAt<uint32_t>(reply, "host"));
        if (TextAt(reply, "is_client_interrupted") == "1") OnWatchedPlayerLeft(NumberAt<uint32_t>(reply, "client"));
    }));
}

bool BattleConnectionWatch::IsSettled() const { return _scene.IsOver() || _scene.IsGivenUp(); }

void BattleConnectionWatch::ConnectionOutCallback() {
    if (_scene.IsGivenUp()) return;
    // After the end the result waits for the last moves to reach the room: the player is told why.
    _scene.OpenSystemMessage(SystemMessage::kDisconnectPlayer);
    if (_scene.IsOver()) return;
    _scene._canTouch = false;
    _scene._snapshotDisallow = true;
    _scene._resumeEventing = true;
    _scene._resumeJoined = false;
    _scene._wasAwayInTurn = true;
    if (!_scene.IsBooted()) return;

    if (_scene._selectedField) _scene._selectedField->PlayFrameIdle();
    _scene.TouchReset();
    if (!Battle().IsSceneState(BattleManager::SceneState::kPreparation)) Player(kMy).HandAlign();
}

void BattleConnectionWatch::ReconnectCallback() {
    _scene.CloseSystemMessage();
    if (_scene.IsOver()) return;
    _scene._canTouch = true;
    _scene._snapshotDisallow = false;
    _scene._resumeJoined = true;
    _scene._messages->CheckEffectiveWaitReceive();
}

void BattleConnectionWatch::OnRoomRefused() {
    // The server answers again but turns the way back into the room down: after its restart it no longer has the
    // room at all, and no retry brings it back. Its word on the battle ends the waiting.
    if (IsSettled()) return;
    Versus().AskVerdictOnRefusedRejoin(Bind([this](BattleRestartState verdict) {
        // Nobody is waited for any more: the server has let the battle go.
        _enemyInterruptRoutine.Stop();
        _scene.GiveUp(verdict);
    }));
}

void BattleConnectionWatch::OnPlayerLeft(uint32_t ownId) {
    if (ownId != Versus().GetUserOwnId() && ownId != Versus().GetEnemyOwnId()) return;
    Versus().InterruptEnemy(Bind([this](int limitCount) {
        // A reply that comes once the battle is settled has nobody left to wait for.
        if (!IsSettled() && limitCount >= 0 && Versus().IsEnemyInterrupt()) AwaitEnemy(limitCount);
    }));
}

void BattleConnectionWatch::AwaitEnemy(int limitCount) {
    _enemyInterruptRoutine.Stop();
    _enemyInterruptRoutine = _scene.StartRoutine(RestartLimitRoutine(limitCount));
}

Routine BattleConnectionWatch::RestartLimitRoutine(int limitCount) {
    Log::Info("相手が離脱したので{}秒待ちます！", limitCount);
    auto remaining = static_cast<float>(limitCount);
    do {
        co_await NextFrame();
        remaining -= RealTime::DeltaTime();
        if (IsSettled()) co_return;
        // The player learns at once that the battle waits for the other's return. In its own turn it may play on,
        // and what its moves bring to say comes first. With its own link out it hears from nobody, which its own
        // message says.
        if (Versus().IsConnectionOut()) continue;
        if (Battle().IsEnemyTurn() || _scene.GetSystemMessage() == SystemMessage::kNone) {
            _scene.OpenSystemMessage(SystemMessage::kDisconnectEnemy);
        }
    } while (remaining > 0);
    CheckEnemyRestart();
}

void BattleConnectionWatch::CheckEnemyRestart() {
    Versus().EnemyRestartCheck(Bind([this](const Json& reply) {
        if (IsSettled()) return;
        if (TextAt(reply, "enemy_restart") == "1") {
            if (_scene.GetSystemMessage() == SystemMessage::kDisconnectEnemy) _scene.CloseSystemMessage();
            return;
        }
        if (const int limitCount = NumberAt(reply, "limit_count"); limitCount > 0) {
            Versus().SetEnemyInterrupt(true);
            return AwaitEnemy(limitCount);
        }
        Versus().SendRestartLimit();
        _scene.ForfeitBy(kEnemy);
    }));
}

void BattleConnectionWatch::OnEnemyRestarted() {
    if (!Versus().IsEnemyInterrupt()) return;
    Versus().SetEnemyInterrupt(false);
    _enemyInterruptRoutine.Stop();
    _scene._messages->ResetReceivedMethod();
}

void BattleConnectionWatch::OnWatchedPlayerLeft(uint32_t ownId) {
    VersusManager::WatcherData* watcher = Versus().GetWatcherData();
    if (!watcher || !watcher->LeavePlayer(ownId) || _bothPlayerInterruptRoutine.IsRunning()) return;
    _bothPlayerInterruptRoutine = _scene.StartRoutine(BothPlayerRestartLimitRoutine());
}

Routine BattleConnectionWatch::BothPlayerRestartLimitRoutine() {
    Log::Info("両プレイヤーが離脱したので90秒待ちます！");
    for (float remaining = kBothPlayerRestartLimit; remaining > 0;) {
        co_await NextFrame();
        if (IsSettled()) co_return;
        // Players leave at the end of a battle that a watcher behind them is still playing: their moves still to come
        // decide it. Only with nothing left to play does the watcher wait for them.
        if (!Versus().HasMovesToReplay()) remaining -= RealTime::DeltaTime();
    }
    // Nobody is left to finish the battle that is being watched.
    _scene.ForfeitBy(kMy);
}

void BattleConnectionWatch::OnWatchedPlayerReturned(uint32_t ownId) {
    // Another spectator's arrival brings no player back.
    if (ownId != Versus().GetUserOwnId() && ownId != Versus().GetEnemyOwnId()) return;
    if (VersusManager::WatcherData* watcher = Versus().GetWatcherData()) watcher->ResumePlayer(ownId);
    _bothPlayerInterruptRoutine.Stop();
}

}  // namespace veltrune
