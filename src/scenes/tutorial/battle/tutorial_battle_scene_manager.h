#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "battle/scene/battle_scene_manager.h"
#include "scenes/tutorial/navigator/navigation_event.h"

namespace veltrune {

class FBXDeckController;
class FieldCardController;
class FieldCharacterController;
class FieldController;
class MarkGuide;
class SlideGuide;
class SpriteWidget;
class Anim2DTutorialTap;
class PlayerData;

/// The three lessons of the tutorial, on the battle scene's own machine. The navigator speaks between the moves,
/// and only the move that it asks for gets through; the third lesson is a real battle against the computer.
///
/// Which lesson runs is asked of the tutorial's progress each time. Sources: tutorial_battle_scene.cpp (entry, phases,
/// result), tutorial_battle_induction.cpp (which touches pass), tutorial_battle_spotlights.cpp (what is shown),
/// and tutorial_battle_ch1/ch2/ch3.cpp (the three scripts).
class TutorialBattleSceneManager : public BattleSceneManager {
public:
    static constexpr char kSceneName[] = "TutorialBattleScene";

    /// Board slots of the first lesson.
    struct TutorialBattleCh1 {
        static constexpr int kMyFirstSummonFieldId = 1;
        static constexpr int kMySecondSummonFieldId = 2;
        static constexpr int kEnemyFirstSummonFieldId = 9;
        static constexpr int kEnemySecondSummonFieldId = 10;
        /// The slot that the player's attack frees.
        static constexpr int kEnemyThirdSummonFieldId = 9;
    };
    /// Board slots of the second lesson.
    struct TutorialBattleCh2 {
        static constexpr int kEnemyFirstSummonFieldId = 10;
        /// The unit that draws every attack.
        static constexpr int kEnemySecondSummonFieldId = 8;
        static constexpr int kEnemyThirdSummonFieldId = 9;
        static constexpr int kMyFirstSummonFieldId = 4;
        /// The unit that may attack at once.
        static constexpr int kMySecondSummonFieldId = 6;
    };

    /// One move that the player may make: this source onto that slot, these targets, this choice, or the turn end.
    /// The list and up to three fields of the scene hold it, and it is cleared from within its own callbacks.
    class InductionTarget : public std::enable_shared_from_this<InductionTarget> {
    public:
        InductionTarget(Ref<FieldCardController> card, Ref<FieldController> slot, Action success, Action end);
        InductionTarget(Ref<FieldCardController> card, Action success, Action end);
        InductionTarget(Ref<FieldCharacterController> unit, Ref<FieldController> slot, Action success, Action end);
        InductionTarget(Action success, Action end);

        void SetDummy(SceneObject dummy) { _dummy = dummy; }
        /// With none given: whether no dummy is set.
        bool IsDummy(const SceneObject& sceneObject) const;
        bool HasDummy() const { return static_cast<bool>(_dummy); }
        /// `pos` is the touch in the board's world.
        bool IsDummyHit(Vec3 pos) const;
        void SetTarget(SceneObject target);
        bool IsTarget(const SceneObject& sceneObject) const;
        /// Whether the list has no missing entry.
        bool HasTargets() const;
        void SetSelect(uint32_t cardId) { _select = cardId; }
        bool IsSelect(uint32_t cardId) const { return _select == cardId; }
        uint32_t GetSelect() const { return _select; }
        bool IsFrom(const SceneObject& sceneObject) const;
        bool IsTo(const SceneObject& sceneObject) const;
        Ref<FieldCardController> GetFromCard() const;

        void CreateSlideGuide(bool isNavigation);
        void CreateSlideGuide(Vec3 toPos, bool isNavigation);
        void SetSlideGuideArrowVisible(bool visible);
        void RemoveSlideGuide();
        void CreateMark(bool isNavigation);
        void RemoveMark(Action callback);
        bool IsMark() const;
        void CreateTapGuide(bool isNavigation);
        void CreateTapGuideToTarget(bool isNavigation);
        void CreateTapGuideToSelect(bool isNavigation);
        void RemoveTapGuide();
        void RemoveAllGuide();

        void OnSuccess();
        void OnEnd();

        bool MarkArrow = false;
        bool IsSuccess = false;

    private:
        Ref<Object> NewTapGuide(bool isNavigation);

        SceneObject _from;
        SceneObject _to;
        SceneObject _dummy;
        std::optional<std::vector<SceneObject>> _target;
        uint32_t _select = 0;
        Action _success;
        Action _end;
        Ref<SlideGuide> _slideGuide;
        std::optional<std::vector<Ref<Object>>> _tapGuide;
        Ref<MarkGuide> _markGuide;
        /// A mark that is to be made again once the open one has closed.
        bool _markPending = false;
    };
    using Induction = std::shared_ptr<InductionTarget>;

