/*
 * Plays a support or equipment card, from the release to the queued event and the message to the
 * opponent. Start chooses between using it at once and asking for one or two targets; each of
 * these ways ends in UseSupport, which spends the card, queues the effect and then calls Send in a
 * battle against another user.
 */
#include "battle/scene/support_card_play.h"

#include "battle/events/card_plays.h"
#include "battle/events/support/support_utils.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/log/battle_log_manager.h"

namespace veltrune {

using namespace shorthands;

bool SupportCardPlay::Start() const {
    // Without a side to aim at the play is undone before anything is spent: the card stays in the
    // hand, and an open option choice is closed.
    if (SupportUtils::GetTargetField(*_card).empty()) {
        Cancel();
        EndOptionChoice();
        _scene->FieldReset(*_player);
        return false;
    }
    if (_row->IsSupport()) {
        StartSupport();
    } else {
        _scene->MoveToTargetSelectCard(_row->GetEquipmentData(_isCombo)->GetTarget());
        Aim(FieldCharacterSelectEventModel(_row));
    }
    return true;
}

void SupportCardPlay::StartSupport() const {
    const auto own = _row->GetSupportData(_isCombo);
    // The support in effect may differ from the card's own, so the target rules below are read
    // from this one.
    const auto support = CardPlays::SupportInEffect(own, *_player);
    if (!support->ShouldRunTargetSelect()) {
        // -1 stands for no target here, and it is passed on to the event and the message as it is.
        UseSupport(-1);
        EndOptionChoice();
        return _scene->FieldReset(*_player);
    }

    _scene->MoveToTargetSelectCard(support->GetTarget1());
    if (!support->IsSecondTargetSupport()) {
        // The choice is built from the card's row only while its own support is in effect; a
        // replaced one is looked up by its id, so that the slots offered fit it.
        return Aim(support == own ? FieldCharacterSelectEventModel(_row)
                                  : FieldCharacterSelectEventModel(support->_supportId));
    }
    ChooseTwoTargets(support->_supportId, support->_secondTargetSupportId, [*this](const FieldControllerList& slots) {
        UseSupport(slots.at(0)->GetFieldIndex(), slots.at(1)->GetFieldIndex());
    });
}

void SupportCardPlay::Aim(FieldCharacterSelectEventModel choice) const {
    if (_isCombo) choice.TurnOnIsCombo();
    ChooseTarget(choice, [*this](const FieldControllerList& slots) {
        _card->SetLayerAllChildren(LayerKind::kDefault);
        UseSupport(slots.front()->GetFieldIndex());
    });
}

void SupportCardPlay::UseSupport(int fieldIndex, int secondFieldIndex) const {
    _player->UseCard(_handCard);
    _card->StopAvailableUseParticle();
    _card->PlayBreak();
    if (IsOption()) {
        _handCard->DestroySceneObject();
        // The choose-one card's object has just been destroyed, so the log uses the id that the
        // constructor took down.
        BattleLogManager::Instance().SetAndPushLog(BattleLogValue::EventKind::kSelect, kMy, _handCardId, -1, 0, false,
                                                   false, kMy, _row->_cardId);
    }
    CardPlays::EnqueueSupportOrEquipment({.card = _row,
                                          .isCombo = _isCombo,
                                          .fieldIndex = fieldIndex,
                                          .secondTargetFieldIndex = secondFieldIndex,
                                          .handSupports = IsOption() ? SupportMasterList() : _addSupports});
    if (Battle().IsUser()) Send(fieldIndex, secondFieldIndex);
}

void SupportCardPlay::Send(int fieldIndex, int secondFieldIndex) const {
    // Slots 3 and 8 go out as a multi-target message; slot 3 alone leaves the second index at -1
    // and takes the single form. _handIndex dates from before UseCard, when the card was still in
    // the hand.
    if (secondFieldIndex >= 0) {
        Versus().SendMultiSupportEvent(_handIndex, _handCardId, fieldIndex, secondFieldIndex);
    } else {
        Versus().SendSupportEvent(_handIndex, _handCardId, fieldIndex, _isCombo);
    }
    // An option needs this second message, since the first names only the choose-one card.
    if (IsOption()) Versus().SendSelectSupportEvent(_selectedIndex);
}

}  // namespace veltrune
