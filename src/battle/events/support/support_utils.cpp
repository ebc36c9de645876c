/*
 * Works out which sides, slots and cards a support acts on, how much soul it changes and whether
 * its run condition holds. For the field, GetTargetFieldRange picks the sides, collects the slots
 * of the area, drops those that are no target and last cuts a random area to its count. Hands and
 * decks go through a test of each card and then PickCards. Nothing is remembered between calls:
 * field and players are read as they are, so a result holds only until they change.
 */
#include "battle/events/support/support_utils.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/model/roulette.h"
#include "data/master/target_status_masters.h"
#include "engine/base/log.h"

namespace veltrune::SupportUtils {
namespace {

/// The positions of the values in the arguments of an area, and in those of the soul condition.
enum AreaArg { kAreaBorder, kAreaComparison, kAreaCount };
// The order of the entries matters, not their keys: kExistsFieldUnitSoul reads all four, and a
// missing one makes ValueAt throw.
enum ConditionArg { kConditionCamp, kConditionBorder, kConditionComparison, kConditionAnswer };

/// How many targets a random area keeps; nothing for the other areas.
std::optional<int> RandomCount(const SupportMasterValue& support) {
    // For kRandomMultiple the whole argument is the number, as in "2". For kUnitSoul it is the
    // value of the third entry, so "a:5,b:>=,c:2" gives 2 as well.
    switch (support.GetTarget3()) {
        case SupportTarget3::kRandomInAll: return 1;
        case SupportTarget3::kRandomMultiple: return Parse(support._target3Args);
        case SupportTarget3::kUnitSoul: return Parse(SupportArgs(support._target3Args).ValueAt(kAreaCount));
        default: return std::nullopt;
    }
}

/// In a hand or a deck, an area is all of the cards, some at random, or none.
template <class T>
std::vector<T> PickCards(std::vector<T> cards, const SupportMasterValue& support) {
    if (support.GetTarget3() == SupportTarget3::kAll) return cards;
    // The count of a kUnitSoul row belongs to its area on the field, so here it is 0 and the
    // arguments are not parsed. Areas without a count, such as kSingle or kRow, leave nothing
    // either.
    CutAtRandom(cards, support.GetTarget3() == SupportTarget3::kUnitSoul ? 0 : RandomCount(support).value_or(0));
    return cards;
}

/// A border that is not a number stands for the soul of the unit on the measured slot.
std::optional<int> BorderSoul(const SupportArgs& args, Ref<FieldController> selected) {
    if (const std::optional<int> border = TryParse(args.ValueAt(kAreaBorder))) return border;
    // A missing or empty slot has no soul to measure, and AreaBySoul then finds no targets.
    if (!selected || !selected->IsSummon()) return std::nullopt;
    return selected->GetFieldCharacter()->GetNowSoul();
}

FieldControllerList AreaBySoul(const SupportMasterValue& support, const Field& side, Ref<FieldController> selected,
                               bool getRandom) {
    const SupportArgs args(support._target3Args);
    const std::optional<int> border = BorderSoul(args, selected);
    if (!border) return {};
    // With arguments, kRandomInAll asks for one unit whose soul equals the border. kUnitSoul takes
    // its comparison and count from its own entries.
    if (support.GetTarget3() == SupportTarget3::kRandomInAll) {
        return side.GetFieldUnitSoul(*border, "=", 1, selected, getRandom);
    }
    return side.GetFieldUnitSoul(*border, args.ValueAt(kAreaComparison), *RandomCount(support), nullptr, getRandom);
}

FieldControllerList Area(const SupportMasterValue& support, const Field& side, Ref<FieldController> selected,
                         bool getRandom) {
    // Rows, lines and sides are measured from `selected`, while kAll, kFrontRow and kBackRow
    // ignore it. `getRandom` matters only to the random and soul areas.
    switch (support.GetTarget3()) {
        case SupportTarget3::kNone: return {};
        case SupportTarget3::kSingle: return {selected};
        case SupportTarget3::kRow: return side.GetFieldRow(selected);
        case SupportTarget3::kLine: return side.GetFieldLine(selected);
        case SupportTarget3::kAll: return side.GetFieldAll();
        case SupportTarget3::kSideRow: return side.GetFieldSideRow(selected);
        case SupportTarget3::kSideLine: return side.GetFieldSideLine(selected);
        case SupportTarget3::kSideBoth: return side.GetFieldSideBoth(selected);
        case SupportTarget3::kFrontRow: return side.GetFieldFronRow();
        case SupportTarget3::kBackRow: return side.GetFieldBackRow();
        case SupportTarget3::kRandomInAll:
            if (!support._target3Args.empty()) return AreaBySoul(support, side, selected, getRandom);
            // Without arguments this is the draw of kRandomMultiple with the count of 1 that
            // RandomCount gives.
            [[fallthrough]];
        case SupportTarget3::kRandomMultiple:
            return side.GetFieldRandomMultiple(*RandomCount(support), selected, support, getRandom);
        case SupportTarget3::kUnitSoul: return AreaBySoul(support, side, selected, getRandom);
    }
    throw std::out_of_range("target3");
}

FieldList TargetSides(const FieldController& selected, const SupportMasterValue& support, PlayerCamp playerCamp) {
    if (support.IsTargetAll()) return {Field::GetField(playerCamp), Field::GetField(OtherCamp(playerCamp))};

    // An area that finds its own targets is measured from the user's slot, and so must cross to reach the opponent.
    const SupportTarget3 area = support.GetTarget3();
    const bool findsOwnTargets = area == SupportTarget3::kAll || area == SupportTarget3::kRandomInAll ||
                                 area == SupportTarget3::kRandomMultiple || area == SupportTarget3::kUnitSoul;
    // With the user's slot selected, a kAll area aimed at the enemy gives the enemy's field, while
    // a kRow area stays on the side of its selected slot. `_targetAttackCharacter` keeps the area
    // on that side too.
    const bool crosses = findsOwnTargets && !support.IsTargetMy() && !support._targetAttackCharacter;
    return {Field::GetField(crosses ? OtherCamp(selected.GetPlayerCamp()) : selected.GetPlayerCamp())};
}

bool IsUnitTarget(const FieldCharacterController& unit, const SupportMasterValue& support) {
    // A unit without soul is no target, even while it still stands on its slot.
    if (unit.GetNowSoul() <= 0) return false;
    const uint32_t characterId = support._targetCharacterId;
    if (characterId != 0 && unit.GetCharacterData()->_characterId != characterId) return false;
    return SupportTargetStatusMaster::Instance().IsTargetable(support._supportId, unit);
}

bool IsSlotTarget(const FieldController& slot, const SupportMasterValue& support) {
    const Ref<FieldCharacterController> unit = slot.GetFieldCharacter();
    const CardCategory category = support._targetCategory;
    // An empty slot has no category, so it passes only under kAll.
    if (category != CardCategory::kAll && !(unit && unit->GetCardMaster()->_category == category)) return false;
    // Supports for the field or for a space can take a slot without a unit; the others need one
    // that IsUnitTarget accepts.
    if (!support.IsTargetField() && !support.IsTargetSpace() && !(unit && IsUnitTarget(*unit, support))) return false;

    const bool needsEquipment =
        support.IsCollectEquipment() || support.IsCopyEquipmentFromField() || support.IsTargetCharacterOnEquipment();
    // HaveCannotCopyEquipmentUseSupport waives the equipment, but not the unit.
    if (needsEquipment && !(unit && (support.HaveCannotCopyEquipmentUseSupport() || unit->IsEquipment()))) return false;

    const bool needsSpace = support.IsSummonSupport() || support.IsRandomSummonSupport() || support.IsTargetSpace();
    return !(needsSpace && unit);
}

bool IsDeckTarget(const CardMasterValue& card, const SupportMasterValue& support) {
    if (card.GetKind() != support._targetCardKind) return false;
    const CardCategory category = support._targetCategory;
    const bool isAnyCategory = category == CardCategory::kNone || category == CardCategory::kAll;
    // The category binds characters only. IsHandTarget is stricter: there, a category other than
    // kAll turns down cards that are not characters.
    if (card.IsCharacter() && !isAnyCategory && card._category != category) return false;
    const auto filter = SupportTargetStatusMaster::Instance().TryGetValue(support._supportId);
    // A support without a row in this table sets no further limit on the card.
    return !filter || filter->IsTargetable(card);
}

// With a border of 5, a soul of 5 passes ">=" and "<=" but not ">" or "<". An unknown sign throws
// and does not count as false.
bool Compare(int soul, std::string_view comparison, int border) {
    if (comparison == ">") return soul > border;
    if (comparison == "<") return soul < border;
    if (comparison == ">=") return soul >= border;
    if (comparison == "<=") return soul <= border;
    throw std::out_of_range("cond");
}

}  // namespace

// Sides are relative to `playerCamp`, which comes first under kAll. Other values give an empty
// list.
std::vector<PlayerCamp> GetTargetCamps(SupportTarget1 target, PlayerCamp playerCamp) {
    switch (target) {
        case SupportTarget1::kMy: return {playerCamp};
        case SupportTarget1::kEnemy: return {OtherCamp(playerCamp)};
        case SupportTarget1::kAll: return {playerCamp, OtherCamp(playerCamp)};
        default: return {};
    }
}

FieldList GetTargetField(SupportTarget1 target) {
    // kMy and kEnemy are seen from the side on turn, so on the enemy's turn kMy means the enemy's
    // field. kAll is always seen from kMy, which keeps the order of the two fields the same on
    // both turns.
    const PlayerCamp viewer =
        target == SupportTarget1::kAll ? PlayerCamp::kMy : BattleManager::Instance().GetNowPlayerCamp();
    FieldList sides;
    for (const PlayerCamp camp : GetTargetCamps(target, viewer)) sides.push_back(Field::GetField(camp));
    return sides;
}

FieldList GetTargetField(const SupportMasterValue& support) { return GetTargetField(support.GetTarget1()); }

FieldList GetTargetField(const EquipmentMasterValue& equipment) { return GetTargetField(equipment.GetTarget()); }

FieldList GetTargetField(const CardMasterValue& card) {
    if (card.IsSupport()) return GetTargetField(*card.GetSupportData());
    if (card.IsEquipment()) return GetTargetField(*card.GetEquipmentData());
    return GetTargetField(card.IsCharacter() ? SupportTarget1::kMy : SupportTarget1::kNone);
}

FieldList GetTargetField(const FieldCardController& card) { return GetTargetField(*card.GetCardMaster()); }

// `playerCamp` matters only for a support that targets both sides; otherwise the side follows from
// the selected slot. Without `getRandom` no cut is made here, and the slots left are the
// candidates.
FieldControllerList GetTargetFieldRange(Ref<FieldController> selectedField, const SupportMasterValue& support,
                                        PlayerCamp playerCamp, bool getRandom) {
    if (!selectedField) return {};

    // Over two sides, only the merged list is cut.
    const FieldList sides = TargetSides(*selectedField, support, playerCamp);
    FieldControllerList slots =
        GetFieldControllersWithTarget3(support, sides, selectedField, getRandom && sides.size() == 1);
    std::erase_if(slots, [&](Ref<FieldController> slot) {
        // For kSingle the selected slot is the whole area, so the result is empty unless the
        // support may target it.
        return (slot == selectedField && !support.IsTargetRangeMyself()) || !IsSlotTarget(*slot, support);
    });
    // This must follow the filter, or slots that are no target could use up the count. Over two
    // sides with 3 valid slots each and a count of 2, 2 of the 6 stay, not 2 on each side.
    if (const std::optional<int> count = RandomCount(support); count && getRandom) CutAtRandom(slots, *count);
    return slots;
}

FieldControllerList GetTargetFieldRange(Ref<FieldController> selectedField, const FieldCardController& card,
                                        bool isCombo) {
    const SupportMasterValue::Ptr support = card.GetSupportData(isCombo);
    // Random areas are drawn on each call, so two calls for the same card can differ.
    return support ? GetTargetFieldRange(selectedField, *support, card.GetPlayerCamp(), true) : FieldControllerList();
}

FieldControllerList GetFieldControllersWithTarget3(const SupportMasterValue& support, const FieldList& fields,
                                                   Ref<FieldController> selectedField, bool getRandom) {
    FieldControllerList slots;
    for (const Ref<Field>& side : fields) {
        for (const Ref<FieldController>& slot : Area(support, *side, selectedField, getRandom)) {
            // The null test matters for kSingle, whose area holds the selected slot even when
            // there is none.
            if (slot && std::ranges::count(slots, slot) == 0) slots.push_back(slot);
        }
    }
    return slots;
}

bool IsHandTarget(const FieldCardController& card, CardKind kind, const SupportMasterValue& support) {
    if (card.GetCardKind() != kind) return false;
    const CardCategory category = support._targetCategory;
    if (category != CardCategory::kAll && !(card.IsCharacter() && card.GetCardMaster()->_category == category)) {
        return false;
    }
    // A support with damage takes only cards that have a damage effect among their own supports.
    return support._damage == 0 ||
           std::ranges::any_of(card.GetAllHaveSupportData(), &SupportMasterValue::IsDamageEffect);
}

std::vector<Ref<FieldCardController>> GetTargetHandRange(PlayerCamp playerCamp, const SupportMasterValue& support) {
    const CardKind kind = support.IsTargetCharacterInHandAndField() ? CardKind::kCharacter : support._targetCardKind;
    // This is a copy, so the erasing below leaves the player's hand as it is.
    PlayerData::CardList cards = PlayerData::GetPlayerData(playerCamp)->GetHandList();
    std::erase_if(cards, [&](Ref<FieldCardController> card) { return !IsHandTarget(*card, kind, support); });
    return PickCards(std::move(cards), support);
}

// Gives indexes into the deck, which must be used before the deck changes. The draw is made among
// matching cards only: with 4 matches in 10 cards and a count of 2, 2 of the 4 stay.
std::vector<size_t> GetTargetDeckRange(PlayerCamp playerCamp, const SupportMasterValue& support) {
    const auto& deck = PlayerData::GetPlayerData(playerCamp)->GetDeckList();
    std::vector<size_t> positions;
    for (size_t i = 0; i < deck.size(); ++i) {
        if (IsDeckTarget(*deck[i].GetCardMaster(), support)) positions.push_back(i);
    }
    return PickCards(std::move(positions), support);
}

bool AvailableUseSupport(const SupportMasterValue& support, PlayerCamp playerCamp) {
    if (support.IsUseCategory() && Field::GetCategoryCharacterCount(support._useFieldCheckId, playerCamp) < 1) {
        return false;
    }
    if (!support.IsSearchCard()) return true;
    // One side with a fitting card is enough, even when the support names both. With no side to
    // ask, the answer is false.
    return std::ranges::any_of(GetTargetCamps(support.GetTarget1(), playerCamp), [&](PlayerCamp camp) {
        return PlayerData::GetPlayerData(camp)->AvailableSearchCard(support.GetSearchCardKind(),
                                                                    support._searchCardArgs);
    });
}

// With the character on slot 4 and the target on slot 7, a random area gives 4, kRow gives 7 and
// kNone gives -1. The result must be checked for -1 before it is used as an index.
int GetCharacterSupportTargetFieldIndex(uint32_t supportId, int characterFieldIndex, int targetFieldIndex) {
    switch (SupportMaster::Instance().GetValueFromPrimaryKey(supportId)->GetTarget3()) {
        case SupportTarget3::kNone:
        case SupportTarget3::kUnitSoul:
            // Sound cards get here, such as one that draws at the end of a turn.
            Log::Warning("{} is not target", supportId);
            return -1;
        case SupportTarget3::kRandomInAll:
        case SupportTarget3::kRandomMultiple: return characterFieldIndex;
        default: return targetFieldIndex;
    }
}

SoulChange TryExeAddSupportSoul(const SupportMasterValue* support, PlayerCamp playerCamp, int soulDamage) {
    if (!support) return {};
    // Characters are counted at the call, while a SupportModel keeps the count it was created
    // with. A count of 0 cancels soul, healing and damage alike.
    const int factor = support->IsMultiplyFieldCategory()
                           ? Field::GetCategoryCharacterCount(support->_multiplyFieldCheckId, playerCamp)
                           : 1;
    // Damage 3, slip damage 1 and a `soulDamage` of 5 make 9 if the row sets `_soulDamage`,
    // otherwise 4. With a factor of 2 that becomes 18 or 8.
    const int damage =
        static_cast<int>(support->_damage + support->_slipDamage) + (support->_soulDamage ? soulDamage : 0);
    return {
        .add = support->_soul * factor, .heal = static_cast<int>(support->_heal) * factor, .damage = damage * factor};
}

int TryExeAddSupportSoulForLog(const SupportMasterValue& support, PlayerCamp playerCamp, int soulDamage) {
    return TryExeAddSupportSoul(&support, playerCamp, soulDamage).Net() + static_cast<int>(support._slipDamage);
}

Vec3 ConvertAttackRangeParticlePosition(Vec3 position, AttackRange range, PlayerCamp playerCamp) {
    const bool isEnemy = playerCamp == PlayerCamp::kEnemy;
    // For the enemy, {3, 1, 5} becomes {0, 1, 5} under kRow and {3, 1, 8} under kLine. A range
    // without a case keeps its position.
    switch (range) {
        case AttackRange::kRow: return {0, position.y, position.z};
        case AttackRange::kLine: return {position.x, position.y, isEnemy ? 8 : -2.6f};
        case AttackRange::kAll: return {0, 1, isEnemy ? 8 : -3};
        default: return position;
    }
}

// The text is split once here, but numbers are parsed when the condition is tested, so a malformed
// one throws from CanRunnable.
SupportRunConditions::SupportRunConditions(PHPDefine::SupportRunConditions id, std::string_view args)
    : _id(id), _args(args) {}

SupportRunConditions::SupportRunConditions(const SupportMasterValue& support)
    : SupportRunConditions(support.GetRunConditions(), support._runConditionsArgs) {}

bool SupportRunConditions::CanRunnable(PlayerCamp playerCamp, int fieldIndex) const {
    using enum PHPDefine::SupportRunConditions;
    switch (_id) {
        case kNone: return true;
        case kIfMyRouletteIsPremiumMode: return PlayerData::GetPlayerData(playerCamp)->GetRoulette().IsPremiumMode();
        case kExistsFieldUnitSoul:
            // The answer names the result that lets the support run: "True" needs such a unit to
            // exist, and a value other than "true" needs that there is none.
            return ExistsFieldUnitSoul(playerCamp, fieldIndex) == (ToLower(_args.ValueAt(kConditionAnswer)) == "true");
    }
    return false;
}

bool SupportRunConditions::ExistsFieldUnitSoul(PlayerCamp playerCamp, int fieldIndex) const {
    const auto camps = GetTargetCamps(static_cast<SupportTarget1>(Parse(_args.ValueAt(kConditionCamp))), playerCamp);
    // Without this, an unknown side would look like a field without a match, and a condition that
    // expects none would pass.
    if (camps.empty()) throw std::out_of_range("camp");

    const int border = Parse(_args.ValueAt(kConditionBorder));
    for (const PlayerCamp camp : camps) {
        for (const Ref<FieldController>& slot : Field::GetField(camp)->SelectFieldControllersWhereSummoned()) {
            // The unit on the given slot is left out, so it cannot meet the condition by its own
            // soul.
            if (slot->GetFieldIndex() == fieldIndex) continue;
            if (Compare(slot->GetFieldCharacter()->GetNowSoul(), _args.ValueAt(kConditionComparison), border))
                return true;
        }
    }
    return false;
}

}  // namespace veltrune::SupportUtils
