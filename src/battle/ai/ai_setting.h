#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "battle/ai/trigger_groups.h"
#include "data/master/battle_ai_master.h"

namespace veltrune {

class PlayerData;

/// The situations that have a row of weights, in the order of the rows' types: the common ones, and each class's own.
namespace AiType {

// clang-format off
enum class Common {
    kHandSupportOwnTarget, kHandSupportEnemyTarget, kHandEquipmentOwnTarget, kAttack, kAttackTarget, kDamageTarget,
    kQuickOwnTarget, kSilenceEnemyTarget, kSilenceOwnTarget, kApealOwnTarget, kSlayerOwnTarget, kStealthOwnTarget,
    kInvincibleOwnTarget, kDoubleAttackOwnTarget, kBindOwnTarget, kUnselectableSupportOwnTarget, kSummonDeckUnit,
    kHandEquipmentEnemyTarget, kQuickEnemyTarget, kApealEnemyTarget, kSlayerEnemyTarget, kStealthEnemyTarget,
    kInvincibleEnemyTarget, kDoubleAttackEnemyTarget, kBindEnemyTarget, kUnselectableSupportEnemyTarget,
    kSlipDamageOwnTarget, kSlipDamageEnemyTarget, kDignityOwnTarget, kDignityEnemyTarget, kBuffEnemyTarget, kCount,
};
enum class Sevrina {
    kHandUnit, kHandSupport, kHandEquipment, kSelect, kUniqueCard12000Use, kUniqueCard12000Target, kCount,
};
enum class Rudvel {
    kHandUnit, kHandUnitCombo, kHandSupport, kHandSupportCombo, kCategoryDebut, kBounce, kHandSupportTargetOwn,
    kHandSupportComboTargetOwn, kHandSupportTargetEnemy, kHandSupportComboTargetEnemy, kCategorySupport,
    kCategoryEquipment, kCount,
};
enum class Lumevane {
    kHandUnitEvolve, kHandUnit, kHandSupport, kHandEquipment, kEvolution, kCharmTarget, kEvolutionTarget, kCount,
};
enum class Geshon { kHandUnit, kHandSupport, kHandEquipment, kPremiumDebut, kSummonToEnemy, kCount };
enum class Brum {
    kHandUnitChargeEmpty, kHandUnitChargeFew, kHandUnitChargeMany,
    kHandSupportChargeEmpty, kHandSupportChargeFew, kHandSupportChargeMany,
    kHandEquipmentChargeEmpty, kHandEquipmentChargeFew, kHandEquipmentChargeMany, kSacrifice, kCount,
};
// clang-format on

/// The common types for anything that is not a deck's class.
std::vector<BattleAiMasterValue::Type> GetTypeList(CardClass cls);

}  // namespace AiType

namespace AiEnum {
std::string ToEnumName(BattleAiStrengthMasterValue::DecisionType type);
}  // namespace AiEnum

/// One row of weights. The n-th condition, if it holds, earns the row's n-th weight.
class Weights {
public:
    using Conditions = std::initializer_list<bool>;

    explicit Weights(const BattleAiMasterValue& row) : _row(row) {}

    /// With the row's base.
    int Score(Conditions conditions = {}) const { return _row._ptBase + Terms(conditions); }
    /// Without the base. The first condition belongs to weight number `first`.
    int Terms(Conditions conditions, int first = 1) const;
    /// For the rows whose first four weights are for a unit's trigger groups. Without the base.
    int TermsWithTriggers(const TriggerFlags& flags, Conditions fromFifth) const;
    int ScoreWithTriggers(const TriggerFlags& flags, Conditions fromFifth) const {
        return _row._ptBase + TermsWithTriggers(flags, fromFifth);
    }
    /// The n-th weight, counted from 1.
    int Pt(int n) const;

private:
    const BattleAiMasterValue& _row;
};

/// Which weights and which strength one side plays with. A row that is missing counts as all zeros.
class AiSetting {
public:
    void SetAIID(uint32_t commonID, uint32_t classID, CardClass cls, uint32_t strengthID);
    /// Looks the rows up.
    void SetAIMaster();

    Weights GetCommonAI(AiType::Common type) const { return Find(_commonAI, static_cast<int>(type)); }
    template <class ClassType>
    Weights GetClassAI(ClassType type) const {
        return Find(_classAI, static_cast<int>(type));
    }
    const BattleAiStrengthMasterValue& GetStrength() const { return *_strength; }
    std::string ViewLog(const std::string& initStr) const;

    uint32_t CommonID = 0;
    uint32_t ClassID = 0;
    uint32_t StrengthID = 0;
    CardClass DeckClass = CardClass::kCommon;

private:
    using Rows = std::map<BattleAiMasterValue::Type, BattleAiMasterValue::Ptr>;

    Weights Find(const Rows& rows, int type) const;

    BattleAiMasterValue::Ptr _defaultAI = BattleAiMasterValue::CreateDefault();
    Rows _commonAI;
    Rows _classAI;
    BattleAiStrengthMasterValue::Ptr _strength = BattleAiStrengthMasterValue::CreateDefault();
};

/// What the opponent knows of its own deck.
struct AIAnalysis {
    static AIAnalysis Create(const PlayerData& playerData);

    int DeckUnitSoulAverage = 0;
};

}  // namespace veltrune
