#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/battle_manager.h"
#include "battle/model/snapshot/record.h"
#include "battle/scene/battle_setup.h"
#include "framework/scene/scene_base.h"
#include "framework/switch_func.h"
#include "online/versus_manager.h"
#include "shared/support_define.h"

namespace veltrune {

class Anim2DPreparation;
class Anim2DResult;
class Battle2DUI;
class Battle3DUI;
class BattleClassButton;
class BattleConnectionWatch;
class BattleLogPopup;
class BattleMessageReceiver;
class CardMasterValue;
class EffectDetailUI;
class FBXDeckController;
class FBXTargetController;
class Field;
class FieldCardController;
class FieldCardDetail;
class FieldCharacterController;
class FieldController;
class ParticleBase;
class PlayerData;
class PreparationMainUI;
class SelectTargetEffect;
class TargetableUnit;
class TurnButton;
struct BattleSceneManagerSnapshot;
struct BoardPick;
struct EnemyBehaviorValue;
struct ResultCutinParam;
struct SupportTargetStatusMasterValue;

/// Runs a battle as a machine of phases, and turns the local player's touches into rule events.
///
/// Each phase registers its handlers in the tables below and has a source file of its own. The tutorial derives from
/// this class, and steers the same machine by replacing table entries and overriding the virtual operations.
class BattleSceneManager : public SceneBase,
                           public SwitchFunctionInterface<BattleManager::SceneState>,
                           public BattleSnapshotInterface<BattleSceneManagerSnapshot> {
public:
    using SceneState = BattleManager::SceneState;
    using Sides = std::vector<Ref<Field>>;

    static constexpr char kSceneName[] = "BattleScene";
    /// The scene's object, to which the opponent's messages are addressed.
    static constexpr char kObjectName[] = "SceneManager";
    static constexpr int kDrawCnt = 2;

    // Entering a battle: battle_scene_entry.cpp

    /// Without a seed, the rules' generator gives one.
    static void ReplaceSceneForSolo(BattleKind battleKind, uint32_t chapterId, std::vector<uint32_t> myDeckCardIds,
                                    std::vector<uint32_t> enemyDeckCardIds, uint32_t mySkinId, uint32_t enemySkinId,
                                    uint32_t mySleeveId, uint32_t enemySleeveId, uint32_t myMatId, uint32_t enemyMatId,
                                    SingleDifficult difficult, uint32_t enemyCommonAiID, uint32_t enemyClassAiID,
                                    uint32_t enemyAiStrengthID, std::optional<int32_t> seed = std::nullopt);
    static void ReplaceSceneForVersus(BattleKind battleKind, const VersusManager::MatchingResponseData& data);
    /// A test battle of the debug tools. With `myPlayer` the player plays the first deck against the computer's
    /// settings for the second; no computer plays the player's side yet, so without it nothing starts.
    static void ReplaceSceneForAI(std::vector<uint32_t> myDeckCardIds, std::vector<uint32_t> enemyDeckCardIds,
                                  uint32_t mySkinId, uint32_t enemySkinId, uint32_t mySleeveId, uint32_t enemySleeveId,
                                  uint32_t myMatId, uint32_t enemyMatId, uint32_t myCommonAiID, uint32_t myClassAiID,
                                  uint32_t myAiStrength, uint32_t enemyCommonAiID, uint32_t enemyClassAiID,
                                  uint32_t enemyAiStrength, bool myPlayer, bool useTutorial);
    /// The snapshot must have been loaded.
    static void ReplaceSceneForSnapshot(bool alreadyConnectRoom);
    /// With `scenarioStart`, the chapter's opening scenario plays first.
    static void ReplaceScene(bool scenarioStart);
    static bool IsRestartBattle() { return BattleSetup::Instance()._restartFlg; }

    static void SetBackKeyEnable(bool enable) { BattleSetup::Instance()._backKeyEnable = enable; }
    static bool GetBackKeyEnable() { return BattleSetup::Instance()._backKeyEnable; }
    /// Pushes an action for the back key or, given none, pops the last.
    static void SetBackKeyCallback(Action callback);

    BattleSceneManager();
    ~BattleSceneManager() override;

    /// Null in any other scene.
    static Ref<BattleSceneManager> Current();
    std::string GetSceneName() const override { return kSceneName; }
    void OnDestroy() override;

    // Phases: battle_scene_phases.cpp

    void AddStateFunction() override;
    /// Nothing leads out of the result.
    void ChangeState(SceneState state) override;
    /// Ends the battle now, unless it is over.
    void GotoForceResult(BattleResult state, bool isLeaveOfWatcher, bool isOwnRetire, bool isEnemyRetire);
    bool IsOver() const { return _startMethod.GetState() == SceneState::kResult; }
    /// The battle cannot go on and has no result to show here: the server's verdict on it is up.
    bool IsGivenUp() const { return _isGivenUp; }
    /// The server has settled the result, and its screen is up.
    bool HasResultScreen() const { return static_cast<bool>(_ssResult); }
    /// `kNone` until the battle is over.
    BattleResult GetResultState() const { return _resultState; }
    /// Whether the local player's turn waits for a move.
    bool IsWaitingForMove() const;

    // Targets: battle_scene_targets.cpp

    /// Whether the card has a valid target on those sides now. For each one, `callbackWithField` is given the slot
    /// and `callback` the object to light up. It needs no battle scene, and without `getRandom` it changes nothing.
    static bool CheckSupportSelectTarget(const Sides& targetField, const CardMasterValue& cardMaster, bool isCombo,
                                         const std::function<void(SceneObject)>& callback = nullptr,
                                         bool getRandom = true,
                                         const std::function<void(Ref<FieldController>)>& callbackWithField = nullptr);
    /// Dims the board but for the valid targets.
    bool PlaySupportSelectTarget(const Sides& targetField, const CardMasterValue& cardMaster, bool isCombo);
    bool PlaySupportSelectTarget(const Sides& targetField, uint32_t cardId, bool isCombo);
    void StopSupportSelectTarget();
    /// Moves the card that is being played out of the way of its targets.
    void MoveToTargetSelectCard(SupportTarget1 target);
    /// Says why a touched slot is no target; null stands for a unit that may not be chosen.
    void SelectNotSelectableField(Ref<FieldController> field);

    // Interruptions: battle_scene_resume.cpp

    void MakeToSnapshot(BattleSceneManagerSnapshot& snapshot) const override;
    bool SnapshotDisallow() const { return _snapshotDisallow; }
    void SetSnapshotDisallow(bool disallow) { _snapshotDisallow = disallow; }
    /// Messages that were held during an interruption are being replayed.
    bool ResumeEventing() const { return _resumeEventing; }
    bool ResumeJoinned() const { return _resumeJoined; }

    /// The opening exchange's countdown, in seconds; 0 when there is none.
    int GetHandChangeRemainingTime() const;
    void PauseHandChangeCount();
    void ResumeHandChangeCount();

protected:
    enum class ActiveMoveKind { kIdle = 0, kUse = 1, kScroll = 2 };

    // The scene's life: battle_scene_manager.cpp

    void SceneInitRequest() override;
    void SceneCacheProccess() override;
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override;
    void SceneAndroidBackKey() override;
    void SceneApplicationPause() override;
    void SceneApplicationQuit() override;
    virtual void OptionButtonCallback();
    virtual void BattleLogButtonCallback();

    // battle_scene_phases.cpp

    void SceneUpdate() override;
    void OnTouchBegan(Vec3 touchPos) override;
    void OnTouchKeep(float keepTime) override;
    void OnTouchMoved(Vec3 touchPos) override;
    void OnTouchEnded(Vec3 touchPos) override;
    void StartStartState();
    void StartTurnUpState();
    /// The turn's banner and voice, once the opponent's last card has been seen.
    Routine AnnounceTurn();
    virtual void StartDrawState();
    virtual bool CheckGoToResult();
    /// Ends the opponent's turn from this side, as the computer does.
    void RecieveSendTurnEnd() { _toEndFlg = true; }

    // The opening exchange: battle_scene_preparation.cpp

    static Ref<FBXDeckController> CreateDeck(PlayerCamp camp);
    void StartPreparationState();
    void UpdatePreparationState();
    void EndPreparation();
    void OnTouchBeganPreparation(Vec3 touchPos);
    void OnTouchMovedPreparation(Vec3 touchPos);
    void OnTouchEndedPreparation(Vec3 touchPos);
    void TryViewMainUI();
    void MoveToTradeArea(FieldCardController& card, int handIndex);
    void PreparationTouchCancel();
    virtual void CloseDetail();
    virtual void PreparationAgreeCallback();
    void PreparationEnd();
    void PreparationDecision();
    virtual void HandAlign();

    // The two turns: battle_scene_turns.cpp

    void StartActiveState();
    void UpdateActiveState();
    void EndActiveState();
    virtual void CheckTurnEnd();
    virtual void PlayAvailableUseCardParticle();
    void StopAvailableUseCardParticle();
    void PlayAvailableAttackParticle();
    void StopAvailableAttackParticle();
    void StartReceiveState() {}
    void UpdateReceiveState();
    void EndReceiveState();
    /// Carries out a decision of the computer after a moment; null ends its turn.
    void CallbackEnemyActionLottery(PlayerCamp camp, std::shared_ptr<const EnemyBehaviorValue> lotteryData);

    // Touches that act: battle_scene_input.cpp. The `bool`s say whether the release needs no more handling.

    void OnTouchBeganActiveState(Vec3 point);
    void OnTouchMovedActiveState(Vec3 point);
    void OnTouchEndedActiveState(Vec3 point);
    virtual bool OnTouchEndedActiveStateCharacter(Vec3 point);
    virtual bool OnTouchEndedSelectCard_ActiveState(bool isCombo, PlayerData& playerData);
    virtual bool OnTouchEndedCardForCharacter_ActiveState(bool isCombo, PlayerData& playerData);
    virtual bool OnTouchEndedCardForOthers_ActiveState(bool isCombo, PlayerData& playerData);

    // Touches that only look: battle_scene_inspection.cpp

    void OnTouchBeganReceiveState(Vec3 point);
    void OnTouchMovedReceiveState(Vec3 point);
    void OnTouchEndedReceiveState(Vec3 point);
    /// While the turn changes hands and cards are drawn.
    void OnTouchEndedTurnUpState(Vec3 point);
    virtual void ChangeHandViewActiveState();
    /// Lets go of whatever the touch held, except a button.
    void TouchReset();
    /// Also calms the board and lays the hand out.
    void FieldReset(PlayerData& playerData);

    // battle_scene_resume.cpp

    virtual void InitSnapshot();
    void SaveStateCommon();
    void StartResumeState();

    // The result: battle_scene_result.cpp

    void StartResultState();
    void OnTouchEndedResultState(Vec3 point);
    static void PlayResultBGM(BattleResult state);
    void BattleEnd();
    void ShutDownPlay();
    void ReportVersusResult(std::shared_ptr<ResultCutinParam> param);
    void ReportSoloResult(std::shared_ptr<ResultCutinParam> param);
    void ShowResult(std::shared_ptr<ResultCutinParam> param);
    void ShowNoResult();

    SwitchFunc<SceneState> _startMethod;
    SwitchFunc<SceneState> _updateMethod;
    SwitchFunc<SceneState> _endMethod;
    SwitchFunc<SceneState> _saveMethod;
    SwitchFuncParam1<SceneState, Vec3> _onTouchBeganMethod;
    SwitchFuncParam1<SceneState, Vec3> _onTouchMovedMethod;
    SwitchFuncParam1<SceneState, Vec3> _onTouchEndedMethod;
    SwitchFuncParam1<SceneState, float> _onTouchKeepMethod;

    Ref<Battle3DUI> _3dUI;
    Ref<Battle2DUI> _2dUI;
    Ref<BattleLogPopup> _battleLogPopup;
    int _maxBattleTurn = BattleManager::kGoToResultStateTurn;
    bool _canOpenOption = false;

    Ref<PreparationMainUI> _preparationUI;
    Ref<Anim2DPreparation> _ssPreparation;
    Ref<FieldCardController> _preparationSelectCard;
    Ref<FieldCardController> _preparationDetailCard;
    std::vector<int> _changeIndexList;
    /// Nothing until the opponent has decided.
    std::optional<std::vector<int>> _enemyChangeIndexList;

    /// The end of the turn has been asked for.
    bool _toEndFlg = false;
    /// A scene may greet the player's turn before its draw; the battle itself never does.
    bool _drawEndFlg = false;
    std::vector<Ref<FieldCardController>> _availableCardList;

    // What the touch holds
    Ref<FieldCardController> _selectedFieldCard;
    Ref<FieldCharacterController> _selectedFieldCharacter;
    /// The slot under the finger, if the held card or unit may go there.
    Ref<FieldController> _selectedField;
    Ref<BattleClassButton> _touchClassButton;
    Ref<TurnButton> _turnEndButton;

    Ref<Anim2DResult> _ssResult;
    BattleResult _resultState = BattleResult::kNone;
    bool _resultState_isLeaveOfWatcher = false;
    bool _resultState_isOwnRetire = false;
    bool _resultState_isEnemyRetire = false;

private:
    /// A message over the board sits above the result, which comes up beneath it, and above the hand.
    static constexpr int kMessageSortingOrder = 100;
    friend class BattleConnectionWatch;
    friend class BattleMessageReceiver;
    friend class CardPlay;
    friend class SupportCardPlay;
    friend class UnitCardPlay;

    // battle_scene_manager.cpp
    void InitPlayers();
    void CreateBoardHud();
    void CreateOverlay();
    static void PlayEmoteVoice(uint32_t skinId, uint32_t emotionKind);
    void AllowOptions();
    void OpenOptionPopup(bool backKey);
    void Retire();
    void OnChangedPlacedTrapCount(int16_t count);
    void Interrupt();

    // battle_scene_phases.cpp
    void BeginTurn();
    /// That side has retired or stayed away.
    void ForfeitBy(PlayerCamp camp);
    /// The other player made a move that the rules refuse: the battle ends as its breach.
    void OnRefusedMove(const std::string& why);
    /// The battle's room is gone, and with it the battle: nothing more is played, and the server's verdict is shown
    /// before the player goes home.
    void GiveUp(BattleRestartState verdict);
    void ShowVerdict(BattleRestartState verdict);
    void ShowEvolutionCountdown();

    // battle_scene_targets.cpp
    /// Holds a card up, above the mask.
    static void Present(FieldCardController& card, Vec3 position, float scale);
    bool OnValidateTargetable(const SupportTargetStatusMasterValue& master, const TargetableUnit& target) const;

    // battle_scene_preparation.cpp
    void DealOpeningHands();
    void OpenExchange();
    void PickOpeningCard(FieldCardController& card, Vec3 hitPoint);
    void ShowOpeningCardDetail();
    /// The decision was made elsewhere: by the watched player, or before an interruption.
    void ReplayOwnExchange(std::vector<int> changeIndexList);
    Routine PreparationEndForWatcher();

    // battle_scene_turns.cpp
    void RunActiveEvents(bool isTimeUp);
    void ReplayActiveState();
    void AwaitMove();
    void OnTimeUp();
    void RequestTurnEnd();
    void AdvanceOwnTurnEnd();
    void CancelChoice();
    void StopHighlights();
    void RefreshAvailableCards();
    void EndVanishedEnemysTurn();
    void AwaitEnemyMove();
    void CommitTurnEnd();
    void LeaveTurn();
    void PassTurn();

    // battle_scene_input.cpp
    void DragCard(Vec3 point);
    /// `isLetGo`: the card has just gone back to the hand, and the words must outlast the finger.
    void RefuseCard(const FieldCardController& card, bool isLetGo);
    void AimUnitCard(Vec3 point);
    void DragAttack(Vec3 point);
    bool TargetPlay(Vec3 startPos, Vec3 tipsPos);
    void MoveAttackFrame(Ref<FieldCharacterController> target);
    bool AvailableEvolution() const;
    void EvolutionTargetPlay(Vec3 tipsPos);
    /// Says why the class button let go at `point` evolves nothing.
    void RefuseEvolution(Vec3 point);
    void EvolutionCharacter();
    void Evolve(uint32_t evolutionCardId, int fieldIndex, int targetFieldIndex);
    void CloseEvolutionDetail();
    bool OnTouchEndedActiveStateCard(Vec3 point);
    bool PlayHeldCard(Vec3 point);

    // battle_scene_inspection.cpp
    void Hold(const BoardPick& pick);
    bool IsTouchSelectCollider() const;
    void OnTouchMovedActiveStateIdle(Vec3 point);
    void OnTouchMovedActiveStateScroll(Vec3 point);
    bool OpenTouchedTerm();
    bool CloseUntouchedDetail();
    bool ViewDeckNumber(Vec3 point);
    bool OpenHandCardDetail(Ref<FieldCardController> card);
    static void SendEndHandOperation();
    void ReleaseClassButton();
    void TapBoard(Vec3 point, const Action& shrinkHand);
    void OpenTalk();
    Routine OnHideOpponentTalkConfigView();

    // battle_scene_resume.cpp
    void SetSnapshotCommon();
    /// Saves, and tells the player when the save fails, once until one succeeds again.
    void SaveSnapshot(bool isFirst);
    void RestoreHud(PlayerCamp camp);
    Routine ResumeRoutine();
    void OnRoomJoined(SceneState firstState);

    std::unique_ptr<BattleMessageReceiver> _messages;
    std::unique_ptr<BattleConnectionWatch> _connection;
    Ref<ParticleBase> _placedTrapVFX;
    bool _canTouch = true;
    bool _finishedTransition = false;
    /// The application was paused before the curtain had opened.
    bool _isTransitionDisconnect = false;
    bool _snapshotDisallow = false;
    bool _isSaveFailureTold = false;
    /// The battle's first save, with what only it writes, has not been whole yet.
    bool _isFirstSaveOwed = false;
    bool _resumeEventing = false;
    bool _resumeJoined = false;

    /// By hand index: where the opening cards rest.
    std::map<int, Vec3> _preparationPosition;
    Vec3 _preparationDetailPosition{0};
    /// From the finger to the centre of the opening card that it holds.
    Vec3 _touchBuffer{0};
    float _cardPositionY = 0;
    bool _cardMoveFlg = false;
    std::string _enemyChangeRandomState;
    /// The local exchange is over, and the opponent's is awaited.
    bool _isTerminatePreparation = false;
    /// The local side has decided on its exchange.
    bool _isExchangeEnd = false;

    /// The turn-end supports are queued.
    bool _endFlg = false;
    bool _turnAbortFlg = false;
    bool _proxyEndFlg = false;
    /// The turn in which this side last ended the other's turn for it, the other being away.
    int _proxyEndedTurnCnt = -1;
    /// This side has been away since the turn began: its link was out, or it came back into the battle. Only then may
    /// the other end this side's turn before its time is up.
    bool _wasAwayInTurn = false;
    bool _isGivenUp = false;
    /// The finished battle's save could not be removed, and would be offered at the next start.
    bool _isFinishedSaveKept = false;
    /// The computer is thinking, or its decision has yet to be carried out.
    bool _lotteryRunFlg = false;
    /// Events have run since the last idle frame.
    bool _eventRunningFlg = false;
    bool _myEvolutionFlg = true;
    /// False while a unit card is on its way to its slot.
    bool _cardSelectedEnabled = true;
    /// Two targets are being chosen, and the played card must stay where it is.
    bool _characterSelecting = false;
    /// A chosen unit waits for its targets.
    bool _isSelectEventing = false;
    /// The unit card whose targets are being tested.
    Ref<FieldCardController> _workingCardController;

    Ref<FieldCardDetail> _selectedFieldCardDetail;
    Ref<EffectDetailUI> _selectedEffectDetail;
    /// The slot under the finger, if the held card or unit may not go there.
    Ref<FieldController> _couldNotSelectedField;
    /// The card of this touch that could not be played, to be explained again when the finger lets go.
    Ref<FieldCardController> _refusedCard;
    ActiveMoveKind _moveKind = ActiveMoveKind::kIdle;
    Vec3 _scrollPosition{0};
    /// The points that the dragged card has yet to pass.
    std::deque<Vec3> _movedPos;
    uint32_t _dragSound = 0;
    Ref<FBXTargetController> _target;
    Ref<FieldCharacterController> _frameAttackCharacter;
    std::vector<Ref<SelectTargetEffect>> _attackTargetList;
    std::vector<SceneObject> _selectedTargetList;
    Ref<FBXTargetController> _evolutionTarget;
    Ref<FieldController> _evolutionTargetField;
    Ref<FieldCardDetail> _evolutionTargetDetail;
};

}  // namespace veltrune
