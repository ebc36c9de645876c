/*
 * Ties one board slot's rules, kept in the field model, to what is seen there: the unit's
 * position, the frame and the trap display. Calls that can change the slot's supports go to the
 * model first and then to RefreshTrapDisplay, which compares the result with what was last shown.
 * Init must run before the rest, as it finds the view that the frame methods use.
 */
#include "battle/model/field_controller.h"

#include <algorithm>
#include <utility>

#include "battle/model/field.h"
#include "battle/model/snapshot/battle_snapshots.h"
#include "engine/base/log.h"
#include "fx/model/fbx_decision_controller.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {

void FieldController::Init(PlayerCamp playerCamp, int fieldIndex) {
    _playerCamp = playerCamp;
    _fieldIndex = fieldIndex;
    _view = GetComponent<FBXDecisionController>();
    _model = FieldModel();
}

// Init comes first because it replaces the model with an empty one. The unit's position is worked
// out from the slot, and the trap display from the restored supports.
void FieldController::InitFromSnapshot(const FieldControllerSnapshot& snapshot) {
    Init(snapshot._playerCamp, snapshot._fieldIndex);
    _model.InitFromSnapshot(_playerCamp, snapshot._model);
    if (const Ref<FieldCharacterController> unit = GetFieldCharacter()) {
        unit->SetPosition(GetCharacterPosition());
        unit->InitFromSnapshotToView();
    }
    RefreshTrapDisplay();
}

void FieldController::MakeToSnapshot(FieldControllerSnapshot& snapshot) const {
    snapshot._fieldIndex = _fieldIndex;
    snapshot._playerCamp = _playerCamp;
    _model.MakeToSnapshot(snapshot._model);
}

Vec3 FieldController::GetCharacterPosition() const { return {GetPosition().x, kCharacterHeight, GetPosition().z}; }

bool FieldController::AvailableEvolution() const {
    const Ref<FieldCharacterController> unit = GetFieldCharacter();
    if (!unit || unit->IsSilence()) return false;
    // An id of 0 marks an empty entry and is skipped before the master lookup.
    return std::ranges::any_of(unit->GetCharacterData()->GetSupportIds(), [](uint32_t supportId) {
        return supportId != 0 && SupportMaster::Instance().GetValueFromPrimaryKey(supportId)->IsEvolution();
    });
}

bool FieldController::AvailableAttackTarget(AttackRange range, Ref<FieldCharacterController> attacker) const {
    // The remainder gives the place within one side, whose first kRowLength slots are the front
    // row. The enemy's first slot, kFieldObjectMax, gives 0 and so is in front. Ranges other than
    // the two row ranges reach both rows.
    const bool isInFrontRow = _fieldIndex % Field::kFieldObjectMax < Field::kRowLength;
    if (range == (isInFrontRow ? AttackRange::kBackRow : AttackRange::kFrontRow)) return false;

    const Ref<FieldCharacterController> unit = GetFieldCharacter();
    if (!unit || unit->IsHide()) return false;
    if (attacker && attacker->IsCharm() && unit->GetCardMaster()->_category == CardCategory::kGoddess) return false;
    // A unit without protection can be chosen only while its own side has no appealed unit. Hiding
    // was tested earlier, so it wins over protection.
    return unit->IsProtection() || !Field::GetField(_playerCamp)->HasAppealedUnit();
}

void FieldController::TurnStart() {
    _model.TurnStart();
    RefreshTrapDisplay();
}

void FieldController::TurnEnd() {
    _model.TurnEnd();
    RefreshTrapDisplay();
}

// The order matters: an empty slot has no unit to ask.
bool FieldController::IsCharacterDead() const { return IsSummon() && GetFieldCharacter()->IsDeath(); }

void FieldController::CollectCharacter(std::function<void(uint32_t)> callback, bool isPutCharacter, bool noEffect) {
    // On an empty slot the callback is not called.
    if (!IsSummon()) return Log::Error("召喚されていない箇所で回収イベントが実行されました");
    _model.CollectCharacter(std::move(callback), isPutCharacter, noEffect);
}

