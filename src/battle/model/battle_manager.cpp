/*
 * Tracks whose turn it is and runs the clock of that turn. TurnEnd passes the turn and TurnStart
 * loads the clock. After that, IsEndTime and IsEndTimeToEnemy advance one shared think time, each
 * only during its own side's turn, so each should be called once per frame. The local side's clock
 * also drives the warning particle and saves itself regularly for a resume.
 */
#include "battle/model/battle_manager.h"

#include <cmath>
#include <utility>

#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/model/snapshot/battle_snapshots.h"
#include "engine/core/real_time.h"
#include "fx/particle/time_up_particle.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

constexpr float kThinkTimeSaveInterval = 5;

}  // namespace

void BattleManager::Init(BattleKind battleKind, PlayerCamp firstPlayerCamp, PlayerCamp playerCamp, EnemyType enemyType,
                         int turnCnt, SingleDifficult difficult) {
    _battleKind = battleKind;
    _firstPlayerCamp = firstPlayerCamp;
    _playerCamp = playerCamp;
    _enemyType = enemyType;
    _turnCnt = turnCnt;
    _difficult = difficult;
}

void BattleManager::TurnStart() {
    ResumeThinkTime();
    BattleSnapshotManager::Instance().SetThinkTime(0);
}

void BattleManager::TurnEnd() {
    _playerCamp = OtherCamp(_playerCamp);
    // The camp has already changed here, so the count rises only when play returns to the first
    // player: both sides play turn 0, then both play turn 1.
    if (IsFirstPlayerTurn()) ++_turnCnt;
    EndTimeUpParticle();
}

// Taking the saved time also clears it, so it counts for one turn only and later turns start from
// 0.
void BattleManager::ResumeThinkTime() { _thinkTime = std::exchange(_nextThinkTime, 0); }

bool BattleManager::IsEndTime() {
    if (!IsUser() || !IsMyTurn()) return false;
    // The time that really passed: both sides count the same turn, and a side whose process stalled must not fall
    // behind the other's count by the stall.
    const float elapsed = RealTime::DeltaTime();
    _thinkTime += elapsed;
    UpdateTimeUpParticle(kThinkTimeMax - _thinkTime);
    // True on the frame that crosses a multiple of the interval. With frames of 0.02, a time of
    // 10.01 leaves 0.01 and saves, while 10.03 leaves 0.03 and does not.
    if (std::fmod(_thinkTime, kThinkTimeSaveInterval) <= elapsed) {
        BattleSnapshotManager::Instance().SetThinkTime(_thinkTime);
    }
    return _thinkTime >= kThinkTimeMax;
}

bool BattleManager::IsEndTimeToEnemy() {
    if (!IsUser() || !IsEnemyTurn()) return false;
    _thinkTime += RealTime::DeltaTime();
    return _thinkTime >= kThinkTimeMax;
}

void BattleManager::UpdateTimeUpParticle(float remaining) {
    if (remaining >= kTimeUpParticleTime) return;
    if (!_timeUpParticle) {
        _timeUpParticle = TimeUpParticle::Create();
        // A resumed turn may begin inside the warning period, so the particle skips ahead: with 11
        // seconds left it starts at (22 - 11) / 22, halfway through.
        _timeUpParticle->PlayFromSimulate((kTimeUpParticleTime - remaining) / kTimeUpParticleTime);
    } else if (remaining < kTimeUpParticleSpeedUpTime && !_timeUpParticle->IsSpeedUp()) {
        _timeUpParticle->SpeedUp();
    }
}

void BattleManager::EndTimeUpParticle() {
    // The member is emptied first, so a second call does nothing and the next turn can create a
    // new particle.
    if (const Ref<TimeUpParticle> warning = std::exchange(_timeUpParticle, nullptr)) warning->DestroyParticle();
}

void BattleManager::MakeToSnapshot(BattleManagerSnapshot& snapshot) const {
    snapshot._userOwnId = VersusManager::Instance().GetUserOwnId();
    snapshot._enemyOwnId = VersusManager::Instance().GetEnemyOwnId();
    snapshot._battleKind = _battleKind;
    snapshot._sceneState = static_cast<int>(_sceneState);
    snapshot._enemyType = static_cast<int>(_enemyType);
    snapshot._playerCamp = _playerCamp;
    snapshot._firstPlayerCamp = _firstPlayerCamp;
    snapshot._turnCnt = _turnCnt;
    snapshot._difficult = _difficult;
}

}  // namespace veltrune