    using SectionCh1 = NavigationEventTutorialBattleCh1::Section;
    using SectionCh2 = NavigationEventTutorialBattleCh2::Section;
    using SectionCh3 = NavigationEventTutorialBattleCh3::Section;
    using Actions = std::deque<NavigationEvent::ActionPtr>;

    TutorialBattleSceneManager();

    /// Both lists are in the master's order; `firstTurn` is whether the player begins. The AI ids are the opponent's,
    /// and matter only in the third lesson.
    static void ReplaceSceneForTutorial(std::vector<uint32_t> myDeckCardIds, std::vector<uint32_t> enemyDeckCardIds,
                                        uint32_t mySkinId, uint32_t enemySkinId, uint32_t mySleeveId,
                                        uint32_t enemySleeveId, uint32_t myMatId, uint32_t enemyMatId, bool firstTurn,
                                        uint32_t enemyCommonAiID, uint32_t enemyClassAiID, uint32_t enemyAiStrength);
    /// The turn count that ends the lesson.
    static int TutorialEndTurn();

    std::string GetSceneName() const override { return kSceneName; }
    void OnDestroy() override;
    void ChangeState(SceneState state) override;
    void AddStateFunction() override;

    /// Leaves the lesson: for the home screen during a replay, else for the next step.
    void TutorialEnd();
    /// The regular turn handlers come back.
    void SetRegularStateFunction();

    // The scripted opponent

    void TutorialEnemyUseUnitCard(int fieldIndex, Action endCallback);
    void TutorialEnemyUseSupportCard(int fieldIndex, Action endCallback);
    void TutorialEnemyUseCard(Ref<FieldCardController> card, int fieldIndex, Action endCallback);

    /// For the scripts and tests: the navigator of this lesson.
    NavigationEvent* GetNavigationEvent() const { return _navigationEvent.get(); }
    /// The moves that may be made now.
    const std::vector<Induction>& GetInductionTargets() const { return _inductionTargets; }

protected:
    void SceneInitRequest() override { BattleSceneManager::SceneInitRequest(); }
    void CreateSceneLayout() override;
    void SceneUpdate() override;
    void OnTouchBegan(Vec3 touchPos) override;
    void OnTouchMoved(Vec3 touchPos) override;
    void OnTouchEnded(Vec3 touchPos) override;
    void OnTouchKeep(float keepTime) override;
    void OpenSystemMessage(SystemMessage message) override;
    void OpenSystemMessageSaying(SystemMessage message, const std::string& text) override;
    void InitSnapshot() override {}
    void OptionButtonCallback() override;
    void BattleLogButtonCallback() override;
    void CheckTurnEnd() override;
    bool CheckGoToResult() override;

    // tutorial_battle_induction.cpp
    void ChangeHandViewActiveState() override;
    void PlayAvailableUseCardParticle() override;
    bool OnTouchEndedActiveStateCharacter(Vec3 point) override;
    bool OnTouchEndedSelectCard_ActiveState(bool isCombo, PlayerData& playerData) override;
    bool OnTouchEndedCardForCharacter_ActiveState(bool isCombo, PlayerData& playerData) override;
    bool OnTouchEndedCardForOthers_ActiveState(bool isCombo, PlayerData& playerData) override;
    void PreparationAgreeCallback() override;
    void CloseDetail() override;
    void HandAlign() override;

private:
    bool IsChapter(TutorialProgress progress) const;
    /// The players exist once the battle's own layout has begun, before this scene's layout has ended.
    void TakePlayers();
    bool IsScripted() const;
    void UpdateActiveStateTutorial();
    void UpdateReceiveStateTutorial();
    void StartResultStateTutorial();
    void EndResultTutorial();
    void OnTouchBeganReceiveStateTutorial(Vec3 point);
    void OnTutorialBackKey();
    template <class Handler>
    void Replace(auto& table, SceneState state, Handler handler);

    // tutorial_battle_induction.cpp
    void OnTouchBeganActiveStateTutorial(Vec3 point);
    void OnTouchMovedActiveStateTutorial(Vec3 point);
    void OnTouchEndedActiveStateTutorial(Vec3 point);
    bool IsNavigationBusy() const;
    bool IsNavigationPlaying() const;
    bool IsAnySource(const SceneObject& source) const;
    void NavigationSummonInduction(Ref<FieldCardController> card, Ref<FieldController> slot, Action successCallback,
                                   Action endCallback);
    void NavigationSummonInduction(int fieldIndex, Action successCallback, Action endCallback);
    void NavigationAttackInduction(Ref<FieldCharacterController> unit, Ref<FieldController> slot,
                                   Action successCallback, Action endCallback);
    void NavigationUseCardInduction(Ref<FieldCardController> card, const std::vector<Ref<FieldController>>& targets,
                                    uint32_t selectCardId, Action successCallback, Action endCallback);
    void NavigationUseCardInduction(Ref<FieldController> targetField, Action successCallback, Action endCallback);
    void NavigationInductionTurnEnd(Action endCallback);
    void NavigationInductionClear();
    void NavigationCheckEventEnd();
    Routine CheckPreparationStartRoutine();

