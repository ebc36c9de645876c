/*
 * Walks the player through prescribed moves and holds back touches that would make another one. A
 * Navigation function makes an induction: the source to drag, the slot, targets or card it should
 * reach, the guides that show this, and two actions. The touch handlers compare the scene's
 * selection with the pending inductions, and a matching release is kept in _inductionSuccess and
 * runs the success action. NavigationCheckEventEnd watches the rule events from frame to frame
 * and, once they are over, clears the inductions before it runs the end action, which can then set
 * up the next move.
 */
#include <algorithm>

#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "battle/scene/board_pick.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/field_card_detail.h"
#include "battle/ui/preparation_main_ui.h"
#include "framework/framework.h"
#include "framework/widget/widget_utils.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"
#include "scenes/tutorial/battle/tutorial_battle_scene_manager.h"
#include "scenes/tutorial/battle/tutorial_guides.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

using namespace shorthands;

namespace {

using Induction = TutorialBattleSceneManager::Induction;
using ParticleKind = FieldCardController::SelectParticleKind;

constexpr float kTapGuideRise = 0.2f;
constexpr Vec2 kMarkSize{298, 260};
// One x per column, read with the slot index modulo Field::kRowLength, so the row length must not
// exceed these four entries.
constexpr float kMarkX[] = {-383, -125, 130, 381};
constexpr float kFrontRowY = -85;
constexpr float kBackRowY = -310;
/// Where a refused release is moved to: off the board.
constexpr float kOffBoard = 200;
// Delay before the slide guide returns when an event has ended and its move is still pending.
constexpr float kSlideGuideAgain = 0.5f;
constexpr float kDetailClosedCheck = 0.3f;

bool IsThirdLesson() { return TutorialManager::Instance().GetNowProgress() == TutorialProgress::kBattleThird; }

/// The point in the UI camera's world at which an object shows.
Vec3 UiPointOf(const SceneObject& object) {
    // Objects on a UI layer already have UI positions; others are converted from the main camera.
    // A converted point of exactly (0, 0, 0) is taken as no result, and the object's own position
    // is used instead.
    const Layer layer = object->GetLayer();
    if (layer == Layer::kUI || layer == Layer::kUI2 || layer == Layer::kSystemUI) return object.GetPosition();
    const Vec3 point = WidgetUtils::mainCameraToUICameraWorldPoint(object.GetPosition());
    return point == Vec3(0) ? object.GetPosition() : point;
}

template <class T>
SceneObject ObjectOf(const Ref<T>& component) {
    // An empty component gives an empty scene object, so an induction made without a source or
    // slot answers false in IsFrom or IsTo.
    return component ? SceneObject(component->GetObject()) : SceneObject();
}

}  // namespace

// One induction

TutorialBattleSceneManager::InductionTarget::InductionTarget(Ref<FieldCardController> card, Ref<FieldController> slot,
                                                             Action success, Action end)
    : _from(ObjectOf(card)), _to(ObjectOf(slot)), _success(std::move(success)), _end(std::move(end)) {}

TutorialBattleSceneManager::InductionTarget::InductionTarget(Ref<FieldCardController> card, Action success, Action end)
    : _from(ObjectOf(card)), _success(std::move(success)), _end(std::move(end)) {}

TutorialBattleSceneManager::InductionTarget::InductionTarget(Ref<FieldCharacterController> unit,
                                                             Ref<FieldController> slot, Action success, Action end)
    : _from(ObjectOf(unit)), _to(ObjectOf(slot)), _success(std::move(success)), _end(std::move(end)) {}

// With neither source nor slot it draws no slide guide and no mark. It serves steps that matter
// for their end action, such as ending the turn.
TutorialBattleSceneManager::InductionTarget::InductionTarget(Action success, Action end)
    : _success(std::move(success)), _end(std::move(end)) {}

bool TutorialBattleSceneManager::InductionTarget::IsDummy(const SceneObject& sceneObject) const {
    // An empty object asks the opposite question: it matches when no dummy has been set.
    if (!sceneObject) return !_dummy;
    return _dummy && _dummy.Get() == sceneObject.Get();
}

