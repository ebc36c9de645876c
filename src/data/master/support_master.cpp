/*
 * Prepares support rows for battle: it derives the summon list, saves and restores the values a
 * battle may change, and tells good effects from bad. A snapshot holds an id and four numbers;
 * restoring looks the id up in `SupportMaster` and clones the row only when a number differs. The
 * random rolls overwrite `_soul` and `_damage` in place, so the classifying methods see the new
 * values afterwards.
 */
#include "data/master/support_master.h"

#include "engine/core/random.h"
#include "framework/game_utils.h"

namespace veltrune {

namespace {

/// A number within "low:high", both included.
int Roll(const std::string& bounds) {
    const auto pieces = Split(bounds, StringSplit::kFirst);
    const int low = Parse<int>(pieces.at(0));
    const int high = Parse<int>(pieces.at(1));
    // `Range` leaves its upper end out, so "2:5" asks for 2 up to 6 and can give 5.
    return Random::Shared().Range(low, high + 1);
}

}  // namespace

void to_json(Json& json, const SupportMasterValueSnapshot& record) {
    json = {{"_supportId", record._supportId},
            {"_soul", record._soul},
            {"_heal", record._heal},
            {"_damage", record._damage},
            {"_slipDamage", record._slipDamage}};
}

// `at` throws on a missing key, so all five must be present.
void from_json(const Json& json, SupportMasterValueSnapshot& record) {
    json.at("_supportId").get_to(record._supportId);
    json.at("_soul").get_to(record._soul);
    json.at("_heal").get_to(record._heal);
    json.at("_damage").get_to(record._damage);
    json.at("_slipDamage").get_to(record._slipDamage);
}

void SupportMasterValue::InitMember() { _summonCardIdList = GameUtils::StringToList(_summonCardIds); }

// Assigns only the columns both rows share, so `_isMultiplyFromToTrashCount` and `_toTrashCount`
// stay as they were. The list must be rebuilt afterwards, or it would keep the summons of the
// replaced columns.
void SupportMasterValue::SetDataFromTutorialMaster(const TutorialSupportMasterValue& tutorial) {
    static_cast<TutorialSupportMasterValueBase&>(*this) = tutorial;
    InitMember();
}

void SupportMasterValue::MakeToSnapshot(SupportMasterValueSnapshot& record) const {
    record = {_supportId, _soul, _heal, _damage, _slipDamage};
}

SupportMasterValue::Ptr SupportMasterValue::CreateFromSnapshot(const SupportMasterValueSnapshot& record) {
    const Ptr row = SupportMaster::Instance().GetValueFromPrimaryKey(record._supportId);
    if (record == SupportMasterValueSnapshot{record._supportId, row->_soul, row->_heal, row->_damage, row->_slipDamage})
        return row;

    const Ptr changed = row->Clone();
    changed->_soul = record._soul;
    changed->_heal = record._heal;
    changed->_damage = record._damage;
    changed->_slipDamage = record._slipDamage;
    return changed;
}

bool SupportMasterValue::IsTakingTarget() const {
    using enum SupportTarget3;
    return _target3 != kAll && _target3 != kRandomInAll && _target3 != kRandomMultiple && _target3 != kUnitSoul;
}

bool SupportMasterValue::ShouldRunTargetSelect() const {
    return !IsTargetNone() && !IsTargetCardsInDeck() && _target3 != SupportTarget3::kNone && IsTakingTarget();
}

// Not the opposite of `IsBadEffect`: a support with soul 2 and damage 1 is both, and one that only
// draws cards is neither.
bool SupportMasterValue::IsGoodEffect() const {
    return IsBuff() || _heal != 0 || _doubleAttack || _hide || _protection || _slayer || _sprint || _invincible ||
           _unselectableWithSupport;
}

bool SupportMasterValue::IsBadEffect() const {
    return IsDebuff() || IsBadStatus() || _damage != 0 || _destruction || _soulDamage;
}

void SupportMasterValue::TryResetSoulWithRandom() {
    if (!_soulOfRandom.empty()) _soul = Roll(_soulOfRandom);
}

// With `_damage` 3, a roll of 2 gives 5 and a roll of -5 gives 0. A second call adds another roll
// to that result, whereas the soul roll replaces the earlier one.
void SupportMasterValue::TryResetDamageWithRandom() {
    if (_damageOfRandom.empty()) return;
    // The column is unsigned: a roll below zero must not wrap into an enormous damage.
    _damage = static_cast<uint32_t>(std::max<int64_t>(int64_t{_damage} + Roll(_damageOfRandom), 0));
}

}  // namespace veltrune
