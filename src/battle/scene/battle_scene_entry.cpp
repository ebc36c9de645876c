/*
 * Starts a battle from a solo request, a practice request, a matching result or a saved snapshot.
 * Each way in that goes ahead fills a fresh BattleSetup, puts the shared random generator into a
 * known state, initialises Battle() and ends in ReplaceScene, which may play a story scenario
 * before the battle scene. The order matters: FreshSetup deletes the old singletons, so the set-up
 * must be filled after it, and the generator must be set before anything is drawn for the battle.
 * MakeToSnapshot writes the record that ReplaceSceneForSnapshot later reads back.
 */
#include <stdexcept>

#include "battle/ai/enemy_manager.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/story_master.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "engine/core/random.h"
#include "framework/game_utils.h"
#include "scenes/story/scenario_scene_manager.h"

namespace veltrune {

using namespace shorthands;

namespace {

using EnemyType = BattleManager::EnemyType;

/// Nothing of an earlier battle may show in this one.
BattleSetup& FreshSetup() {
    // The reference is taken after the deletions because one taken earlier would refer to the
    // deleted set-up.
    BattleSetup::DelInstance();
    BattleManager::DelInstance();
    FieldEventManager::DelInstance();
    return BattleSetup::Instance();
}

/// From the rules' own generator, which the launch seeds: a game started with the same seed plays the same battles.
int32_t NextSeed() { return static_cast<int32_t>(Random::Shared().Next()); }

// Throws for an unknown id instead of returning null, so callers use the result without a check.
LeaderSkinMasterValue::Ptr Skin(uint32_t skinId) {
    const auto skin = LeaderSkinMaster::Instance().TryGetValue(skinId);
    if (!skin) throw std::out_of_range(fmt::format("no leader skin {}", skinId));
    return skin;
}

/// The set-up and its record have these fields in common.
template <class From, class To>
void CopySetup(const From& from, To& to) {
    // Runs in both directions, from record to set-up on resuming and from set-up to record on
    // saving, so a field added here must exist under the same name in both types. _firstCamp,
    // _restartFlg and _alreadyConnectRoom are not copied; ReplaceSceneForSnapshot sets them
    // itself.
    to._randomSeed = from._randomSeed;
    to._chapterId = from._chapterId;
    to._eventId = from._eventId;
    to._backgroundClass = from._backgroundClass;
    to._myCardIds = from._myCardIds;
    to._mySkinId = from._mySkinId;
    to._mySleeveId = from._mySleeveId;
    to._myMatId = from._myMatId;
    to._myName = from._myName;
    to._enemyCardIds = from._enemyCardIds;
    to._enemySkinId = from._enemySkinId;
    to._enemySleeveId = from._enemySleeveId;
    to._enemyMatId = from._enemyMatId;
    to._enemyName = from._enemyName;
    to._enemyRankId = from._enemyRankId;
    to._enemyWinCnt = from._enemyWinCnt;
}

}  // namespace

void BattleSceneManager::ReplaceSceneForSolo(BattleKind battleKind, uint32_t chapterId,
                                             std::vector<uint32_t> myDeckCardIds,
                                             std::vector<uint32_t> enemyDeckCardIds, uint32_t mySkinId,
                                             uint32_t enemySkinId, uint32_t mySleeveId, uint32_t enemySleeveId,
                                             uint32_t myMatId, uint32_t enemyMatId, SingleDifficult difficult,
                                             uint32_t enemyCommonAiID, uint32_t enemyClassAiID,
                                             uint32_t enemyAiStrengthID, std::optional<int32_t> seed) {
    // Looked up before FreshSetup because it can throw: an unknown enemy skin then leaves the
    // current battle's singletons in place.
    const auto enemySkin = Skin(enemySkinId);
    BattleSetup& setup = FreshSetup();
    // value_or evaluates its argument in either case, so NextSeed draws a number even when a seed
    // is passed. That does not disturb the result, as the generator is seeded again below before
    // the shuffles.
    setup._randomSeed = seed.value_or(NextSeed());
    setup._chapterId = chapterId;
    setup._myCardIds = std::move(myDeckCardIds);
    setup._mySkinId = mySkinId;
    setup._mySleeveId = mySleeveId;
    setup._myMatId = myMatId;
    setup._myName = UserData::Instance().GetValue()->_name;
    setup._enemyCardIds = std::move(enemyDeckCardIds);
    setup._enemySkinId = enemySkinId;
    setup._enemySleeveId = enemySleeveId;
    setup._enemyMatId = enemyMatId;
    setup._enemyName = enemySkin->_name;

    // From here the order of draws is part of what a seed means: own deck, enemy deck, then who
    // goes first. A draw added or moved between them gives a different battle for the same seed.
    Random::Shared().Seed(setup._randomSeed);
    GameUtils::Shuffle(setup._myCardIds);
    GameUtils::Shuffle(setup._enemyCardIds);
    setup._firstCamp = Random::Shared().Range(0, 2) == 1 ? kMy : kEnemy;

    // The camp is passed twice because Init takes both the first player and the camp whose turn it
    // is. In a new battle they are the same and the turn count is 0; a resumed battle passes its
    // recorded values.
    Battle().Init(battleKind, setup._firstCamp, setup._firstCamp, EnemyType::kNPC, 0, difficult);
    EnemyManager::Instance().InitAiMasterData(kEnemy, enemySkin->_class, enemyCommonAiID, enemyClassAiID,
                                              enemyAiStrengthID);
    Versus().ResetWatcher();
    ReplaceScene(true);
}

void BattleSceneManager::ReplaceSceneForAI(std::vector<uint32_t> myDeckCardIds, std::vector<uint32_t> enemyDeckCardIds,
                                           uint32_t mySkinId, uint32_t enemySkinId, uint32_t mySleeveId,
                                           uint32_t enemySleeveId, uint32_t myMatId, uint32_t enemyMatId,
                                           uint32_t myCommonAiID, uint32_t myClassAiID, uint32_t myAiStrength,
                                           uint32_t enemyCommonAiID, uint32_t enemyClassAiID, uint32_t enemyAiStrength,
                                           bool myPlayer, bool useTutorial) {
    // With myPlayer false no battle starts, and the current set-up is left as it is.
    if (!myPlayer) return;
    // Chapter id 0 makes ReplaceScene skip the scenario, and as no seed is passed a new one is
    // drawn.
    ReplaceSceneForSolo(BattleKind::kPractice, 0, std::move(myDeckCardIds), std::move(enemyDeckCardIds), mySkinId,
                        enemySkinId, mySleeveId, enemySleeveId, myMatId, enemyMatId, SingleDifficult::kEasy,
                        enemyCommonAiID, enemyClassAiID, enemyAiStrength);
}

// Unlike a solo battle, nothing is drawn or shuffled here: the seed, the first player and both
// decks come from the matching data.
void BattleSceneManager::ReplaceSceneForVersus(BattleKind battleKind, const VersusManager::MatchingResponseData& data) {
    const bool mayLackCards = Versus().IsWatcher() || battleKind == BattleKind::kEvent;
    Versus().BeginBattle();
    BattleSetup& setup = FreshSetup();
    setup._randomSeed = data._randomSeed;
    setup._eventId = data._eventId;
    setup._firstCamp = data._firstFlg ? kMy : kEnemy;
    // A watcher or an event battle reads the own deck through GetCardIds, the same call that is
    // used for the enemy's deck; other battles use GetBattleCardIds.
    setup._myCardIds = mayLackCards ? data._myDeckData->GetCardIds() : data._myDeckData->GetBattleCardIds();
    setup._mySkinId = data._mySkinId;
    setup._mySleeveId = data._myDeckData->_sleeveId;
    setup._myMatId = data._myDeckData->_matId;
    setup._myName = data._myName;
    setup._enemyCardIds = data._enemyDeckData->GetCardIds();
    setup._enemySkinId = data._enemySkinId;
    setup._enemySleeveId = data._enemyDeckData->_sleeveId;
    setup._enemyMatId = data._enemyDeckData->_matId;
    setup._enemyName = data._enemyName;
    setup._enemyRankId = data._enemyRankId;
    setup._enemyWinCnt = data._enemyWinCnt;

    Random::Shared().Seed(setup._randomSeed);
    Battle().Init(battleKind, setup._firstCamp, setup._firstCamp, EnemyType::kUser, 0, SingleDifficult::kEasy);
    Battle().SetEventId(data._eventId);
    ReplaceScene(true);
}

void BattleSceneManager::ReplaceSceneForSnapshot(bool alreadyConnectRoom) {
    const BattleSnapshotManager& snapshots = BattleSnapshotManager::Instance();
    const BattleSceneManagerSnapshot* scene = snapshots.GetBattleSceneManagerSnapshot();
    const BattleManagerSnapshot* battle = snapshots.GetBattleManagerSnapshot();
    // Checked before FreshSetup, so a failed resume does not delete the current battle. The two
    // pointers stay in use afterwards, which works because the snapshot manager is not among the
    // singletons that FreshSetup deletes.
    if (!scene || !battle) throw std::logic_error("there is no battle to resume");

    BattleSetup& setup = FreshSetup();
    CopySetup(*scene, setup);
    setup._restartFlg = true;
    setup._alreadyConnectRoom = alreadyConnectRoom;
    // Taken from the battle's record, since CopySetup does not carry it.
    setup._firstCamp = battle->_firstPlayerCamp;
    // Restores the generator's state rather than seeding it, so draws go on from where they stood
    // at saving. Seeding with _randomSeed would repeat the draws from the start of the battle. The
    // decks are not shuffled again either, as the record holds them in the order the set-up had.
    Random::Shared().SetState(scene->_randomState);

    Versus().BeginBattle();
    Versus().SetUserOwnId(battle->_userOwnId);
    Versus().SetEnemyOwnId(battle->_enemyOwnId);
    Versus().ResetWatcher();
    // The id is 0 when the snapshot names nobody being watched.
    Versus().MakeWathcerData(BattleSnapshotManager::TryGetWatchingOwnId().value_or(0));
    Battle().Init(battle->_battleKind, battle->_firstPlayerCamp, battle->_playerCamp,
                  static_cast<EnemyType>(battle->_enemyType), battle->_turnCnt, battle->_difficult);
    Battle().SetNextThinkTime(BattleSnapshotManager::GetThinkTime());
    Battle().SetEventId(setup._eventId);
    // A new solo battle sets up its AI from master data; a resumed one loads it from file instead,
    // and a battle against a user needs neither.
    if (Battle().IsNPC()) EnemyManager::Instance().LoadAIFromFile(Skin(setup._enemySkinId)->_class, CardClass::kSev);
    // False keeps the chapter's opening scenario from playing a second time.
    ReplaceScene(false);
}

void BattleSceneManager::ReplaceScene(bool scenarioStart) {
    // Either called at once or handed to the scenario scene as its callback, so both paths reach
    // the battle through the same step.
    const auto enter = [] { SceneBase::ReplaceScene(kSceneName); };
    const uint32_t chapterId = BattleSetup::Instance()._chapterId;
    const auto chapter = scenarioStart && chapterId != 0 ? ChapterMaster::Instance().TryGetValue(chapterId) : nullptr;
    // No chapter, an unknown chapter id and a chapter whose start scenario is 0 all lead straight
    // into the battle.
    if (!chapter || chapter->_startScenarioId == 0) return enter();
    ScenarioSceneManager::ReplaceScene(chapter->_startScenarioId, enter, nullptr, false);
}

void BattleSceneManager::MakeToSnapshot(BattleSceneManagerSnapshot& snapshot) const {
    CopySetup(BattleSetup::Instance(), snapshot);
    // Must be the state at the moment of saving, because the resumed battle continues drawing from
    // it.
    snapshot._randomState = Random::Shared().State();
}

}  // namespace veltrune