// The slot must hold a unit, as it is used unchecked.
bool FieldController::TransferUnit(PlayerCamp camp, Ref<FieldController> destination) {
    const Ref<FieldCharacterController> unit = GetFieldCharacter();
    // Done while the unit still has its old index, because ChangeOwner below replaces the index
    // that this call passes.
    Field::EndSupportsOfCharacter(unit->GetFieldIndex(), PlayerCamp::kMy);
    unit->LeaveHighlightList();
    Summon(nullptr);
    if (!destination) {
        // Even without a slot the unit gets an index on its new side, the first one:
        // kFieldObjectMax for the enemy, otherwise 0.
        unit->ChangeOwner(camp, camp == PlayerCamp::kEnemy ? Field::kFieldObjectMax : 0);
        return false;
    }
    unit->ChangeOwner(camp, destination->GetFieldIndex());
    unit->SetPosition(destination->GetCharacterPosition());
    destination->Summon(unit);
    return true;
}

void FieldController::AddSupport(SupportMasterValue::Ptr support, PlayerCamp playerCamp, int fieldCategoryCnt,
                                 int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex, bool withEffect,
                                 uint32_t usingCardId) {
    _model.AddSupport(std::move(support), playerCamp, fieldCategoryCnt, supportEndCharacterFieldIndex,
                      supportEndEquipmentFieldIndex, withEffect, usingCardId);
    RefreshTrapDisplay();
}

void FieldController::SupportEndTriggerCharacterRemove(int fieldIndex) {
    _model.SupportEndTriggerCharacterRemove(fieldIndex);
    RefreshTrapDisplay();
}

void FieldController::SupportEndTriggerEquipmentRemove(int fieldIndex) {
    _model.SupportEndTriggerEquipmentRemove(fieldIndex);
    RefreshTrapDisplay();
}

void FieldController::ActivateTrap() {
    // A fresh controller drops all the slot's traps at once, and the refresh then takes back the
    // mark or the count.
    GetFieldSupport() = SupportController();
    RefreshTrapDisplay();
    ParticleManager::Instance().CreateTemplate("Battle/Effect/Gesh/TrapActivate", GetChildren("Controller"))->Play();
}

void FieldController::ActivateTrapParticle() {
    if (_trapSetParticle) return;
    _trapSetParticle =
        ParticleManager::Instance().CreateTemplate("Battle/Effect/Gesh/TrapSet", GetChildren("Controller"));
    // The mark has to stay until RefreshTrapDisplay destroys it.
    _trapSetParticle->SetAutoDestroy(false);
    _trapSetParticle->Play();
}

void FieldController::RefreshTrapDisplay() {
    const bool hasTrap = !GetFieldSupport().GetList().empty();
    // Stores the new state and goes on only if it differs from the old one. The counter therefore
    // counts slots, not traps: a second trap in a slot leaves it alone, and it goes down once,
    // when the last trap is gone.
    if (std::exchange(_isTrapShown, hasTrap) == hasTrap) return;

    // The player sees where their own traps lie, but of the opponent's only that there are some.
    if (_playerCamp == PlayerCamp::kMy) {
        Field::TrapCounter& counter = Field::GetField(PlayerCamp::kMy)->PlacedTrapCounter();
        hasTrap ? counter.Up() : counter.Down();
    } else if (hasTrap) {
        ActivateTrapParticle();
    } else if (const Ref<ParticleBase> mark = std::exchange(_trapSetParticle, nullptr)) {
        mark->DestroySceneObject();
    }
}

void FieldController::PlaySelect() { _view->PlaySelect(); }

void FieldController::PlayFrameIdle() { _view->PlayFrameIdle(); }

void FieldController::PlayRange() { _playerCamp == PlayerCamp::kEnemy ? _view->PlayRed() : _view->PlayBlue(); }

void FieldController::PlayRangeIdle() { _view->PlayRangeIdle(); }

bool FieldController::IsSelectParticle() const { return _view->IsSelectParticle(); }

}  // namespace veltrune
