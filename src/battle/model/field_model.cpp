/*
 * Keeps the state of one slot: a unit that comes and goes, and supports that belong to the slot
 * itself. Turn changes and support removals reach the slot's supports first and then the unit, if
 * one is there. Whether one is there is decided in GetCharacterController, which hides a doomed
 * unit while the pointer is still held. Death and collection do their work through that pointer
 * and drop it last, which opens the slot for the next summon.
 */
#include "battle/model/field_model.h"

#include <utility>

#include "battle/model/field.h"
#include "battle/model/snapshot/battle_snapshots.h"

namespace veltrune {
namespace {

bool TargetsUnit(const SupportMasterValue& support) {
    return support.IsTargetCharacter() || support.IsTargetCharacterInHandAndField() ||
           support.IsTargetTriggerCharacter() || support.IsTargetCharacterOnEquipment();
}

SupportModelList Joined(SupportModelList list, const SupportModelList& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

}  // namespace

void FieldModel::InitFromSnapshot(PlayerCamp playerCamp, const FieldModelSnapshot& snapshot) {
    // Cleared first, since a saved card id of 0 means an empty slot and would otherwise leave the
    // old unit standing.
    _characterController = nullptr;
    if (snapshot._character._model._cardId != 0) {
        _characterController = FieldCharacterController::CreateFromSnapshot(snapshot._character);
        _characterController->PlaySummon(nullptr);
    }
    _fieldSupport.InitFromSnapshot(playerCamp, snapshot._support);
}

void FieldModel::MakeToSnapshot(FieldModelSnapshot& snapshot) const {
    // Reset, so that a reused snapshot does not keep an earlier unit when the slot is empty.
    snapshot._character = {};
    if (IsSummon()) _characterController->MakeToSnapshot(snapshot._character);
    _fieldSupport.MakeToSnapshot(snapshot._support);
}

Ref<FieldCharacterController> FieldModel::GetCharacterController() const {
    return _characterController && !_characterController->IsDoomed() ? _characterController : nullptr;
}

// A support aimed at the field stays with the slot, even an empty one. One aimed at a unit needs a
// unit here and is dropped without notice otherwise.
void FieldModel::AddSupport(SupportMasterValue::Ptr support, PlayerCamp playerCamp, int fieldCategoryCnt,
                            int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex, bool withEffect,
                            uint32_t usingCardId) {
    if (support->IsTargetField()) {
        _fieldSupport.AddSupport(std::move(support), playerCamp, fieldCategoryCnt, supportEndCharacterFieldIndex,
                                 supportEndEquipmentFieldIndex, usingCardId);
    } else if (TargetsUnit(*support) && IsSummon()) {
        _characterController->AddSupport(std::move(support), playerCamp, fieldCategoryCnt,
                                         supportEndCharacterFieldIndex, supportEndEquipmentFieldIndex, withEffect);
    }
}

void FieldModel::TurnStart() {
    _fieldSupport.TurnStart();
    if (IsSummon()) _characterController->TurnStart();
}

void FieldModel::TurnEnd() {
    _fieldSupport.TurnEnd();
    if (IsSummon()) _characterController->TurnEnd();
}

// Uses the raw pointer, so a unit must be held. Its support collection ends before the death
// starts, and the slot is freed as soon as Death returns.
void FieldModel::CharacterDeath(Action continuation) {
    _characterController->GetModel().EndSupportCollection();
    _characterController->Death(std::move(continuation));
    _characterController = nullptr;
}

void FieldModel::CollectCharacter(std::function<void(uint32_t)> callback, bool isPutCharacter, bool noEffect) {
    // Comes first, while the unit can still be asked for its slot index; supports tied to it end
    // on both sides, kMy first.
    Field::EndSupportsOfCharacter(_characterController->GetFieldIndex(), PlayerCamp::kMy);
    _characterController->Collect(std::move(callback), isPutCharacter, noEffect);
    _characterController = nullptr;
}

void FieldModel::SupportEndTriggerCharacterRemove(int fieldIndex) {
    _fieldSupport.SupportEndTriggerCharacterRemove(fieldIndex);
    if (IsSummon()) _characterController->SupportEndTriggerCharacterRemove(fieldIndex);
}

void FieldModel::SupportEndTriggerEquipmentRemove(int fieldIndex) {
    _fieldSupport.SupportEndTriggerEquipmentRemove(fieldIndex);
    if (IsSummon()) _characterController->SupportEndTriggerEquipmentRemove(fieldIndex);
}

SupportModelList FieldModel::GetIfCharacterRemovedSupport(int fieldIndex) const {
    const SupportModelList own = _fieldSupport.GetIfCharacterRemovedSupport(fieldIndex);
    return IsSummon() ? Joined(own, _characterController->GetIfCharacterRemovedSupport(fieldIndex)) : own;
}

SupportModelList FieldModel::GetIfEquipmentRemovedSupport(int fieldIndex) const {
    const SupportModelList own = _fieldSupport.GetIfEquipmentRemovedSupport(fieldIndex);
    return IsSummon() ? Joined(own, _characterController->GetIfEquipmentRemovedSupport(fieldIndex)) : own;
}

}  // namespace veltrune
