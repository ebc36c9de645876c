/*
 * Rates the candidates of one side by adding up points for what each would do to the board, then
 * filters and sorts them. Construction works out, per slot, what a newly summoned unit would gain
 * there. After that each candidate goes down the card, attack or evolution path, which adds soul
 * differences and weighted conditions and passes the supports that would run to a SupportScorer
 * made for that candidate. KeepWorthwhile compares finished points, so it has to come after
 * scoring. The slot bonuses belong to the board at construction, so a changed board needs a new
 * scorer.
 */
#include "battle/ai/behavior_scorer.h"

#include "battle/ai/ai_utils.h"
#include "battle/ai/class_rules.h"
#include "battle/ai/support_scorer.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/battle_manager.h"

namespace veltrune {
namespace {

using namespace AiUtils;

/// The last turn, counted from 0, in which weak cards are held back.
constexpr int kLastHandKeepTurn = 5;

/// The positions on a side that an area reaches from position `at`. Some may lie outside the side.
std::vector<int> PositionsReached(SupportTarget3 area, int at) {
    using enum SupportTarget3;
    // Integer division finds the first position of the row: with rows of four, position 6 gives 6
    // / 4 * 4 = 4, so kRow yields 4 to 7, the starting position included.
    const int row = at / Field::kRowLength * Field::kRowLength;
    switch (area) {
        case kRow: return {row, row + 1, row + 2, row + 3};
        case kLine:
        case kSideLine: return {at + 4, at - 4};
        case kAll: return {0, 1, 2, 3, 4, 5, 6, 7};
        case kSideRow: return {at + 1, at - 1};
        case kSideBoth: return {at + 4, at - 4, at + 1, at - 1};
        case kFrontRow: return {0, 1, 2, 3};
        case kBackRow: return {4, 5, 6, 7};
        default: return {};
    }
}

bool HasHarmfulTrap(const FieldController* slot) {
    return std::ranges::any_of(slot->GetFieldSupport().GetList(),
                               [](const SupportModel& trap) { return trap.GetSupportMasterValue()->IsBadEffect(); });
}

int TotalDignity(PlayerCamp camp) {
    int sum = 0;
    for (const Unit* unit : UnitsOf(camp)) sum += unit->GetDignityValue();
    return sum;
}

/// Scores a played support and the one for its second target. True when either copies a soul.
bool ScoreTargetedSupports(const Support::Ptr& first, int firstTarget, int secondTarget, SupportScorer& supports) {
    // Without a support no soul is copied either, so a unit card keeps counting its own soul.
    if (!first) return false;
    AddSupportTransfer transfer;
    supports.SetBehaviorPointAddSupport_Bridge(first, firstTarget, &transfer);
    supports.SetBehaviorPointChargingTriggerSupport(*first);

    const Support::Ptr second = FindSupport(first->_secondTargetSupportId);
    if (!second) return first->_isCopyTheSoul;
    // The soul noted for the first target goes to the second support as its Damage, in a fresh
    // transfer: a TargetSoul of 4 arrives as Damage 4.
    AddSupportTransfer handedOn{.Damage = transfer.TargetSoul};
    supports.SetBehaviorPointAddSupport_Bridge(second, secondTarget, &handedOn);
    supports.SetBehaviorPointChargingTriggerSupport(*second);
    return first->_isCopyTheSoul || second->_isCopyTheSoul;
}

/// The unit's soul once its supports for those triggers have run.
int CalculateAddAfterSoul(const Unit& unit, std::initializer_list<CharacterTrigger> triggers) {
    // Works on a copy, so the unit on the board stays as it is. With base 5, buff 1 and damage 2,
    // a support that adds 2, heals 3 and damages 1 leaves buff 3 and damage 1, and the result is 5
    // + 3 - 1 = 7.
    FieldCharacterModel::SoulParameter soul = unit.GetSoulParameter();
    for (const CharacterTrigger trigger : triggers) {
        for (const Support::Ptr& support : SupportsOf(unit, trigger)) {
            const auto change = SupportUtils::TryExeAddSupportSoul(support.get(), unit.GetPlayerCamp(), 0);
            soul.buff += change.add;
            // Healing only takes away damage already suffered, hence the floor at 0. It comes
            // before this support's own damage, which it therefore cannot undo.
            if (change.heal >= 1) soul.damage = std::max(soul.damage - change.heal, 0);
            soul.damage += change.damage;
        }
    }
    return soul.baseSoul + soul.buff - soul.damage;
}

bool IsBuffed(const Unit& unit) { return unit.GetBaseSoul() < unit.GetNowSoul(); }

}  // namespace

// The slot bonuses are worked out in the body because that step reads _camp. The player, setting
// and analysis are held by reference and must outlive the scorer.
BehaviorScorer::BehaviorScorer(const PlayerData& player, const AiSetting& setting, const AIAnalysis& analysis,
                               bool canEvolve)
    : _player(player), _camp(player.GetPlayerCamp()), _setting(setting), _analysis(analysis), _canEvolve(canEvolve) {
    SetBehaviorPointSummonField();
}

void BehaviorScorer::SetBehaviorPoint(EnemyBehaviorValue& val) const {
    SupportScorer supports(_player, _setting, _analysis, val);
    if (val.IsUseCard()) {
        SetBehaviorPointCard(val, supports);
    } else if (val.IsAttack()) {
        SetBehaviorPointAttack(val, supports);
    } else if (val.IsEvolution()) {
        SetBehaviorPointEvolutionTiming(val);
        SetBehaviorPointEvolution(val, supports);
    } else {
        val.Point = kNotAvailablePoint;
    }
}

void BehaviorScorer::KeepWorthwhile(std::vector<EnemyBehaviorValue>& list) const {
    const BattleAiStrengthMasterValue& strength = _setting.GetStrength();
    // Both limits are inclusive: turns 0 to 5 count, and so does a hand of exactly _handKeep
    // cards.
    const bool keepsHand = BattleManager::Instance().GetTurnCnt() <= kLastHandKeepTurn &&
                           _player.GetHandCount() <= static_cast<int>(strength._handKeep);
    const int cardBorder = keepsHand ? static_cast<int>(strength._handKeepBorder) : 0;
    // A candidate that only equals its border goes too. With a border of 3, a card worth 3 is
    // dropped and one worth 4 stays, while an attack or evolution needs just 1 point.
    std::erase_if(list, [=](const EnemyBehaviorValue& val) { return val.Point <= (val.IsUseCard() ? cardBorder : 0); });
    // The sort is stable, so candidates with equal points keep the order in which they were
    // listed.
    std::ranges::stable_sort(list, std::greater(), &EnemyBehaviorValue::Point);
}

// Cards

void BehaviorScorer::SetBehaviorPointSummonField() {
    const FieldControllerList slots = Field::GetField(_camp)->GetFieldAll();
    // One harmful trap anywhere on the own side leaves the map empty, and then no slot gives a
    // bonus.
    if (std::ranges::any_of(slots, HasHarmfulTrap)) return;
    // Areas use positions counted from 0 within the side, the map uses board indexes, so this
    // offset is taken off first and added back for the key. If the side began at index 8, a
    // kBackRow aura would fill keys 12 to 15.
    const int firstSlot = slots.front()->GetFieldIndex();

    for (const Unit* unit : UnitsOf(_camp)) {
        for (const Support::Ptr& aura : SupportsOf(*unit, CharacterTrigger::kSummoned)) {
            if (!aura->IsTargetMy() || !aura->IsTargetCharacter()) continue;
            // The aura's worth to a newcomer, in soul: defence 1, net change 2, expected gain 1
            // and expected damage 2 make 1 + 2 + 1 - 2 = 2. A negative value makes the slot less
            // attractive.
            const int value = static_cast<int>(aura->_defense) +
                              SupportUtils::TryExeAddSupportSoul(aura.get(), _camp, 0).Net() +
                              SupportScorer::GetRandomExpectedValue(aura->_soulOfRandom) -
                              SupportScorer::GetRandomExpectedValue(aura->_damageOfRandom);
            for (const int position : PositionsReached(aura->GetTarget3(), unit->GetFieldIndex() - firstSlot)) {
                // Without this check a position off the side could land on a slot of the other
                // side. Auras that reach the same slot add up.
                if (position >= 0 && position < Field::kFieldObjectMax)
                    _summonFieldEvaluate[firstSlot + position] += value;
            }
        }
    }
}

void BehaviorScorer::SetBehaviorPointCard(EnemyBehaviorValue& val, SupportScorer& supports) const {
    val.AddPoint(ClassScore(_player, _setting, val, _canEvolve));
    if (val.Card->IsEquipment()) SetBehaviorPointUseEquipCard(val, supports);
    if (val.Card->IsSupport()) SetBehaviorPointUseSupportCard(val, supports);
    if (val.Card->IsCharacter()) SetBehaviorPointUseUnitCard(val, supports);
    if (!_player.IsCombo() || !val.Card->IsComboCard()) return;

    // The reaction starts out null for each card, and a card that is neither unit nor equipment
    // leaves it so. The target -1 stands for no chosen slot.
    for (const Ref<FieldCardController>& card : _player.GetHandList()) {
        Support::Ptr reaction;
        if (card->IsCharacter()) reaction = FindSupport(*card->GetCharacterdata(), CharacterTrigger::kComboHand);
        if (card->IsEquipment()) reaction = FindSupport(*card->GetEquipmentData(), CharacterTrigger::kComboHand);
        supports.SetBehaviorPointAddSupport_Bridge(reaction, -1);
    }
}

void BehaviorScorer::SetBehaviorPointUseEquipCard(EnemyBehaviorValue& val, SupportScorer& supports) const {
    if (const Support::Ptr support = val.GetInvokedSupportMaster()) {
        supports.SetBehaviorPointAddSupport_Bridge(support, val.FieldIndex);
        supports.SetBehaviorPointChargingTriggerSupport(*support);
    }
    const Unit* wearer = UnitAt(val.FieldIndex);
    if (!wearer) return;
    // Comes before the next check because that one ends the method for a unit already equipped.
    // The unit's own kEquipment support counts only when it wears nothing yet.
    supports.SetBehaviorPointRemoveEquipment(*wearer);
    if (wearer->IsEquipment()) return;
    supports.SetBehaviorPointAddSupport_Bridge(FindSupport(*wearer->GetCharacterData(), CharacterTrigger::kEquipment),
                                               -1);
}

void BehaviorScorer::SetBehaviorPointUseSupportCard(EnemyBehaviorValue& val, SupportScorer& supports) const {
    // A support card occupies no slot, so FieldIndex holds its first target and FirstTargetIndex
    // its second. For a unit card FieldIndex is the summoning slot, and both targets move along by
    // one.
    ScoreTargetedSupports(val.GetInvokedSupportMaster(), val.FieldIndex, val.FirstTargetIndex, supports);
    // Own dignity 5 against 3 adds 2. This reads only the board, so it shifts support cards
    // against other actions but does not rank them among themselves.
    val.AddPoint(TotalDignity(_camp) - TotalDignity(OtherCamp(_camp)));
}

void BehaviorScorer::SetBehaviorPointUseUnitCard(EnemyBehaviorValue& val, SupportScorer& supports) const {
    // A lookup with find leaves the map untouched, as this const method requires; a slot without
    // an entry simply adds nothing.
    const auto bonus = _summonFieldEvaluate.find(val.FieldIndex);
    if (bonus != _summonFieldEvaluate.end()) val.AddPoint(bonus->second);
    const bool copiesSoul =
        ScoreTargetedSupports(val.GetInvokedSupportMaster(), val.FirstTargetIndex, val.SecondTargetIndex, supports);
    if (!copiesSoul) val.AddPoint(val.Card->GetStatusSoul());
}

// Attacks and evolutions

void BehaviorScorer::SetBehaviorPointAttack(EnemyBehaviorValue& val, SupportScorer& supports) const {
    using enum CharacterTrigger;
    const Unit* attacker = UnitAt(val.GetSourceFieldIndex());
    const Unit* target = UnitAt(val.FieldIndex);
    if (!attacker || !target) return;

    // Only the attacker runs kAttack supports, while kBattleAndToMe counts for both units. The
    // exchange below is reckoned with these souls, not with those now on the board.
    const int attackerSoul = CalculateAddAfterSoul(*attacker, {kAttack, kBattleAndToMe});
    const int targetSoul = CalculateAddAfterSoul(*target, {kBattleAndToMe});
    // Each unit strikes with its whole soul, less the reduction of the one struck. Without
    // reductions, 5 attacking 3 gives taken 3 and dealt 5: the target falls, the attacker stays,
    // and the difference adds 2 points.
    const int taken = attacker->ReducedDamage(targetSoul);
    const int dealt = target->ReducedDamage(attackerSoul);
    const bool kills = dealt >= targetSoul || attacker->IsSlayer();

    supports.SetBehaviorPointDamagedUnit(taken, *attacker);
    supports.SetBehaviorPointDamagedUnit(dealt, *target);
    for (const Support::Ptr& splash : SupportsOf(*attacker, kAttackAndToAround)) {
        // Made anew for each support, since scoring can write to it. It carries the attacker's
        // full soul, not `dealt`, which already includes the main target's reduction.
        AddSupportTransfer transfer{.Damage = attackerSoul};
        supports.SetBehaviorPointAddSupport_Bridge(splash, val.FieldIndex, &transfer);
    }
    if (taken >= attackerSoul || target->IsSlayer()) supports.SetBehaviorPointRemoveUnit(nullptr, *attacker);
    if (kills) supports.SetBehaviorPointRemoveUnit(nullptr, *target);

    // At least two slots are taken, the attacker's and one more: of 8 slots, 6 free ones still
    // pass and 7 do not.
    const bool hasCompany = FreeSlotCount(_camp) <= Field::kFieldObjectMax - 2;
    const bool reactsToDamage = attacker->IsExistsSupportFromTrigger(TriggerGroups::DamageSupportTrigger);
    const bool hasFinale = target->IsExistsSupportFromTrigger(TriggerGroups::FinaleSupportTrigger);
    val.AddPoint(dealt - taken);
    // The conditions carry no names, so only their place in the list ties them to their weights.
    // Moving or inserting one means changing the weights as well.
    val.AddPoint(_setting.GetCommonAI(AiType::Common::kAttack)
                     .TermsWithTriggers(TriggerFlags(*attacker),
                                        {attacker->IsHide() || attacker->IsProtection(), attacker->IsSlayer(),
                                         hasCompany, reactsToDamage, IsBuffed(*attacker), attacker->IsDamaged()}));
    val.AddPoint(_setting.GetCommonAI(AiType::Common::kAttackTarget)
                     .TermsWithTriggers(TriggerFlags(*target), {target->IsSlayer(), hasFinale, target->IsBadStatus(),
                                                                kills, !kills, target->GetDefenseSoul() >= 1}));
}

void BehaviorScorer::SetBehaviorPointEvolutionTiming(EnemyBehaviorValue& val) const {
    const bool isAfterLastTurn = BattleManager::Instance().GetTurnCnt() == BattleManager::kGoToResultStateTurn;
    // Equal soul does not count as being behind.
    const bool isBehind = _player.GetSoul() < PlayerData::GetPlayerData(OtherCamp(_camp))->GetSoul();
    val.AddPoint(_setting.GetClassAI(AiType::Lumevane::kEvolution)
                     .Score({isAfterLastTurn, isBehind, val.Field->GetFieldCharacter()->AvailableAttack()}));
}

void BehaviorScorer::SetBehaviorPointEvolution(EnemyBehaviorValue& val, SupportScorer& supports) const {
    using enum CharacterTrigger;
    const CharacterMasterValue::Ptr evolved = FindCard(val.EvolutionCardID)->GetCharacterData();
    // Only the change in soul counts: going from 4 to 6 adds 2, and a drop costs points.
    val.AddPoint(static_cast<int>(evolved->_soul) - val.GetSourceSoul());
    supports.SetBehaviorPointAddSupport_Bridge(FindSupport(*evolved, kEvolutionTargetOther), val.FirstTargetIndex);
    supports.SetBehaviorPointAddSupport_Bridge(FindSupport(*evolved, kEvolutionTargetMine), -1);
    for (const PlayerCamp camp : {_camp, OtherCamp(_camp)}) {
        for (const Unit* onlooker : UnitsOf(camp)) supports.SetBehaviorPointTriggered(*onlooker, kEvolutionAnotherUnit);
    }

    const Unit& unit = *val.Field->GetFieldCharacter();
    // The unit is still the one before evolving. A dignity of 2 counts as gained if its card has
    // 1, but not if the card has 2.
    const bool hasGainedDignity = unit.GetDignityValue() > static_cast<int>(unit.GetCharacterData()->_dignity);
    val.AddPoint(_setting.GetClassAI(AiType::Lumevane::kEvolutionTarget)
                     .Score({unit.IsDamaged(), IsBuffed(unit), unit.IsBadStatus(), unit.IsEquipment(), unit.IsSlayer(),
                             unit.IsProtection(), hasGainedDignity, !unit.IsPreparation() && unit.AvailableAttack()}));
}

}  // namespace veltrune
