/*
 * Keeps the lasting supports of one unit or slot in a list ordered by age, and answers what they
 * give together. New entries go to the back, so a walk from the front favours the oldest and one
 * from the back the newest. Entries leave when their turns or attack uses run out, when their end
 * slot is cleared, or when they are named by id. Totals are computed from the models on request,
 * so nothing has to be corrected when an entry goes.
 */
#include "battle/events/support/support_controller.h"

#include <functional>
#include <iterator>

#include "battle/model/battle_manager.h"
#include "battle/model/snapshot/battle_snapshots.h"
#include "data/master/support_rule_masters.h"
#include "framework/enum_extensions.h"

namespace veltrune {
namespace {

template <class Amount>
auto Sum(const SupportModelList& list, Amount amount) {
    std::invoke_result_t<Amount, const SupportModel&> total = 0;
    for (const SupportModel& support : list) total += std::invoke(amount, support);
    return total;
}

// Copies the matches in list order. A copy shares its row with the original but has its own
// counters, so changing it leaves the list as it was.
template <class Predicate>
SupportModelList Where(const SupportModelList& list, Predicate matches) {
    SupportModelList found;
    std::ranges::copy_if(list, std::back_inserter(found), matches);
    return found;
}

// `fieldIndex` must be a real slot: -1 would match the supports that have no end slot.
auto EndsWithCharacter(int fieldIndex) {
    return [=](const SupportModel& support) { return support.SupportEndTriggerCharacterRemove(fieldIndex); };
}

auto EndsWithEquipment(int fieldIndex) {
    return [=](const SupportModel& support) { return support.SupportEndTriggerEquipmentRemove(fieldIndex); };
}

bool GivesRange(const SupportModel& support) { return support.GetAttackRange() != AttackRange::kSingle; }

std::vector<AppendCardEffectsMasterValue::Ptr> AppendedEffects(const SupportModelList& list) {
    std::vector<AppendCardEffectsMasterValue::Ptr> effects;
    for (const SupportModel& support : list) {
        const uint32_t groupId = support.GetSupportMasterValue()->_appendCardEffectsId;
        // Group 0 means that the row appends nothing.
        if (groupId == 0) continue;
        for (const auto& [sequenceNo, effect] : AppendCardEffectsMaster::Instance().GetValueFromPrimaryKey(groupId)) {
            effects.push_back(effect);
        }
    }
    return effects;
}

bool AppendsTrigger(const SupportModelList& list, bool (*isOfGroup)(CharacterTrigger)) {
    return std::ranges::any_of(AppendedEffects(list), isOfGroup, &AppendCardEffectsMasterValue::_supportTrigger);
}

}  // namespace

void SupportController::AddSupport(SupportMasterValue::Ptr supportMaster, PlayerCamp playerCamp, int fieldCategoryCnt,
                                   int supportEndCharacterFieldIndex, int supportEndEquipmentFieldIndex,
                                   uint32_t usingCardId) {
    _list.emplace_back(std::move(supportMaster), playerCamp, fieldCategoryCnt, supportEndCharacterFieldIndex,
                       supportEndEquipmentFieldIndex, usingCardId);
}

// Adds to the list without clearing it, so it gives back the saved state only when started on an
// empty one.
void SupportController::InitFromSnapshot(PlayerCamp playerCamp, const SupportControllerSnapshot& snapshot) {
    for (const SupportModelSnapshot& saved : snapshot._list) _list.emplace_back(saved, playerCamp);
}

void SupportController::MakeToSnapshot(SupportControllerSnapshot& snapshot) const {
    snapshot._list.clear();
    for (const SupportModel& support : _list) support.MakeToSnapshot(snapshot._list.emplace_back());
}

// The side on turn is read at the call, so TurnEnd has to run before the turn passes to the other
// side. A support counts at the start or at the end, by its row, but is tested for its end at
// both.
void SupportController::Age(void (SupportModel::*count)()) {
    const PlayerCamp onTurn = BattleManager::Instance().GetNowPlayerCamp();
    for (size_t i = 0; i < _list.size();) {
        if (_list[i].GetPlayerCamp() == onTurn) {
            (_list[i].*count)();
            // After a removal the next support sits at the same index, so `i` must stay. If entry
            // 1 of 0, 1, 2 ends, the old 2 becomes 1 and is handled next.
            if (DeleteSupportData(i)) continue;
        }
        ++i;
    }
}

bool SupportController::DeleteSupportData(size_t index) {
    if (!_list.at(index).IsEnd()) return false;
    _list.erase(_list.begin() + index);
    return true;
}

// Removes matching entries whether they have ended or not. Changes made by MakeSoulSupport share
// id 0, so a 0 among the ids takes them all.
void SupportController::SupportEndFromIds(const std::vector<uint32_t>& supportIds) {
    std::erase_if(_list, [&](const SupportModel& support) {
        return std::ranges::count(supportIds, support.GetSupportMasterValue()->_supportId) > 0;
    });
}

void SupportController::SupportEndTriggerCharacterRemove(int fieldIndex) {
    std::erase_if(_list, EndsWithCharacter(fieldIndex));
}

void SupportController::SupportEndTriggerEquipmentRemove(int fieldIndex) {
    std::erase_if(_list, EndsWithEquipment(fieldIndex));
}

SupportModelList SupportController::GetIfCharacterRemovedSupport(int fieldIndex) const {
    return Where(_list, EndsWithCharacter(fieldIndex));
}

SupportModelList SupportController::GetIfEquipmentRemovedSupport(int fieldIndex) const {
    return Where(_list, EndsWithEquipment(fieldIndex));
}

int SupportController::GetTotalSoul() const { return Sum(_list, &SupportModel::GetSoul); }

// Touches only the supports in the list now; one added later still gives its soul.
void SupportController::DisableSouls() {
    for (SupportModel& support : _list) support.SetIsDisabledSoul(true);
}

uint32_t SupportController::GetSlipDamage() const {
    // The first nonzero value wins: 3 on the oldest and 5 on a newer one give 3.
    for (const SupportModel& support : _list) {
        if (const uint32_t damage = support.GetSlipDamage()) return damage;
    }
    return 0;
}

uint32_t SupportController::GetDefenseValue() const { return Sum(_list, &SupportModel::GetDefense); }

int SupportController::GetDignityValue() const { return Sum(_list, &SupportModel::GetDignity); }

int SupportController::CalculateSacrificeBoost() const {
    return Sum(_list, [](const SupportModel& support) {
        return SupportSacrificeMaster::Instance().FindSacrificeBoost(support.GetSupportMasterValue()->_supportId);
    });
}

std::vector<SupportController::BufferHistory> SupportController::GetBufferHistory() const {
    std::vector<BufferHistory> lines;
    for (const SupportModel& support : _list) {
        // Amounts are not merged across supports, and a soul of 0 or less gives no line.
        if (support.GetSoul() > 0) lines.push_back({._soul = support.GetSoul()});
        if (support.GetSlipDamage() != 0) lines.push_back({._slipDamage = support.GetSlipDamage()});
        if (support.GetDefense() != 0) lines.push_back({._defense = support.GetDefense()});
        if (support.IsHaveDignity()) lines.push_back({._dignity = support.GetDignity()});
    }
    return lines;
}

AttackRange SupportController::GetAttackRange() const {
    const auto newest = std::find_if(_list.rbegin(), _list.rend(), GivesRange);
    return newest == _list.rend() ? AttackRange::kSingle : newest->GetAttackRange();
}

void SupportController::UseAttackRange() {
    const auto newest = std::find_if(_list.rbegin(), _list.rend(), GivesRange);
    if (newest == _list.rend()) return;
    newest->UseAttackRange();
    // The distance from the start of the data is the forward index, which a reverse iterator does
    // not hold. `newest` must not be used after this call, as the entry may be gone.
    DeleteSupportData(&*newest - _list.data());
}

void SupportController::Attack() {
    // A row that grants both hiding and protection starts to protect here, since IsProtection is
    // false while its support hides.
    for (SupportModel& support : _list) support.HideEnd();
}

// Only the oldest counted support with that status pays. Going from 2 to 1 gives -1, going from 1
// to 0 gives the follow-up id. The entry stays in the list, but at 0 it no longer has the status
// and is passed over next time.
int SupportController::ConsumeCount(Status status) {
    for (SupportModel& support : _list) {
        if (!(support.*status)() || !support.IsDefenseCount()) continue;
        return support.ConsumeDefenseCount() == 0 ? support.GetAfterDefenseSupportId() : -1;
    }
    return -1;
}

bool SupportController::IsAvailable() const {
    // Soul is tested for each support and not as a total, so +2 beside -3 still counts.
    const bool addsSoul = std::ranges::any_of(_list, [](const SupportModel& support) { return support.GetSoul() > 0; });
    return addsSoul || IsBadStatus() || IsProtection() || IsHide() || IsSprint() || IsBind() ||
           !IsSelectableWithSupport() || IsDoubleAttack() || IsInvincible() || IsDefense() ||
           Any(&SupportModel::IsHaveDignity);
}

std::vector<uint32_t> SupportController::SearchAppendSupportIds(CharacterTrigger trigger, CardCategory category) const {
    std::vector<uint32_t> supportIds;
    for (const auto& effect : AppendedEffects(_list)) {
        if (effect->Matches(trigger, category)) supportIds.push_back(effect->_supportId);
    }
    return supportIds;
}

bool SupportController::HasFinaleTrigger() const { return AppendsTrigger(_list, EnumExtensions::IsFinaleTrigger); }

bool SupportController::HasTriggerSupport() const { return AppendsTrigger(_list, EnumExtensions::IsTypeTrigger); }

}  // namespace veltrune