bool TutorialBattleSceneManager::InductionTarget::IsDummyHit(Vec3 pos) const {
    if (!_dummy) return false;
    // A slot's hit area is a child named "Controller", so the slot itself is the parent. It is
    // compared with the dummy by name and not by identity, which relies on slots having different
    // names.
    return std::ranges::any_of(HitsUnder(pos), [this](const RaycastHit& hit) {
        const Ref<Object> parent = hit.object->Parent();
        return hit.object->Name() == "Controller" && parent && parent->Name() == _dummy->Name();
    });
}

void TutorialBattleSceneManager::InductionTarget::SetTarget(SceneObject target) {
    // The list comes into being with its first target, so a missing list means that the move has
    // no targets. A target already in the list is not added twice.
    if (!_target) _target.emplace();
    if (!IsTarget(target)) _target->push_back(target);
}

bool TutorialBattleSceneManager::InductionTarget::IsTarget(const SceneObject& sceneObject) const {
    if (!_target || !sceneObject) return false;
    return std::ranges::any_of(*_target, [&](const SceneObject& target) { return target.Get() == sceneObject.Get(); });
}

bool TutorialBattleSceneManager::InductionTarget::HasTargets() const {
    // SetTarget adds an entry as soon as it creates the list, so all_of does not run over an empty
    // list and answer true by default. A single empty target makes the answer false.
    return _target && std::ranges::all_of(*_target, [](const SceneObject& target) { return bool(target); });
}

bool TutorialBattleSceneManager::InductionTarget::IsFrom(const SceneObject& sceneObject) const {
    return _from && sceneObject && _from.Get() == sceneObject.Get();
}

bool TutorialBattleSceneManager::InductionTarget::IsTo(const SceneObject& sceneObject) const {
    return _to && sceneObject && _to.Get() == sceneObject.Get();
}

// Null when the source is empty or is a unit, which lets PlayAvailableUseCardParticle pass over
// attack inductions.
Ref<FieldCardController> TutorialBattleSceneManager::InductionTarget::GetFromCard() const {
    return _from ? _from.GetComponent<FieldCardController>() : nullptr;
}

void TutorialBattleSceneManager::InductionTarget::CreateSlideGuide(bool isNavigation) {
    // Without a slot the guide ends at the origin, as it does for a card that is used rather than
    // placed.
    CreateSlideGuide(_to ? UiPointOf(_to) : Vec3(0), isNavigation);
}

void TutorialBattleSceneManager::InductionTarget::CreateSlideGuide(Vec3 toPos, bool isNavigation) {
    // An existing guide is kept as it is, even if toPos differs; call RemoveSlideGuide first to
    // aim it anew.
    if (_slideGuide || !_from) return;
    _slideGuide = SlideGuide::Create(UiPointOf(_from), toPos, isNavigation);
}

void TutorialBattleSceneManager::InductionTarget::SetSlideGuideArrowVisible(bool visible) {
    if (_slideGuide) _slideGuide->SetArrowVisible(visible);
}

void TutorialBattleSceneManager::InductionTarget::RemoveSlideGuide() { Discard(_slideGuide); }

void TutorialBattleSceneManager::InductionTarget::CreateMark(bool isNavigation) {
    if (!MarkArrow || !_to) return;
    if (_markGuide) {
        // The open mark goes first; the new one follows once it has closed.
        if (_markPending) return;
        _markPending = true;
        // The member is emptied before Close, so the callback below finds no open mark and goes on
        // to create the new one.
        const Ref<MarkGuide> closing = std::exchange(_markGuide, nullptr);
        closing->AutoDestroy = true;
        // The weak pointer lets the induction be dropped while its mark is still closing.
        // RemoveMark resets _markPending, and the callback then ends without reopening anything.
        // weak_from_this needs an induction held by a shared_ptr, as make_shared gives.
        closing->Close([self = weak_from_this(), isNavigation] {
            const Induction induction = self.lock();
            if (!induction || !std::exchange(induction->_markPending, false)) return;
            induction->CreateMark(isNavigation);
        });
        return;
    }
    // Own slots take their place from the tables. With a row length of 4, index 5 is column 1 and
    // not below 4, so the mark opens at (-125, -310). A slot of the other camp keeps (0, 0).
    Vec2 pos{0};
    const auto slot = _to.GetComponent<FieldController>();
    if (slot && slot->GetPlayerCamp() == PlayerCamp::kMy) {
        const int index = slot->GetFieldIndex();
        pos = {kMarkX[index % Field::kRowLength], index < Field::kRowLength ? kFrontRowY : kBackRowY};
    }
    _markGuide = MarkGuide::Create(nullptr, isNavigation);
    if (_markGuide) _markGuide->Open(pos, kMarkSize, nullptr);
}

