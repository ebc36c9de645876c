#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/data_table.h"
#include "shared/php_define.h"

namespace veltrune {

struct BattleAiMasterValueBase : RowFields {
    uint32_t _aiId = Column("ai_id");
    CardClass _class = Column("class");
    uint32_t _type = Column("type");  ///< The `Type` plus 1.
    int32_t _ptBase = Column("pt_base");
    int32_t _pt1 = Column("pt_1");
    int32_t _pt2 = Column("pt_2");
    int32_t _pt3 = Column("pt_3");
    int32_t _pt4 = Column("pt_4");
    int32_t _pt5 = Column("pt_5");
    int32_t _pt6 = Column("pt_6");
    int32_t _pt7 = Column("pt_7");
    int32_t _pt8 = Column("pt_8");
    int32_t _pt9 = Column("pt_9");
    int32_t _pt10 = Column("pt_10");
    int32_t _pt11 = Column("pt_11");
    int32_t _pt12 = Column("pt_12");
    int32_t _pt13 = Column("pt_13");
    int32_t _pt14 = Column("pt_14");
    int32_t _pt15 = Column("pt_15");
};

/// The weights of one of the computer opponent's weighings.
struct BattleAiMasterValue : DataRow<BattleAiMasterValue, BattleAiMasterValueBase> {
    // clang-format off
    enum class Type {
        kType1, kType2, kType3, kType4, kType5, kType6, kType7, kType8, kType9, kType10, kType11, kType12, kType13,
        kType14, kType15, kType16, kType17, kType18, kType19, kType20, kType21, kType22, kType23, kType24, kType25,
        kType26, kType27, kType28, kType29, kType30, kType31,
    };
    // clang-format on

    static Ptr CreateDefault() { return std::make_shared<BattleAiMasterValue>(); }
};

class BattleAiMaster
    : public BaseDataTable4<BattleAiMaster, BattleAiMasterValue, "battle_ai_master", "ai_id", "class", "type"> {
public:
    using Type = BattleAiMasterValue::Type;

    /// Types without a row are left out.
    std::map<Type, RowPtr> GetValueToTypeList(CardClass cardClass, uint32_t aiId,
                                              const std::vector<Type>& typeList) const;
    /// All weights 0.
    RowPtr GetDefault() const { return _defaultValue; }

private:
    RowPtr _defaultValue = BattleAiMasterValue::CreateDefault();
};

struct BattleAiStrengthMasterValueBase : RowFields {
    uint32_t _aiStrengthId = Column("ai_strength_id");
    uint32_t _handKeep = Column("hand_keep");               ///< With at most this many cards, weak plays are held back.
    uint32_t _handKeepBorder = Column("hand_keep_border");  ///< The score up to which a play is weak.
    uint32_t _decisionType = Column("decision_type");
};

/// How boldly and how well the computer opponent plays.
struct BattleAiStrengthMasterValue : DataRow<BattleAiStrengthMasterValue, BattleAiStrengthMasterValueBase> {
    enum class DecisionType { kVeryEasy, kEasy, kNormal, kHard, kVeryHard, kMax };

    static Ptr CreateDefault();
    /// Never `kMax`.
    DecisionType GetDecisionType() const;
};

class BattleAiStrengthMaster : public BaseDataTable2<BattleAiStrengthMaster, BattleAiStrengthMasterValue,
                                                     "battle_ai_strength_master", "ai_strength_id"> {
public:
    /// The default row for id 0 and for an id without a row.
    RowPtr GetValueOrDefault(uint32_t aiId) const;

private:
    RowPtr _defaultValue = BattleAiStrengthMasterValue::CreateDefault();
};

}  // namespace veltrune
