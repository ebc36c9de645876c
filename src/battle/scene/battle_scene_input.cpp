/*
 * Turns touches on the battle board into card plays, attacks, evolutions and the end of the turn.
 * The start of a touch records what is held, moves work out the target under the finger and show
 * it, and the end carries out the move or says why it is refused. These steps share the held card,
 * unit or button and the current target through members, so a reset between them cancels the move.
 * An open card choice or unit selection takes the touch over before normal handling. Moves are
 * raised through Events() and, against another user, also sent through Versus().
 */
#include <algorithm>

#include "battle/events/support/support_utils.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/board_pick.h"
#include "battle/scene/card_play.h"
#include "battle/scene/shorthands.h"
#include "battle/scene/support_card_play.h"
#include "battle/scene/unit_card_play.h"
#include "battle/ui/battle_2d_ui.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "battle/ui/effect_detail_ui.h"
#include "battle/ui/field_card_detail.h"
#include "battle/ui/turn_button.h"
#include "fx/model/fbx_manager.h"
#include "fx/model/fbx_target_controller.h"
#include "fx/model/select_target_effect.h"
#include "sound/sound_manager.h"

namespace veltrune {

using namespace shorthands;

namespace {

/// A card other than a unit that is released below this is still over the hand.
constexpr float kCanUseAnotherCardPositionZ = -7;
/// A dragged card trails the finger by this many steps, and leans into the motion.
constexpr size_t kTrailLength = 9;
constexpr float kTiltDegreesPerUnit = 10;
constexpr float kStraightenDuration = 0.3f;
constexpr Vec3 kEvolutionArrowOffset{0, 0, 1.4f};
constexpr Vec3 kChoiceCardPosition{0, 10, 10.56f};
constexpr float kChoiceCardScale = 1.63f;

bool IsComboPlay(const FieldCardController& card) { return card.IsComboCard() && Player(kMy).IsCombo(); }

// Gives the first reason that fits. The card limit comes first because it holds for any kind of
// card; a full board is named for units alone.
SystemMessage WhyUnplayable(const FieldCardController& card) {
    if (!Player(kMy).AvailableUseCardCnt()) return SystemMessage::kUseCardOver;
    if (card.IsSupport() || card.IsEquipment()) return SystemMessage::kNoneTarget;
    return card.IsCharacter() && !Side(kMy).AvailableSummon() ? SystemMessage::kSummonOver : SystemMessage::kNotUseCard;
}

/// The fixed refusal does not say what the unit waits for.
std::string WhyCannotAttack(const FieldCharacterController& unit) {
    const std::string refusal = SceneBase::SystemMessageText(SystemMessage::kNotAttack);
    // A unit with no positive GetNowSoul gets the bare refusal even if it is also bound or
    // preparing, since waiting out either would not let it attack.
    if (unit.GetNowSoul() <= 0) return refusal;
    if (unit.IsBind()) return refusal + "\n【バインド】の間は攻撃できません。";
    if (unit.IsPreparation()) {
        return refusal + (unit.IsEvolutioned() ? "\n進化したばかりで準備中です。" : "\n場に出たばかりで準備中です。") +
               "\n次の自分のターンから攻撃できます。";
    }
    if (!unit.GetModel().CheckAttackCount()) return refusal + "\nこのターンはもう攻撃しました。";
    return refusal;
}

// EvolutionCharacter reads an id of 0 as no support for that trigger.
uint32_t SupportIdOf(const CharacterMasterValue& unit, CharacterTrigger trigger) {
    return unit.GetSupportIdFromTrigger(false, trigger, CardCategory::kNone);
}

}  // namespace

void BattleSceneManager::OnTouchBeganActiveState(Vec3 point) {
    if (_toEndFlg) return;
    _scrollPosition = point;
    // Cleared at the start so that a refusal is repeated only for the touch that caused it.
    _refusedCard = nullptr;
    if (Events().IsSelectEvent()) return CardChoice().OnTouchBegan(point);

    TouchReset();
    _selectedEffectDetail = EffectDetailUIManager::Instance().IsTouchEffectDetail();
    // While a unit is being chosen on the field nothing is picked up here; the slot is read from
    // the point where the touch ends.
    if (_selectedEffectDetail || Events().IsFieldCharacterSelect()) return;

    const BoardPick pick = BoardPick::At(point);
    if (pick.turnButton && !Versus().IsPlayableUser()) return;
    Hold(pick);
    if (_touchClassButton) FieldCardDetail::Close();
    // The turn button counts as pressed only if Hold found nothing else to hold under the finger.
    if (pick.turnButton && !IsTouchSelectCollider()) {
        _turnEndButton = _3dUI->GetTurnEndButton();
        _turnEndButton->TouchBegin();
    }
    _2dUI->SetButtonEnabled(!IsTouchSelectCollider());
}

void BattleSceneManager::OnTouchMovedActiveState(Vec3 point) {
    const bool mayPlay = Versus().IsPlayableUser();
    if (mayPlay && !_toEndFlg && Events().IsSelectEvent()) return CardChoice().OnTouchMoved(point);
    // A user who may play must be waiting for a move. One who may not play can still go on with a
    // held card, which is enough to scroll the hand; the kUse case below stops that user from
    // pulling the card out.
    if (mayPlay ? !IsWaitingForMove() : !_selectedFieldCard) return TouchReset();

    // Both targets are worked out anew with each move, so the end of the touch sees only what was
    // under the finger last.
    _selectedField = nullptr;
    _couldNotSelectedField = nullptr;
    if (!_selectedFieldCard) {
        if (_selectedFieldCharacter) return DragAttack(point);
        if (_touchClassButton) return EvolutionTargetPlay(point);
        // Moving with the turn button held lets it go. The member is emptied as well, so the end
        // of this touch does not end the turn.
        if (_turnEndButton) std::exchange(_turnEndButton, nullptr)->TouchEnd();
        return;
    }

    FieldCardDetail::Close();
    if (Player(kMy).IsHandViewSmall()) return TouchReset();
    switch (_moveKind) {
        case ActiveMoveKind::kIdle: return OnTouchMovedActiveStateIdle(point);
        case ActiveMoveKind::kScroll: return OnTouchMovedActiveStateScroll(point);
        case ActiveMoveKind::kUse: return mayPlay ? DragCard(point) : TouchReset();
    }
}

void BattleSceneManager::OnTouchEndedActiveState(Vec3 point) {
    SoundManager::Stop(SoundKind::kSE);
    if (OpenTouchedTerm()) return;
    // Both results are kept for TapBoard below: a tap that closed a detail or showed the deck's
    // number must not also change the hand view.
    const bool isDetailClosed = CloseUntouchedDetail();
    const bool isDeckShown = ViewDeckNumber(point);
    if (_toEndFlg) return TouchReset();
    // DragCard had already reset the touch when it refused the card, so the card survives only in
    // _refusedCard. Emptying it here makes the repeat happen once.
    if (const Ref<FieldCardController> refused = std::exchange(_refusedCard, nullptr)) RefuseCard(*refused, true);

    if (Versus().IsPlayableUser() && Events().IsSelectEvent()) return CardChoice().OnTouchEnded(point);
    if (Versus().IsPlayableUser() && Events().IsFieldCharacterSelect()) {
        SlotChoice().Select(point);
        // The field is reset whether or not the touch hit a slot that can be chosen.
        return FieldReset(Player(kMy));
    }

    if (!_selectedFieldCard) {
        SendEndHandOperation();
    } else if (Player(kMy).IsHandViewSmall()) {
        // With the hand shown small, a touch on a card changes the view and does not play the
        // card.
        ChangeHandViewActiveState();
        return TouchReset();
    } else if (OnTouchEndedActiveStateCard(point)) {
        return;
    }

    if (_selectedFieldCharacter) {
        if (OnTouchEndedActiveStateCharacter(point)) return;
    } else if (_touchClassButton) {
        if (_evolutionTargetField) {
            EvolutionCharacter();
        } else {
            RefuseEvolution(point);
        }
        // Released after the evolution or its refusal, since RefuseEvolution still reads
        // _touchClassButton.
        ReleaseClassButton();
        return TouchReset();
    } else if (_turnEndButton) {
        std::exchange(_turnEndButton, nullptr)->TouchEnd();
        // The waiting state is asked again because it may have ended while the button was held
        // down; the press then has no effect.
        if (!IsWaitingForMove()) return;
        CheckTurnEnd();
    } else if (!IsTouchMoved()) {
        TapBoard(point, isDetailClosed || isDeckShown ? Action() : [this] { ChangeHandViewActiveState(); });
    }
    FieldReset(Player(kMy));
}

// Hand cards

void BattleSceneManager::DragCard(Vec3 point) {
    FieldCardController& card = *_selectedFieldCard;
    if (!std::ranges::count(_availableCardList, _selectedFieldCard)) {
        // Remembered before TouchReset, so that the end of the touch can repeat the message.
        // RefuseCard also comes before the reset, because card refers to the object that
        // _selectedFieldCard holds.
        _refusedCard = _selectedFieldCard;
        RefuseCard(card, false);
        return TouchReset();
    }
    // An empty trail marks the first step of a drag. The trail is never emptied by the code below,
    // so the sounds and the message to the opponent go out once per drag.
    if (_movedPos.empty()) {
        // Held over the board, the card passes in front of the units and their numbers; the hand's next layout brings
        // it down again once it is back in its place.
        card.SetLayerAllChildren(LayerKind::kDefault2);
        card.RotateTo(Vec3(0), kStraightenDuration);
        SoundManager::SoundEffectPlay(SoundEffectDefine::kCardPullOut);
        _dragSound = SoundManager::LoopSoundEffectPlay(SoundEffectDefine::kCardDrag);
        if (Battle().IsUser()) Versus().SendHandOperation(Player(kMy).GetHandIndex(&card), card.GetCardId());
    }

    _movedPos.emplace_back(point.x, card.GetPosition().y, point.z);
    // The card takes the oldest point once more than nine are stored. Moves one to nine only fill
    // the trail; the tenth makes ten points, puts the card on the first and drops it, leaving
    // nine.
    if (_movedPos.size() > kTrailLength) {
        card.SetPosition(_movedPos.front());
        _movedPos.pop_front();
    }
    if (_movedPos.size() >= 2) {
        // Uses the finger's last two points, not the card's own path. A step of 0.5 in x and -0.2
        // in z gives a lean of 5 and -2, so the card is set to (-2, 0, 5). The height does not
        // enter.
        const Vec3 lean = kTiltDegreesPerUnit * (_movedPos.back() - _movedPos[_movedPos.size() - 2]);
        card.SetRotate(lean.z, 0, lean.x);
    }
    if (card.IsCharacter()) AimUnitCard(point);
}

void BattleSceneManager::RefuseCard(const FieldCardController& card, bool isLetGo) {
    const SystemMessage why = WhyUnplayable(card);
    // The fixed words do not say where the limit lies.
    const std::string text =
        why != SystemMessage::kUseCardOver
            ? SystemMessageText(why)
            : fmt::format("これ以上カードを使用できません。\n1ターンに使えるカードは{}枚までです。",
                          PlayerData::kMaxConsumeCardCount);
    // The message is opened during the drag and repeated when the finger lets go. A flick comes
    // here only at the end, with isLetGo already true.
    isLetGo ? RepeatSystemMessageSaying(why, text) : OpenSystemMessageSaying(why, text);
}

void BattleSceneManager::AimUnitCard(Vec3 point) {
    // Asked for with the combo state, because the data that decides the side and the slot may
    // differ for a combo play.
    const auto unit = _selectedFieldCard->GetCharacterdata(IsComboPlay(*_selectedFieldCard));
    // A _summonableField of 0 means the own side, any other value the enemy's.
    Field& side = Side(unit->_summonableField == 0 ? kMy : kEnemy);
    if (!side.AvailableSummon()) return;
    // The slot goes into one of the two targets and the other stays null from the start of this
    // move. A finger over no slot leaves both null, so letting go there gives no message.
    const Ref<FieldController> slot = side.GetFieldDataFromRaycast(point);
    (slot && slot->AvailableSummon() ? _selectedField : _couldNotSelectedField) = slot;
    side.PlaySelect(_selectedField);
}

// True means the touch is used up, by a detail or a play, and the caller returns without
// FieldReset. False lets the caller put the field back.
bool BattleSceneManager::OnTouchEndedActiveStateCard(Vec3 point) {
    if (!IsTouchMoved() && OpenHandCardDetail(_selectedFieldCard)) {
        TouchReset();
        return true;
    }
    if (PlayHeldCard(point)) return true;
    // A flick lets go before the card has followed the finger: say why it stayed.
    if (_moveKind == ActiveMoveKind::kUse && IsWaitingForMove() && Versus().IsPlayableUser() &&
        !std::ranges::count(_availableCardList, _selectedFieldCard)) {
        RefuseCard(*_selectedFieldCard, true);
    }
    SendEndHandOperation();
    return false;
}

bool BattleSceneManager::PlayHeldCard(Vec3 point) {
    const FieldCardController& card = *_selectedFieldCard;
    if (!IsWaitingForMove() || !Versus().IsPlayableUser() || _moveKind == ActiveMoveKind::kScroll) return false;
    if (!std::ranges::count(_availableCardList, _selectedFieldCard)) return false;
    // Units are exempt because they need a slot anyway. For other cards -8 still counts as the
    // hand, while exactly -7 already plays the card.
    if (!card.IsCharacter() && point.z < kCanUseAnotherCardPositionZ) return false;

    const bool isCombo = IsComboPlay(card);
    // Must come before the test for units, since a card with choices can itself be a unit.
    if (card.IsSelectCard()) return OnTouchEndedSelectCard_ActiveState(isCombo, Player(kMy));
    if (!card.IsCharacter()) return OnTouchEndedCardForOthers_ActiveState(isCombo, Player(kMy));
    // Over an unsuitable slot _selectedField is null, so after the message the line below gives
    // false and the card returns to the hand.
    if (_couldNotSelectedField) OpenSystemMessage(SystemMessage::kNotUseCard);
    return _selectedField && OnTouchEndedCardForCharacter_ActiveState(isCombo, Player(kMy));
}

bool BattleSceneManager::OnTouchEndedCardForCharacter_ActiveState(bool isCombo, PlayerData& playerData) {
    return UnitCardPlay(*this, isCombo, playerData).Start();
}

bool BattleSceneManager::OnTouchEndedCardForOthers_ActiveState(bool isCombo, PlayerData& playerData) {
    return SupportCardPlay(*this, isCombo, playerData).Start();
}

bool BattleSceneManager::OnTouchEndedSelectCard_ActiveState(bool isCombo, PlayerData& playerData) {
    FieldCardController& card = *_selectedFieldCard;
    // A unit needs its slot before the choice opens, because the chosen card is summoned there.
    if (card.IsCharacter() && !_selectedField) return false;

    std::vector<bool> availableCards;
    for (const uint32_t optionId : card.GetCardMaster()->GetSelectCardIds()) {
        const auto option = CardMaster::Instance().TryGetValue(optionId);
        // An unknown option adds false instead of being skipped, so the entries keep the order of
        // the option ids.
        availableCards.push_back(option &&
                                 CheckSupportSelectTarget(SupportUtils::GetTargetField(*option), *option, isCombo));
    }
    card.StopAvailableUseParticle();
    card.StopSelectParticle();
    card.ShowDetail();
    card.PlayTurn();
    Present(card, kChoiceCardPosition, kChoiceCardScale);

    // The slot is captured by value because _selectedField may have changed by the time a card is
    // chosen. The callback puts it back and makes the chosen card the held one, so the ordinary
    // play methods can run unchanged.
    const auto onChosen = [this, isCombo, &playerData, slot = _selectedField](Ref<FieldCardController> chosen) {
        _selectedFieldCard = chosen;
        _selectedField = slot;
        if (chosen->IsCharacter()) {
            OnTouchEndedCardForCharacter_ActiveState(isCombo, playerData);
        } else {
            OnTouchEndedCardForOthers_ActiveState(isCombo, playerData);
        }
    };
    Events().CardSelect(card, card.GetSelectCardData(), availableCards,
                        card.IsCharacter() ? _selectedField->GetFieldIndex() : -1, kMy, -1, Bind(onChosen),
                        Bind([this, &playerData] { FieldReset(playerData); }));
    // The choice is still open, so the caller must not reset the field; the cancel callback does
    // that if nothing is chosen.
    return true;
}

// Attacks

void BattleSceneManager::DragAttack(Vec3 point) {
    FieldCardDetail::Close();
    const Ref<FieldCharacterController> attacker = _selectedFieldCharacter;
    if (!attacker->AvailableAttack())
        return OpenSystemMessageSaying(SystemMessage::kNotAttack, WhyCannotAttack(*attacker));
    Field& enemySide = Side(kEnemy);
    if (!enemySide.IsSummon()) return MoveAttackFrame(nullptr);

    const AttackRange range = attacker->GetAttackRange();
    // TargetPlay is true only on the call that creates the arrow, so the markers are made once per
    // drag and not with every move.
    if (TargetPlay(attacker->GetPosition(), point)) {
        for (const auto& slot : enemySide.SelectFieldControllersWhereSummoned()) {
            // Attackable units are skipped: the markers go on the units that this attacker cannot
            // choose.
            if (slot->AvailableAttackTarget(range, attacker)) continue;
            _attackTargetList.push_back(SelectTargetEffect::Create(slot->GetPosition()));
        }
    }

    const Ref<FieldController> slot = enemySide.GetFieldDataFromRaycast(point);
    if (!slot || !slot->IsSummon() || !slot->AvailableAttackTarget(range, attacker)) {
        // An occupied slot is remembered although it cannot be attacked, so that the end of the
        // touch can explain the refusal. An empty slot or a miss leaves nothing to explain.
        if (slot && slot->IsSummon()) _couldNotSelectedField = slot;
        MoveAttackFrame(nullptr);
        return enemySide.PlayAllIdle();
    }
    _selectedField = slot;
    // Tested before PlaySelect, so the sound plays when the finger comes onto a target and not
    // again while it is already highlighted.
    if (!slot->IsSelectParticle()) SoundManager::SoundEffectPlay(SoundEffectDefine::kAttakTargetArrow);
    enemySide.PlaySelect(slot);
    MoveAttackFrame(slot->GetFieldCharacter());
    Field::PlayFieldRange(enemySide.GetAttackRangeFieldControllerList(range, slot));
}

bool BattleSceneManager::TargetPlay(Vec3 startPos, Vec3 tipsPos) {
    const bool isNew = !_target;
    if (isNew) _target = FBXManager::Instance().CreateTemplate<FBXTargetController>("TargetArrow/Attack", startPos);
    _target->SetTipPosition(tipsPos.x, tipsPos.z);
    return isNew;
}

void BattleSceneManager::MoveAttackFrame(Ref<FieldCharacterController> target) {
    // Without this the frame's particle would stop and start again with every move over the same
    // unit. Null clears the frame.
    if (target == _frameAttackCharacter) return;
    if (_frameAttackCharacter) _frameAttackCharacter->StopFrameAttackParticle();
    _frameAttackCharacter = target;
    if (target) target->PlayFrameAttackParticle();
}

bool BattleSceneManager::OnTouchEndedActiveStateCharacter(Vec3 point) {
    if (!IsTouchMoved()) {
        FieldCardDetail::CreateFromFieldCharacterController(_selectedFieldCharacter);
        TouchReset();
        return true;
    }
    if (!Versus().IsPlayableUser()) return false;

    const int attacker = Side(kMy).GetFieldIndexFromCharacter(_selectedFieldCharacter);
    // A negative index means the held unit is not found on the own side, and then no attack is
    // made.
    if (_selectedField && attacker >= 0) {
        const int target = _selectedField->GetFieldIndex();
        Field::CheckAnotherCharacterAttackInducingSupport(attacker, *_selectedFieldCharacter);
        Events().Attack(attacker, target, true);
        if (Battle().IsUser()) Versus().SendAttackEvent(attacker, target);
    } else if (_couldNotSelectedField && Side(kEnemy).HasAppealedUnit()) {
        // Said only if the finger was last over a unit that could not be chosen while the enemy
        // has an appealed unit.
        OpenSystemMessage(SystemMessage::kNotSelectAppeal);
    }
    return false;
}

// Evolutions

bool BattleSceneManager::AvailableEvolution() const {
    // Evolve clears _myEvolutionFlg, which blocks a further evolution until the flag is set again.
    return Player(kMy).GetDeckClass() == CardClass::kLume && _myEvolutionFlg &&
           _3dUI->GetClassButton(kMy)->GetAvailableEvolution();
}

void BattleSceneManager::EvolutionTargetPlay(Vec3 tipsPos) {
    const auto canEvolve = [](const Ref<FieldController>& slot) { return slot && slot->AvailableEvolution(); };
    if (_touchClassButton->GetPlayerCamp() != kMy || !AvailableEvolution()) return;
    if (std::ranges::none_of(Side(kMy).GetFieldAll(), canEvolve)) return;

    if (!_evolutionTarget) {
        _evolutionTarget = FBXManager::Instance().CreateTemplate<FBXTargetController>(
            "TargetArrow/Lume", _touchClassButton->GetPosition() + kEvolutionArrowOffset);
        _evolutionTarget->SetLayerAllChildren(LayerKind::kDefault2);
    }
    _evolutionTarget->SetTipPosition(tipsPos.x, tipsPos.z);

    Ref<FieldController> slot = Side(kMy).GetFieldDataFromRaycast(tipsPos);
    if (!canEvolve(slot)) slot = nullptr;
    // The arrow has already moved by now; returning here keeps the detail from being closed and
    // opened again while the finger stays on one slot.
    if (slot == _evolutionTargetField) return;
    CloseEvolutionDetail();
    _evolutionTargetField = slot;
    if (!slot) return;
    _evolutionTargetDetail = FieldCardDetail::CreateFromFieldCharacterController(slot->GetFieldCharacter());
    _evolutionTargetDetail->SetForeFront();
}

// Goes from the broadest reason to the narrowest and gives the first that holds. The enemy's
// button and other classes get no message, nor does letting go over an empty slot.
void BattleSceneManager::RefuseEvolution(Vec3 point) {
    if (_touchClassButton->GetPlayerCamp() != kMy || Player(kMy).GetDeckClass() != CardClass::kLume) return;
    using enum SystemMessage;
    // The number on the button counts these turns down.
    if (const int turns = _touchClassButton->GetTurnsBeforeEvolution(); turns > 0) {
        return OpenSystemMessageSaying(kEvolutionNotYet, fmt::format("あと{}ターンで進化できます。", turns));
    }
    if (_touchClassButton->GetRestEvolutionCount() == 0) return OpenSystemMessage(kEvolutionUsedUp);
    if (!_myEvolutionFlg) return OpenSystemMessage(kEvolutionOncePerTurn);
    const auto canEvolve = [](const Ref<FieldController>& slot) { return slot && slot->AvailableEvolution(); };
    if (std::ranges::none_of(Side(kMy).GetFieldAll(), canEvolve)) return OpenSystemMessage(kNoEvolvableUnit);
    if (const Ref<FieldController> slot = Side(kMy).GetFieldDataFromRaycast(point); slot && slot->IsSummon()) {
        OpenSystemMessage(kNotEvolvableUnit);
    }
}

void BattleSceneManager::EvolutionCharacter() {
    const Ref<FieldCharacterController> unit = _evolutionTargetField->GetFieldCharacter();
    const int index = _evolutionTargetField->GetFieldIndex();
    const uint32_t cardId =
        CardPlay::SupportRow(SupportIdOf(*unit->GetCharacterData(), CharacterTrigger::kEvolution))->_evolutionCardId;
    const auto card = CardMaster::Instance().TryGetValue(cardId);
    // Stops before Evolve, so bad card data does not use up an evolution.
    if (!card || !card->IsCharacter()) return Log::Error("Card {} evolves into no unit", unit->GetCardId());

    // Captures the index and card id by value because it may run after a target is chosen, when
    // this touch and its _evolutionTargetField are long gone. The evolution is raised before the
    // support, which is used under the evolved card's id.
    const auto evolve = [this, index, cardId](int target, uint32_t supportId) {
        Evolve(cardId, index, target);
        if (supportId != 0) Events().UseCharacterSupport(index, target, cardId, supportId, -1, false);
    };
    const auto evolved = card->GetCharacterData();
    const uint32_t otherTargetId = SupportIdOf(*evolved, CharacterTrigger::kEvolutionTargetOther);
    // Without a support aimed at another unit, the evolution targets the unit itself and uses its
    // own support if there is one.
    if (otherTargetId == 0) return evolve(index, SupportIdOf(*evolved, CharacterTrigger::kEvolutionTargetMine));
    // There is such a support but nothing to aim it at: the unit still evolves, with target -1 and
    // no support.
    if (!CardPlay::HasTarget(otherTargetId, false)) return evolve(-1, 0);

    if (_evolutionTargetDetail) {
        _evolutionTargetDetail->SetCharacterSelectView(unit, CardPlay::SupportRow(otherTargetId)->GetTarget1());
    }
    // The evolution now waits for the choice. Cancelling only closes the detail, and since the
    // counting is done in Evolve, no evolution is spent.
    FieldCharacterSelectEventModel choice(otherTargetId);
    choice.SetSelectedCallback(
        [evolve, otherTargetId](Ref<FieldController> target) { evolve(target->GetFieldIndex(), otherTargetId); });
    choice.SetCancelCallback(Bind(&BattleSceneManager::CloseEvolutionDetail));
    Events().FieldCharacterSelect(choice);
}

void BattleSceneManager::Evolve(uint32_t evolutionCardId, int fieldIndex, int targetFieldIndex) {
    Events().Evolution(evolutionCardId, fieldIndex);
    _3dUI->GetClassButton(kMy)->DownRestEvolutionNum();
    Player(kMy).AddEvolutionCount();
    _myEvolutionFlg = false;
    CloseEvolutionDetail();
    // Sends the slot the evolution aims at: the unit's own, the chosen one, or -1 if there was no
    // target.
    if (Battle().IsUser()) Versus().SendEvolutionEvent(evolutionCardId, fieldIndex, targetFieldIndex);
}

void BattleSceneManager::CloseEvolutionDetail() {
    // The member is emptied before the detail closes, so repeated calls do nothing.
    if (const auto detail = std::exchange(_evolutionTargetDetail, nullptr)) detail->LocalClose();
}

}  // namespace veltrune