// Also calls off a reopening that waits for the old mark to close. The callback is handed to the
// closing mark, so with no open mark it is not called.
void TutorialBattleSceneManager::InductionTarget::RemoveMark(Action callback) {
    _markPending = false;
    const Ref<MarkGuide> mark = std::exchange(_markGuide, nullptr);
    if (!mark) return;
    mark->AutoDestroy = true;
    mark->Close(std::move(callback));
}

// True also when no mark is wanted, so a caller can create one wherever this answers false.
bool TutorialBattleSceneManager::InductionTarget::IsMark() const { return !MarkArrow || !_to || _markGuide; }

Ref<Object> TutorialBattleSceneManager::InductionTarget::NewTapGuide(bool isNavigation) {
    const auto tap = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DTutorialTap>();
    if (!tap) return nullptr;
    tap->SetLayerAllChildren(isNavigation ? LayerKind::kUI2 : LayerKind::kUI);
    // Each tap is recorded here so that RemoveTapGuide can destroy it; a tap made any other way
    // would stay on the screen.
    if (!_tapGuide) _tapGuide.emplace();
    _tapGuide->push_back(tap->GetObject());
    return tap->GetObject();
}

void TutorialBattleSceneManager::InductionTarget::CreateTapGuide(bool isNavigation) { NewTapGuide(isNavigation); }

void TutorialBattleSceneManager::InductionTarget::CreateTapGuideToTarget(bool isNavigation) {
    if (!_target) return;
    for (const SceneObject& target : *_target) {
        if (!target) continue;
        const Ref<Object> tap = NewTapGuide(isNavigation);
        if (!tap) continue;
        tap->SetPosition(UiPointOf(target) + Vec3(0, kTapGuideRise, 0));
        tap->GetComponent<Anim2DTutorialTap>()->Play("", "SceneStart", "SceneEnd");
    }
}

void TutorialBattleSceneManager::InductionTarget::CreateTapGuideToSelect(bool isNavigation) {
    // An id of 0 means that the move asks for no card choice. Otherwise the card is looked up in
    // the running select event, so calling this outside such an event shows nothing.
    if (_select == 0) return;
    const auto choice = Events().GetProcData<FieldEventSelect>(FieldEventModel::Kind::kSelect);
    const auto card = choice ? choice->GetSelectCard(_select) : nullptr;
    if (!card) return;
    const Ref<Object> tap = NewTapGuide(isNavigation);
    if (!tap) return;
    tap->SetPosition(UiPointOf(card->GetSceneObject()) + Vec3(0, kTapGuideRise, 0));
    tap->GetComponent<Anim2DTutorialTap>()->Play("", "SceneStart", "SceneEnd");
}

void TutorialBattleSceneManager::InductionTarget::RemoveTapGuide() {
    if (!_tapGuide) return;
    // The list is moved out and reset before the first Destroy, so the induction already counts as
    // having no taps while they go.
    const std::vector<Ref<Object>> taps = std::move(*_tapGuide);
    _tapGuide.reset();
    for (const Ref<Object>& tap : taps) {
        if (tap) tap->Destroy();
    }
}

void TutorialBattleSceneManager::InductionTarget::RemoveAllGuide() {
    RemoveSlideGuide();
    RemoveTapGuide();
    RemoveMark(nullptr);
}

void TutorialBattleSceneManager::InductionTarget::OnSuccess() {
    IsSuccess = true;
    RemoveAllGuide();
    // The action is copied because it may clear the inductions and release this one; the local
    // copy lives until the call returns. OnEnd does the same.
    const Action success = _success;
    Call(success);
}

void TutorialBattleSceneManager::InductionTarget::OnEnd() {
    RemoveAllGuide();
    const Action end = _end;
    Call(end);
}

// Creating inductions

bool TutorialBattleSceneManager::IsNavigationPlaying() const {
    return _navigationEvent && _navigationEvent->IsPlaying();
}

