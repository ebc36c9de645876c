// What happens around a unit that an action hits.

#include "battle/ai/ai_utils.h"
#include "battle/ai/support_scorer.h"
#include "battle/model/charging.h"
#include "data/master/support_rule_masters.h"

namespace veltrune {

using namespace AiUtils;

// Scores the supports that the unit holds for one trigger as if they went off now, with the unit's
// own slot as their source. A unit without such a support changes nothing.
void SupportScorer::SetBehaviorPointTriggered(const Unit& character, CharacterTrigger trigger) {
    for (const Support::Ptr& support : SupportsOf(character, trigger)) {
        SetBehaviorPointAddSupport_Bridge(support, character.GetFieldIndex());
    }
}

// The soul is taken off with the opposite sign to the one that a summoned card's soul earns in
// ScoreWithoutTargets, so a loss on one side counts like a gain on the other. With a null support
// no soul is charged here, and the sacrifice methods that pass null add the unit's soul
// themselves.
void SupportScorer::SetBehaviorPointRemoveUnit(const Support* supportMaster, const Unit& character) {
    const int sign = SignOf(character.GetPlayerCamp());
    // Tested first, so a support that also meets a later test is charged just the net change: buff
    // 3 and damage 1 make 2, while damage above the buff turns the sign round.
    if (supportMaster && supportMaster->IsCollectAndPutCharacter()) {
        const auto soul = character.GetSoulParameter();
        _val.AddPoint(-sign * (soul.buff - soul.damage));
    } else if (supportMaster && (supportMaster->IsCollectCharacter() || supportMaster->IsDestruction() ||
                                 supportMaster->_transformCardId != 0)) {
        _val.AddPoint(-sign * character.GetNowSoul());
    }
    // A transformed unit does not leave, so nothing ends and no finale fires.
    if (supportMaster && supportMaster->_transformCardId != 0) {
        // The old soul is already charged above, so turning a soul of 5 into a card of 7 nets 2
        // for the unit's side. An unknown card leaves just the loss.
        if (const CardMasterValue::Ptr card = FindCard(supportMaster->_transformCardId))
            _val.AddPoint(sign * card->GetSoul());
        return;
    }

    // These come before the silence test below, so the supports that end with the unit are charged
    // for a silenced unit too.
    for (const SupportModel& ending : character.GetIfCharacterRemovedSupport(character.GetFieldIndex())) {
        SetBehaviorPointRemoveSupport(character, ending.GetSoul());
    }
    // The list holds the units whose finales are being scored, compared by address. Without it, a
    // finale that removes its own unit again would recurse without end.
    if (character.IsSilence() || std::ranges::count(_inFinale, &character) > 0) return;

    _inFinale.push_back(&character);
    // The finale supports share one transfer, passed by pointer, so what is written to it during
    // one is still there for the next.
    AddSupportTransfer transfer{.TargetCamp = character.GetPlayerCamp()};
    for (const CharacterTrigger trigger : TriggerGroups::FinaleSupportTrigger) {
        for (const Support::Ptr& finale : SupportsOf(character, trigger)) {
            SetBehaviorPointAddSupport_Bridge(finale, character.GetFieldIndex(), &transfer);
        }
    }
    _inFinale.pop_back();
}

// Measures a removal without keeping it: with Point at 12 and a removal worth -4, it returns -4
// and leaves Point at 12. Callers can then scale the result or add it to a sum.
int SupportScorer::RemovalPoints(const Support* supportMaster, const Unit& character) {
    const int before = std::exchange(_val.Point, 0);
    SetBehaviorPointRemoveUnit(supportMaster, character);
    return std::exchange(_val.Point, before);
}

// The score gets the signed soul, but the return value is the plain soul, so
// SetBehaviorPointRemoveEquipment can total what was lost without regard to the camp.
int SupportScorer::SetBehaviorPointRemoveSupport(const Unit& character, int soul) {
    _val.AddPoint(-SignOf(character.GetPlayerCamp()) * soul);
    return soul;
}

int SupportScorer::SetBehaviorPointRemoveEquipment(const Unit& character) {
    if (!character.IsEquipment()) return 0;
    int lost = 0;
    for (const SupportModel& ending : character.GetIfEquipmentRemovedSupport(character.GetFieldIndex())) {
        lost += SetBehaviorPointRemoveSupport(character, ending.GetSoul());
    }
    return lost;
}

void SupportScorer::SetBehaviorPointDamagedUnit(int damage, const Unit& character) {
    // Two units whose reactions damage each other would otherwise call this in turn forever. A
    // unit already reacting is skipped, while others may still react inside its reaction.
    if (std::ranges::count(_inDamageReaction, &character) > 0) return;
    _inDamageReaction.push_back(&character);
    SetBehaviorPointTriggered(character, CharacterTrigger::kDamageAfter);
    // The unit still has its soul from before the hit. At soul 4, damage 3 leaves it alive and
    // damage 4 does not.
    if (damage < character.GetNowSoul()) SetBehaviorPointTriggered(character, CharacterTrigger::kDamageAfterIfAlive);
    _inDamageReaction.pop_back();
}

void SupportScorer::SetBehaviorPointAddHand(const std::vector<uint32_t>& addCardIds) {
    int handCount = _player.GetHandCount();
    for (const uint32_t cardId : addCardIds) {
        const auto isSame = [=](const Ref<FieldCardController>& card) { return card->GetCardId() == cardId; };
        if (std::ranges::none_of(_player.GetHandList(), isSame)) ++handCount;
        const bool fits = handCount < PlayerData::kHandMax;
        if (fits) ++handCount;
        _val.AddPoint(fits ? 1 : -1);
    }
}

void SupportScorer::SetBehaviorPointChargingTriggerSupport(const Support& supportMaster) {
    if (!_player.GetCharging().IsAvailable()) return;
    const auto row = ChargingSupportMaster::Instance().TryGetValue(supportMaster._chargingSupportId);
    if (!row) return;
    // The two tests are independent: a row that both charges and releases sets off the charged
    // supports first and then the released ones, on the units of _camp alone.
    if (row->_chargeCount >= 1) {
        for (const Unit* unit : UnitsOf(_camp)) SetBehaviorPointTriggered(*unit, CharacterTrigger::kCharged);
    }
    if (row->_releasedSupportId != 0) {
        for (const Unit* unit : UnitsOf(_camp)) SetBehaviorPointTriggered(*unit, CharacterTrigger::kChargingReleased);
    }
}

}  // namespace veltrune
