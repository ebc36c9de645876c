/*
 * Sets up a tutorial battle and bends the ordinary battle scene to the current lesson.
 * ReplaceSceneForTutorial fills the shared BattleSetup and a new battle manager before it loads
 * the scene; the layout then puts the tutorial rows over the master data, and AddStateFunction
 * swaps the handlers of single phases. In the first two lessons the script plays the opponent and
 * decides when a turn may end, while the third keeps more of the ordinary rules. The result leads
 * to TutorialEnd, which removes the tutorial rows and leaves the scene.
 */
#include <algorithm>

#include "battle/ai/enemy_behavior_value.h"
#include "battle/ai/enemy_manager.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_2d_ui.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "battle/ui/field_card_detail.h"
#include "battle/ui/log/battle_log_popup.h"
#include "data/master/card_master.h"
#include "data/master/character_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/equipment_master.h"
#include "data/master/support_master.h"
#include "data/user/user_data.h"
#include "framework/framework.h"
#include "framework/game_utils.h"
#include "fx/cutin/anim2d_result.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/tutorial/battle/tutorial_battle_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "scenes/tutorial/tutorial_popups.h"
#include "sound/sound_manager.h"

namespace veltrune {

using namespace shorthands;

VELTRUNE_COMPONENT(TutorialBattleSceneManager);

namespace {

using enum TutorialProgress;
using SceneState = BattleManager::SceneState;

// Turn count at which the first two lessons go to the result; CheckGoToResult compares it for
// equality.
constexpr int kScriptedEndTurn = 2;
constexpr int kOptionSortingOrder = 100;

TutorialProgress NowProgress() { return TutorialManager::Instance().GetNowProgress(); }

/// The tutorial's rows stand in for the live ones while a lesson runs.
void OverwriteTutorialMasters() {
    CardMaster::Instance().OverwriteFromTutorialMaster();
    CharacterMaster::Instance().OverwriteFromTutorialMaster();
    EquipmentMaster::Instance().OverwriteFromTutorialMaster();
    SupportMaster::Instance().OverwriteFromTutorialMaster();
}

// Runs in TutorialEnd and again in OnDestroy, so every master here has to bear a second removal.
void RemoveTutorialMasters() {
    CardMaster::Instance().RemoveTutorialMaster();
    CharacterMaster::Instance().RemoveTutorialMaster();
    EquipmentMaster::Instance().RemoveTutorialMaster();
    SupportMaster::Instance().RemoveTutorialMaster();
}

/// The options show the lesson's number.
int ChapterNumber() {
    // Progress values other than the second and third battle count as lesson 1.
    switch (NowProgress()) {
        case kBattleSecond: return 2;
        case kBattleThird: return 3;
        default: return 1;
    }
}

/// Searches the hand from its newest card.
Ref<FieldCardController> LastCardWhere(const PlayerData& player, bool (FieldCardController::*matches)() const) {
    // Returns null when no card fits or the hand is empty; the callers log this and play nothing.
    for (int index = player.GetHandCount() - 1; index >= 0; --index) {
        const auto card = player.GetHand(index);
        if (card && ((*card).*matches)()) return card;
    }
    return nullptr;
}

}  // namespace

TutorialBattleSceneManager::TutorialBattleSceneManager() {
    // The second lesson greets the last turn before its draw.
    _drawEndFlg = true;
}

// Entry

void TutorialBattleSceneManager::ReplaceSceneForTutorial(std::vector<uint32_t> myDeckCardIds,
                                                         std::vector<uint32_t> enemyDeckCardIds, uint32_t mySkinId,
                                                         uint32_t enemySkinId, uint32_t mySleeveId,
                                                         uint32_t enemySleeveId, uint32_t myMatId, uint32_t enemyMatId,
                                                         bool firstTurn, uint32_t enemyCommonAiID,
                                                         uint32_t enemyClassAiID, uint32_t enemyAiStrength) {
    // An id without a row is accepted: the opponent then gets an empty name and, in the third
    // lesson, a default class.
    const auto enemySkin = LeaderSkinMaster::Instance().TryGetValue(enemySkinId);
    // Nothing of an earlier battle may show in this one, and no back-key action of a gone scene may stay.
    BattleSetup::DelInstance();
    FieldEventManager::DelInstance();
    BattleSetup& setup = BattleSetup::Instance();
    setup._restartFlg = false;

    if (NowProgress() == kBattleThird && !myDeckCardIds.empty()) {
        // The master deck's last card is always the second one drawn: the one that the lesson exchanges.
        const uint32_t exchanged = myDeckCardIds.back();
        myDeckCardIds.pop_back();
        GameUtils::Shuffle(myDeckCardIds);
        std::optional<uint32_t> first;
        if (!myDeckCardIds.empty()) {
            first = myDeckCardIds.back();
            myDeckCardIds.pop_back();
        }
        // Example: from A B C X, X is set aside and the rest shuffled to, say, B C A. A is taken
        // off as the first card, X and A are put back, giving B C X A, and the reversal makes it A
        // X C B. X is second whatever the shuffle did, provided that the deck has at least two
        // cards.
        myDeckCardIds.push_back(exchanged);
        if (first) myDeckCardIds.push_back(*first);
        std::ranges::reverse(myDeckCardIds);
        GameUtils::Shuffle(enemyDeckCardIds);
        // Only the third lesson sets up the computer's behaviour here; in the others the script
        // chooses the opponent's cards.
        EnemyManager::Instance().InitAiMasterData(kEnemy, enemySkin ? enemySkin->_class : CardClass{}, enemyCommonAiID,
                                                  enemyClassAiID, enemyAiStrength);
    }

    // The lists are moved from here, so ordering and shuffling have to be done before this point.
    setup._myCardIds = std::move(myDeckCardIds);
    setup._mySkinId = mySkinId;
    setup._enemyCardIds = std::move(enemyDeckCardIds);
    setup._enemySkinId = enemySkinId;
    setup._mySleeveId = mySleeveId;
    setup._enemySleeveId = enemySleeveId;
    setup._myMatId = myMatId;
    setup._enemyMatId = enemyMatId;
    setup._myName = UserData::Instance().GetValue()->_name;
    setup._enemyName = enemySkin ? enemySkin->_name : std::string();
    setup._firstCamp = firstTurn ? kMy : kEnemy;

    // The old manager goes first, so Init does not work on the state of an earlier battle.
    BattleManager::DelInstance();
    Battle().Init(BattleKind::kPractice, setup._firstCamp, setup._firstCamp, BattleManager::EnemyType::kNPC, 0,
                  SingleDifficult::kEasy);
    // A replay after watching a battle must not go on as a watcher.
    Versus().ResetWatcher();
    SceneBase::ReplaceScene(kSceneName);
}

// Lessons one and two stop at turn 2; everything else uses the ordinary limit.
int TutorialBattleSceneManager::TutorialEndTurn() {
    const TutorialProgress progress = NowProgress();
    return progress == kBattleFirst || progress == kBattleSecond ? kScriptedEndTurn
                                                                 : BattleManager::kGoToResultStateTurn;
}

bool TutorialBattleSceneManager::IsChapter(TutorialProgress progress) const { return NowProgress() == progress; }

bool TutorialBattleSceneManager::IsScripted() const { return IsChapter(kBattleFirst) || IsChapter(kBattleSecond); }

// Layout

void TutorialBattleSceneManager::CreateSceneLayout() {
    // Set before the base layout is built, so that the lesson's limit is already in place for
    // whatever reads it there.
    _maxBattleTurn = TutorialEndTurn();
    BattleSceneManager::CreateSceneLayout();
    OverwriteTutorialMasters();
    TakePlayers();

    switch (NowProgress()) {
        case kBattleThird: MakeNavigationEventCh3(); break;
        case kBattleSecond: MakeNavigationEventCh2(); break;
        case kBattleFirst: MakeNavigationEventCh1(); break;
        default: break;
    }
    // The scripted lessons drop the battle log, the class buttons and the talk function, as none
    // of them belongs to a prescribed move. The third lesson keeps them.
    if (IsScripted()) {
        Discard(_battleLogPopup);
        for (const PlayerCamp camp : kBothCamps) {
            if (const auto button = _3dUI->GetClassButton(camp)) button->SetCanPress(false);
        }
        _2dUI->SetEnableTalk(false);
    }
    SetBackKeyCallback(Bind(&TutorialBattleSceneManager::OnTutorialBackKey));
}

// The handlers here and in the inductions use these two without testing them, so they must be
// taken before the navigation events are made.
void TutorialBattleSceneManager::TakePlayers() {
    _myPlayerData = PlayerData::GetPlayerData(kMy);
    _enemyPlayerData = PlayerData::GetPlayerData(kEnemy);
}

void TutorialBattleSceneManager::OnTutorialBackKey() {
    // While the navigator is busy or options are closed, the back key opens the system window
    // instead. Past this test, OptionButtonCallback does not refuse.
    if (IsNavigationBusy() || !_canOpenOption) return CreateSystemWindow();
    OptionButtonCallback();
}

void TutorialBattleSceneManager::OnDestroy() {
    // A lesson left by any other way must not leave its rows behind.
    RemoveTutorialMasters();
    BattleSceneManager::OnDestroy();
}

// Phases

template <class Handler>
void TutorialBattleSceneManager::Replace(auto& table, SceneState state, Handler handler) {
    // The old handler is removed before the new one is added, so the state does not keep both. The
    // new one is bound to this scene, and the table must not be used after the scene is gone.
    table.Remove(state);
    table.Add(state, std::bind_front(handler, this));
}

void TutorialBattleSceneManager::AddStateFunction() {
    using enum SceneState;
    using Self = TutorialBattleSceneManager;
    // The base fills the tables first. In the other order its handlers would be added on top of
    // the tutorial's.
    BattleSceneManager::AddStateFunction();
    // These phases lose their save step, so a lesson does not store its progress as an ordinary
    // battle would.
    for (const SceneState state : {kPreparation, kStart, kDraw, kActive, kReceive, kResult}) _saveMethod.Remove(state);
    Replace(_updateMethod, kActive, &Self::UpdateActiveStateTutorial);
    Replace(_updateMethod, kReceive, &Self::UpdateReceiveStateTutorial);
    Replace(_onTouchBeganMethod, kActive, &Self::OnTouchBeganActiveStateTutorial);
    Replace(_onTouchMovedMethod, kActive, &Self::OnTouchMovedActiveStateTutorial);
    Replace(_onTouchEndedMethod, kActive, &Self::OnTouchEndedActiveStateTutorial);
    Replace(_startMethod, kResult, &Self::StartResultStateTutorial);

    // The replacements above hold for every lesson; these depend on the current one. A phase not
    // named here keeps its ordinary handler, such as the third lesson's touches during the
    // opponent's turn.
    switch (NowProgress()) {
        case kBattleThird:
            Replace(_startMethod, kPreparation, &Self::StartPreparationStateTutorialCh3);
            Replace(_onTouchMovedMethod, kPreparation, &Self::OnTouchMovedPreparationTutorialCh3);
            Replace(_onTouchEndedMethod, kPreparation, &Self::OnTouchEndedPreparationTutorialCh3);
            Replace(_startMethod, kStart, &Self::StartStartStateTutorialCh3);
            break;
        case kBattleSecond:
            Replace(_startMethod, kPreparation, &Self::StartPreparationStateTutorialCh2);
            Replace(_startMethod, kActive, &Self::StartActiveStateTutorialCh2);
            Replace(_startMethod, kReceive, &Self::StartReceiveStateTutorialCh2);
            Replace(_startMethod, kDraw, &Self::StartDrawStateTutorialCh2);
            Replace(_onTouchBeganMethod, kReceive, &Self::OnTouchBeganReceiveStateTutorial);
            break;
        case kBattleFirst:
            Replace(_startMethod, kPreparation, &Self::StartPreparationStateTutorialCh1);
            Replace(_startMethod, kActive, &Self::StartActiveStateTutorialCh1);
            Replace(_startMethod, kReceive, &Self::StartReceiveStateTutorialCh1);
            Replace(_onTouchBeganMethod, kReceive, &Self::OnTouchBeganReceiveStateTutorial);
            break;
        default: break;
    }
}

void TutorialBattleSceneManager::SetRegularStateFunction() {
    using enum SceneState;
    // Named through this class, which may take the address of what it inherits.
    using Self = TutorialBattleSceneManager;
    // Puts the ordinary handlers back for both updates and the own turn's touches.
    // NavigationCheckEventEnd is no longer called by the replaced updates, while the result phase
    // keeps its tutorial handler.
    Replace(_updateMethod, kActive, &Self::UpdateActiveState);
    Replace(_updateMethod, kReceive, &Self::UpdateReceiveState);
    Replace(_onTouchBeganMethod, kActive, &Self::OnTouchBeganActiveState);
    Replace(_onTouchMovedMethod, kActive, &Self::OnTouchMovedActiveState);
    Replace(_onTouchEndedMethod, kActive, &Self::OnTouchEndedActiveState);
}

void TutorialBattleSceneManager::ChangeState(SceneState state) {
    using enum SceneState;
    // Permission to end the turn does not carry over into the next phase;
    // NavigationInductionTurnEnd has to give it again.
    _tutorialEnd = false;
    // Options open during the own turn, and in the third lesson also during the draw and the
    // opponent's turn.
    const bool optionState = state == kActive || ((state == kDraw || state == kReceive) && IsChapter(kBattleThird));
    _canOpenOption = optionState;
    SetBackKeyEnable(_canOpenOption);
    // Comes before the base call, so inductions made by the new phase's start handler are not
    // cleared with the old ones.
    NavigationInductionClear();
    BattleSceneManager::ChangeState(state);
}

void TutorialBattleSceneManager::SceneUpdate() {
    if (!_navigationEvent || !_navigationEvent->IsEvent()) return BattleSceneManager::SceneUpdate();
    // A waiting section starts here, once the card detail that might cover it has been closed.
    if (_navigationEvent->IsWaiting()) {
        FieldCardDetail::Close();
        _navigationEvent->Start();
    }
    // While the navigator speaks, the phases and the rule events stand still.
}

void TutorialBattleSceneManager::UpdateActiveStateTutorial() {
    // A request to end the turn is dropped on each update until the script allows it.
    if (!_tutorialEnd) _toEndFlg = false;
    // The first allowed press runs the end action of the guided step and does not end the turn
    // itself. The field is emptied beforehand, so that action can set up another step. If it
    // raises _toEndFlg, UpdateActiveState below sees it in the same update.
    if (_inductionTurnEnd && _toEndFlg) {
        const Induction turnEnd = std::exchange(_inductionTurnEnd, nullptr);
        _toEndFlg = false;
        turnEnd->OnEnd();
    }
    UpdateActiveState();
    NavigationCheckEventEnd();
}

void TutorialBattleSceneManager::UpdateReceiveStateTutorial() {
    // The computer chooses nothing by itself: the script plays and ends the opponent's turn.
    if (Events().IsEvent() || _toEndFlg) UpdateReceiveState();
    NavigationCheckEventEnd();
}

void TutorialBattleSceneManager::OnTouchBeganReceiveStateTutorial(Vec3 point) {
    OnTouchBeganReceiveState(point);
    _touchClassButton = nullptr;
}

void TutorialBattleSceneManager::CheckTurnEnd() {
    if (IsChapter(kBattleThird)) return BattleSceneManager::CheckTurnEnd();
    // Before the script allows it, a press has no effect and makes no sound. Afterwards only the
    // flag is raised, and UpdateActiveStateTutorial acts on it.
    if (!_tutorialEnd) return;
    SoundManager::SoundEffectPlay(SoundEffectDefine::kTurnEndTouch);
    _toEndFlg = true;
}

// The scripted opponent

void TutorialBattleSceneManager::TutorialEnemyUseUnitCard(int fieldIndex, Action endCallback) {
    const auto card = LastCardWhere(*_enemyPlayerData, &FieldCardController::IsCharacter);
    if (!card) return Log::Error("enemy summon error!!!");
    // The opponent's slots follow the player's in the numbering, so a script may count them from
    // 0: index 3 becomes kFieldObjectMax + 3, while an index already in the upper range stays as
    // it is.
    TutorialEnemyUseCard(card, fieldIndex < Field::kFieldObjectMax ? fieldIndex + Field::kFieldObjectMax : fieldIndex,
                         std::move(endCallback));
}

void TutorialBattleSceneManager::TutorialEnemyUseSupportCard(int fieldIndex, Action endCallback) {
    const auto card = LastCardWhere(*_enemyPlayerData, &FieldCardController::IsSupport);
    if (!card) return Log::Error("enemy support error!!!");
    // The index is not shifted here, so a support card can be aimed at a slot on either side.
    TutorialEnemyUseCard(card, fieldIndex, std::move(endCallback));
}

void TutorialBattleSceneManager::TutorialEnemyUseCard(Ref<FieldCardController> card, int fieldIndex,
                                                      Action endCallback) {
    // A refused call returns silently, and endCallback is not run.
    if (!card || fieldIndex < 0 || card->GetPlayerCamp() == kMy) return;
    auto value = std::make_shared<EnemyBehaviorValue>(card);
    value->FieldIndex = fieldIndex;
    CallbackEnemyActionLottery(kEnemy, std::move(value));
    // An induction without source or slot, used to carry the callback: NavigationCheckEventEnd
    // runs it once the events of the card are over.
    _inductionSuccess = std::make_shared<InductionTarget>(nullptr, std::move(endCallback));
}

// The end

bool TutorialBattleSceneManager::CheckGoToResult() {
    if (IsChapter(kBattleThird)) return BattleSceneManager::CheckGoToResult();
    return Battle().GetTurnCnt() == TutorialEndTurn();
}

void TutorialBattleSceneManager::StartResultStateTutorial() {
    // The back key and touches are shut off first, so nothing can open over the result or act on
    // the finished battle.
    SetBackKeyCallback(nullptr);
    SetIsTouchActive(false);
    _2dUI->SetActive(false);
    FieldCardDetail::Close();

    // The scripted lessons are won in every case. The third compares souls: 3 against 2 wins, 2
    // against 3 loses, and 2 against 2 is a draw.
    BattleResult result = BattleResult::kWin;
    if (IsChapter(kBattleThird)) {
        const uint32_t mine = _myPlayerData->GetSoul();
        const uint32_t theirs = _enemyPlayerData->GetSoul();
        result = mine > theirs ? BattleResult::kWin : mine < theirs ? BattleResult::kLose : BattleResult::kDraw;
    }
    _resultState = result;
    PlayResultBGM(result);
    Anim2DTutorialResult::Create(result, _myPlayerData->GetDeckClass(), BattleSetup::Instance()._enemySkinId,
                                 Bind(&TutorialBattleSceneManager::EndResultTutorial));
}

void TutorialBattleSceneManager::EndResultTutorial() {
    // The first lesson has one more navigation section after the result and does not end at this
    // point.
    if (IsChapter(kBattleFirst)) return SetNavigationEventCh1(SectionCh1::kResult);
    TutorialEnd();
}

void TutorialBattleSceneManager::TutorialEnd() {
    // A skip and the end of the result may both ask; the step is finished once.
    if (std::exchange(_isLeaving, true)) return;
    RemoveTutorialMasters();
    // A lesson played by itself returns to the tutorial view on the home screen; otherwise the
    // tutorial goes on with its closing scenario.
    if (TutorialManager::Instance().IsStandalone()) {
        return HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kTutorial);
    }
    TutorialManager::Instance().StartEndScenario();
}

