/*
 * Works out the computer opponent's answers on a worker thread and hands them to the callback that
 * came with the question. For an action, it lists what the hand, the units on the board and an
 * evolution allow, scores the candidates and keeps the worthwhile ones; the end step then picks
 * one by the strength in the setting. Settings are held per side, and the one in use is copied
 * before the work starts. The worker shares the manager's members, so they are filled before it is
 * started.
 */
#include "battle/ai/enemy_manager.h"

#include "battle/ai/ai_utils.h"
#include "battle/ai/behavior_lister.h"
#include "battle/ai/behavior_scorer.h"
#include "net/file_utils.h"
#include "net/thread_manager.h"

namespace veltrune {
namespace {

using DecisionType = BattleAiStrengthMasterValue::DecisionType;

constexpr auto kThread = ThreadManager::ThreadKind::kEnemyAI;
constexpr auto kFolder = FileUtils::FileType::kData;

// The enum's number is the key in the saved file, so renumbering the sides would mix up or lose
// saved settings.
std::string KeyOf(PlayerCamp camp) { return std::to_string(static_cast<int>(camp)); }

/// The place, among `count` distinct scores from the best down, of the one that is played.
std::optional<size_t> RankPlayed(DecisionType type, size_t count) {
    // With five distinct scores, kNormal plays the one at place 2 and kVeryEasy the one at place
    // 4. With a single score kVeryEasy gets none, which ends the turn. kHard and kEasy never
    // arrive here, as DecisionBehavior replaces them first.
    if (type == DecisionType::kVeryHard) return 0;
    if (type == DecisionType::kNormal) return count / 2;
    if (type == DecisionType::kVeryEasy && count >= 2) return count - 1;
    return std::nullopt;
}

}  // namespace

void EnemyManager::Cleanup() {
    // The worker uses this instance, so it has to go before the instance does.
    ThreadManager::Instance().RemoveThread(kThread);
    DelInstance();
}

void EnemyManager::AILog(const std::string& message) { Log::Info("<color=green>[AI]</color> {}", message); }

// Settings

AiSetting& EnemyManager::SettingOf(PlayerCamp camp) {
    for (auto& [side, setting] : _aiSetting) {
        if (side == camp) return setting;
    }
    // The reference lasts only until another side is added, since the vector may then move its
    // elements.
    return _aiSetting.emplace_back(camp, AiSetting()).second;
}

void EnemyManager::InitAiMasterData(PlayerCamp camp, CardClass cls, uint32_t commonAiID, uint32_t classAiID,
                                    uint32_t strengthID) {
    SettingOf(camp).SetAIID(commonAiID, classAiID, cls, strengthID);
}

// Only sides that already have a setting are prepared, so the settings must be entered or loaded
// first. One count of evolutions serves all sides and ends at the lowest remainder.
void EnemyManager::SetAiMasterData() {
    for (auto& [camp, setting] : _aiSetting) {
        setting.SetAIMaster();
        const PlayerData& player = *PlayerData::GetPlayerData(camp);
        _aiAnalysis[camp] = AIAnalysis::Create(player);
        // A resumed battle may have used some.
        _evolutionCnt = std::min(_evolutionCnt, BattleManager::kEvolutionCnt - player.GetEvolutionCount());
    }
}

EnemyManager::AiMasterID EnemyManager::GetAiMasterID(PlayerCamp camp) const {
    for (const auto& [side, setting] : _aiSetting) {
        if (side == camp) return {setting.CommonID, setting.ClassID, setting.StrengthID};
    }
    return {};
}

void EnemyManager::SetCurrentAiSetting(PlayerCamp camp) {
    SettingOf(camp).SetAIMaster();
    _currentAiSetting = SettingOf(camp);
}

void EnemyManager::SaveAIToFile() const {
    Json sides = Json::object();
    for (const auto& [camp, setting] : _aiSetting) {
        sides[KeyOf(camp)] = {{"0", std::to_string(setting.CommonID)},
                              {"1", std::to_string(setting.ClassID)},
                              {"2", std::to_string(setting.StrengthID)}};
    }
    FileUtils::SaveFromJson(rAzSaveFile, sides, kFolder);
}

void EnemyManager::LoadAIFromFile(CardClass enemyClass, CardClass myClass) {
    if (!FileUtils::IsFileExists(rAzSaveFile, kFolder)) return;
    const Json sides = ParseJson(FileUtils::Load(rAzSaveFile, kFolder).value_or("")).value_or(Json());
    for (const auto& [camp, cls] : {std::pair(PlayerCamp::kEnemy, enemyClass), {PlayerCamp::kMy, myClass}}) {
        std::vector<uint32_t> ids;
        // The ids are taken by position, so the keys "0", "1" and "2" must be read in that order.
        // An unreadable id ends the list, and a side with fewer than three keeps the setting that
        // it had.
        for (const Json& value : Member(sides, KeyOf(camp))) {
            const std::optional<uint32_t> id = TryParse<uint32_t>(TextOf(value));
            if (!id) break;
            ids.push_back(*id);
        }
        if (ids.size() >= 3) InitAiMasterData(camp, cls, ids[0], ids[1], ids[2]);
    }
}

void EnemyManager::DeleteAIFile() {
    if (FileUtils::IsFileExists(rAzSaveFile, kFolder)) FileUtils::DeleteFile(rAzSaveFile, kFolder);
}

// Questions

bool EnemyManager::CanStart() {
    return BattleManager::Instance().IsNPC() && !ThreadManager::Instance().IsAlive(kThread);
}

void EnemyManager::Reset() {
    // Not from the clock: a run without a window must repeat from its seed.
    _randomManager.SetSeed(Random::Cosmetic().Next());
    // _behaviorList is left to PrepareBehavior. The evolution count and flag stay, since they
    // outlast a single question.
    _availableHandList.clear();
    _handchangeCallback = nullptr;
    _handChangeList.clear();
    _behaviorCallback = nullptr;
}

void EnemyManager::StartAIFirstHandChange(DelegateAIFirstHandChange callback, PlayerCamp camp) {
    if (!CanStart()) return;
    Reset();
    _playerCamp = camp;
    _handchangeCallback = std::move(callback);
    ThreadManager::Instance().ThreadStart(
        kThread, [this] { LotteryAIFirstHandChange(); }, [this] { EndAIFirstHandChange(); });
}

// It keeps the first card of each kind.
void EnemyManager::LotteryAIFirstHandChange() {
    std::set<CardKind> held;
    for (int index = 0; const Ref<FieldCardController>& card : PlayerData::GetPlayerData(_playerCamp)->GetHandList()) {
        // For a hand of unit, support, unit, unit the answer is indexes 2 and 3.
        if (!held.insert(card->GetCardKind()).second) _handChangeList.push_back(index);
        ++index;
    }
}

// A copy goes out, so a callback that resets the manager does not empty the list it is reading.
void EnemyManager::EndAIFirstHandChange() { Call(_handchangeCallback, _playerCamp, std::vector(_handChangeList)); }

void EnemyManager::StartAIBehavior(DelegateAIBehavior callback, PlayerCamp camp) {
    if (!CanStart()) return;
    Reset();
    _behaviorCallback = std::move(callback);
    // This must follow Reset, which would clear the hand list filled here.
    PrepareBehavior(camp);
    ThreadManager::Instance().ThreadStart(kThread, [this] { LotteryAIBehavior(); }, [this] { EndAIBehavior(); });
}

// It fills the same lists as the worker, so it must not run beside one. It makes no choice and
// uses up no evolution.
std::vector<EnemyBehaviorValue> EnemyManager::RateBehaviors(PlayerCamp camp) {
    PrepareBehavior(camp);
    LotteryAIBehavior();
    return _behaviorList;
}

void EnemyManager::PrepareBehavior(PlayerCamp camp) {
    _playerCamp = camp;
    SetCurrentAiSetting(camp);
    _availableHandList = PlayerData::GetPlayerData(camp)->GetAvailableHand();
    _behaviorList.clear();
}

void EnemyManager::LotteryAIBehavior() {
    const PlayerData& player = *PlayerData::GetPlayerData(_playerCamp);
    const bool canEvolve =
        _evolutionCnt > 0 && BattleManager::Instance().GetTurnCnt() >= BattleManager::kAvailableRevolutionTurn;

    BehaviorLister lister(player);
    for (const Ref<FieldCardController>& card : _availableHandList) lister.SetUsePatternCard(card);
    for (const Ref<FieldController>& slot : Field::GetField(_playerCamp)->SelectFieldControllersWhereSummoned()) {
        lister.SetUsePatternFieldUnit(slot);
    }
    if (player.GetDeckClass() == CardClass::kLume && canEvolve && !_evoluted) lister.SetUsePatternEvolution();

    BehaviorList candidates = lister.TakeList();
    const BehaviorScorer scorer(player, _currentAiSetting, _aiAnalysis[_playerCamp], canEvolve);
    for (EnemyBehaviorValue& candidate : candidates) {
        // A stopped search leaves _behaviorList empty, as PrepareBehavior left it, because the
        // result is stored only at the end.
        if (ThreadManager::StopToken().stop_requested()) return;
        scorer.SetBehaviorPoint(candidate);
    }
    scorer.KeepWorthwhile(candidates);
    _behaviorList = std::move(candidates);
}

void EnemyManager::EndAIBehavior() {
    if (!_behaviorCallback) return;
    const Behavior result = DecisionBehavior();
    if (!result) {
        // No action means that the turn ends, so the next turn may evolve again.
        _evoluted = false;
    } else if (result->IsEvolution()) {
        _evoluted = true;
        --_evolutionCnt;
    }
    Call(_behaviorCallback, _playerCamp, result);
}

EnemyManager::Behavior EnemyManager::DecisionBehavior() {
    if (_behaviorList.empty()) return nullptr;
    std::vector<int> points;
    for (const EnemyBehaviorValue& candidate : _behaviorList) {
        // Comparing with the last score alone finds the distinct ones only because the list is
        // sorted, best first. Scores 9, 9, 5, 2 give 9, 5, 2, and kNormal then plays 5.
        if (points.empty() || points.back() != candidate.Point) points.push_back(candidate.Point);
    }

    // The strengths in between toss a coin between their neighbours.
    DecisionType type = _currentAiSetting.GetStrength().GetDecisionType();
    if (type == DecisionType::kHard || type == DecisionType::kEasy) {
        const DecisionType extreme = type == DecisionType::kHard ? DecisionType::kVeryHard : DecisionType::kVeryEasy;
        type = _randomManager.GetRange(0, 2) == 0 ? DecisionType::kNormal : extreme;
    }
    const std::optional<size_t> rank = RankPlayed(type, points.size());
    if (!rank) return nullptr;

    BehaviorList ties = _behaviorList;
    std::erase_if(ties, [&](const EnemyBehaviorValue& candidate) { return candidate.Point != points[*rank]; });
    _randomManager.Shuffle(ties);
    return std::make_shared<EnemyBehaviorValue>(ties.front());
}

}  // namespace veltrune
