#pragma once

#include <cstdint>
#include <string>

#include "data/data_table.h"
#include "shared/php_define.h"
#include "shared/support_define.h"

namespace veltrune {

// The rules that do not fit in a support row. An id of 0 means none.

struct TrickSupportMasterValueBase : RowFields {
    uint32_t _trickSupportId = Column("trick_support_id");
    int32_t _trickCount = Column("trick_count");  ///< Steps of the roulette; negative turns it backwards.
    int32_t _resultChangeCount =
        Column("result_change_count");  ///< Misses made hits afterwards, or the reverse when negative.
    bool _isGreatReversalChance = Column("is_great_reversal_chance");
    bool _canPullTheTrigger = Column("can_pull_the_trigger");  ///< Fires `kTrick` when the trick ends.
    uint32_t _supportIdAtHit = Column("support_id_at_hit");
    uint32_t _supportIdAtMiss = Column("support_id_at_miss");
    uint32_t _trickSupportIdAtHit = Column("trick_support_id_at_hit");
    uint32_t _trickSupportIdAtMiss = Column("trick_support_id_at_miss");
};

/// A turn of the roulette, and what a hit and a miss lead to.
struct TrickSupportMasterValue : DataRow<TrickSupportMasterValue, TrickSupportMasterValueBase> {
    bool HasResultChangeCount() const { return _resultChangeCount != 0; }
    std::string ToString() const;
};

class TrickSupportMaster
    : public BaseDataTable2<TrickSupportMaster, TrickSupportMasterValue, "trick_support_master", "trick_support_id"> {};

struct ChargingSupportMasterValueBase : RowFields {
    uint32_t _chargingSupportId = Column("charging_support_id");
    int32_t _chargeCount = Column("charge_count");
    int32_t _releaseCount = Column("release_count");
    uint32_t _releasedSupportId = Column("released_support_id");  ///< Takes the place of the carrying support.
    CharacterTrigger _releasedSupportTrigger =
        Column("released_support_trigger");  ///< Which debut support that is; `kNone`: the one the unit has.
};

/// Charges that a support stores or releases.
struct ChargingSupportMasterValue : DataRow<ChargingSupportMasterValue, ChargingSupportMasterValueBase> {};

class ChargingSupportMaster : public BaseDataTable2<ChargingSupportMaster, ChargingSupportMasterValue,
                                                    "charging_support_master", "charging_support_id"> {};

/// The values of `_sourceId`.
enum class SacrificeSources { kNone, kField, kHand, kTrash };

struct SupportSacrificeMasterValueBase : RowFields {
    uint32_t _supportId = Column("support_id");
    int32_t _sourceId = Column("source_id");  ///< 1: the board; 2: the hand; 3: the trash.
    SupportTarget3 _rangeId = Column("range_id");
    int32_t _rangeArgs = Column("range_args");  ///< The count of `kRandomMultiple`.
    int32_t _soulBoost = Column("soul_boost");
};

/// Which units a support sacrifices, or what it adds to its side's sacrifices.
struct SupportSacrificeMasterValue : DataRow<SupportSacrificeMasterValue, SupportSacrificeMasterValueBase> {
    bool HasSacrifice() const { return _sourceId != 0 && _rangeId != SupportTarget3::kNone; }
};

class SupportSacrificeMaster : public BaseDataTable2<SupportSacrificeMaster, SupportSacrificeMasterValue,
                                                     "support_sacrifice_master", "support_id"> {
public:
    /// Null when the support sacrifices nothing.
    RowPtr FindSacrificeRecord(uint32_t supportId) const;
    int FindSacrificeBoost(uint32_t supportId) const;
};

struct SupportTrashSummonMasterValueBase : RowFields {
    uint32_t _supportId = Column("support_id");
    int32_t _sourcePlayer = Column("source_player");  ///< 2: the other side's trash; else the own.
    uint32_t _numberOfSummon = Column("number_of_summon");
    uint32_t _cardId = Column("card_id");  ///< 0: picks at random by the two columns below.
    int32_t _cardRarity = Column("card_rarity");
    bool _isLowest = Column("is_lowest");
};

struct SupportTrashSummonMasterValue : DataRow<SupportTrashSummonMasterValue, SupportTrashSummonMasterValueBase> {};

class SupportTrashSummonMaster : public BaseDataTable2<SupportTrashSummonMaster, SupportTrashSummonMasterValue,
                                                       "support_trash_summon_master", "support_id"> {};

struct StatusCheckAppendMasterValueBase : RowFields {
    uint32_t _statusCheckAppendId = Column("status_check_append_id");
    SupportTarget3 _checkTarget = Column("check_target");
    bool _isEvolution = Column("is_evolution");
    bool _isHaveDignity = Column("is_have_dignity");
    uint32_t _appendSupportId = Column("append_support_id");
};

/// Swaps a support for another when a unit near its target has certain statuses.
struct StatusCheckAppendMasterValue : DataRow<StatusCheckAppendMasterValue, StatusCheckAppendMasterValueBase> {
    SupportTarget3 GetCheckTarget() const { return _checkTarget; }
};

class StatusCheckAppendMaster : public BaseDataTable2<StatusCheckAppendMaster, StatusCheckAppendMasterValue,
                                                      "status_check_append_master", "status_check_append_id"> {};

struct AppendCardEffectsMasterValueBase : RowFields {
    uint32_t _appendCardEffectsId = Column("append_card_effects_id");
    uint32_t _sequenceNo = Column("sequence_no");
    CharacterTrigger _supportTrigger = Column("support_trigger");
    CardCategory _supportTriggerCategory = Column("support_trigger_category");
    uint32_t _supportId = Column("support_id");
};

/// An extra ability that a unit has while it carries a support that names the row's group.
struct AppendCardEffectsMasterValue : DataRow<AppendCardEffectsMasterValue, AppendCardEffectsMasterValueBase> {
    bool Matches(CharacterTrigger trigger, CardCategory category) const {
        return _supportTrigger == trigger &&
               (_supportTriggerCategory == CardCategory::kAll || _supportTriggerCategory == category);
    }
};

class AppendCardEffectsMaster
    : public BaseDataTable3<AppendCardEffectsMaster, AppendCardEffectsMasterValue, "append_card_effects_master",
                            "append_card_effects_id", "sequence_no"> {};

struct CategoryCheckMasterValueBase : RowFields {
    uint32_t _checkId = Column("check_id");
    CardCategory _category = Column("category");
    uint32_t _num = Column("num");
    SupportTarget1 _target = Column("target");
    int32_t _startCnt = Column("start_cnt");
};

/// Counts the units of a category on the board, to gate or multiply a support.
struct CategoryCheckMasterValue : DataRow<CategoryCheckMasterValue, CategoryCheckMasterValueBase> {
    SupportTarget1 GetTarget() const { return _target; }
    /// The check's value when the counted sides hold `unitCount` such units.
    int CalcValue(int unitCount) const;
};

class CategoryCheckMaster
    : public BaseDataTable2<CategoryCheckMaster, CategoryCheckMasterValue, "category_check_master", "check_id"> {};

}  // namespace veltrune