// Options and messages

void TutorialBattleSceneManager::OptionButtonCallback() {
    // Tested here as well because the button can be pressed without passing through the back-key
    // handler.
    if (IsNavigationBusy() || !_canOpenOption) return;
    const Ref<TutorialBattleOptionPopup> popup =
        TutorialBattleOptionPopup::Create(ChapterNumber(), _myPlayerData->GetSkinId(), _enemyPlayerData->GetSkinId());
    popup->SetSortingOrderAllChildren(kOptionSortingOrder);
    popup->SetSkipCallback(Bind(&TutorialBattleSceneManager::TutorialEnd));
    // The opening hand is drawn above all else, and would cover the popup.
    const bool isOpeningHand = Battle().IsSceneState(SceneState::kPreparation);
    // The phase was noted when the popup opened, so closing it restores the hand's layer only if
    // it was lowered below.
    popup->SetCloseEndCallback(Bind([this, isOpeningHand] {
        if (isOpeningHand) _myPlayerData->SetHandLayer(LayerKind::kDefault2);
        SetIsTouchActive(true);
    }));
    if (isOpeningHand) _myPlayerData->SetHandLayer(LayerKind::kDefault);
    // Touches stay off until the close callback above turns them on again.
    SetIsTouchActive(false, true);
    popup->Open();
}

void TutorialBattleSceneManager::BattleLogButtonCallback() {
    // The scripted lessons have discarded the log popup, so the button does nothing there.
    if (IsChapter(kBattleThird)) BattleSceneManager::BattleLogButtonCallback();
}

void TutorialBattleSceneManager::OpenSystemMessage(SystemMessage message) {
    // In the scripted lessons only the back-key notice gets through; other messages would
    // interrupt the navigator's guidance.
    if (message == SystemMessage::kNotUseAndroidBackKey || IsChapter(kBattleThird)) {
        BattleSceneManager::OpenSystemMessage(message);
    }
}

void TutorialBattleSceneManager::OpenSystemMessageSaying(SystemMessage message, const std::string& text) {
    if (IsChapter(kBattleThird)) BattleSceneManager::OpenSystemMessageSaying(message, text);
}

}  // namespace veltrune
