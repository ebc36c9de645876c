/*
 * Gives battle code a typed view of one support row and the tables that hold such rows. Columns
 * come from the shared base structs, `InitMember` derives the summon list from them, and the small
 * predicates turn raw ids, counts and enums into questions about targets and effects. The
 * predicates read the current fields, so a roll, a changed target or tutorial data can change
 * their answers. A snapshot carries the battle-changed numbers out to JSON and back through
 * `CreateFromSnapshot`.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "data/master/support_columns.h"
#include "data/master/tutorial_overlay.h"
#include "engine/base/action.h"
#include "engine/base/math.h"
#include "engine/core/ref.h"

namespace veltrune {

class Object;

// Adds no columns of its own: having exactly the shared base lets `SetDataFromTutorialMaster` copy
// it in a single assignment.
struct TutorialSupportMasterValue : DataRow<TutorialSupportMasterValue, TutorialSupportMasterValueBase> {};

class TutorialSupportMaster : public BaseDataTable2<TutorialSupportMaster, TutorialSupportMasterValue,
                                                    "tutorial_support_master", "support_id"> {};

/// The values of a support that a battle may have changed.
struct SupportMasterValueSnapshot {
    // Finds the table row again on restoring; the other values are then compared with that row.
    uint32_t _supportId = 0;
    int32_t _soul = 0;
    uint32_t _heal = 0;
    uint32_t _damage = 0;
    uint32_t _slipDamage = 0;

    // Compares every field, and `CreateFromSnapshot` relies on it to choose between the shared row
    // and a copy. A new field must also go into `MakeToSnapshot`, `CreateFromSnapshot` and both
    // JSON functions, or its change is lost on restoring.
    bool operator==(const SupportMasterValueSnapshot&) const = default;
};

void to_json(Json& json, const SupportMasterValueSnapshot& record);
void from_json(const Json& json, SupportMasterValueSnapshot& record);

/// One ability: what it targets and what it does. The table's rows are shared, so change only a `Clone()`.
class SupportMasterValue : public DataRow<SupportMasterValue, SupportMasterValueBase> {
public:
    // Must run again whenever `_summonCardIds` changes, because the summon methods read the parsed
    // list and not the column.
    void InitMember() override;
    void SetDataFromTutorialMaster(const TutorialSupportMasterValue& tutorial);

    void MakeToSnapshot(SupportMasterValueSnapshot& record) const;
    /// The table's own row when the record equals it, else a changed copy.
    static Ptr CreateFromSnapshot(const SupportMasterValueSnapshot& record);

    SupportTarget1 GetTarget1() const { return _target1; }
    SupportTarget2 GetTarget2() const { return _target2; }
    SupportTarget3 GetTarget3() const { return _target3; }
    void SetTarget2(SupportTarget2 target) { _target2 = target; }
    SupportEffectKind GetSupportEffectKind() const { return _supportEffectKind; }
    AttackRange GetAttackRange() const { return _attackRange; }
    // Refers to the row's own list, so it must not outlive the row, and `InitMember` replaces the
    // contents.
    const std::vector<uint32_t>& GetSummonCardIds() const { return _summonCardIdList; }
    CardClass GetTargetClass() const { return _targetClass; }
    SupportRunConditions GetRunConditions() const { return _runConditions; }
    AttachEquipmentFlags GetAttachEquipment() const { return _attachEquipment; }
    BreakEquipmentFlags GetBreakEquipment() const { return _breakEquipment; }
    CardKind GetSearchCardKind() const { return _searchCardKind; }
    SearchCardPostProcesses GetSearchCardPostProcess() const { return _searchCardPostProcess; }
    /// How often the support applies when it comes from a trash entry. A clone starts at 0.
    int GetToTrashCount() const { return _toTrashCount; }
    // Runtime state, not a column: a snapshot does not carry it.
    void SetToTrashCount(int count) { _toTrashCount = count; }
    // The net change of soul, without slip damage. The sum is done unsigned, where wrapping is
    // defined, and turned back at the end: soul -2, heal 1 and damage 3 give 4294967292, which
    // reads as -4.
    int GetVariableSoul() const { return static_cast<int32_t>(static_cast<uint32_t>(_soul) + _heal - _damage); }

    bool IsTargetMy() const { return _target1 == SupportTarget1::kMy; }
    bool IsTargetEnemy() const { return _target1 == SupportTarget1::kEnemy; }
    bool IsTargetAll() const { return _target1 == SupportTarget1::kAll; }
    // Decided by `_target2` alone; `_target1` and `_target3` may still hold values.
    bool IsTargetNone() const { return _target2 == SupportTarget2::kNone; }
    bool IsTargetCharacter() const {
        return _target2 == SupportTarget2::kCharacter || _target2 == SupportTarget2::kCharacterIncludeAfters;
    }
    bool IsTargetField() const { return _target2 == SupportTarget2::kField; }
    bool IsTargetHand() const {
        return _target2 == SupportTarget2::kHand || _target2 == SupportTarget2::kHandIncludeAfters;
    }
    // A target kind of its own: `IsTargetCharacter`, `IsTargetHand` and `IsTargetField` are all
    // false for it, so callers must ask for it separately.
    bool IsTargetCharacterInHandAndField() const { return _target2 == SupportTarget2::kCharacterInHandAndField; }
    bool IsTargetTriggerCharacter() const { return _target2 == SupportTarget2::kTrigger; }
    bool IsTargetSpace() const { return _target2 == SupportTarget2::kSpace; }
    bool IsTargetCharacterOnEquipment() const { return _target2 == SupportTarget2::kCharacterOnEquipment; }
    bool IsTargetCardsInDeck() const { return _target2 == SupportTarget2::kCardsInDeck; }
    bool IsTargetRangeMyself() const { return _targetRangeMyself; }
    /// False for the areas that find their own targets.
    bool IsTakingTarget() const;
    /// Whether the player must choose a target.
    bool ShouldRunTargetSelect() const;

    // Reads the parsed list, so it is right only after `InitMember`. Evolution, hand, deck and
    // random summons have their own columns and do not count here.
    bool IsSummonSupport() const { return !_summonCardIdList.empty(); }
    bool IsRandomSummonSupport() const { return _randomSummon != 0; }
    bool IsHandSummonSupport() const { return _handSummonCardId != 0; }
    bool IsDeckSummonSupport() const { return _deckSummonCardId != 0; }
    // True for every positive mode, so it also holds when one of the next three does. Mode 1
    // satisfies this one only, and a mode of 0 or less collects no character.
    bool IsCollectCharacter() const { return _collectCharacter > 0; }
    bool IsCollectAndPutCharacter() const { return _collectCharacter == 2; }
    bool IsCollectAllCharacter() const { return _collectCharacter == 3; }
    bool IsCollectCharacterToMyField() const { return _collectCharacter == 4; }
    bool IsCollectAddSupport() const { return _collectAddSupport != 0; }
    bool IsCollectEndAddSupport() const { return _collectEndAddSupport != 0; }
    bool IsCollectEquipment() const { return _collectEquipment; }
    bool IsCopyEquipmentFromField() const { return _copyEquipmentFromField; }
    bool HaveCannotCopyEquipmentUseSupport() const { return _cannotCopyEquipmentUseSupportId != 0; }
    bool IsSearchCard() const { return _searchCardKind != CardKind::kNone; }
    bool IsMultiplyFieldCategory() const { return _multiplyFieldCheckId != 0; }
    bool IsUseCategory() const { return _useFieldCheckId != 0; }
    bool IsEvolution() const { return _evolutionCardId != 0; }
    bool IsSupportEffect() const { return _supportEffectKind != SupportEffectKind::kNone; }
    bool IsSecondTargetSupport() const { return _secondTargetSupportId != 0; }
    // Matches one trigger exactly; the support to add is named by `_supportEndAddSupportId`.
    bool IsSupportEndAddSupport(SupportEndAddSupportTirgger trigger) const {
        return _supportEndAddSupportTrigger == trigger;
    }
    bool IsStatusCheckAppendSupport() const { return _statusCheckAppendId != 0; }

    // Buff and debuff follow the sign of the current `_soul`, and 0 is neither. A random soul
    // therefore counts only once `TryResetSoulWithRandom` has stored it.
    bool IsBuff() const { return _soul > 0; }
    bool IsDebuff() const { return _soul < 0; }
    bool IsDestruction() const { return _destruction; }
    bool IsHaveDignity() const { return _dignity != 0; }
    // Counts only the extra rounds: a count of 2 means three rounds in all, and 0 or less means
    // just the first.
    bool IsRepeatDamage() const { return _repeatDamageCnt > 0; }
    bool IsGoodEffect() const;
    bool IsBadEffect() const;
    // Slip damage counts as a status here, not as damage: `IsDamageEffect` ignores it, while
    // `IsBadEffect` includes it through this method.
    bool IsBadStatus() const { return _slipDamage != 0 || _bind || _charm; }
    // The random column alone is enough, so the answer is true before the roll and stays true even
    // if the roll brings the damage to 0.
    bool IsDamageEffect() const { return _damage != 0 || _soulDamage || !_damageOfRandom.empty(); }

    /// Each draws once from the battle's generator when its column is set, and not at all otherwise.
    void TryResetSoulWithRandom();
    void TryResetDamageWithRandom();

    /// Plays the common buff or debuff particle. A support that has none calls back at once.
    void MakeCommonEffect(Vec3 position, Action callback, int sortOrder) const;
    // Hangs the particle on `parent` and calls back after a fixed second instead of waiting for
    // the animation. Unlike `MakeCommonEffect`, it ignores `_isCopyTheSoul`, so a copying support
    // with soul 0 shows nothing and calls back at once.
    void MakeCommonHandEffect(Ref<Object> parent, Action callback) const;

private:
    // Parsed from `_summonCardIds` by `InitMember`; never edit one without the other.
    std::vector<uint32_t> _summonCardIdList;
    int _toTrashCount = 0;
};

// Both tables are keyed by `support_id`, so a tutorial row carries the id of the support it
// replaces.
class SupportMaster
    : public OverlaidTable<SupportMaster, SupportMasterValue, "support_master", "support_id", TutorialSupportMaster> {};

}  // namespace veltrune