// Pause counts as busy here, while IsNavigationPlaying asks something else. Touch moves and holds
// test IsEvent alone and so still get through during a pause.
bool TutorialBattleSceneManager::IsNavigationBusy() const {
    return _navigationEvent && (_navigationEvent->IsEvent() || _navigationEvent->IsPause());
}

bool TutorialBattleSceneManager::IsAnySource(const SceneObject& source) const {
    return std::ranges::any_of(_inductionTargets,
                               [&](const Induction& induction) { return induction->IsFrom(source); });
}

void TutorialBattleSceneManager::NavigationSummonInduction(Ref<FieldCardController> card, Ref<FieldController> slot,
                                                           Action successCallback, Action endCallback) {
    const auto induction =
        std::make_shared<InductionTarget>(card, slot, std::move(successCallback), std::move(endCallback));
    _inductionTargets.push_back(induction);
    // Must come before CreateMark, which does nothing while MarkArrow is false.
    induction->MarkArrow = true;
    induction->CreateMark(IsNavigationPlaying());
    induction->CreateSlideGuide(IsNavigationPlaying());
}

void TutorialBattleSceneManager::NavigationSummonInduction(int fieldIndex, Action successCallback, Action endCallback) {
    Ref<FieldCardController> card;
    // Goes from the end of the hand and stops at the first character card. With none in hand it
    // logs an error and makes no induction, so neither action will run.
    for (int index = _myPlayerData->GetHandCount() - 1; index >= 0 && !card; --index) {
        const auto candidate = _myPlayerData->GetHand(index);
        if (candidate && candidate->IsCharacter()) card = candidate;
    }
    if (!card) return Log::Error("my summon error!!!");
    NavigationSummonInduction(card, Field::GetFieldControllerFromFieldIndex(fieldIndex), std::move(successCallback),
                              std::move(endCallback));
}

void TutorialBattleSceneManager::NavigationAttackInduction(Ref<FieldCharacterController> unit,
                                                           Ref<FieldController> slot, Action successCallback,
                                                           Action endCallback) {
    const auto induction =
        std::make_shared<InductionTarget>(unit, slot, std::move(successCallback), std::move(endCallback));
    _inductionTargets.push_back(induction);
    induction->CreateSlideGuide(IsNavigationPlaying());
    // A slot that the unit cannot attack becomes the dummy. The rules would not carry out such an
    // attack, so the release is recognized by IsDummyHit in OnTouchEndedActiveStateCharacter
    // instead.
    if (unit && slot && !slot->AvailableAttackTarget(unit->GetAttackRange(), unit)) {
        induction->SetDummy(slot->GetSceneObject());
    }
}

void TutorialBattleSceneManager::NavigationUseCardInduction(Ref<FieldCardController> card,
                                                            const std::vector<Ref<FieldController>>& targets,
                                                            uint32_t selectCardId, Action successCallback,
                                                            Action endCallback) {
    const auto induction = std::make_shared<InductionTarget>(card, std::move(successCallback), std::move(endCallback));
    // Null targets are left out. If none remain, HasTargets stays false and
    // OnTouchEndedCardForOthers_ActiveState will not choose this induction to wait for a target.
    for (const auto& target : targets) {
        if (target) induction->SetTarget(target->GetSceneObject());
    }
    induction->SetSelect(selectCardId);
    _inductionTargets.push_back(induction);
    induction->CreateSlideGuide(IsNavigationPlaying());
}

void TutorialBattleSceneManager::NavigationUseCardInduction(Ref<FieldController> targetField, Action successCallback,
                                                            Action endCallback) {
    // Takes the last card of the hand. An empty hand gives a null card: the induction is still
    // added, but it has no source and shows no slide guide.
    const int count = _myPlayerData->GetHandCount();
    NavigationUseCardInduction(count > 0 ? _myPlayerData->GetHand(count - 1) : nullptr, {targetField}, 0,
                               std::move(successCallback), std::move(endCallback));
}

void TutorialBattleSceneManager::NavigationInductionTurnEnd(Action endCallback) {
    // Opens the gate in CheckTurnEnd, which ignores the button in the scripted lessons until then.
    // It also makes OnTouchMovedActiveStateTutorial reset every drag, so no further move can be
    // made by dragging.
    _tutorialEnd = true;
    // Kept apart from _inductionTargets, so NavigationInductionClear does not drop it.
    // UpdateActiveStateTutorial takes it out when the button has been pressed.
    _inductionTurnEnd = std::make_shared<InductionTarget>(nullptr, std::move(endCallback));
    if (const SceneObject button = _3dUI->GetChildren("TurnEnd")) _inductionTurnEnd->SetTarget(button);
    _inductionTurnEnd->CreateTapGuideToTarget(IsNavigationPlaying());
}

