#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "battle/ai/ai_setting.h"
#include "battle/ai/enemy_behavior_value.h"

namespace veltrune {

struct SupportSacrificeMasterValue;

/// The score of a candidate that must not be played.
inline constexpr int kNotAvailablePoint = -999;

/// What one support hands on to the support that follows it.
struct AddSupportTransfer {
    /// Whose units a follow-up summons.
    std::optional<PlayerCamp> TargetCamp;
    /// Of the units reached, or what a unit loses with its equipment.
    int TargetSoul = 0;
    int TargetCount = 0;
    /// Whether the last unit reached survives.
    bool TargetAlive = true;
    /// The follow-up's soul damage.
    int Damage = 0;
    /// Multiplies the follow-up's soul change and damage.
    int Count = 1;
};

/// Predicts what supports, and the deaths and damage that they cause, do to the board, and adds that to one
/// candidate's points. All signs are from the view of the side that the computer plays. It only reads the board.
class SupportScorer {
public:
    using Unit = FieldCharacterController;
    using Support = SupportMasterValue;

    SupportScorer(const PlayerData& player, const AiSetting& setting, const AIAnalysis& analysis,
                  EnemyBehaviorValue& val);

    /// A support, which may be null, and those that it chains to. `targetIndex` is the slot that it is aimed at, or -1.
    void SetBehaviorPointAddSupport_Bridge(const Support::Ptr& supportMaster, int targetIndex,
                                           AddSupportTransfer* transfer = nullptr);
    /// Every support that the unit has for a trigger, aimed at the unit itself.
    void SetBehaviorPointTriggered(const Unit& character, CharacterTrigger trigger);

    /// The unit leaves the board: through `supportMaster`, or, when that is null, in some other way.
    void SetBehaviorPointRemoveUnit(const Support* supportMaster, const Unit& character);
    /// Gives the soul that the unit loses with its equipment.
    int SetBehaviorPointRemoveEquipment(const Unit& character);
    void SetBehaviorPointDamagedUnit(int damage, const Unit& character);
    /// The supports of the side's units that a charge or a release sets off.
    void SetBehaviorPointChargingTriggerSupport(const Support& supportMaster);

    /// Of a text like "2:5", rounded up; 0 for an empty one.
    static int GetRandomExpectedValue(std::string_view randomValue);

private:
    struct Amounts {
        int add = 0;
        int heal = 0;
        int damage = 0;
    };
    struct Targets {
        /// Those that stand on the board now.
        std::vector<const Unit*> units;
        /// With those that do not: random ones, hand cards, units yet to be summoned.
        int count = 0;
    };

    // support_scorer.cpp
    void SetBehaviorPointAddSupport(const Support& supportMaster, int targetIndex, AddSupportTransfer* transfer);
    void ScoreFollowUp(const Support& supportMaster, int targetIndex, const AddSupportTransfer& first);
    void SetBehaviorPointSupportField(int targetIndex);
    Targets FindTargets(const Support& support, int targetIndex) const;
    std::vector<const Unit*> UnitsInRange(const Support& support, int anchorIndex) const;
    int ArrivingUnitCount(int targetIndex) const;
    Amounts AmountsOf(const Support& support, const AddSupportTransfer* transfer) const;
    /// False when the support makes the candidate unplayable.
    bool ScoreTarget(const Support& support, const Unit& unit, const Amounts& amounts, AddSupportTransfer* transfer);
    int ScoreRemovals(const Support& support, const Unit& unit, int sign);

    // support_scorer_summons.cpp
    void ScoreWithoutTargets(const Support& support, const Amounts& amounts, AddSupportTransfer* transfer);
    int RandomSummonFromDeck(const Support& support, int add) const;
    int RandomSummonFromHand(const Support& support) const;
    int ExpectedTransform(const Support& support);
    void ScoreSacrifice(const Support& support, int targetIndex);
    int ChosenSacrifice(const Unit& unit);
    int RandomSacrifice(const SupportSacrificeMasterValue& row);
    void ScoreTrashSummon(const Support& support);

    // support_scorer_side_effects.cpp
    /// What the unit's removal would add, without adding it.
    int RemovalPoints(const Support* supportMaster, const Unit& character);
    int SetBehaviorPointRemoveSupport(const Unit& character, int soul);
    /// An id of 0 is a card that is not known yet.
    void SetBehaviorPointAddHand(const std::vector<uint32_t>& addCardIds);
    /// +1 for the computer's own side.
    int SignOf(PlayerCamp camp) const { return camp == _camp ? 1 : -1; }

    const PlayerData& _player;
    const PlayerCamp _camp;
    const AiSetting& _setting;
    const AIAnalysis& _analysis;
    EnemyBehaviorValue& _val;
    /// So that no death counts twice.
    std::vector<int> _alreadyDeadEvaluateFieldIndex;
    // The units whose reactions are being scored. Reactions that set each other off would otherwise never end.
    std::vector<const Unit*> _inFinale;
    std::vector<const Unit*> _inDamageReaction;
};

}  // namespace veltrune
