/*
 * Plays a unit card and the supports that come with its summoning. Start looks for a support that
 * needs a target and, if there is one, holds the summon back until the player has chosen;
 * otherwise the unit is summoned at once, an option by its motion and a plain card by a routine
 * that moves it to its slot. The summon, its supports and the induced supports are queued in a
 * fixed order, and in a battle against another user the play is sent as well.
 */
#include "battle/scene/unit_card_play.h"

#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"

namespace veltrune {

using namespace shorthands;

UnitCardPlay::UnitCardPlay(BattleSceneManager& scene, bool isCombo, PlayerData& player)
    : CardPlay(scene, isCombo, player),
      _slot(scene._selectedField),
      _fieldIndex(_slot->GetFieldIndex()),
      _debut(*_row->GetCharacterData(isCombo), player) {
    // Taken now because ChooseTarget ends the option choice, while the motion is needed only after
    // a target has been picked.
    if (IsOption()) _optionMotion = CardChoice().GetCardMotion();
}

// True means that the play waits for a target. The three attempts run in order and the first that
// applies wins, so at most one of them opens a choice.
bool UnitCardPlay::Start() const {
    _scene->_workingCardController = _card;
    if (AimOtherTargetSupport() || AimSecondOfOwnSupport() || AimCharm()) return true;

    if (IsOption()) {
        SummonOptionInPlace();
    } else {
        _scene->StartRoutine(RoutineSummonCard(*this, _scene->_movedPos));
    }
    return false;
}

bool UnitCardPlay::AimOtherTargetSupport() const {
    const uint32_t supportId = _debut.OtherTargetSupportId;
    if (supportId == 0 || !HasTarget(supportId, _isCombo)) return false;
    const uint32_t secondId = SupportRow(supportId)->_secondTargetSupportId;
    // Both targets must exist before the choice opens. If the second has none, the whole support
    // is passed over, so the player is not left halfway through a selection.
    if (secondId != 0 && !HasTarget(secondId, _isCombo)) return false;

    // The event gets the card's own support, and makes the roulette's and the charges' swaps again itself.
    const uint32_t queuedId = _debut.OriginalOtherTargetSupportId;
    MakeRoomForChoice(supportId);
    if (secondId == 0) {
        ChooseTarget(FieldCharacterSelectEventModel(supportId), [*this, queuedId](const FieldControllerList& slots) {
            const int target = slots.front()->GetFieldIndex();
            SummonOnTargets({target}, [*this, queuedId, target] { EnqueueSupport(queuedId, target); });
        });
        return true;
    }
    ChooseTwoTargets(supportId, secondId, [*this, queuedId, secondId](const FieldControllerList& slots) {
        SummonOnTwoTargets(queuedId, secondId, slots.at(0)->GetFieldIndex(), slots.at(1)->GetFieldIndex());
    });
    return true;
}

bool UnitCardPlay::AimSecondOfOwnSupport() const {
    if (_debut.MineTargetSupportId == 0) return false;
    const uint32_t secondId = SupportRow(_debut.MineTargetSupportId)->_secondTargetSupportId;
    if (secondId == 0 || !HasTarget(secondId, _isCombo)) return false;

    MakeRoomForChoice(secondId);
    ChooseTarget(FieldCharacterSelectEventModel(secondId), [*this, secondId](const FieldControllerList& slots) {
        // The unit's own slot is the first target and the player picks only the second: a unit on
        // slot 2 aimed at slot 7 gives 2 and 7.
        SummonOnTwoTargets(_debut.OriginalMineTargetSupportId, secondId, _fieldIndex, slots.front()->GetFieldIndex());
    });
    return true;
}

bool UnitCardPlay::AimCharm() const {
    // A charm gives way to any other support that asks for a target.
    const bool asksForTarget = _debut.MineTargetSupportId != 0
                                   ? SupportRow(_debut.MineTargetSupportId)->IsSecondTargetSupport()
                                   : _debut.OtherTargetSupportId != 0;
    const uint32_t charmId = _debut.CharmSupportId;
    if (IsOption() || asksForTarget || charmId == 0 || !HasTarget(charmId, _isCombo)) return false;

    MakeRoomForChoice(charmId);
    ChooseTarget(FieldCharacterSelectEventModel(charmId), [*this, charmId](const FieldControllerList& slots) {
        const int target = slots.front()->GetFieldIndex();
        // The charm is queued ahead of the unit's own support.
        SummonOnTargets({target}, [*this, charmId, target] {
            EnqueueSupport(charmId, target);
            EnqueueOwnSupport();
        });
    });
    return true;
}

void UnitCardPlay::MakeRoomForChoice(uint32_t supportId) const {
    _slot->PlayFrameIdle();
    _scene->MoveToTargetSelectCard(SupportRow(supportId)->GetTarget1());
    // While this is set and no event is running, UpdateActiveState stops at the highlights, so the
    // turn cannot end under an option in play. Cancel and OnOptionLanded clear it.
    _scene->_isSelectEventing = IsOption();
}

void UnitCardPlay::SummonOnTwoTargets(uint32_t supportId, uint32_t secondSupportId, int first, int second) const {
    SummonOnTargets({first, second}, [=, *this] {
        Events().UseCharacterSupportMultiSelect(_fieldIndex, first, second, _row->_cardId, supportId, secondSupportId,
                                                -1, _isCombo);
    });
}

// An option queues its summon only when its motion has landed, a plain card right away; the
// message goes out at once in both cases. The debut callback adds the supports that differ between
// the callers.
void UnitCardPlay::SummonOnTargets(Targets targets, Debut debut) const {
    if (IsOption()) {
        _optionMotion(_card, _fieldIndex, _scene->Bind([*this, debut] { OnOptionLanded(debut); }));
    } else {
        _player->UseCard(_card);
        _card->PlayBreak();
        EnqueueSummon(debut);
    }
    Send(targets);
}

void UnitCardPlay::SummonOptionInPlace() const {
    _slot->PlayFrameIdle();
    const Debut debut = [*this] { EnqueueOwnSupport(); };
    CardChoice().CardMotion(_card, _fieldIndex, _scene->Bind([*this, debut] { OnOptionLanded(debut); }));
    // No target was picked, so the message carries the unit's own slot if it has an own-target
    // support, and -1 if not.
    Send({_debut.MineTargetSupportId != 0 ? _fieldIndex : -1});
}

void UnitCardPlay::OnOptionLanded(const Debut& debut) const {
    if (_scene->IsOver()) return;
    // The events are queued before _isSelectEventing is cleared, so the next frame finds them
    // before it looks at the time.
    EnqueueSummon(debut);
    _scene->_isSelectEventing = false;
    _scene->FieldReset(*_player);
}

// The play and the trail are taken by value, since the routine runs on over many frames after
// Start has returned.
Routine UnitCardPlay::RoutineSummonCard(UnitCardPlay play, std::deque<Vec3> trail) {
    const Ref<FieldCardController> card = play._card;
    play._player->UseCard(card);
    card->StopAvailableUseParticle();
    // Keeps the turn from ending, and other moves from starting, until OnSummonPoint sets it
    // again.
    play._scene->_cardSelectedEnabled = false;

    // The card follows the recorded touch path at one point a frame, so 12 points take 12 frames.
    // After each wait the card may be gone or the battle over, and the routine then stops before
    // anything is sent.
    for (const Vec3& point : trail) {
        card->SetPosition(point);
        co_await NextFrame();
        if (!card || play._scene->IsOver()) co_return;
    }
    const Vec3 slot = play._slot->GetPosition();
    card->SetPosition(slot.x, card->GetPosition().y, slot.z);
    card->PlaySummon(play._isCombo, play._slot,
                     play._scene->Bind([play](bool isSummoned) { play.OnSummonPoint(isSummoned); }));
    if (Battle().IsUser()) {
        Versus().SendSummonAndTrickEvent(play._handIndex, play._handCardId, play._fieldIndex, -1, -1,
                                         play.TrickSupportId());
    }
}

// If the unit was not summoned its own supports are left out, but the induced supports and the
// trick still follow.
void UnitCardPlay::OnSummonPoint(bool isSummoned) const {
    if (isSummoned) {
        TryEnqueuePlayedUnitCardSupport();
        EnqueueOwnSupport();
    }
    Field::CheckPlayCardInducingSupport(kMy, CardKind::kCharacter, _fieldIndex, *_row, _isCombo);
    if (TrickSupportId() != 0) Events().Trick(TrickEventModel(kMy, TrickSupportId()));
    // Comes last, so that the supports are queued before UpdateActiveState may go on to end the
    // turn.
    _scene->_cardSelectedEnabled = true;
}

uint32_t UnitCardPlay::TrickSupportId() const {
    const auto& trick = _debut.OtherTargetTrickSupportMasterData;
    // 0 stands for no trick: a row with count 2 and support 41 gives 41, the same row with count 0
    // gives 0.
    return trick && trick->_trickCount != 0 ? trick->_trickSupportId : 0;
}

// The order matters: the summon goes first so that the unit's supports follow it, then the
// played-unit support, the caller's debut, and last the supports that the played card induces.
void UnitCardPlay::EnqueueSummon(const Debut& debut) const {
    Events().Summon(_row->_cardId, _fieldIndex, kMy, false, _isCombo, true, _addSupports);
    TryEnqueuePlayedUnitCardSupport();
    debut();
    Field::CheckPlayCardInducingSupport(kMy, CardKind::kCharacter, _fieldIndex, *_row, _isCombo);
}

void UnitCardPlay::TryEnqueuePlayedUnitCardSupport() const {
    const auto unit = _row->GetCharacterData(_isCombo);
    EnqueueSupport(unit->GetSupportIdFromTrigger(false, CharacterTrigger::kPlayedUnitCard, CardCategory::kNone), -1);
}

void UnitCardPlay::EnqueueOwnSupport() const {
    // The id after the swaps decides whether there is a support at all, but the original one is
    // queued, because the event makes the swaps itself.
    if (_debut.MineTargetSupportId != 0) EnqueueSupport(_debut.OriginalMineTargetSupportId, _fieldIndex);
}

void UnitCardPlay::EnqueueSupport(uint32_t supportId, int target) const {
    // An id of 0 means no support, which lets TryEnqueuePlayedUnitCardSupport pass its lookup
    // result on unchecked.
    if (supportId != 0) Events().UseCharacterSupport(_fieldIndex, target, _row->_cardId, supportId, -1, _isCombo);
}

void UnitCardPlay::Send(Targets targets) const {
    if (!Battle().IsUser()) return;
    // The second target is optional, and its presence alone picks the longer form of the message.
    // _selectedIndex is -1 for a plain card.
    if (targets.second) {
        Versus().SendSummonEvent(_handIndex, _handCardId, _fieldIndex, _selectedIndex, targets.first, *targets.second);
    } else {
        Versus().SendSummonEvent(_handIndex, _handCardId, _fieldIndex, _selectedIndex, targets.first);
    }
}

}  // namespace veltrune