// Forgets the pending moves without running their success or end actions; a caller that still
// needs one must hold its own reference first.
void TutorialBattleSceneManager::NavigationInductionClear() {
    _inductionSuccess = nullptr;
    _inductionInEvent = nullptr;
    _inductionInSelect = nullptr;
    // A guide's callback may make the next induction.
    for (const Induction& induction : std::exchange(_inductionTargets, {})) induction->RemoveAllGuide();
}

// The touch gate

void TutorialBattleSceneManager::OnTouchBegan(Vec3 touchPos) {
    if (IsNavigationBusy()) return;
    // Each accepted touch starts with a clean flag. OnTouchBeganActiveStateTutorial sets it for a
    // refused touch, and the moves, holds and release of that touch are then dropped.
    _touchCancel = false;
    BattleSceneManager::OnTouchBegan(touchPos);
}

void TutorialBattleSceneManager::OnTouchMoved(Vec3 touchPos) {
    if (_touchCancel || (_navigationEvent && _navigationEvent->IsEvent())) return;
    BattleSceneManager::OnTouchMoved(touchPos);
}

void TutorialBattleSceneManager::OnTouchEnded(Vec3 touchPos) {
    if (_touchCancel || IsNavigationBusy()) return;
    BattleSceneManager::OnTouchEnded(touchPos);
}

void TutorialBattleSceneManager::OnTouchKeep(float keepTime) {
    if (_touchCancel || (_navigationEvent && _navigationEvent->IsEvent())) return;
    BattleSceneManager::OnTouchKeep(keepTime);
}

// The own turn

void TutorialBattleSceneManager::OnTouchBeganActiveStateTutorial(Vec3 point) {
    // The ordinary handler runs first because it finds out what was touched; the checks below read
    // its selection and undo it if it does not fit.
    OnTouchBeganActiveState(point);
    if (_inductionTargets.empty()) return;
    _touchClassButton = nullptr;

    // While the hand is small a touched card passes whichever it is, as this touch can open the
    // hand. Once it is open, the card must be the source of an induction, and so must a unit on
    // the field. With nothing selected, a running choice or the turn-end button lets the touch
    // through.
    bool passes = false;
    if (_selectedFieldCard) {
        passes = _myPlayerData->IsHandViewSmall() || IsAnySource(_selectedFieldCard->GetSceneObject());
    } else if (_selectedFieldCharacter) {
        passes = IsAnySource(_selectedFieldCharacter->GetSceneObject());
    } else {
        passes = Events().IsSelectEvent() || Events().IsFieldCharacterSelect() || _turnEndButton;
    }
    if (passes) return;
    // Drops what the ordinary handler selected, and then the detail view it may have opened.
    TouchReset();
    _touchCancel = true;
    FieldCardDetail::Close();
}

void TutorialBattleSceneManager::OnTouchMovedActiveStateTutorial(Vec3 point) {
    OnTouchMovedActiveState(point);
    // Once the turn is to be ended no drag may go on, whatever was selected.
    if (_tutorialEnd) return TouchReset();
    if (_inductionTargets.empty()) return;

    // The arrows hide while a permitted source is being dragged and return on release. A drag with
    // neither card nor unit is reset.
    if (_selectedFieldCard && !_myPlayerData->IsHandViewSmall()) {
        if (!IsAnySource(_selectedFieldCard->GetSceneObject())) return TouchReset();
        for (const Induction& induction : _inductionTargets) induction->SetSlideGuideArrowVisible(false);
    } else if (_selectedFieldCharacter) {
        if (!IsAnySource(_selectedFieldCharacter->GetSceneObject())) return TouchReset();
        for (const Induction& induction : _inductionTargets) induction->SetSlideGuideArrowVisible(false);
    } else if (!_selectedFieldCard) {
        return TouchReset();
    }

    if (!_selectedField) return;
    // Over the slot of an induction its mark is taken away, and the search ends there. Over
    // another slot the missing marks come back, and IsMark keeps the ones already open from being
    // restarted.
    const SceneObject slot = _selectedField->GetSceneObject();
    for (const Induction& induction : _inductionTargets) {
        if (induction->IsTo(slot)) return induction->RemoveMark(nullptr);
    }
    for (const Induction& induction : _inductionTargets) {
        if (!induction->IsMark()) induction->CreateMark(IsNavigationPlaying());
    }
}

