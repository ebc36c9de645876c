#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/model/field_controller.h"
#include "framework/behaviour_base.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"
#include "shared/support_define.h"

namespace veltrune {

class CardMasterValue;
class SupportMasterValue;

using FieldControllerList = std::vector<Ref<FieldController>>;

/// One side of the board: eight slots in two rows, and the rules that run over them.
///
/// A board index names a slot of either side: 0-3 are the local front row, 4-7 the local back row, 8-15 the same for
/// the opponent, and -1 is no slot. A slot's position is its index within its side.
class Field : public BehaviourBase {
public:
    static constexpr int kFieldObjectMax = 8;
    static constexpr int kRowLength = 4;

    /// The number of the local side's slots that hold a trap.
    class TrapCounter {
    public:
        void Up();
        /// Stops at 0.
        void Down();
        int16_t Count() const { return _count; }
        /// The handler is called with each new count for as long as its owner lives.
        void AddOnChanged(const Trackable& owner, std::function<void(int16_t)> handler);

    private:
        void RaiseOnChanged() const;

        std::vector<std::pair<uint32_t, std::function<void(int16_t)>>> _onChanged;
        int16_t _count = 0;
    };

    struct DeadCard {
        int soul = 0;
        uint32_t cardId = 0;
    };

    /// Who died in one side's death check, and the candidates for the dying voice.
    struct DeadOrAliveResult {
        std::vector<uint32_t> _deathCards;
        std::vector<DeadCard> _finaleDeadCards;  ///< At most one.
        std::vector<DeadCard> _attakDeadCards;
        std::vector<DeadCard> _otherDeadCards;  ///< At most one.
    };

    /// Lets a slot's unit react to what the card on the triggering slot did.
    using InducingSupport = void (*)(FieldController& slot, int triggerFieldIndex, const CardMasterValue& card);

    // The two sides

    /// A side that does not exist is logged and gives null.
    static Ref<Field> GetField(PlayerCamp camp);
    static Ref<FieldController> GetFieldControllerFromFieldIndex(int fieldIndex);
    static PlayerCamp CampOf(int fieldIndex) {
        return fieldIndex < kFieldObjectMax ? PlayerCamp::kMy : PlayerCamp::kEnemy;
    }
    /// The same slot as the other player numbers it; -1 for anything that is not a slot.
    static int ConvertVersusFieldIndex(int fieldIndex);
    static void PlayFieldRange(const FieldControllerList& range);
    /// The occupied slots, those of the side on turn first.
    static FieldControllerList SelectAllFieldControllersWhereSummoned();

    // Slots and areas

    PlayerCamp GetPlayerCamp() const { return _playerCamp; }
    TrapCounter& PlacedTrapCounter() { return _trapCounter; }
    /// Null for a slot of the other side.
    Ref<FieldController> GetFieldController(int fieldIndex) const;
    /// The slot's position, or -1.
    int GetControllerIndex(Ref<FieldController> slot) const;
    int GetFieldIndexFromCharacter(Ref<FieldCharacterController> character) const;
    Ref<FieldController> GetFieldDataFromRaycast(const Vec3& point) const;

    FieldControllerList GetFieldAll() const { return _list; }
    FieldControllerList GetFieldFronRow() const;
    FieldControllerList GetFieldBackRow() const;
    FieldControllerList GetFieldRow(Ref<FieldController> slot) const;
    /// The slot, then the one in front of or behind it.
    FieldControllerList GetFieldLine(Ref<FieldController> slot) const;
    FieldControllerList GetFieldSideLine(Ref<FieldController> slot) const;
    /// The slot's neighbours in its row: the next, then the previous.
    FieldControllerList GetFieldSideRow(Ref<FieldController> slot) const;
    FieldControllerList GetFieldSideBoth(Ref<FieldController> slot) const;
    FieldControllerList GetAttackRangeFieldControllerList(AttackRange range, Ref<FieldController> slot) const;

