// What supports ask of the board when they pick their targets.

#include <algorithm>
#include <stdexcept>

#include "battle/model/field.h"
#include "data/master/support_rule_masters.h"
#include "framework/game_utils.h"

namespace veltrune {
namespace {

/// Draws only when something is cut.
FieldControllerList CutAtRandom(FieldControllerList slots, int num) {
    // A list that fits is returned in its own order. Of 5 slots with `num` 2, the shuffle comes
    // first and the first 2 stay; a `num` of -1 leaves none.
    if (num >= std::ssize(slots)) return slots;
    GameUtils::Shuffle(slots);
    slots.resize(std::max(num, 0));
    return slots;
}

// The unit's soul stands on the left: "<" with a border of 3 accepts 2 but not 3. A sign outside
// these five throws.
bool MeetsCondition(int soul, std::string_view conditions, int borderSoul) {
    if (conditions == "=") return soul == borderSoul;
    if (conditions == ">") return soul > borderSoul;
    if (conditions == "<") return soul < borderSoul;
    if (conditions == ">=") return soul >= borderSoul;
    if (conditions == "<=") return soul <= borderSoul;
    throw std::out_of_range("conditions");
}

bool IsTargetOf(const SupportMasterValue& support, const FieldCharacterController& unit) {
    if (support._targetCategory != CardCategory::kAll && support._targetCategory != unit.GetCardMaster()->_category) {
        return false;
    }
    // The status rules judge a single unit, so a support aimed at the field does not ask them.
    if (!support.IsTargetField() && !SupportTargetStatusMaster::Instance().IsTargetable(support._supportId, unit)) {
        return false;
    }
    // Collecting or copying equipment needs a unit that carries some.
    const bool needsEquipment = support.IsCollectEquipment() || support.IsCopyEquipmentFromField();
    return !needsEquipment || unit.IsEquipment();
}

// A null slot matches no unit, so passing one excludes nobody.
bool StandsOn(const FieldCharacterController& unit, Ref<FieldController> slot) {
    return slot && slot->GetFieldCharacter() == &unit;
}

}  // namespace

// Sides are relative to `camp`: kMy counts its own units, kEnemy the other side's, kAll both. With
// 2 own and 3 opposing units of the category, CalcValue gets 2, 3 or 5. An unknown id gives 0.
int Field::GetCategoryCharacterCount(uint32_t checkId, PlayerCamp camp) {
    const auto check = CategoryCheckMaster::Instance().TryGetValue(checkId);
    if (!check) return 0;
    const auto countOn = [&](PlayerCamp side, SupportTarget1 target) {
        const bool isCounted = check->GetTarget() == target || check->GetTarget() == SupportTarget1::kAll;
        return isCounted ? GetField(side)->GetCategoryCharacterCount(check->_category, -1) : 0;
    };
    return check->CalcValue(countOn(camp, SupportTarget1::kMy) + countOn(OtherCamp(camp), SupportTarget1::kEnemy));
}

// kNone and kAll both switch the category filter off. The overload above passes -1 to leave nobody
// out.
int Field::GetCategoryCharacterCount(CardCategory category, int excludedFieldIndex) const {
    const bool countsAll = category == CardCategory::kNone || category == CardCategory::kAll;
    const FieldControllerList slots = Where([&](const FieldCharacterController& unit) {
        return unit.GetFieldIndex() != excludedFieldIndex && (countsAll || unit.GetCardMaster()->_category == category);
    });
    return static_cast<int>(slots.size());
}

// Targets must have soul above 0 and pass IsTargetOf; the support's own slot joins in only with
// IsTargetRangeMyself. `num` matters for random picks alone, so otherwise the full list comes
// back.
FieldControllerList Field::GetFieldRandomMultiple(int num, Ref<FieldController> ownSlot,
                                                  const SupportMasterValue& support, bool isRandom) const {
    const FieldControllerList slots = Where([&](const FieldCharacterController& unit) {
        if (StandsOn(unit, ownSlot) && !support.IsTargetRangeMyself()) return false;
        return unit.GetNowSoul() > 0 && IsTargetOf(support, unit);
    });
    return isRandom ? CutAtRandom(slots, num) : slots;
}

FieldControllerList Field::GetFieldRandomMultiple(int num, int excludedFieldIndex) const {
    return CutAtRandom(Where([&](const auto& unit) { return unit.GetFieldIndex() != excludedFieldIndex; }), num);
}

FieldControllerList Field::GetFieldUnitSoul(int borderSoul, std::string_view conditions, int num,
                                            Ref<FieldController> excludedSlot, bool isRandom) const {
    const FieldControllerList slots = Where([&](const FieldCharacterController& unit) {
        return !StandsOn(unit, excludedSlot) && MeetsCondition(unit.GetNowSoul(), conditions, borderSoul);
    });
    return isRandom ? CutAtRandom(slots, num) : slots;
}

// A hidden unit does not count, even with protection.
bool Field::HasAppealedUnit() const {
    return !Where([](const auto& unit) { return unit.IsProtection() && !unit.IsHide(); }).empty();
}

// Adds up over this side's summoned slots; an empty side gives 0.
int Field::CalculateSacrificeBoost() const {
    int boost = 0;
    for (const Ref<FieldController>& slot : SelectFieldControllersWhereSummoned()) {
        boost += slot->GetFieldCharacter()->CalculateSacrificeBoost();
    }
    return boost;
}

}  // namespace veltrune