void TutorialBattleSceneManager::OnTouchEndedActiveStateTutorial(Vec3 point) {
    bool fresh = false;
    // A success whose end action is still outstanding is kept, and fresh stays false so that its
    // success action does not run a second time. Otherwise the field is emptied, and this release
    // may fill it.
    if (!_inductionSuccess || !_inductionSuccess->IsSuccess) {
        _inductionSuccess = nullptr;
        fresh = true;
    }

    if (!_inductionTargets.empty()) {
        if (Events().IsFieldCharacterSelect()) {
            // While a target is being chosen, the slot under the finger must be a target of some
            // induction. If so, that induction is the success; if not, the release is moved away
            // before the ordinary handler sees it.
            for (const RaycastHit& hit : HitsUnder(point)) {
                const Ref<Object> parent = hit.object->Parent();
                const auto slot =
                    parent && hit.object->Name() == "Controller" ? parent->GetComponent<FieldController>() : nullptr;
                if (!slot) continue;
                if (!_inductionSuccess) {
                    for (const Induction& induction : _inductionTargets) {
                        if (induction->IsTarget(slot->GetSceneObject())) {
                            _inductionSuccess = induction;
                            break;
                        }
                    }
                }
                if (!_inductionSuccess) point.x = point.z = kOffBoard;
            }
        } else if (Events().IsSelectEvent()) {
            // In a card choice, a card whose id no induction asks for is refused by moving the
            // release point, so the choice stays open.
            for (const RaycastHit& hit : HitsUnder(point)) {
                const auto card = ModelOf<FieldCardController>(hit);
                if (!card) continue;
                const bool induced = std::ranges::any_of(_inductionTargets, [&](const Induction& induction) {
                    return induction->IsSelect(card->GetCardId());
                });
                if (!induced) point.x = point.z = kOffBoard;
            }
        }
    }

    // The drop handlers further down note their findings in _inductionSuccess, _inductionInEvent
    // and _inductionInSelect, so these are read after this call and not before.
    OnTouchEndedActiveState(point);

    // With both fields set, the card choice is done and a target is due, so the tap guides move on
    // to the targets. With the choice alone, the guides are cleared, and NavigationCheckEventEnd
    // shows the tap on the card.
    if (_inductionInSelect) {
        if (_inductionInEvent) {
            _inductionInSelect = nullptr;
            _inductionInEvent->RemoveTapGuide();
            _inductionInEvent->CreateTapGuideToTarget(true);
        } else {
            for (const Induction& induction : _inductionTargets) induction->RemoveAllGuide();
        }
    }

    if (fresh && _inductionSuccess) {
        // The success action may call NavigationInductionClear, which empties the member; the
        // local reference keeps the induction for the HasDummy test.
        const Induction success = _inductionSuccess;
        success->OnSuccess();
        for (const Induction& induction : _inductionTargets) induction->RemoveAllGuide();
        NavigationRemoveOr();
        // An attack on a dummy may start no rule event. Marking one as playing makes the next
        // NavigationCheckEventEnd with no event running treat it as finished and run the end
        // action.
        if (success->HasDummy()) _playingEvent = true;
        return;
    }
    // The move was not made, so the arrows and marks hidden by the drag are shown again.
    for (const Induction& induction : _inductionTargets) {
        induction->SetSlideGuideArrowVisible(true);
        induction->CreateMark(IsNavigationPlaying());
    }
}

