/*
 * Turns touches into the target of a card. Proc keeps the event in `_model` and highlights the
 * targets; Select finds the touched slot, and Judge sends it on to be accepted, refused or
 * cancelled. `_model` is set only while a selection is open, so a touch or a callback that comes
 * later does nothing. The callbacks that close the selection clear it before they call out, and
 * call EventEnd last.
 */
#include "battle/events/handlers/field_event_character_select.h"

#include "battle/events/handlers/handler_utils.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/battle_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "data/data_manager.h"
#include "data/master/card_database.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;

const FieldEventRegistration<FieldEventCharacterSelect> kSelect(FieldEventModel::Kind::kFieldCharacterSelect);

// Casts a ray straight down from the touch. Only a hit object named "Controller" counts, and the
// slot is the component on its parent. Null when no hit leads to a slot.
Ref<FieldController> SlotUnder(const Vec3& position) {
    for (const RaycastHit& hit : RaycastAll({position, {0, -1, 0}})) {
        if (hit.object->Name() != "Controller" || !hit.object->Parent()) continue;
        if (const auto slot = hit.object->Parent()->GetComponent<FieldController>()) return slot;
    }
    return nullptr;
}

/// An opponent's unit is out of reach while it hides, or while another unit of its side draws the attention.
bool IsShielded(const FieldCharacterController* unit, const Field& side) {
    // A null unit is not shielded, so an empty slot passes this test. Hiding wins over protection:
    // a hidden unit is shielded even if IsProtection holds for it.
    return unit && (unit->IsHide() || (side.HasAppealedUnit() && !unit->IsProtection()));
}

/// Only the player's client looks at a selection, so looking must not move the battle's generator.
FieldControllerList PreviewRange(Ref<FieldController> slot, const SupportMasterValue& support) {
    const RandomState before = Random::Shared().State();
    FieldControllerList range = SupportUtils::GetTargetFieldRange(slot, support, PlayerCamp::kMy, true);
    Random::Shared().SetState(before);
    return range;
}

}  // namespace

bool FieldEventCharacterSelect::Proc(const FieldEventModel::Ptr& eventData) {
    _model = eventData;
    _firstSelect = nullptr;
    Highlight(*_model->GetCardMaster());
    return true;
}

void FieldEventCharacterSelect::Highlight(const CardMasterValue& card) const {
    BattleSceneManager::Current()->PlaySupportSelectTarget(SupportUtils::GetTargetField(card), card, _model->IsCombo());
}

void FieldEventCharacterSelect::EventCancel() {
    if (const Ref<BattleSceneManager> scene = BattleSceneManager::Current()) scene->StopSupportSelectTarget();
}

void FieldEventCharacterSelect::Select(Vec3 position) {
    // The event stays busy through the death check after its end.
    if (!_model) return;
    // Must come before the judging: after a first touch CallbackSelectEnd highlights the second
    // card's targets, and a later stop would remove them.
    EventCancel();
    const Ref<FieldController> slot = SlotUnder(position);
    if (!slot) return CallbackCancel();
    Judge(_firstSelect ? *_model->GetSecondCardMaster() : *_model->GetCardMaster(), slot);
}

void FieldEventCharacterSelect::Judge(const CardMasterValue& card, Ref<FieldController> slot) {
    for (const Ref<Field>& side : SupportUtils::GetTargetField(card)) {
        if (side->GetPlayerCamp() != slot->GetPlayerCamp()) continue;
        if (card.IsCharacter() && slot->AvailableSummon()) return CallbackSelectEnd(slot);
        if (!card.IsSupport() && !card.IsEquipment()) continue;

        if (card.IsSupport() ? IsSelectableWithSupport(card, slot, *side) : IsSelectableWithEquipment(*slot, *side)) {
            return CallbackSelectEnd(slot);
        }
        // An occupied slot was refused because of its unit, which is an error; an empty one only
        // cancels.
        return slot->IsSummon() ? CallbackSelectError(nullptr) : CallbackCancel();
    }
    // Reached when the slot's side is not among the card's targets, or when a character card finds
    // the slot not free for a summon.
    CallbackSelectError(slot);
}

bool FieldEventCharacterSelect::IsSelectableWithSupport(const CardMasterValue& card, Ref<FieldController> slot,
                                                        const Field& targetField) const {
    const SupportMasterValue::Ptr support = card.GetSupportData(_model && _model->IsCombo());
    FieldControllerList range = PreviewRange(slot, *support);
    if (support->IsTargetField())
        return std::ranges::any_of(range, [](FieldController* one) { return !HasTrap(*one); });
    if (!support->IsTargetCharacter()) return support->IsTargetSpace() && !range.empty();

    // Shielding limits only a support with a single target on the enemy side. If the range held
    // just one hidden unit, it is empty after this and both returns below give false.
    if (targetField.GetPlayerCamp() == PlayerCamp::kEnemy && support->GetTarget3() == SupportTarget3::kSingle) {
        std::erase_if(range, [&](FieldController* one) { return IsShielded(one->GetFieldCharacter(), targetField); });
    }
    if (!DataManager::Instance().GetCardDatabase().IsSupportCard(support->_supportId)) return !range.empty();
    return std::ranges::any_of(range, [](FieldController* one) {
        return one->IsSummon() && one->GetFieldCharacter()->IsSelectableWithSupport();
    });
}

bool FieldEventCharacterSelect::IsSelectableWithEquipment(const FieldController& slot, const Field& targetField) {
    if (!slot.IsSummon()) return false;
    return slot.GetPlayerCamp() != PlayerCamp::kEnemy || !IsShielded(slot.GetFieldCharacter(), targetField);
}

void FieldEventCharacterSelect::CallbackSelectEnd(Ref<FieldController> slot) {
    if (!_model) return;
    // The first of two touches keeps `_model`, so the next Select goes on with the second card.
    if (_model->IsMultiSelect() && !_firstSelect) {
        _firstSelect = slot;
        const CardMasterValue& second = *_model->GetSecondCardMaster();
        Highlight(second);
        BattleSceneManager::Current()->MoveToTargetSelectCard(SupportRow(second._statusId)->GetTarget1());
        return;
    }
    // Cleared before the callback runs, so a touch that arrives during it finds no open selection.
    // `_firstSelect` is cleared only afterwards, because the call passes it on.
    const FieldEventModel::Ptr event = std::exchange(_model, nullptr);
    event->IsMultiSelect() ? event->CallbackFields({_firstSelect, slot}) : event->CallbackField(slot);
    _firstSelect = nullptr;
    EventEnd();
}

void FieldEventCharacterSelect::CallbackSelectError(Ref<FieldController> slot) {
    if (!_model) return;
    std::exchange(_model, nullptr)->CallbackErrorField(slot);
    GiveUp();
}

void FieldEventCharacterSelect::CallbackCancel() {
    if (!_model) return;
    std::exchange(_model, nullptr)->CancelCallback();
    GiveUp();
}

// Shared end of refusal and cancellation, run after the event's own callback. A failed second
// touch drops the first choice too.
void FieldEventCharacterSelect::GiveUp() {
    _firstSelect = nullptr;
    if (BattleManager::Instance().IsUser()) VersusManager::Instance().SendEndHandOperation();
    EventEnd();
}

}  // namespace veltrune
