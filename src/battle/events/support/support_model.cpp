/*
 * Builds a lasting support from a table row or a snapshot, and decides when it ends. The row is
 * shared and stays as it is; turns, uses, hiding and the like change in the model's own fields.
 * The snapshot constructor and MakeToSnapshot must cover the same fields, or a restored support
 * loses part of its state.
 */
#include "battle/events/support/support_model.h"

#include "battle/events/support/support_args.h"
#include "battle/model/snapshot/battle_snapshots.h"

namespace veltrune {
namespace {

// Id 0 marks a change made by MakeSoulSupport, which its soul alone is enough to build again.
SupportMasterValue::Ptr RestoreRow(const SupportMasterValueSnapshot& record) {
    return record._supportId == 0 ? MakeSoulSupport(record._soul) : SupportMasterValue::CreateFromSnapshot(record);
}

}  // namespace

SupportMasterValue::Ptr MakeSoulSupport(int soul) {
    const auto support = std::make_shared<SupportMasterValue>();
    support->_targetCategory = CardCategory::kAll;
    support->_target1 = SupportTarget1::kMy;
    support->_target2 = SupportTarget2::kCharacter;
    support->_target3 = SupportTarget3::kSingle;
    // A negative limit never runs out in IsEnd, so the change lasts until something else removes
    // it.
    support->_enableTurn = -1;
    support->_soul = soul;
    return support;
}

// `supportMaster` must not be null. The row is read through `_supportMaster`, since the parameter
// is moved from by then, and that needs the member to stay declared before the others. Arguments
// of "count:2" give 2 uses; without a count the defense is unlimited.
SupportModel::SupportModel(SupportMasterValue::Ptr supportMaster, PlayerCamp playerCamp, int fieldCategoryCnt,
                           int supportEndTriggerFieldIndex, int supportEndTriggerEquipmentFieldIndex,
                           uint32_t usingCardId)
    : _supportMaster(std::move(supportMaster)),
      _playerCamp(playerCamp),
      _usingCardId(usingCardId),
      _fieldCategoryCnt(fieldCategoryCnt),
      _supportEndTriggerFieldIndex(supportEndTriggerFieldIndex),
      _supportEndTriggerEquipmentFieldIndex(supportEndTriggerEquipmentFieldIndex),
      _hide(_supportMaster->_hide),
      _sprint(_supportMaster->_sprint),
      _defenseCount(SupportArgs(_supportMaster->_defenseArgs).Get("count", kUnlimited)) {}

// Hiding, sprint and the defense count come from the record and not from the row, as they may have
// been used up since.
SupportModel::SupportModel(const SupportModelSnapshot& snapshot, PlayerCamp playerCamp)
    : _supportMaster(RestoreRow(snapshot._masterValue)),
      _playerCamp(snapshot._playerCamp.value_or(playerCamp)),
      _usingCardId(snapshot._usingCardID),
      _fieldCategoryCnt(snapshot._fieldCategoryCnt),
      _supportEndTriggerFieldIndex(snapshot._supportEndTriggerFieldIndex),
      _supportEndTriggerEquipmentFieldIndex(snapshot._supportEndTriggerEquipmentFieldIndex),
      _hide(snapshot._hide),
      _sprint(snapshot._sprint),
      _isDisabledSoul(snapshot._isDisabledSoul),
      _turn(snapshot._turn),
      _attackRangeUseCnt(snapshot._attackRangeUseCnt),
      _defenseCount(snapshot._defenseCount) {}

void SupportModel::MakeToSnapshot(SupportModelSnapshot& snapshot) const {
    _supportMaster->MakeToSnapshot(snapshot._masterValue);
    snapshot._playerCamp = _playerCamp;
    snapshot._usingCardID = _usingCardId;
    snapshot._fieldCategoryCnt = _fieldCategoryCnt;
    snapshot._supportEndTriggerFieldIndex = _supportEndTriggerFieldIndex;
    snapshot._supportEndTriggerEquipmentFieldIndex = _supportEndTriggerEquipmentFieldIndex;
    snapshot._hide = _hide;
    snapshot._sprint = _sprint;
    snapshot._isDisabledSoul = _isDisabledSoul;
    snapshot._turn = _turn;
    snapshot._attackRangeUseCnt = _attackRangeUseCnt;
    snapshot._defenseCount = _defenseCount;
}

bool SupportModel::IsEnd() const {
    // A limit of 2 is reached at the second count, and a limit of 0 at once.
    const auto hasReached = [](int count, int limit) { return limit >= 0 && count >= limit; };
    // Attack uses matter only for a row that gives a range. Such a support ends by uses or by
    // turns, whichever comes first.
    if (GetAttackRange() != AttackRange::kSingle && hasReached(_attackRangeUseCnt, _supportMaster->_attackRangeCnt)) {
        return true;
    }
    return hasReached(_turn, _supportMaster->_enableTurn);
}

int SupportModel::GetAfterDefenseSupportId() const {
    return SupportArgs(_supportMaster->_defenseArgs).Get("after", -1);
}

}  // namespace veltrune