bool TutorialBattleSceneManager::OnTouchEndedActiveStateCharacter(Vec3 point) {
    if (IsThirdLesson()) return BattleSceneManager::OnTouchEndedActiveStateCharacter(point);
    Induction candidate;
    if (!_inductionTargets.empty()) {
        if (_selectedField && _selectedFieldCharacter) {
            const SceneObject unit = _selectedFieldCharacter->GetSceneObject();
            const SceneObject slot = _selectedField->GetSceneObject();
            // Source and slot must belong to the same induction; a unit from one and a slot from
            // another do not count.
            for (const Induction& induction : _inductionTargets) {
                if (induction->IsFrom(unit) && induction->IsTo(slot)) {
                    candidate = induction;
                    break;
                }
            }
        }
        // Without a slot the ordinary handler has nothing to attack, so a wrong drop has no
        // effect.
        if (!candidate) _selectedField = nullptr;
    }
    if (BattleSceneManager::OnTouchEndedActiveStateCharacter(point)) return true;
    // Reached only when the ordinary handler returned false. A matching drop becomes the success;
    // failing that, a release over a dummy slot does, since a dummy cannot be attacked by the
    // rules.
    if (candidate) {
        _inductionSuccess = candidate;
    } else if (!_inductionTargets.empty()) {
        for (const Induction& induction : _inductionTargets) {
            if (induction->IsDummyHit(point)) {
                _inductionSuccess = induction;
                break;
            }
        }
    }
    return false;
}

bool TutorialBattleSceneManager::OnTouchEndedCardForCharacter_ActiveState(bool isCombo, PlayerData& playerData) {
    if (IsThirdLesson() || _inductionTargets.empty()) {
        return BattleSceneManager::OnTouchEndedCardForCharacter_ActiveState(isCombo, playerData);
    }
    if (!_selectedField || !_selectedFieldCard) {
        _selectedField = nullptr;
        return false;
    }
    // The card is played only if one induction has both this card and this slot. The success is
    // noted before the ordinary handler runs. In every other case the slot is cleared and false is
    // returned.
    const SceneObject card = _selectedFieldCard->GetSceneObject();
    const SceneObject slot = _selectedField->GetSceneObject();
    for (const Induction& induction : _inductionTargets) {
        if (induction->IsFrom(card) && induction->IsTo(slot)) {
            _inductionSuccess = induction;
            return BattleSceneManager::OnTouchEndedCardForCharacter_ActiveState(isCombo, playerData);
        }
    }
    _selectedField = nullptr;
    return false;
}

bool TutorialBattleSceneManager::OnTouchEndedCardForOthers_ActiveState(bool isCombo, PlayerData& playerData) {
    if (IsThirdLesson()) return BattleSceneManager::OnTouchEndedCardForOthers_ActiveState(isCombo, playerData);
    const bool played = BattleSceneManager::OnTouchEndedCardForOthers_ActiveState(isCombo, playerData);
    if (played && !_inductionTargets.empty()) {
        // A played card may still need a target. The first induction with targets waits in
        // _inductionInEvent until NavigationCheckEventEnd points the player to them.
        for (const Induction& induction : _inductionTargets) {
            if (induction->HasTargets()) {
                _inductionInEvent = induction;
                break;
            }
        }
    }
    return played;
}

bool TutorialBattleSceneManager::OnTouchEndedSelectCard_ActiveState(bool isCombo, PlayerData& playerData) {
    if (IsThirdLesson()) return BattleSceneManager::OnTouchEndedSelectCard_ActiveState(isCombo, playerData);
    const bool played = BattleSceneManager::OnTouchEndedSelectCard_ActiveState(isCombo, playerData);
    if (played && !_inductionTargets.empty()) {
        for (const Induction& induction : _inductionTargets) {
            // The same for a card that opens a choice: a nonzero select id marks the induction
            // that waits in _inductionInSelect.
            if (induction->GetSelect() != 0) {
                _inductionInSelect = induction;
                break;
            }
        }
    }
    return played;
}

void TutorialBattleSceneManager::PlayAvailableUseCardParticle() {
    if (IsThirdLesson()) return BattleSceneManager::PlayAvailableUseCardParticle();
    // In the first two lessons only the cards of pending inductions light up; with none pending,
    // no card does, even if it could be played.
    for (const Induction& induction : _inductionTargets) {
        if (const auto card = induction->GetFromCard()) card->PlayAvailableUseParticle(ParticleKind::kBattleCard);
    }
}

void TutorialBattleSceneManager::ChangeHandViewActiveState() {
    // While an induction is pending the hand can be opened but not made small again, which would
    // put its source card out of reach.
    if (_myPlayerData->IsHandViewSmall() || _inductionTargets.empty()) {
        BattleSceneManager::ChangeHandViewActiveState();
    }
}

