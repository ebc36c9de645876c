/*
 * Keeps lists of standing supports and applies them to units and cards that arrive after the
 * support was played. Board entries are matched by area: each is looked up again from its owner's
 * slot, and the newcomer gets it if its own slot lies inside. Hand entries are matched by the card
 * itself. An entry stays until it is removed by its owner's slot, and that slot is handed on with
 * every support given.
 */
#include "battle/events/support/player_support_collection.h"

#include <algorithm>

#include "battle/events/field_event_base.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/field.h"
#include "battle/model/player/field_card_controller.h"

namespace veltrune {
namespace {

using Entity = PlayerSupportCollection::Entity;

// The sides are relative to the entry's owner, not to the newcomer. A support aimed at neither
// side alone searches both, the owner's first.
FieldList SidesSeenFrom(const FieldController& owner, const SupportMasterValue& support) {
    const Ref<Field> own = Field::GetField(owner.GetPlayerCamp());
    const Ref<Field> other = Field::GetField(OtherCamp(owner.GetPlayerCamp()));
    if (support.IsTargetMy()) return {own};
    if (support.IsTargetEnemy()) return {other};
    return {own, other};
}

// The owner's own slot needs the support's explicit consent, even if the computed area contains
// it.
bool Covers(const SupportMasterValue& support, Ref<FieldController> owner, Ref<FieldController> slot) {
    const FieldControllerList area =
        SupportUtils::GetFieldControllersWithTarget3(support, SidesSeenFrom(*owner, support), owner, true);
    return (slot != owner || support.IsTargetRangeMyself()) && std::ranges::count(area, slot) > 0;
}

/// Calls `add(support, owner slot)` for each entry of that kind whose area holds the newcomer's slot.
template <class Add>
void Reach(const std::vector<Entity>& entities, bool isEquipment, int fieldIndex, Add add) {
    const Ref<FieldController> slot = FieldEventBase::SlotAt(fieldIndex);
    for (const Entity& entity : entities) {
        const Ref<FieldController> owner = FieldEventBase::SlotAt(entity.supportEndCharacterFieldIndex);
        // An entry whose slot cannot be found is skipped but stays in the list.
        if (entity.isEquipment != isEquipment || !owner) continue;
        const auto support = SupportMaster::Instance().GetValueFromPrimaryKey(entity.supportId);
        if (!Covers(*support, owner, slot)) continue;
        support->MakeCommonEffect(slot->GetPosition(), nullptr, 1);
        add(support, entity.supportEndCharacterFieldIndex);
    }
}

}  // namespace

// Duplicates are kept: a support added twice for one slot reaches a newcomer twice.
void PlayerSupportCollection::Add(uint32_t supportId, int supportEndCharacterFieldIndex, bool isEquipment) {
    _entities.push_back({supportId, supportEndCharacterFieldIndex, isEquipment});
}

// Slot and kind must both match. If slot 3 has a unit entry and an equipment entry, removing for
// equipment leaves the unit's in place.
void PlayerSupportCollection::Remove(int fieldIndex, bool isEquipment) {
    std::erase_if(_entities, [&](const Entity& entity) {
        return entity.isEquipment == isEquipment && entity.supportEndCharacterFieldIndex == fieldIndex;
    });
}

void PlayerSupportCollection::Accept(FieldCharacterModel& character) const {
    Reach(_entities, false, character.GetFieldIndex(), [&](SupportMasterValue::Ptr support, int ownerIndex) {
        // The owner's slot is the last argument but one here, and the last one for equipment;
        // mixing them up would tie the support to the wrong kind of owner.
        character.AddSupport(std::move(support), character.GetPlayerCamp(), 0, ownerIndex, -1);
    });
}

void PlayerSupportCollection::AcceptForEquipment(FieldCharacterController& character) const {
    Reach(_entities, true, character.GetFieldIndex(), [&](SupportMasterValue::Ptr support, int ownerIndex) {
        character.AddSupportToModel(std::move(support), character.GetPlayerCamp(), 0, -1, ownerIndex);
    });
}

// Repeats the area test of `Reach` to find which entries cover the slot, and changes none of them.
// It sees only entries still listed, so one removed beforehand is not ended here.
void PlayerSupportCollection::RemoveCharacterSupportFromEquipmentCollection(int fieldIndex) const {
    const Ref<FieldController> slot = FieldEventBase::SlotAt(fieldIndex);
    for (const Entity& entity : _entities) {
        const Ref<FieldController> owner = FieldEventBase::SlotAt(entity.supportEndCharacterFieldIndex);
        if (!entity.isEquipment || !owner) continue;
        const auto support = SupportMaster::Instance().GetValueFromPrimaryKey(entity.supportId);
        if (Covers(*support, owner, slot)) {
            slot->SupportEndTriggerEquipmentRemove(entity.supportEndCharacterFieldIndex);
        }
    }
}

void PlayerHandSupportCollection::Add(uint32_t supportId, int supportEndCharacterFieldIndex) {
    _entities.push_back({supportId, supportEndCharacterFieldIndex});
}

// Drops every entry tied to that slot, whichever support it holds.
void PlayerHandSupportCollection::Remove(int fieldIndex) {
    std::erase_if(_entities, [&](const Entity& entity) { return entity.supportEndCharacterFieldIndex == fieldIndex; });
}

// No owner lookup takes place here; the slot is only passed along with the support, for each entry
// whose target rule the card meets.
void PlayerHandSupportCollection::Accept(FieldCardController& card) const {
    for (const Entity& entity : _entities) {
        const auto support = SupportMaster::Instance().GetValueFromPrimaryKey(entity.supportId);
        if (SupportUtils::IsHandTarget(card, support->_targetCardKind, *support)) {
            card.AddSupport(support, entity.supportEndCharacterFieldIndex, false);
        }
    }
}

}  // namespace veltrune