    bool AvailableSummon() const;
    bool IsSummon() const;
    /// The free slots in the order in which they are filled.
    std::vector<int> CreateSummonableFieldIndexes() const;
    FieldControllerList SelectFieldControllersWhereSummoned() const;
    FieldControllerList GetAvailableAttackField() const;

    // Display

    void PlaySelect(Ref<FieldController> slot);
    void PlayRange(const FieldControllerList& range);
    void PlayAllIdle();
    void PlayFrameIdle();
    void RefreshSupportEffectDisplay();

    // Turns and deaths. A continuation runs when the first death animation ends, or at once when nobody died.

    void TurnStart();
    void TurnEnd();
    static void SlipDamage(Action continuation);
    static void DeadOrAlive(Action continuation);
    /// Also updates the side's score. The first death takes the continuation and leaves it empty.
    DeadOrAliveResult LocalDeadOrAlive(Action& continuation);

    /// Ends whatever on this side was tied to the unit, or to the equipment, of that slot.
    void SupportEndTriggerCharacterRemove(int fieldIndex);
    void SupportEndTriggerEquipmentRemove(int fieldIndex);
    /// The same on both sides, beginning with `firstCamp`.
    static void EndSupportsOfCharacter(int fieldIndex, PlayerCamp firstCamp);
    static void EndSupportsOfEquipment(int fieldIndex, PlayerCamp firstCamp);

    // Reactions. These only queue supports.

    static void CheckAnotherCharacterDeathInducingSupport(PlayerCamp deathCamp, const CardMasterValue& card);
    /// `fieldIndex` is the summon slot of a unit card, else -1.
    static void CheckPlayCardInducingSupport(PlayerCamp camp, CardKind kind, int fieldIndex,
                                             const CardMasterValue& card, bool isCombo);
    static void CheckComboSupportCardInducingSupport(PlayerCamp camp, int fieldIndex, const CardMasterValue& card);
    static void CheckAnotherCharacterSummonedInducintSupport(int fieldIndex, const CardMasterValue& card);
    static void CheckAnotherCharacterSummonedInducintSupport(int fieldIndex, uint32_t cardId);
    static void CheckAnotherCharacterAttackInducingSupport(int fieldIndex, const CardMasterValue& card);
    static void CheckAnotherCharacterAttackInducingSupport(int fieldIndex, const FieldCharacterController& attacker);
    static void CheckAnotherCharacterEvolutionInducingSupport(int fieldIndex, const CardMasterValue& card);
    static void CheckInducingSupport(PlayerCamp camp, const std::vector<InducingSupport>& handlers, int fieldIndex,
                                     const CardMasterValue& card);

    // Targets of supports. Cutting a list to a count draws from the battle's generator; nothing else does.

    static int GetCategoryCharacterCount(uint32_t checkId, PlayerCamp camp);
    int GetCategoryCharacterCount(CardCategory category, int excludedFieldIndex) const;
    FieldControllerList GetFieldRandomMultiple(int num, Ref<FieldController> ownSlot, const SupportMasterValue& support,
                                               bool isRandom) const;
    FieldControllerList GetFieldRandomMultiple(int num, int excludedFieldIndex) const;
    /// `conditions` is one of "=", "<", ">", "<=" and ">="; any other throws std::out_of_range at the first unit.
    FieldControllerList GetFieldUnitSoul(int borderSoul, std::string_view conditions, int num,
                                         Ref<FieldController> excludedSlot, bool isRandom) const;
    /// Whether a visible unit with protection draws the attacks on this side.
    bool HasAppealedUnit() const;
    int CalculateSacrificeBoost() const;

    /// `<Field camp="my"><position at="x y z"/> ... </Field>`, with eight positions.
    void Read(const TemplateNode& node) override;
    void OnCreate() override;

private:
    FieldControllerList Where(const std::function<bool(const FieldCharacterController&)>& matches) const;

    PlayerCamp _playerCamp = PlayerCamp::kMy;
    std::vector<Vec3> _positionList;
    FieldControllerList _list;
    TrapCounter _trapCounter;
};

}  // namespace veltrune
