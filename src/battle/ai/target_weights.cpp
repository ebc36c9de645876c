/*
 * Rates how much a support, a played card or damage matters to one unit, using rows of weights
 * from the AI setting. The constructor works out the facts that several rows share, and the
 * methods then pick a row, mostly by whether the unit is friendly, and hand it a list of
 * conditions. A condition is matched to its weight by position alone, so the order in each list
 * must agree with the row. Statuses adds up the private methods for the statuses that a support
 * gives. Nothing here changes the unit or the setting, but both are held by reference and must
 * outlive the object.
 */
#include "battle/ai/target_weights.h"

#include "battle/ai/ai_utils.h"

namespace veltrune {

using enum AiType::Common;

// Members are initialized in the order of their declaration, and some read earlier ones:
// _hasFinale needs both finale flags and _isMiddling needs _isSmall. Reordering the declarations
// would make them read unset values. A soul of 3 is small, 4 and 5 are middling, and 6 is neither.
TargetWeights::TargetWeights(const AiSetting& setting, PlayerCamp camp, const FieldCharacterController& unit,
                             bool isFriendly, bool isKilled)
    : _setting(setting),
      _camp(camp),
      _unit(unit),
      _isFriendly(isFriendly),
      _isKilled(isKilled),
      _flags(unit),
      _hasUnitFinale(unit.IsExistsSupportFromTrigger(TriggerGroups::FinaleUnitSupportTrigger)),
      _hasEquipmentFinale(unit.IsEquipment() &&
                          unit.IsExistsSupportFromTrigger(TriggerGroups::FinaleEquipmentSupportTrigger)),
      _hasFinale(_hasUnitFinale || _hasEquipmentFinale),
      _canAttack(unit.AvailableAttack()),
      _isBuffed(unit.GetBaseSoul() < unit.GetNowSoul()),
      _slips(unit.GetSlipDamage() >= 1),
      _isDefended(unit.GetDefenseSoul() >= 1),
      _isSmall(unit.GetNowSoul() <= 3),
      _isMiddling(!_isSmall && unit.GetNowSoul() <= 5) {}

Weights TargetWeights::Row(AiType::Common friendly, AiType::Common hostile) const {
    return _setting.GetCommonAI(_isFriendly ? friendly : hostile);
}

// The unit's side must hold at least one unit, because minmax has no result for an empty range.
int TargetWeights::BuffOnEnemy() const {
    const auto side = AiUtils::UnitsOf(_unit.GetPlayerCamp());
    const auto [weakest, strongest] = std::ranges::minmax(side, {}, &FieldCharacterController::GetNowSoul);
    const int soul = _unit.GetNowSoul();
    // Souls are compared, not units, so ties count: among 2, 5 and 5 both fives are strongest. A
    // unit alone on its side is strongest and weakest at once.
    return WithTriggers(_setting.GetCommonAI(kBuffEnemyTarget),
                        {_unit.IsProtection(), !_canAttack, _hasFinale, _slips, _unit.IsCharm(),
                         soul == strongest->GetNowSoul(), soul == weakest->GetNowSoul()});
}

int TargetWeights::Damage() const {
    return WithTriggers(_setting.GetCommonAI(kDamageTarget),
                        {_unit.IsSlayer(), _unit.IsProtection(), _hasFinale, _unit.IsBadStatus(), _isKilled});
}

int TargetWeights::PlayedCard(CardKind kind) const {
    const bool isDangerous = _unit.IsProtection() || _unit.IsSlayer();
    // Equipment keeps the unit's own finale apart from that of the equipment it already wears,
    // where the support rows below use the two combined.
    if (kind == CardKind::kEquipment) {
        return WithTriggers(Row(kHandEquipmentOwnTarget, kHandEquipmentEnemyTarget),
                            {isDangerous, _unit.IsHide(), _hasUnitFinale, _hasEquipmentFinale, _unit.IsEquipment()});
    }
    if (kind != CardKind::kSupport) return 0;
    const Weights row = Row(kHandSupportOwnTarget, kHandSupportEnemyTarget);
    // The second condition means hiding for a friendly unit and being killed for a hostile one, so
    // each list fits just its own row.
    return _isFriendly ? WithTriggers(row, {isDangerous, _unit.IsHide(), _hasFinale})
                       : WithTriggers(row, {_unit.IsSlayer(), _isKilled, _hasFinale});
}

// Most statuses are skipped if the unit has them already, since giving them again would earn
// points for no change. Slip damage is not skipped: SlipDamage tells its row through _slips that
// the unit is slipping.
int TargetWeights::Statuses(const SupportMasterValue& support) const {
    int score = 0;
    if (support._sprint && _unit.IsPreparation()) score += Quick();
    if (support._silence && !_unit.IsSilence()) score += Silence();
    if (support._protection && !_unit.IsProtection()) score += Protection();
    if (support._slayer && !_unit.IsSlayer()) score += Slayer();
    if (support._hide && !_unit.IsHide()) score += Hide();
    if (support._invincible && !_unit.IsInvincible()) score += Invincible();
    if (support._doubleAttack && !_unit.IsDoubleAttack()) score += DoubleAttack();
    if (support._bind) score += Bind();
    if (support._unselectableWithSupport && _unit.IsSelectableWithSupport()) score += Unselectable();
    if (support._slipDamage != 0) score += SlipDamage();
    if (support._dignity != 0) score += Dignity();
    return score;
}

// The trigger flags play no part in these rows, so the conditions start at the first weight. For a
// friendly unit exactly one of the first and third conditions holds.
int TargetWeights::Quick() const {
    const Weights row = Row(kQuickOwnTarget, kQuickEnemyTarget);
    if (!_isFriendly) return row.Score({_canAttack, !Field::GetField(_camp)->IsSummon()});
    const bool hasVictim = Field::GetField(OtherCamp(_camp))->IsSummon();
    return row.Score({hasVictim, _canAttack, !hasVictim});
}

int TargetWeights::Silence() const {
    const Weights row = Row(kSilenceOwnTarget, kSilenceEnemyTarget);
    // A buff is something that silence takes from a friendly unit, so its weight is subtracted,
    // apart from the conditions passed to Score.
    if (_isFriendly) return row.Score({_unit.IsBadStatus()}) - (_isBuffed ? row.Pt(2) : 0);
    // The fourth condition marks a unit with neither a finale nor a support of the always group.
    return WithTriggers(row, {_unit.IsSlayer(), _unit.IsProtection(), _hasFinale, !_hasFinale && !_flags.always,
                              _unit.IsBadStatus(), _isBuffed, _unit.IsDamaged()});
}

int TargetWeights::Protection() const {
    return WithTriggers(Row(kApealOwnTarget, kApealEnemyTarget),
                        {_isDefended, _hasFinale, _slips, _unit.IsCharm(), _isBuffed, _unit.IsDamaged()});
}

int TargetWeights::Slayer() const {
    return WithTriggers(Row(kSlayerOwnTarget, kSlayerEnemyTarget),
                        {_unit.IsProtection(), !_canAttack, _hasFinale, _unit.IsBadStatus(), _isBuffed,
                         _unit.IsDamaged(), _isSmall, _isMiddling});
}

int TargetWeights::Hide() const {
    const bool isExposed = _unit.IsPreparation() && Field::GetField(OtherCamp(_camp))->IsSummon();
    // The last two conditions are false for a hostile unit, whatever its state.
    return WithTriggers(Row(kStealthOwnTarget, kStealthEnemyTarget),
                        {_unit.IsBadStatus(), _isFriendly && isExposed, _isFriendly && _canAttack});
}

int TargetWeights::Charm() const {
    // One row serves both sides here, unlike the rows picked through Row.
    return WithTriggers(_setting.GetClassAI(AiType::Lumevane::kCharmTarget),
                        {_unit.IsSlayer(), _hasFinale, _unit.IsBadStatus(), _isBuffed, _unit.IsDamaged()});
}

int TargetWeights::Invincible() const {
    // The flags are passed by hand because this row has no place for _flags.trigger. WithTriggers
    // would shift the conditions after it.
    return Row(kInvincibleOwnTarget, kInvincibleEnemyTarget)
        .Score({_flags.always, _flags.myTurnEnd, _flags.enemyTurnEnd, _hasFinale, _slips, _unit.IsCharm()});
}

int TargetWeights::DoubleAttack() const {
    // Here it is _flags.always that has no place. The eighth condition changes meaning with the
    // side, attack readiness for a friendly unit and a buff for a hostile one, and the last two
    // can hold just for a friendly unit.
    return Row(kDoubleAttackOwnTarget, kDoubleAttackEnemyTarget)
        .Score({_flags.trigger, _flags.myTurnEnd, _flags.enemyTurnEnd, _unit.IsInvincible(), _isDefended, _slips,
                _unit.IsCharm(), _isFriendly ? _canAttack : _isBuffed, _isFriendly && !_canAttack,
                _isFriendly && _isBuffed});
}

int TargetWeights::Bind() const {
    return WithTriggers(Row(kBindOwnTarget, kBindEnemyTarget), {_canAttack, _unit.IsBadStatus()});
}

int TargetWeights::Unselectable() const {
    return WithTriggers(Row(kUnselectableSupportOwnTarget, kUnselectableSupportEnemyTarget),
                        {_hasFinale, _slips, _unit.IsCharm()});
}

int TargetWeights::SlipDamage() const {
    // At most one of the last two conditions holds, and neither does from a soul of 6 upwards.
    return WithTriggers(Row(kSlipDamageOwnTarget, kSlipDamageEnemyTarget),
                        {_unit.IsProtection(), _unit.IsBind(), _hasFinale, _slips, _unit.IsCharm(), _isBuffed,
                         _unit.IsDamaged(), _isSmall, _isMiddling});
}

int TargetWeights::Dignity() const {
    return WithTriggers(Row(kDignityOwnTarget, kDignityEnemyTarget),
                        {_unit.IsProtection(), _unit.IsBind(), _hasFinale, _slips, _unit.IsCharm()});
}

}  // namespace veltrune
