/*
 * Scores a card play by rules that differ with the deck class of the side. ClassScore builds one
 * ClassRules object per play, which gathers the facts that the rules share, and the deck class
 * decides which single rule set runs. The rule sets mostly turn those facts into lists of
 * conditions and let the weights of the class put a number on them; Brum also adds some charge
 * arithmetic of its own. Nothing is written back to the player or the candidate, so the returned
 * sum is the only result.
 */
#include "battle/ai/class_rules.h"

#include "battle/ai/ai_utils.h"
#include "battle/ai/trigger_groups.h"
#include "battle/model/charging.h"
#include "data/master/support_rule_masters.h"

namespace veltrune {
namespace {

using namespace AiUtils;
using namespace TriggerGroups;

/// One card play as the class rules see it.
class ClassRules {
public:
    // The remaining fields are derived from these three references, so the candidate must already
    // be a card play with its card and use master in place.
    ClassRules(const PlayerData& player, const AiSetting& setting, const EnemyBehaviorValue& val)
        : _player(player), _setting(setting), _val(val) {}

    int Sevrina() const;
    int Rudvel() const;
    int Lumevane(bool canEvolve) const;
    int Geshon() const;
    int Brum() const;

private:
    int Score(auto type, Weights::Conditions conditions) const { return _setting.GetClassAI(type).Score(conditions); }
    bool Has(const TriggerGroup& triggers) const { return IsExistsInvokedTrigger(*_use, _isCombo, triggers); }
    int SevrinaByKind() const;
    int UniqueCard12000() const;
    int RudvelByKind() const;
    int RudvelCategory() const;
    int RudvelBounce() const;
    int GeshonByKind() const;
    int BrumByKind(bool has, bool charges, bool releases) const;

    const PlayerData& _player;
    const AiSetting& _setting;
    const EnemyBehaviorValue& _val;

