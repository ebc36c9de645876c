#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "battle/ai/ai_setting.h"
#include "battle/ai/enemy_behavior_value.h"
#include "battle/ai/random_manager.h"
#include "battle/model/battle_manager.h"
#include "framework/singleton.h"

namespace veltrune {

/// The computer opponent. It answers two questions: which opening cards to exchange, and what to do next.
///
/// A question is worked out on a worker thread that reads the board without a lock, so the battle must stand still
/// until the answer has come or the worker has been removed.
class EnemyManager : public Singleton<EnemyManager> {
public:
    using Behavior = std::shared_ptr<const EnemyBehaviorValue>;
    using DelegateAIFirstHandChange = std::function<void(PlayerCamp camp, const std::vector<int>& handIndexes)>;
    /// Null ends the turn.
    using DelegateAIBehavior = std::function<void(PlayerCamp camp, Behavior behavior)>;

    struct AiMasterID {
        uint32_t commonAiID = 0;
        uint32_t classAiID = 0;
        uint32_t strengthID = 0;
    };

    static constexpr char rAzSaveFile[] = "Xv60pzwf426BF3veyPk041jwTOWIYZO8.jmb";

    /// Drops a running question, and starts afresh for the next battle.
    static void Cleanup();

    void InitAiMasterData(PlayerCamp camp, CardClass cls, uint32_t commonAiID, uint32_t classAiID, uint32_t strengthID);
    /// Once both players are set up.
    void SetAiMasterData();
    /// Zeros for a side without a setting.
    AiMasterID GetAiMasterID(PlayerCamp camp) const;

    // Ignored, without an answer, while another question runs and in a battle against a person.
    void StartAIFirstHandChange(DelegateAIFirstHandChange callback, PlayerCamp camp);
    void StartAIBehavior(DelegateAIBehavior callback, PlayerCamp camp);
    /// Forgets the last question. The worker must not be running.
    void Reset();

    /// The worthwhile actions of a side, best first, worked out on the calling thread.
    std::vector<EnemyBehaviorValue> RateBehaviors(PlayerCamp camp);

    // The settings' file lets a resumed battle go on with the same opponent.
    void SaveAIToFile() const;
    void LoadAIFromFile(CardClass enemyClass, CardClass myClass);
    static void DeleteAIFile();

    /// Writes a line about the AI to the log. Nothing in the AI calls it: it is there for whoever debugs it.
    static void AILog(const std::string& message);

private:
    AiSetting& SettingOf(PlayerCamp camp);
    static bool CanStart();
    void SetCurrentAiSetting(PlayerCamp camp);
    void PrepareBehavior(PlayerCamp camp);
    void LotteryAIFirstHandChange();
    void EndAIFirstHandChange();
    void LotteryAIBehavior();
    void EndAIBehavior();
    Behavior DecisionBehavior();

    RandomManager _randomManager;
    PlayerCamp _playerCamp = PlayerCamp::kEnemy;
    DelegateAIFirstHandChange _handchangeCallback;
    std::vector<int> _handChangeList;
    DelegateAIBehavior _behaviorCallback;
    /// In the order of their creation.
    std::vector<std::pair<PlayerCamp, AiSetting>> _aiSetting;
    AiSetting _currentAiSetting;
    std::map<PlayerCamp, AIAnalysis> _aiAnalysis;
    std::vector<EnemyBehaviorValue> _behaviorList;
    std::vector<Ref<FieldCardController>> _availableHandList;
    /// The evolutions that are left for this battle.
    int _evolutionCnt = BattleManager::kEvolutionCnt;
    /// Whether a unit has evolved in this turn.
    bool _evoluted = false;
};

}  // namespace veltrune
