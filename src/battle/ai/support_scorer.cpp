/*
 * Turns the predicted effects of a support into points on one candidate. The bridge scores a
 * support first and then those chained to it; for each, it finds the targets, works out the
 * amounts and scores the units reached one by one. An AddSupportTransfer carries what the first
 * support did, such as the soul it reached and whether the unit survived, into the next. Deaths
 * already counted are remembered across the whole chain, so a scorer belongs to a single
 * candidate.
 */
#include "battle/ai/support_scorer.h"

#include "battle/ai/ai_utils.h"
#include "battle/ai/target_weights.h"
#include "battle/events/handlers/field_event_random_summon.h"
#include "battle/events/support/support_utils.h"
#include "data/master/target_status_masters.h"

namespace veltrune {

using namespace AiUtils;

SupportScorer::SupportScorer(const PlayerData& player, const AiSetting& setting, const AIAnalysis& analysis,
                             EnemyBehaviorValue& val)
    : _player(player), _camp(player.GetPlayerCamp()), _setting(setting), _analysis(analysis), _val(val) {}

int SupportScorer::GetRandomExpectedValue(std::string_view randomValue) {
    if (randomValue.empty()) return 0;
    const std::vector<int> bounds = GameUtils::StringToArray(randomValue);
    // For "2:5" the mean of 3.5 becomes 4; falling bounds such as "5:2" give 0. A text with a
    // single number throws.
    return bounds.at(1) < bounds[0] ? 0 : static_cast<int>(std::ceil((bounds[0] + bounds[1]) / 2.0));
}

void SupportScorer::SetBehaviorPointAddSupport_Bridge(const Support::Ptr& supportMaster, int targetIndex,
                                                      AddSupportTransfer* transfer) {
    if (!supportMaster) return;
    AddSupportTransfer fresh;
    AddSupportTransfer& first = transfer ? *transfer : fresh;
    // This has to run first: it fills the transfer from which the later steps take the count, the
    // soul and the survival. A transfer from the caller is filled in place.
    SetBehaviorPointAddSupport(*supportMaster, targetIndex, &first);

    if (const Support::Ptr gift = FindSupport(supportMaster->_useSupportIdToSummonedUnit)) {
        SetBehaviorPointAddSupport(*gift, targetIndex, nullptr);
    }
    const Support::Ptr onReturn = FindSupport(supportMaster->_collectAddSupport);
    if (onReturn && supportMaster->IsCollectAndPutCharacter())
        SetBehaviorPointAddSupport(*onReturn, targetIndex, nullptr);
    if (const Support::Ptr perReturned = FindSupport(supportMaster->_collectEndAddSupport)) {
        // The support counts once per unit reached: after three returns, a gain of 2 soul becomes
        // 6 for each of its targets.
        AddSupportTransfer counted{.Count = first.TargetCount};
        SetBehaviorPointAddSupport(*perReturned, targetIndex, &counted);
    }
    ScoreFollowUp(*supportMaster, targetIndex, first);
}

void SupportScorer::ScoreFollowUp(const Support& supportMaster, int targetIndex, const AddSupportTransfer& first) {
    using enum SupportEndAddSupportTirgger;
    const Support::Ptr followUp = FindSupport(supportMaster._supportEndAddSupportId);
    const SupportEndAddSupportTirgger trigger = supportMaster._supportEndAddSupportTrigger;
    // kAlive needs the last unit reached to survive, and kDead needs it to die. TargetAlive starts
    // out true, so a support that reaches no unit does not by itself set off kDead. Other triggers
    // run in both cases.
    if (!followUp || trigger == kNone || trigger == (first.TargetAlive ? kDead : kAlive)) return;

    AddSupportTransfer transfer{.TargetCamp = first.TargetCamp,
                                .Damage = trigger == kWhenUseTargetData ? first.TargetSoul : 0};
    // A follow-up for the side's own units cannot be measured from a slot on the other side; with
    // -1, FindTargets starts from the candidate's source slot instead.
    const bool turnsHome = targetIndex >= 0 && Field::CampOf(targetIndex) != _camp && followUp->IsTargetMy() &&
                           followUp->IsTargetCharacter();
    // This does not go through the bridge, so a follow-up of the follow-up is not scored here.
    SetBehaviorPointAddSupport(*followUp, turnsHome ? -1 : targetIndex, &transfer);
}

void SupportScorer::SetBehaviorPointAddSupport(const Support& supportMaster, int targetIndex,
                                               AddSupportTransfer* transfer) {
    if (supportMaster.IsTargetField() || supportMaster.IsTargetSpace()) {
        SetBehaviorPointSupportField(targetIndex);
    } else {
        const Targets targets = FindTargets(supportMaster, targetIndex);
        if (transfer) transfer->TargetCount = targets.count;
        const Amounts amounts = AmountsOf(supportMaster, transfer);
        // Targets that do not stand on the board are credited only with the soul they gain: a
        // count of 3 with one unit standing and an add of 2 gives 4. The count can be lower than
        // the number of units, hence the floor of 0.
        _val.AddPoint(std::max(targets.count - static_cast<int>(targets.units.size()), 0) * amounts.add);

        if (targets.units.empty()) ScoreWithoutTargets(supportMaster, amounts, transfer);
        for (const Unit* unit : targets.units) {
            if (ScoreTarget(supportMaster, *unit, amounts, transfer)) continue;
            // One forbidden target rules out the candidate, so the points gathered so far are
            // replaced and the remaining steps are skipped.
            _val.Point = kNotAvailablePoint;
            return;
        }
    }
    ScoreSacrifice(supportMaster, targetIndex);
    ScoreTrashSummon(supportMaster);
}

void SupportScorer::SetBehaviorPointSupportField(int targetIndex) {
    constexpr int kRow = Field::kRowLength;
    constexpr int kLastSlot = Field::kFieldObjectMax - 1;
    constexpr int kLonelySlotPoint = 4;
    const int i = targetIndex;
    // The row test keeps the end of one row and the start of the next from counting as adjacent.
    // Units of either side count, and a slot without neighbours earns as much as one with four.
    const int neighbours = (i - 1 >= 0 && (i - 1) / kRow == i / kRow && UnitAt(i - 1)) +
                           (i + 1 <= kLastSlot && (i + 1) / kRow == i / kRow && UnitAt(i + 1)) +
                           (i + kRow <= kLastSlot && UnitAt(i + kRow)) + (i - kRow >= 0 && UnitAt(i - kRow));
    _val.AddPoint(neighbours > 0 ? neighbours : kLonelySlotPoint);
}

SupportScorer::Targets SupportScorer::FindTargets(const Support& support, int targetIndex) const {
    if (support.GetTarget3() == SupportTarget3::kRandomInAll) return {.count = 1};
    if (support.GetTarget3() == SupportTarget3::kRandomMultiple) {
        return {.count = support._target3Args.empty() ? 1 : Parse(support._target3Args)};
    }

    Targets targets;
    if (support.IsTargetCharacter() || support.IsTargetCharacterInHandAndField()) {
        targets.units = UnitsInRange(support, targetIndex >= 0 ? targetIndex : _val.GetSourceFieldIndex());
        targets.count = static_cast<int>(targets.units.size());
        if (support.IsTargetRangeMyself() && _val.IsUseCard()) targets.count += ArrivingUnitCount(targetIndex);
        // A conditional support without a chosen slot gets no credit for units yet to arrive;
        // those on the board are still scored.
        if (targetIndex < 0 && support.GetRunConditions() != SupportRunConditions::kNone) targets.count = 0;
    }
    if (support.IsTargetHand() || support.IsTargetCharacterInHandAndField()) {
        targets.count += static_cast<int>(
            std::ranges::count_if(_player.GetHandList(), [](const auto& card) { return card->IsCharacter(); }));
        // The unit card being played leaves the hand, so it is no target there.
        if (_val.GetSourceCardKind() == CardKind::kCharacter) --targets.count;
    }
    return targets;
}

std::vector<const SupportScorer::Unit*> SupportScorer::UnitsInRange(const Support& support, int anchorIndex) const {
    // A support card that takes no target has no slot. The rules then measure from the first of its side.
    if (anchorIndex < 0 && !support.IsTakingTarget())
        anchorIndex = _camp == PlayerCamp::kMy ? 0 : Field::kFieldObjectMax;
    const Ref<FieldController> anchor = FieldEventBase::SlotAt(anchorIndex);
    if (!anchor) return {};

    const auto status = SupportTargetStatusMaster::Instance().TryGetValue(support._supportId);
    std::vector<const Unit*> units;
    for (const Ref<FieldController>& slot : SupportUtils::GetFieldControllersWithTarget3(
             support, SupportUtils::GetTargetField(support.GetTarget1()), anchor, false)) {
        const Unit* unit = slot ? slot->GetFieldCharacter() : nullptr;
        if (unit && (!status || status->IsTargetable(*unit))) units.push_back(unit);
    }
    return units;
}

int SupportScorer::ArrivingUnitCount(int targetIndex) const {
    if (targetIndex < 0 && _val.Card->IsCharacter()) return 1;
    const Support::Ptr invoked = _val.GetInvokedSupportMaster();
    if (!invoked) return 0;
    if (invoked->IsSummonSupport() || invoked->IsHandSummonSupport() || invoked->IsDeckSummonSupport()) return 1;
    return invoked->IsRandomSummonSupport() ? FieldEventRandomSummon::SummonConditions(invoked->_randomSummonArgs).num
                                            : 0;
}

SupportScorer::Amounts SupportScorer::AmountsOf(const Support& support, const AddSupportTransfer* transfer) const {
    // A transfer's Damage replaces the card's soul, even when it is 0. Count multiplies the add
    // and the damage but not the heal: an add of 1 with a random "2:5" and a Count of 2 gives 10.
    const int soulDamage = transfer ? transfer->Damage : _val.IsUseCard() ? _val.Card->GetStatusSoul() : 0;
    const SupportUtils::SoulChange change =
        SupportUtils::TryExeAddSupportSoul(&support, _val.GetSourceCamp(), soulDamage);
    const int times = transfer ? transfer->Count : 1;
    return {(change.add + GetRandomExpectedValue(support._soulOfRandom)) * times, change.heal,
            (change.damage + GetRandomExpectedValue(support._damageOfRandom)) * times};
}

bool SupportScorer::ScoreTarget(const Support& support, const Unit& unit, const Amounts& amounts,
                                AddSupportTransfer* transfer) {
    // A unit counted dead earlier in the chain is passed over, and the support stays playable.
    if (std::ranges::count(_alreadyDeadEvaluateFieldIndex, unit.GetFieldIndex()) > 0) return true;
    // A support with run conditions is scored as friendly, whichever side the unit is on.
    const bool isFriendly = unit.GetPlayerCamp() == _camp || support.GetRunConditions() != SupportRunConditions::kNone;
    const int sign = isFriendly ? 1 : -1;
    const int soul = unit.GetNowSoul();
    // The caps limit the points to what can really change: 5 damage that gets through to an enemy
    // with 3 soul scores 3, not 5.
    const int heal = std::min(unit.GetSoulParameter().damage, amounts.heal);
    const int damage = std::min(unit.ReducedDamage(amounts.damage), soul);
    int score = sign * (amounts.add + heal - damage + static_cast<int>(support._defense));

    if (amounts.damage != 0) SetBehaviorPointDamagedUnit(damage, unit);
    const bool isKilled = soul - damage <= 0;
    if (isKilled) _alreadyDeadEvaluateFieldIndex.push_back(unit.GetFieldIndex());
    if (transfer) {
        // The soul before the hit adds up over the units, so 3 and 4 hand on 7, while TargetAlive
        // tells only of the last one.
        transfer->TargetSoul += soul;
        transfer->TargetAlive = !isKilled;
    }

    const TargetWeights weights(_setting, _camp, unit, isFriendly, isKilled);
    if (!isFriendly && support.IsBuff()) score += weights.BuffOnEnemy();
    if (support.IsDamageEffect()) {
        if (isKilled) SetBehaviorPointRemoveUnit(&support, unit);
        score -= sign * weights.Damage();
    }
    score += weights.PlayedCard(_val.GetSourceCardKind());
    score += ScoreRemovals(support, unit, sign);
    score += weights.Statuses(support);
    // A unit that is not yet charmed may be charmed only if it counts as an enemy and the deck is
    // kLume; otherwise the candidate is ruled out. An already charmed unit skips this test.
    if (support._charm && !unit.IsCharm()) {
        if (isFriendly || PlayerData::GetPlayerData(_val.GetSourceCamp())->GetDeckClass() != CardClass::kLume)
            return false;
        score += weights.Charm();
    }
    // Raising a friendly unit from 2 to 5 scores 3; doing the same to an enemy costs 3.
    if (support._assignSoul >= 1) score += sign * (support._assignSoul - soul);
    if (support._isCopyTheSoul) score += soul;
    if (support._transformCardId != 0) SetBehaviorPointRemoveUnit(&support, unit);
    _val.AddPoint(score);
    return true;
}

// The removals add their points to the candidate themselves. The return value holds just the soul
// given for broken equipment: a friendly unit of soul 5 that loses 2 with it returns 3.
int SupportScorer::ScoreRemovals(const Support& support, const Unit& unit, int sign) {
    int score = 0;
    if (support.IsDestruction()) SetBehaviorPointRemoveUnit(&support, unit);
    if (support.IsCollectCharacter()) SetBehaviorPointRemoveUnit(&support, unit);
    if (support.IsCollectEquipment()) SetBehaviorPointRemoveEquipment(unit);
    if (support.GetBreakEquipment() != BreakEquipmentFlags::kNone) {
        const int lost = SetBehaviorPointRemoveEquipment(unit);
        if (support.GetBreakEquipment() == BreakEquipmentFlags::kBrokeAndGiveSoul)
            score = sign * (unit.GetNowSoul() - lost);
    }
    if (support.IsCopyEquipmentFromField()) SetBehaviorPointAddHand({unit.GetEquipmentCardId(0)});
    return score;
}

}  // namespace veltrune