    // Fields are filled in order of declaration, and later ones read earlier ones: _flags needs
    // _use and _isCombo, and the last four need _invoked. Moving one above its source would make
    // it read an uninitialised value.
    const PlayerCamp _camp = _player.GetPlayerCamp();
    const bool _isCombo = _player.IsCombo();
    const bool _isChoice = _val.Card->IsSelectCard();
    const CardMasterValue::Ptr _use = _val.GetUseCardMaster();
    const TriggerFlags _flags{*_use, _isCombo};
    // The origin support leads to the card's trick and charging rows, while the invoked one is
    // judged for its effect. GeshonByKind needs both to tell a hit from a miss.
    const Support::Ptr _origin = _val.GetOriginSupportMaster();
    const Support::Ptr _invoked = _val.GetInvokedSupportMaster();
    const bool _hasSupport = _invoked != nullptr;
    // Without an invoked support this and the next two are false, so the rules can use them with
    // no null check.
    const bool _buffsOwn = _invoked && _invoked->IsTargetMy() && _invoked->IsBuff();
    const bool _afflictsEnemy = _invoked && _invoked->IsTargetEnemy() && _invoked->IsBadStatus();
    const bool _damagesEnemy = _invoked && _invoked->IsTargetEnemy() && _invoked->IsDamageEffect();
};

int ClassRules::Sevrina() const {
    int score = SevrinaByKind();
    if (_val.Card->GetCardId() == 12000) score += UniqueCard12000();
    // Adds to the score by kind only once an option is picked, and judges the play by the support
    // of that option.
    if (_isChoice && _val.SelectIndex >= 0 && _invoked) {
        score +=
            Score(AiType::Sevrina::kSelect, {_invoked->IsBuff(), _invoked->IsDamageEffect(), _invoked->_drawCnt != 0});
    }
    return score;
}

int ClassRules::SevrinaByKind() const {
    using enum AiType::Sevrina;
    if (_use->IsCharacter()) return Score(kHandUnit, {_isChoice, !_isChoice, _hasSupport});
    if (_use->IsSupport())
        return Score(kHandSupport, {_isChoice, !_isChoice, _afflictsEnemy, _buffsOwn, _damagesEnemy});
    // Whatever is neither unit nor support is scored as equipment.
    return Score(kHandEquipment, {_flags.always, _flags.trigger, _flags.myTurnEnd, _flags.enemyTurnEnd,
                                  Has(FinaleSupportTrigger), _buffsOwn});
}

int ClassRules::UniqueCard12000() const {
    using enum AiType::Sevrina;
    const PlayerCamp other = OtherCamp(_camp);
    // A tie meets neither condition of a pair: with 10 soul on both sides, `souls > 0` and `souls
    // < 0` are both false. `room` is below 0 when the own side has fewer free slots, such as 2
    // against 5.
    const auto souls = _player.GetSoul() <=> PlayerData::GetPlayerData(other)->GetSoul();
    const auto room = FreeSlotCount(_camp) <=> FreeSlotCount(other);
    const bool canAttack = !Field::GetField(_camp)->GetAvailableAttackField().empty();
    const int use = Score(kUniqueCard12000Use, {souls > 0, souls < 0, room < 0, room > 0, canAttack, !canAttack});

    const Unit* target = UnitAt(_val.FieldIndex);
    if (!target) return use;
    // With 4 as the highest soul on the other side, a target of 6 meets the first condition, one
    // of 3 the second, and one of 4 neither.
    const auto rank = target->GetNowSoul() <=> HighestSoul(other);
    return use + Score(kUniqueCard12000Target, {rank > 0, rank < 0});
}

// The category and bounce rules dereference _invoked, so they may run only behind this check.
int ClassRules::Rudvel() const { return RudvelByKind() + (_invoked ? RudvelCategory() + RudvelBounce() : 0); }

int ClassRules::RudvelByKind() const {
    using enum AiType::Rudvel;
    const bool combos = _val.Card->IsComboCard();
    if (_use->IsCharacter()) {
        // _isCombo is the state of the side and selects the weights, whereas `combos` is a trait
        // of the card and serves as a condition.
        if (_isCombo) return Score(kHandUnitCombo, {combos, !combos});
        return Score(kHandUnit, {combos, !combos, _hasSupport, _use->_category != CardCategory::kNone,
                                 Has(ComboHandSupportTrigger)});
    }
    if (!_use->IsSupport() || !_invoked) return 0;

    const Support& support = *_invoked;
    // Own targets are tested first, so a support that reports both sides is scored with the
    // own-side weights.
    if (support.IsTargetMy()) {
        return Score(_isCombo ? kHandSupportComboTargetOwn : kHandSupportTargetOwn,
                     {combos, !combos, support.IsBuff(), support.IsBadStatus(), support._protection, support._slayer});
    }
    if (support.IsTargetEnemy()) {
        return Score(_isCombo ? kHandSupportComboTargetEnemy : kHandSupportTargetEnemy,
                     {combos, !combos, support.IsDamageEffect(), support.IsBuff(), support.IsBadStatus(),
                      support._protection, support._slayer});
    }
    return Score(_isCombo ? kHandSupportCombo : kHandSupport, {combos, !combos});
}

int ClassRules::RudvelCategory() const {
    using enum AiType::Rudvel;
    // A support can name a category check in either of two fields; an id of 0 means it has none
    // and adds nothing.
    const uint32_t checkId = _invoked->IsUseCategory() ? _invoked->_useFieldCheckId : _invoked->_multiplyFieldCheckId;
    if (checkId == 0) return 0;
    const auto check = CategoryCheckMaster::Instance().TryGetValue(checkId);
    const int count = Field::GetCategoryCharacterCount(checkId, _invoked->IsTargetMy() ? _camp : OtherCamp(_camp));
    // The count covers the side that the support targets. If the check asks for 3 and 2 are there,
    // `!isMet` holds; with no check row the requirement is 0, which any count meets.
    const bool isMet = count >= (check ? static_cast<int>(check->_num) : 0);
    return Score(_use->IsCharacter() ? kCategoryDebut
                 : _use->IsSupport() ? kCategorySupport
                                     : kCategoryEquipment,
                 {isMet, !isMet});
}

int ClassRules::RudvelBounce() const {
    if (!_invoked->IsCollectAndPutCharacter()) return 0;
    const Unit* unit = UnitAt(_val.FieldIndex);
    // With no unit in the slot the weights are still asked, only without conditions.
    if (!unit) return Score(AiType::Rudvel::kBounce, {});
    const auto soul = unit->GetSoulParameter();
    // Buff and damage are looked at separately, so a unit with buff 2 and damage 2 meets both
    // conditions although they cancel out in its soul.
    return Score(AiType::Rudvel::kBounce, {unit->IsBadStatus(), soul.buff > 0, soul.damage > 0});
}

int ClassRules::Lumevane(bool canEvolve) const {
    using enum AiType::Lumevane;
    if (_use->IsCharacter()) {
        const bool charms = Has(CharmSupportTrigger);
        const bool hasTarget = _val.FirstTargetIndex >= 0;
        // At most one of the last three conditions holds: a support that does not charm, a charm
        // with a target, or a charm without one.
        return Score(canEvolve ? kHandUnitEvolve : kHandUnit,
                     {Has(EvolutionSupportTrigger), _use->GetCharacterData(_isCombo)->_dignity != 0,
                      _hasSupport && !charms, charms && hasTarget, charms && !hasTarget});
    }
    if (_use->IsSupport()) {
        return Score(kHandSupport, {_invoked && _invoked->IsHaveDignity(), _afflictsEnemy, _buffsOwn, _damagesEnemy});
    }
    return Score(kHandEquipment, {_flags.always, _flags.trigger, _flags.myTurnEnd, _flags.enemyTurnEnd, _buffsOwn});
}

int ClassRules::Geshon() const {
    const int score = GeshonByKind();
    // The premium weights come on top only for a support whose run condition depends on that
    // roulette mode.
    if (!_invoked || _invoked->GetRunConditions() != SupportRunConditions::kIfMyRouletteIsPremiumMode) return score;
    const bool isPremium = _player.GetRoulette().IsPremiumMode();
    return score + Score(AiType::Geshon::kPremiumDebut, {isPremium, !isPremium});
}

int ClassRules::GeshonByKind() const {
    using enum AiType::Geshon;
    const auto trick = _origin ? TrickSupportMaster::Instance().TryGetValue(_origin->_trickSupportId) : nullptr;
    const bool isTrick = trick != nullptr;
    // The play counts as a hit or a miss when the invoked support is the one the trick row names
    // for that outcome. A card without a trick row is neither.
    const bool hits = trick && _invoked && _invoked->_supportId == trick->_supportIdAtHit;
    const bool misses = trick && _invoked && _invoked->_supportId == trick->_supportIdAtMiss;
    if (_use->IsSupport())
        return Score(kHandSupport, {isTrick, hits, misses, _afflictsEnemy, _buffsOwn, _damagesEnemy});
    if (!_use->IsCharacter()) return 0;

    const CharacterMasterValue::Ptr unit = _use->GetCharacterData(_isCombo);
    if (unit->_summonableField != 1) return Score(kHandUnit, {isTrick, hits, misses, _hasSupport});
    return Score(kSummonToEnemy, {hits, misses, _flags.always, _flags.trigger, _flags.myTurnEnd, _flags.enemyTurnEnd,
                                  Has(FinaleSupportTrigger), unit->_protection || unit->_slayer, unit->_hide,
                                  !Field::GetField(OtherCamp(_camp))->IsSummon()});
}

int ClassRules::Brum() const {
    const ClassAbility::Charging& charging = _player.GetCharging();
    const auto row = _origin ? charging.FindUsableChargingSupportMasteData(*_origin) : nullptr;
    if (!row) return BrumByKind(false, false, false);

    // Charges that fit count for the card, and those that would overflow against it.
    const int room = ClassAbility::Charging::kChargeMax - charging.ChargedCount();
    // With 3 charges to add, room for 5 gives 2 * 3 - 3 = 3, room for 2 gives 2 * 2 - 3 = 1, and a
    // full store gives -3. A row without charges starts from 0.
    const bool charges = row->_chargeCount >= 1;
    const int base = charges ? 2 * std::min(room, row->_chargeCount) - row->_chargeCount : 0;
    return base + BrumByKind(true, charges, row->_releaseCount >= 1);
}

int ClassRules::BrumByKind(bool has, bool charges, bool releases) const {
    using enum AiType::Brum;
    const int charged = _player.GetCharging().ChargedCount();
    const bool isEmpty = charged == 0;
    const bool isMany = charged >= 4;
    // These opposites need `has`, so a card without a charging row meets neither the positive nor
    // the negative condition, instead of being marked as one that fails to charge.
    const bool chargesNot = has && !charges;
    const bool releasesNot = has && !releases;

    if (_use->IsCharacter()) {
        if (isMany) return Score(kHandUnitChargeMany, {releases, releasesNot, charges, _hasSupport});
        // The conditions come in a different order from the line above, where releasing leads once
        // 4 or more charges are stored. Each list has to match its own weights.
        return Score(isEmpty ? kHandUnitChargeEmpty : kHandUnitChargeFew, {charges, chargesNot, releases, _hasSupport});
    }
    // The second and third places change meaning with the store: from 4 charges on they ask
    // whether the card releases or not, below that whether it fails to charge and whether it
    // releases.
    const bool second = isMany ? releases : chargesNot;
    const bool third = isMany ? releasesNot : releases;
    if (_use->IsSupport()) {
        return Score(isEmpty  ? kHandSupportChargeEmpty
                     : isMany ? kHandSupportChargeMany
                              : kHandSupportChargeFew,
                     {charges, second, third, _afflictsEnemy, _buffsOwn, _damagesEnemy});
    }
    // This binding goes by the order of the fields in TriggerFlags, not by their names, so
    // reordering them there would silently swap conditions here.
    const auto [always, trigger, myTurnEnd, enemyTurnEnd] = _flags;
    if (isEmpty) {
        return Score(kHandEquipmentChargeEmpty,
                     {charges, releases, always, trigger, myTurnEnd, enemyTurnEnd, _buffsOwn});
    }
    return Score(isMany ? kHandEquipmentChargeMany : kHandEquipmentChargeFew,
                 {charges, second, third, always, trigger, myTurnEnd, enemyTurnEnd, _buffsOwn});
}

}  // namespace

// The rules object is built before the class is looked at, so even a class without rules, which
// scores 0, needs a complete card play.
int ClassScore(const PlayerData& player, const AiSetting& setting, const EnemyBehaviorValue& val, bool canEvolve) {
    const ClassRules rules(player, setting, val);
    switch (player.GetDeckClass()) {
        case CardClass::kSev: return rules.Sevrina();
        case CardClass::kRud: return rules.Rudvel();
        case CardClass::kLume: return rules.Lumevane(canEvolve);
        case CardClass::kGesh: return rules.Geshon();
        case CardClass::kBrum: return rules.Brum();
        default: return 0;
    }
}

}  // namespace veltrune
