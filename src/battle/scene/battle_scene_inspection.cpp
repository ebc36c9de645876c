/*
 * Handles the touches that look at the board without playing on it: details of cards, units and
 * terms, the hand's scroll and size, deck counts and talk. In the opponent's turn a touch runs
 * through three handlers that share the selection fields, `_moveKind` and `_scrollPosition`: the
 * start resets them and stores what lies under the finger, the moves sort a drag into scroll or
 * pull, and the release acts on what was stored. Between the turns the release works from a fresh
 * raycast instead. The release handlers read the selection before TouchReset clears it, so that
 * order must be kept.
 */
#include <cmath>

#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/board_pick.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_2d_ui.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "battle/ui/effect_detail_ui.h"
#include "battle/ui/field_card_detail.h"
#include "data/option_data.h"
#include "fx/model/fbx_target_controller.h"
#include "sound/sound_manager.h"

namespace veltrune {

using namespace shorthands;

namespace {

/// How far a touch on a scrollable hand travels before it is either a scroll or a pull.
constexpr float kMoveDecisionDistance = 3;
/// A scroll goes at least this many times further sideways than up.
constexpr float kScrollSlope = 3;

// A free function without state, so that OnTouchEndedReceiveState can pass it to TapBoard as an
// action.
void ToggleHandView() {
    Player(kMy).ChangeHandView();
    Player(kMy).HandAlign();
}

}  // namespace

// What both turns share

void BattleSceneManager::Hold(const BoardPick& pick) {
    // A touch holds at most one thing: the first that the pick names, in this order. An empty pick
    // holds nothing.
    if (pick.card) {
        _selectedFieldCard = pick.card;
        pick.card->PlaySelectParticle(FieldCardController::SelectParticleKind::kBattleCard);
    } else if (pick.unit) {
        _selectedFieldCharacter = pick.unit;
        pick.unit->PlaySelectParticle();
    } else if (pick.detail) {
        _selectedFieldCardDetail = pick.detail;
    } else if (pick.classButton) {
        _touchClassButton = _3dUI->GetClassButton(*pick.classButton);
        // Paired with the ResetTouch in ReleaseClassButton; TouchReset does not let go of this
        // button.
        _touchClassButton->TouchBegin();
    }
}

bool BattleSceneManager::IsTouchSelectCollider() const {
    return _selectedFieldCard || _selectedFieldCharacter || _selectedFieldCardDetail || _touchClassButton ||
           _turnEndButton;
}

// Decides what dragging a held card means. The kind stays `kIdle`, and this runs again on the next
// move, until the finger has gone far enough along either axis.
void BattleSceneManager::OnTouchMovedActiveStateIdle(Vec3 point) {
    if (!Player(kMy).AvailableHandRotate()) {
        _moveKind = ActiveMoveKind::kUse;
        return;
    }
    const float dx = std::abs(point.x - _scrollPosition.x);
    const float dz = std::abs(point.z - _scrollPosition.z);
    if (dx < kMoveDecisionDistance && dz < kMoveDecisionDistance) return;
    // With a slope of 3, a move of 10 sideways and 3 along z scrolls, since 9 < 10; one of 9 and 3
    // pulls the card, since 9 < 9 fails.
    _moveKind = kScrollSlope * dz < dx ? ActiveMoveKind::kScroll : ActiveMoveKind::kUse;
    // The way spent on deciding is dropped, so the hand does not jump by it at the first scroll
    // step.
    _scrollPosition = point;
}

void BattleSceneManager::OnTouchMovedActiveStateScroll(Vec3 point) {
    // Only the step since the last move is passed on: from x 5 to x 3 the hand gets 2.
    Player(kMy).HandRotate(_scrollPosition.x - point.x);
    _scrollPosition = point;
}

bool BattleSceneManager::OpenTouchedTerm() {
    if (IsTouchMoved()) return false;
    const std::string term = _selectedFieldCardDetail ? _selectedFieldCardDetail->GetTouchWord()
                             : _selectedEffectDetail  ? _selectedEffectDetail->GetTouchWord()
                                                      : "";
    if (term.empty()) return false;
    EffectDetailUIManager::Instance().OpenEffectDetail(EffectDetailModel::CreateFromTerminology(term));
    // The selection is gone after this, so a caller that gets true must stop handling the release.
    TouchReset();
    return true;
}

// Close runs only when the touch held no detail and no evolution target, so this must be asked
// before TouchReset clears those fields.
bool BattleSceneManager::CloseUntouchedDetail() {
    return !_selectedFieldCardDetail && !_selectedEffectDetail && !_evolutionTargetField && FieldCardDetail::Close();
}

bool BattleSceneManager::ViewDeckNumber(Vec3 point) {
    // Goes through all hits, not just the top one, so a deck lying under something else is still
    // found.
    for (const RaycastHit& hit : HitsUnder(point)) {
        const BoardPart part = PartOf(hit);
        if (part != BoardPart::kMyDeck && part != BoardPart::kEnemyDeck) continue;
        _2dUI->OpenDeckNumber(part == BoardPart::kMyDeck ? kMy : kEnemy);
        return true;
    }
    return false;
}

bool BattleSceneManager::OpenHandCardDetail(Ref<FieldCardController> card) {
    const int handIndex = Player(kMy).GetHandIndex(card.Get());
    if (handIndex < 0) return false;

    using ViewPosition = FieldCardDetail::ViewPosition;
    // The detail opens on the side away from the card. With 5 cards the half is 2, so indices 0
    // and 1 show it on the right, and 2 to 4 on the left.
    const bool isOnLeft = handIndex < Player(kMy).GetHandCount() / 2;
    FieldCardDetail::CreateFromFieldCardController(card,
                                                   isOnLeft ? ViewPosition::kRightBottom : ViewPosition::kLeftBottom);
    if (Battle().IsUser()) Versus().SendHandOperation(handIndex, card->GetCardId());
    return true;
}

void BattleSceneManager::SendEndHandOperation() {
    if (Battle().IsUser()) Versus().SendEndHandOperation();
}

// The caller must have checked that a button is held, as the old value is dereferenced.
void BattleSceneManager::ReleaseClassButton() { std::exchange(_touchClassButton, nullptr)->ResetTouch(); }

void BattleSceneManager::ChangeHandViewActiveState() { ToggleHandView(); }

void BattleSceneManager::TapBoard(Vec3 point, const Action& shrinkHand) {
    const auto hit = TopHitUnder(point);
    if (!hit) return;
    const BoardPart part = PartOf(*hit);
    if (part != BoardPart::kMySymbol && part != BoardPart::kEnemySymbol) {
        // The action toggles the view, so calling it on a small hand would enlarge it.
        if (!Player(kMy).IsHandViewSmall()) Call(shrinkHand);
        return;
    }
    if (!Versus().IsPlayableUser()) return;
    if (part == BoardPart::kMySymbol) return OpenTalk();

    SetIsTouchActive(false);
    _2dUI->ShowOpponentTalkConfigView(OptionData::Instance(),
                                      Bind([this] { StartRoutine(OnHideOpponentTalkConfigView()); }));
}

void BattleSceneManager::OpenTalk() {
    SetIsTouchActive(false);
    _2dUI->OpenTalk(kMy, Bind([this] { SetIsTouchActive(true); }));
}

Routine BattleSceneManager::OnHideOpponentTalkConfigView() {
    // The release that hid the view must not reach the board.
    co_await EndOfFrame();
    SetIsTouchActive(true);
}

void BattleSceneManager::TouchReset() {
    Discard(_target);
    Discard(_evolutionTarget);
    // The particles must stop before the references to their owners are cleared below.
    if (_selectedFieldCard) _selectedFieldCard->StopSelectParticle();
    if (_selectedFieldCharacter) _selectedFieldCharacter->StopSelectParticle();
    if (_dragSound != 0) SoundManager::StopFromPlayback(std::exchange(_dragSound, 0));
    MoveAttackFrame(nullptr);
    if (!Events().IsFieldCharacterSelect()) StopSupportSelectTarget();

    // While a played card waits for its targets, it must outlive the touches that choose them.
    if (!_characterSelecting) _selectedFieldCard = nullptr;
    _selectedFieldCharacter = nullptr;
    _selectedFieldCardDetail = nullptr;
    _selectedEffectDetail = nullptr;
    _selectedField = nullptr;
    _couldNotSelectedField = nullptr;
    _evolutionTargetField = nullptr;
    _movedPos.clear();
    _moveKind = ActiveMoveKind::kIdle;
}

void BattleSceneManager::FieldReset(PlayerData& playerData) {
    TouchReset();
    for (const PlayerCamp camp : kBothCamps) Side(camp).PlayAllIdle();
    // Laying out the hand now would disturb a card that is held out during a choice.
    if (!Events().IsSelectEvent() && !_characterSelecting) playerData.HandAlign();
    if (Battle().IsMyTurn()) RefreshAvailableCards();
}

// The opponent's turn

void BattleSceneManager::OnTouchBeganReceiveState(Vec3 point) {
    if (_toEndFlg) return;
    TouchReset();
    _scrollPosition = point;
    _selectedEffectDetail = EffectDetailUIManager::Instance().IsTouchEffectDetail();
    if (_selectedEffectDetail) return;
    Hold(BoardPick::At(point));
    _2dUI->SetButtonEnabled(!IsTouchSelectCollider());
}

void BattleSceneManager::OnTouchMovedReceiveState(Vec3 point) {
    if (_toEndFlg || !_selectedFieldCard) return TouchReset();
    if (_moveKind == ActiveMoveKind::kIdle) return OnTouchMovedActiveStateIdle(point);
    // A pull ends up as `kUse`, which does nothing here: no card is dragged out in the opponent's
    // turn.
    if (_moveKind == ActiveMoveKind::kScroll) OnTouchMovedActiveStateScroll(point);
}

void BattleSceneManager::OnTouchEndedReceiveState(Vec3 point) {
    if (OpenTouchedTerm()) return;
    const bool isDetailClosed = CloseUntouchedDetail();
    const bool isDeckShown = ViewDeckNumber(point);
    if (_toEndFlg) return TouchReset();

    if (!_selectedFieldCard) {
        SendEndHandOperation();
    } else if (Player(kMy).IsHandViewSmall()) {
        ToggleHandView();
        return TouchReset();
    } else if (OnTouchEndedActiveStateCard(point)) {
        return;
    }
    if (_selectedFieldCharacter && OnTouchEndedActiveStateCharacter(point)) return;
    if (_touchClassButton) {
        ReleaseClassButton();
        return TouchReset();
    }
    // A tap that has closed a detail or shown a deck count is spent, and passes an empty action so
    // that it does not shrink the hand too.
    if (!IsTouchMoved()) TapBoard(point, isDetailClosed || isDeckShown ? Action() : ToggleHandView);
    FieldReset(Player(kMy));
}

// Between the turns

void BattleSceneManager::OnTouchEndedTurnUpState(Vec3 point) {
    FieldCardDetail::Close();
    if (_touchClassButton) {
        ReleaseClassButton();
        return SendEndHandOperation();
    }
    if (IsTouchMoved()) return;
    const auto hit = TopHitUnder(point);
    if (!hit) return SendEndHandOperation();

    // Read before any toggle, so that the tap that enlarges the hand does not also open a card.
    const bool isHandSmall = Player(kMy).IsHandViewSmall();
    switch (PartOf(*hit)) {
        case BoardPart::kCard:
            if (isHandSmall) ToggleHandView();
            // Returns without the end message, because the look at this card has only just begun.
            if (!isHandSmall && OpenHandCardDetail(ModelOf<FieldCardController>(*hit))) return;
            break;
        case BoardPart::kUnit:
            FieldCardDetail::CreateFromFieldCharacterController(ModelOf<FieldCharacterController>(*hit));
            break;
        case BoardPart::kMyDeck: _2dUI->OpenDeckNumber(kMy); break;
        case BoardPart::kEnemyDeck: _2dUI->OpenDeckNumber(kEnemy); break;
        case BoardPart::kMySymbol:
            if (Versus().IsPlayableUser()) OpenTalk();
            break;
        case BoardPart::kEnemySymbol:
        case BoardPart::kCardDetail:
        case BoardPart::kModel: break;
        default:
            if (!isHandSmall) ToggleHandView();
    }
    SendEndHandOperation();
}

}  // namespace veltrune
