// The effects of a support that reach no unit on the board: summons, draws and sacrifices.

#include "battle/ai/ai_utils.h"
#include "battle/ai/support_scorer.h"
#include "battle/events/handlers/field_event_random_summon.h"
#include "battle/events/support/debut_support_variables.h"
#include "battle/events/support/support_utils.h"
#include "data/master/support_rule_masters.h"

namespace veltrune {

using namespace AiUtils;
using SummonConditions = FieldEventRandomSummon::SummonConditions;

void SupportScorer::ScoreWithoutTargets(const Support& support, const Amounts& amounts, AddSupportTransfer* transfer) {
    // A transfer that names a camp overrides the source's camp, which decides whether the summoned
    // souls count for or against.
    const PlayerCamp receiver = transfer ? transfer->TargetCamp.value_or(_val.GetSourceCamp()) : _val.GetSourceCamp();
    std::vector<uint32_t> summoned = support.GetSummonCardIds();
    summoned.insert(summoned.end(), {support._handSummonCardId, support._deckSummonCardId});
    for (const uint32_t cardId : summoned) {
        // Ids for which no card is found are skipped, so unused id fields need no test of their
        // own.
        if (const CardMasterValue::Ptr card = FindCard(cardId)) _val.AddPoint(SignOf(receiver) * card->GetSoul());
    }

    const auto from = static_cast<FieldEventRandomSummon::From>(support._randomSummon);
    if (from == FieldEventRandomSummon::From::kDeck) _val.AddPoint(RandomSummonFromDeck(support, amounts.add));
    if (from == FieldEventRandomSummon::From::kHand) _val.AddPoint(RandomSummonFromHand(support));
    // Parentheses matter here: they make a list of _drawCnt entries, each with id 0, where braces
    // would make a list of two values. A count of 0 adds nothing.
    SetBehaviorPointAddHand(std::vector<uint32_t>(support._drawCnt, 0));
    if (support._transformCardId != 0) _val.AddPoint(ExpectedTransform(support));

    const Ref<FieldController> source = FieldEventBase::SlotAt(_val.GetSourceFieldIndex());
    // The part below just reports back to the caller through the transfer and adds no points.
    // Without a transfer, a destroying support or a source slot, TargetAlive keeps its earlier
    // value.
    if (!transfer || !support.IsDestruction() || !source) return;
    const FieldList sides = SupportUtils::GetTargetField(support.GetTarget1());
    // True when the support's target rule finds no slot, which means that nothing is left for it
    // to destroy.
    transfer->TargetAlive = SupportUtils::GetFieldControllersWithTarget3(support, sides, source, false).empty();
}

int SupportScorer::RandomSummonFromDeck(const Support& support, int add) const {
    // A missing or zero number in the arguments still means one summon.
    const int wanted = std::max(SummonConditions(support._randomSummonArgs).num, 1);
    const int count = std::min(wanted, FreeSlotCount(_val.GetSourceCamp()));
    const Support::Ptr gift = FindSupport(support._useSupportIdToSummonedUnit);
    const int extra = SupportUtils::TryExeAddSupportSoul(gift.get(), _camp, 0).Net();
    // With a deck average of 3, a gift worth 1, no added soul and room for 2 units, 8 is expected.
    // The last condition below then holds if the strongest opposing unit has less than 8. On a
    // full board the expected soul is 0.
    const int expected = (_analysis.DeckUnitSoulAverage + extra + add) * count;
    return _setting.GetCommonAI(AiType::Common::kSummonDeckUnit)
        .Score({count != 0, count == 0, HighestSoul(OtherCamp(_camp)) < expected});
}

// Walks the hand in order and takes the first cards that the conditions admit, until enough are
// found.
int SupportScorer::RandomSummonFromHand(const Support& support) const {
    const SummonConditions conditions(support._randomSummonArgs);
    int wanted = std::max(conditions.num, 1);
    int free = FreeSlotCount(_val.GetSourceCamp());
    int value = 0;
    for (const Ref<FieldCardController>& card : PlayerData::GetPlayerData(_val.GetSourceCamp())->GetHandList()) {
        if (wanted < 1) break;
        if (!conditions.Admits(*card->GetCardMaster())) continue;
        // With no slot left, an admitted card counts against the summon and leaves the wanted
        // number as it is, so the walk goes on and later admitted cards are subtracted as well.
        if (free < 1) {
            value -= card->GetStatusSoul();
            continue;
        }
        value += card->GetStatusSoul();
        --wanted;
        --free;
    }
    // Summons that were not met cost the required soul, or at least 1 apiece. With 2 wanted, 1
    // free slot, no required soul and admitted cards of 3 and 4, the value is 3 - 4 - 1 = -2.
    return value - wanted * std::max(conditions.soul, 1);
}

// The mean over the units of which one is transformed.
int SupportScorer::ExpectedTransform(const Support& support) {
    std::vector<const Unit*> units = UnitsOf(support.IsTargetMy() ? _camp : OtherCamp(_camp));
    if (support.IsTargetAll()) std::ranges::copy(UnitsOf(_camp), std::back_inserter(units));
    int sum = 0;
    // The share is rounded up per unit, not once for the sum: removal points of -3 and 5 over two
    // units give -1 and 3, so 2 in total. With no units the loop never runs and the result is 0.
    for (const Unit* unit : units)
        sum += static_cast<int>(std::ceil(1.0f / units.size() * RemovalPoints(&support, *unit)));
    return sum;
}

// A unit at the chosen index comes first. The random estimate needs a negative index, so an index
// of 0 or more at which no unit is found scores nothing.
void SupportScorer::ScoreSacrifice(const Support& support, int targetIndex) {
    const auto row = SupportSacrificeMaster::Instance().TryGetValue(support._supportId);
    if (!row) return;
    if (const Unit* chosen = UnitAt(targetIndex)) {
        _val.AddPoint(ChosenSacrifice(*chosen));
    } else if (targetIndex < 0 && row->_rangeId == SupportTarget3::kRandomMultiple) {
        _val.AddPoint(RandomSacrifice(*row));
    }
}

int SupportScorer::ChosenSacrifice(const Unit& unit) {
    const CharacterMasterValue::Ptr row = unit.GetCharacterData();
    const bool hasDebut =
        DebutSupportVariables(*row, *PlayerData::GetPlayerData(unit.GetPlayerCamp())).HasDebutSupport();
    // The trigger flags go in ahead of the braced conditions, whose order ties them to the weights
    // of the row. Moving a condition changes which weight it earns.
    const int weights =
        _setting.GetClassAI(AiType::Brum::kSacrifice)
            .ScoreWithTriggers(
                TriggerFlags(unit),
                {row->_sacrificeBonus >= 1, hasDebut,
                 unit.IsExistsSupportFromTrigger(TriggerGroups::FinaleSupportTrigger), unit.IsEquipment(),
                 unit.GetCardMaster()->_category == CardCategory::kImmortal, unit.IsBadStatus()});
    // The null support keeps the unit's soul out of RemovalPoints, which then covers just ended
    // supports and finales. The soul is added here as what the sacrifice yields.
    return RemovalPoints(nullptr, unit) + unit.GetNowSoul() + Field::GetField(_camp)->CalculateSacrificeBoost() +
           row->_sacrificeBonus + weights;
}

// Gathers the number of units in the source and their total worth, then scales the total by how
// many the row takes.
int SupportScorer::RandomSacrifice(const SupportSacrificeMasterValue& row) {
    const PlayerData& source = *PlayerData::GetPlayerData(_val.GetSourceCamp());
    int count = 0;
    int total = 0;
    switch (static_cast<SacrificeSources>(row._sourceId)) {
        case SacrificeSources::kTrash: {
            const PlayerTrash::SoulTotal units = source.GetTrash().GetTotalSacrificeUnitSoul();
            count = units.totalCount;
            total = units.total;
            break;
        }
        case SacrificeSources::kHand:
            for (const Ref<FieldCardController>& card : source.GetHandList()) {
                if (!card->IsCharacter()) continue;
                ++count;
                total += card->GetStatusSoul();
            }
            break;
        case SacrificeSources::kField:
            for (const Unit* unit : UnitsOf(source.GetPlayerCamp())) {
                ++count;
                // Units on the field also have side effects when they leave, which cards in the
                // trash or hand do not. RemovalPoints leaves the running score alone, so these
                // effects reach it just through the returned total.
                total += unit->GetNowSoul() + RemovalPoints(nullptr, *unit);
            }
            break;
        case SacrificeSources::kNone: break;
    }
    // In whole numbers: a sacrifice that would take only some of the units counts for nothing.
    return count > 0 ? row._rangeArgs / count * total : 0;
}

void SupportScorer::ScoreTrashSummon(const Support& support) {
    const auto row = SupportTrashSummonMaster::Instance().TryGetValue(support._supportId);
    if (!row) return;
    const PlayerCamp side = support.IsTargetEnemy() ? OtherCamp(_val.GetSourceCamp()) : _val.GetSourceCamp();
    const PlayerTrash::SoulTotal units = PlayerData::GetPlayerData(side)->GetTrash().GetTotalUnitSoul(row.get());
    // Also keeps the division below from dividing by zero.
    if (units.totalCount < 1) return;
    // Whole-number division comes first: 3 summons from 3 units with a total of 9 give 9, but 2
    // summons from 5 units give 0. Multiplying first would change the results.
    const int value = static_cast<int>(row->_numberOfSummon) / units.totalCount * units.total;
    _val.AddPoint(support.IsTargetEnemy() ? -value : value);
}

}  // namespace veltrune