    // tutorial_battle_spotlights.cpp
    void NavigationSpotOnCard(Ref<FieldCardController> card);
    void NavigationSpotOnCard(const std::vector<Ref<FieldCardController>>& cards);
    void NavigationRemoveSpotOnCard(Ref<FieldCardController> card);
    void NavigationRemoveSpotOnCard(const std::vector<Ref<FieldCardController>>& cards);
    void NavigationSpotOnChara(Ref<FieldCharacterController> chara);
    void NavigationSpotOnChara(int fieldIndex);
    void NavigationRemoveSpotOnChara(Ref<FieldCharacterController> chara);
    void NavigationRemoveSpotOnChara(int fieldIndex);
    void NavigationSpotOnMyDeck();
    void NavigationSpotOnEnemyDeck();
    void NavigationRemoveSpotOnMyDeck();
    void NavigationRemoveSpotOnEnemyDeck();
    void NavigationSpotOnMyHand(Action callback, bool toLargeView);
    void NavigationRemoveSpotOnMyHand(Action callback, bool toSmallView);
    void NavigationSpotOnEnemyHand();
    void NavigationRemoveSpotOnEnemyHand();
    void NavigationSpotOnDrawCard(int num, bool mark);
    void NavigationRemoveSpotOnDrawCard(int num, bool mark);
    void NavigationSpotOnMyCharacter();
    void NavigationSpotOnEnemyCharacter();
    void NavigationRemoveSpotOnMyCharacter();
    void NavigationRemoveSpotOnEnemyCharacter();
    void NavigationSpotOnMyMat();
    void NavigationSpotOnEnemyMat();
    void NavigationRemoveSpotOnMyMat();
    void NavigationRemoveSpotOnEnemyMat();
    void NavigationSpotOnMyScoreBoard();
    void NavigationSpotOnEnemyScoreBoard();
    void NavigationRemoveSpotOnMyScoreBoard();
    void NavigationRemoveSpotOnEnemyScoreBoard();
    void NavigationChangeHandView(bool toLarge, Action callback);
    void PickupCardScaleIn(Ref<FieldCardController> card, Action callback);
    void NavigationPickupCard(Ref<FieldCardController> card, Action callback);
    void NavigationPickupCard(Action callback);
    void NavigationRemovePickupCard(Action callback);
    void NavigationPickupCharacterCard(Ref<FieldCharacterController> chara, Action callback);
    void NavigationRemovePickupCharacterCard(Action callback);
    void NavigationGood(Vec3 pos, Action callback);
    void NavigationGood(int fieldIndex, Action callback);
    void NavigationOr(int fromField, int toField);
    void NavigationOr(Vec3 fromPos, Vec3 toPos);
    void NavigationRemoveOr();
    void NavigationMark(Vec2 pos, Vec2 size, Action callback);
    void NavigationRemoveMark(Action callback);
    void NavigationMarkCardDetail(Ref<FieldCardController> card, Action callback);
    void SetMyHandLayer(LayerKind layer, int index);
    void SetPickupHandChangeArea();
    void RemovePickupHandChangeArea();
    void TutorialDelayMethod(float time, Action callback);
    Routine TutorialDelayMethodRoutine(float time, Action callback);
    void StartGuideEndCheckRoutine(Action callback);
    Routine GuideEndCheckRoutine();
    void GuideEnd();
    /// The lessons keep no log of their own; this is where one would be written.
    static void TutoLog(std::string_view) {}
    void SetBoardPartLayer(std::span<const std::string_view> names, LayerKind layer);
    void SpotLayer(SceneObject object, bool on);
    // Hooks that the scripts' lines share
    using LineHook = NavigationEvent::Action::ActionFunc;
    LineHook SpotUnitHook(int slot);
    LineHook RemoveSpotUnitHook(int slot);
    LineHook SpotHandHook();
    LineHook RemoveSpotHandHook();
    LineHook SpotScoreBoardsHook();
    LineHook RemoveSpotScoreBoardsHook();
    LineHook RemoveMarkAndCardHook();
    /// Turns the picked card to its back and marks the text there.
    void TurnAndMark(Ref<FieldCardController> card, Action done);
    Ref<FieldCardController> LastHandCard() const;

