#pragma once

#include <cstdint>

#include "battle/model/snapshot/record.h"
#include "engine/core/ref.h"
#include "framework/singleton.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"

namespace veltrune {

class TimeUpParticle;
struct BattleManagerSnapshot;

/// What holds for a whole battle: its kind, whose turn it is and how long that turn has lasted.
/// Every battle's set-up makes it anew.
class BattleManager final : public Singleton<BattleManager>, public BattleSnapshotInterface<BattleManagerSnapshot> {
public:
    using PlayerCamp = veltrune::PlayerCamp;
    enum class EnemyType { kNPC = 0, kUser = 1 };
    enum class SceneState {
        kNone = 0,
        kPreparation = 1,
        kStart = 2,
        kTurnUp = 3,
        kDraw = 4,
        kActive = 5,
        kReceive = 6,
        kResult = 7,
        kResume = 8,
    };

    static constexpr int kGoToResultStateTurn = 7;
    /// From this displayed turn on, the music follows the difference in soul.
    static constexpr int kFinalStageTurn = 5;
    static constexpr int kEvolutionCnt = 3;
    static constexpr int kAvailableRevolutionTurn = 3;
    // Seconds: a turn against another player, and what is left of it when the warning appears and speeds up.
    static constexpr float kThinkTimeMax = 90;
    static constexpr float kTimeUpParticleTime = 22;
    static constexpr float kTimeUpParticleSpeedUpTime = 15;

    void Init(BattleKind battleKind, PlayerCamp firstPlayerCamp, PlayerCamp playerCamp, EnemyType enemyType,
              int turnCnt, SingleDifficult difficult);

    BattleKind GetBattleKind() const { return _battleKind; }
    SingleDifficult GetDifficult() const { return _difficult; }
    uint32_t GetEventId() const { return _eventId; }
    void SetEventId(uint32_t eventId) { _eventId = eventId; }
    bool IsUser() const { return _enemyType == EnemyType::kUser; }
    bool IsNPC() const { return _enemyType == EnemyType::kNPC; }

    SceneState GetSceneState() const { return _sceneState; }
    void SetSceneState(SceneState state) { _sceneState = state; }
    bool IsSceneState(SceneState state) const { return _sceneState == state; }

    PlayerCamp GetNowPlayerCamp() const { return _playerCamp; }
    PlayerCamp GetFirstPlayerCamp() const { return _firstPlayerCamp; }
    /// The side that is not on turn.
    PlayerCamp GetReceivePlayerCamp() const { return OtherCamp(_playerCamp); }
    static PlayerCamp GetReceivePlayerCamp(PlayerCamp camp) { return OtherCamp(camp); }
    bool IsMyTurn() const { return _playerCamp == PlayerCamp::kMy; }
    bool IsEnemyTurn() const { return _playerCamp == PlayerCamp::kEnemy; }
    bool IsFirstPlayerTurn() const { return _playerCamp == _firstPlayerCamp; }
    /// 0 during each side's first turn.
    int GetTurnCnt() const { return _turnCnt; }
    bool IsFirstTurn() const { return _turnCnt == 0; }

    void TurnStart();
    /// Passes the turn.
    void TurnEnd();

    float GetThinkTime() const { return _thinkTime; }
    /// The time that an interrupted turn had used.
    void SetNextThinkTime(float seconds) { _nextThinkTime = seconds; }
    /// Hands that time to the running turn, for a resume that does not pass through `TurnStart`.
    void ResumeThinkTime();
    /// These advance the think time by one frame. Turns against the computer never run out.
    bool IsEndTime();
    bool IsEndTimeToEnemy();
    void EndTimeUpParticle();

    void MakeToSnapshot(BattleManagerSnapshot& snapshot) const override;

private:
    void UpdateTimeUpParticle(float remaining);

    BattleKind _battleKind = BattleKind::kStory;
    SingleDifficult _difficult = SingleDifficult::kEasy;
    SceneState _sceneState = SceneState::kStart;
    EnemyType _enemyType = EnemyType::kNPC;
    PlayerCamp _playerCamp = PlayerCamp::kMy;
    PlayerCamp _firstPlayerCamp = PlayerCamp::kMy;
    int _turnCnt = 0;
    float _thinkTime = 0;
    float _nextThinkTime = 0;
    Ref<TimeUpParticle> _timeUpParticle;
    uint32_t _eventId = 0;
};

}  // namespace veltrune