// The end of a move

void TutorialBattleSceneManager::NavigationCheckEventEnd() {
    // Runs once per update and uses _playingEvent to find the frames on which events begin and
    // end. On the first frame of an event that asks for a choice, the slide guide gives way to
    // taps on the targets or on the card.
    if (Events().IsEvent()) {
        if (!_playingEvent) {
            if (Events().IsSelectEvent() || Events().IsFieldCharacterSelect()) {
                if (_inductionInEvent) {
                    _inductionInEvent->RemoveSlideGuide();
                    _inductionInEvent->CreateTapGuideToTarget(true);
                } else if (_inductionInSelect) {
                    _inductionInSelect->RemoveSlideGuide();
                    _inductionInSelect->CreateTapGuideToSelect(true);
                }
            }
        }
        _playingEvent = true;
        return;
    }
    if (!_playingEvent) return;
    _playingEvent = false;
    // The local reference outlives NavigationInductionClear, which empties the member and both
    // waiting fields.
    if (const Induction success = _inductionSuccess) {
        // The end may already set up the next move, which must outlive the clearing.
        NavigationInductionClear();
        success->OnEnd();
    }
    // Still set when the event ended without a success, for example because the choice was not
    // completed. The slide guide is then shown again for another try.
    const Induction pending = _inductionInEvent ? _inductionInEvent : _inductionInSelect;
    if (pending) {
        pending->RemoveTapGuide();
        // The closure holds the shared pointer, so the induction exists when the delay is over,
        // and the navigator's state is read at that time.
        TutorialDelayMethod(kSlideGuideAgain,
                            Bind([this, pending] { pending->CreateSlideGuide(IsNavigationPlaying()); }));
    }
    _inductionInEvent = nullptr;
    _inductionInSelect = nullptr;
    // The end action may have started a new event already; reading the state again makes sure that
    // its end will be noticed too.
    _playingEvent = Events().IsEvent();
}

// The opening exchange of the third lesson

Routine TutorialBattleSceneManager::CheckPreparationStartRoutine() {
    while (_preparationUI && !_preparationUI->IsHandChanging()) co_await NextFrame();
    // Reached once the preparation UI has begun changing the hand, or is gone.
    SetMyHandLayer(LayerKind::kDefault, -1);
    SetNavigationEventCh3(SectionCh3::kPreparationStart);
}

void TutorialBattleSceneManager::PreparationAgreeCallback() {
    if (!IsThirdLesson()) return BattleSceneManager::PreparationAgreeCallback();
    // The button does nothing until the lesson has set this flag, so the player cannot skip the
    // exchange being taught.
    if (!_preparationEndCh3) return;
    // The empty list names no card, so the opponent exchanges none.
    _enemyChangeIndexList = std::vector<int>{};
    if (const Induction induction = std::exchange(_inductionInEvent, nullptr)) {
        induction->RemoveTapGuide();
        induction->RemoveSlideGuide();
    }
    PreparationEnd();
}

void TutorialBattleSceneManager::CloseDetail() {
    // Read before the base call, which closes the view. Without it, a call with no open view would
    // bring the guide back as well.
    const bool wasOpen = static_cast<bool>(_preparationDetailCard);
    BattleSceneManager::CloseDetail();
    if (!wasOpen || !IsThirdLesson() || !_targetCard) return;
    const int targetIndex = _myPlayerData->GetHandIndex(_targetCard.Get());
    // The card is already marked for exchange, so there is nothing left to guide to.
    if (std::ranges::count(_changeIndexList, targetIndex)) return;
    // Both conditions are tested after the delay, as the player may have opened another detail or
    // finished the step in the meantime.
    TutorialDelayMethod(kDetailClosedCheck, Bind([this] {
                            if (!_preparationDetailCard && _inductionInEvent) _inductionInEvent->CreateSlideGuide(true);
                        }));
}

void TutorialBattleSceneManager::HandAlign() {
    if (!IsThirdLesson()) return BattleSceneManager::HandAlign();
    // The praise comes first and the ordinary alignment follows as its callback. The qualified
    // call keeps it from entering this override again.
    NavigationGood(Vec3(0), Bind([this] { BattleSceneManager::HandAlign(); }));
}

}  // namespace veltrune