    /// Hands a section's lines and end hook to the navigator, once: a section never plays twice.
    template <class Event>
    static void OpenSection(Event* event, std::map<typename Event::Section, Actions>& actions,
                            std::map<typename Event::Section, Action>& endCallbacks, typename Event::Section section,
                            float startDelay) {
        if (section == Event::Section::kNone || !event) return;
        if (const auto found = actions.find(section); found != actions.end()) {
            const Actions lines = std::move(found->second);
            actions.erase(found);
            for (const NavigationEvent::ActionPtr& line : lines) event->EnqueueAction(line);
        }
        if (const auto found = endCallbacks.find(section); found != endCallbacks.end()) {
            event->SetEndEventCallback(std::move(found->second));
            endCallbacks.erase(found);
        }
        event->NowSection = section;
        event->Wait(startDelay);
    }

    // tutorial_battle_ch1.cpp
    void MakeNavigationEventCh1();
    /// The script of the first lesson, a turn at a time.
    void ScriptCh1Board();
    void ScriptCh1MyFirstTurn();
    void ScriptCh1EnemyFirstTurn();
    void ScriptCh1MySecondTurn();
    void ScriptCh1EnemySecondTurn();
    void SetNavigationEventCh1(SectionCh1 section, float startDelay = 0);
    void StartPreparationStateTutorialCh1();
    void StartActiveStateTutorialCh1();
    void StartReceiveStateTutorialCh1();
    /// The first two lessons open alike.
    void StartScriptedPreparation(Action beforeCoinToss, Action afterOpeningHands);
    /// The turn-end lesson, which both scripted lessons repeat.
    void TurnEndInduction();
    NavigationEventTutorialBattleCh1* _navigationEventCh1() const;

    // tutorial_battle_ch2.cpp
    void MakeNavigationEventCh2();
    /// The script of the second lesson, a turn at a time.
    void ScriptCh2EnemyFirstTurn();
    void ScriptCh2MyFirstTurn();
    void ScriptCh2EnemySecondTurn();
    void ScriptCh2MySecondTurn();
    void SetNavigationEventCh2(SectionCh2 section);
    void StartPreparationStateTutorialCh2();
    void StartDrawStateTutorialCh2();
    void StartActiveStateTutorialCh2();
    void StartReceiveStateTutorialCh2();
    void NavigationCh2MyFirstAttack(bool both);
    NavigationEventTutorialBattleCh2* _navigationEventCh2() const;

    // tutorial_battle_ch3.cpp
    void MakeNavigationEventCh3();
    void SetNavigationEventCh3(SectionCh3 section);
    void StartPreparationStateTutorialCh3();
    void OnTouchMovedPreparationTutorialCh3(Vec3 touchPos);
    void OnTouchEndedPreparationTutorialCh3(Vec3 touchPos);
    void PlayHandChangeParticleTutorialCh3();
    void StartStartStateTutorialCh3();
    NavigationEventTutorialBattleCh3* _navigationEventCh3() const;

    std::map<SectionCh1, Actions> _navigationActionCh1;
    std::map<SectionCh1, Action> _navigationEndCallbackCh1;
    std::map<SectionCh2, Actions> _navigationActionCh2;
    std::map<SectionCh2, Action> _navigationEndCallbackCh2;
    std::map<SectionCh3, Actions> _navigationActionCh3;
    std::map<SectionCh3, Action> _navigationEndCallbackCh3;
    bool _preparationEndCh3 = false;
    Ref<SpriteWidget> _changeArea;
    Ref<FBXDeckController> _fbxMyDeck;
    Ref<FBXDeckController> _fbxEnemyDeck;
    Ref<FieldCardController> _targetCard;
    Ref<FieldCharacterController> _targetChara;
    Ref<FieldController> _targetField;
    Ref<PlayerData> _myPlayerData;
    Ref<PlayerData> _enemyPlayerData;
    bool _touchCancel = false;
    /// None until the layout has made it, and none outside the three lessons.
    std::unique_ptr<NavigationEvent> _navigationEvent;
    int _guideActiveCount = 0;
    RoutineHandle _guideEndCheckEnumerator;
    std::deque<Action> _guideEndCallback;
    std::vector<Ref<FieldCardController>> _spotCard;
    std::vector<Ref<FieldCharacterController>> _spotChara;
    Ref<FieldCardController> _pickupCard;
    Ref<SpriteWidget> _orSprite;
    Ref<MarkGuide> _markGuide;
    Ref<FieldCardController> _fromCharacterCard;
    std::vector<Induction> _inductionTargets;
    Induction _inductionSuccess;
    Induction _inductionInEvent;
    Induction _inductionInSelect;
    Induction _inductionTurnEnd;
    bool _playingEvent = false;
    bool _tutorialEnd = false;
    /// The lesson has been left; a second skip or end does nothing.
    bool _isLeaving = false;
};

}  // namespace veltrune
