/*
 * Finds the slots and units a card may be aimed at, lights them up and puts them back afterwards.
 * CheckSupportSelectTarget walks the given sides and asks TargetTest about each slot, always from
 * the view of the player on turn. PlaySupportSelectTarget adds the mask and prompt and collects
 * what was lit in _selectedTargetList, which StopSupportSelectTarget later empties. The remaining
 * methods move the chosen card aside, answer a wrong touch and check a target's status conditions.
 */
#include <algorithm>

#include "battle/events/support/support_controller.h"
#include "battle/events/support/support_utils.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_2d_ui.h"
#include "battle/ui/field_card_detail.h"
#include "data/data_manager.h"
#include "data/master/card_database.h"
#include "engine/core/random.h"
#include "fx/model/select_target_effect.h"

namespace veltrune {

using namespace shorthands;

namespace {

/// Whether the player on turn may single the unit out: hiding and protection only work against the other side.
bool CanSingleOut(const FieldCharacterController& unit, bool isSideAppealed) {
    const bool isHidden = unit.GetPlayerCamp() != Battle().GetNowPlayerCamp() && unit.IsHide();
    // With a protecting unit on the other side, only units for which IsProtection holds pass;
    // without one, any unit that is not hidden does.
    return !isHidden && (!isSideAppealed || unit.IsProtection());
}

/// What the lit targets wait for, in the words of the refusals where a side is meant.
std::string TargetPrompt(const BattleSceneManager::Sides& sides, const CardMasterValue& card, bool isCombo) {
    const bool isUnit = card.IsSupport() ? card.GetSupportData(isCombo)->IsTargetCharacter() : card.IsEquipment();
    if (!isUnit) return "対象の場所を選択してください。";
    // With no side or with both, no single side can be named, so the general wording is used. This
    // also keeps front() from being called on an empty list.
    if (sides.size() != 1) return "対象のユニットを選択してください。";
    return SceneBase::SystemMessageText(sides.front()->GetPlayerCamp() == kMy ? SystemMessage::kPleaseSelectMyUnit
                                                                              : SystemMessage::kPleaseSelectEnemyUnit);
}

/// Judges slots as targets of one card.
class TargetTest {
public:
    TargetTest(const CardMasterValue& card, SupportMasterValue::Ptr support, bool reachesOtherSide, bool getRandom)
        : _card(card), _support(std::move(support)), _reachesOtherSide(reachesOtherSide), _getRandom(getRandom) {}

    bool TargetsUnits() const { return _support ? _support->IsTargetCharacter() : _card.IsEquipment(); }

    // Units are needed for equipment and unit supports, so empty slots drop out first, and the
    // equipment branch below can rely on a unit being there. A character card is the reverse case
    // and needs a free slot.
    bool Accepts(FieldController& slot, bool isSideAppealed) const {
        if (TargetsUnits() && !slot.IsSummon()) return false;
        if (_support) return AcceptsSupport(slot, isSideAppealed);
        if (!_card.IsEquipment()) return _card.IsCharacter() && !slot.IsSummon();

        const FieldCharacterController& unit = *slot.GetFieldCharacter();
        return unit.GetPlayerCamp() == Battle().GetNowPlayerCamp() || CanSingleOut(unit, isSideAppealed);
    }

private:
    bool AcceptsSupport(FieldController& slot, bool isSideAppealed) const {
        if (_support->IsTargetSpace()) return !slot.IsSummon() && !RangeFrom(slot).empty();
        if (_support->IsTargetField()) {
            // One slot without a support is enough: a range of three with two already taken still
            // passes.
            return std::ranges::any_of(RangeFrom(slot),
                                       [](const auto& each) { return each->GetFieldSupport().GetList().empty(); });
        }
        if (!TargetsUnits()) return false;

        // Hiding and protection matter only if the card searches the other side and hits a single
        // unit; wider effects reach such units anyway.
        const bool singlesOut = _reachesOtherSide && _support->GetTarget3() == SupportTarget3::kSingle;
        const bool needsConsent =
            _support->IsTakingTarget() && DataManager::Instance().GetCardDatabase().IsSupportCard(_support->_supportId);
        // One fitting slot in the range is enough. When neither condition applies, any range that
        // is not empty passes, even if its slots hold no units; an empty range always fails.
        return std::ranges::any_of(RangeFrom(slot), [&](const auto& each) {
            const auto unit = each->GetFieldCharacter();
            if (singlesOut && !(unit && CanSingleOut(*unit, isSideAppealed))) return false;
            return !needsConsent || (unit && unit->IsSelectableWithSupport());
        });
    }

    // A support that takes a target is measured from the slot being judged. Any other starts from
    // the first slot of the side on turn, so its range does not depend on which slot is asked
    // about.
    FieldControllerList RangeFrom(FieldController& slot) const {
        const PlayerCamp camp = Battle().GetNowPlayerCamp();
        const Ref<FieldController> origin =
            _support->IsTakingTarget() ? Ref<FieldController>(slot) : Side(camp).GetFieldAll().front();
        // Against the computer, only a caller passing getRandom gets the range with the last
        // argument true; in other battles it is always true.
        if (!_getRandom && Battle().IsNPC()) return SupportUtils::GetTargetFieldRange(origin, *_support, camp, false);

        // A preview runs on one client only, and any number of times, so it must not use up draws.
        const RandomState state = Random::Shared().State();
        FieldControllerList range = SupportUtils::GetTargetFieldRange(origin, *_support, camp, true);
        Random::Shared().SetState(state);
        return range;
    }

    // Held by reference, so the card must outlive the test.
    const CardMasterValue& _card;
    // Null when the card is not a support; the methods above then go by the card's own kind.
    SupportMasterValue::Ptr _support;
    bool _reachesOtherSide;
    bool _getRandom;
};

}  // namespace

// Tells whether the card has a target and reports each one found through the callbacks. With both
// callbacks empty it is a plain query that lights nothing. A support that needs no target on the
// field returns true without any callback, so true does not mean that something was reported.
bool BattleSceneManager::CheckSupportSelectTarget(const Sides& targetField, const CardMasterValue& cardMaster,
                                                  bool isCombo, const std::function<void(SceneObject)>& callback,
                                                  bool getRandom,
                                                  const std::function<void(Ref<FieldController>)>& callbackWithField) {
    const PlayerCamp camp = Battle().GetNowPlayerCamp();
    const auto support = cardMaster.IsSupport() ? cardMaster.GetSupportData(isCombo) : nullptr;
    if (support && (support->IsTargetNone() || support->IsTargetCardsInDeck())) return true;
    if (support && !SupportUtils::AvailableUseSupport(*support, camp)) return false;

    const auto isOtherSide = [camp](const Ref<Field>& side) { return side->GetPlayerCamp() != camp; };
    const TargetTest test(cardMaster, support, std::ranges::any_of(targetField, isOtherSide), getRandom);
    bool isFound = false;
    for (const Ref<Field>& side : targetField) {
        // Protection counts for its own side only: a protecting unit across the board does not
        // limit the choice among the player's own units.
        const bool isAppealed = isOtherSide(side) && side->HasAppealedUnit();
        for (const Ref<FieldController>& slot : side->GetFieldAll()) {
            if (!test.Accepts(*slot, isAppealed)) continue;
            isFound = true;
            if (callbackWithField) callbackWithField(slot);
            if (!callback) continue;
            if (!test.TargetsUnits()) slot->PlaySelect();
            // Receivers get the unit's object when units are meant and the slot's otherwise, so
            // they must be ready for either.
            callback(test.TargetsUnits() ? slot->GetFieldCharacter()->GetSceneObject() : slot->GetSceneObject());
        }
    }
    return isFound;
}

bool BattleSceneManager::PlaySupportSelectTarget(const Sides& targetField, const CardMasterValue& cardMaster,
                                                 bool isCombo) {
    if (cardMaster.IsSupport() && cardMaster.GetSupportData(isCombo)->IsTargetNone()) return true;
    // The mask goes up before the search and stays whatever the result; StopSupportSelectTarget
    // takes it down.
    _2dUI->MaskEnabled(true, TargetPrompt(targetField, cardMaster, isCombo));
    return CheckSupportSelectTarget(targetField, cardMaster, isCombo, [this](SceneObject target) {
        // The raised layer is set back to kDefault when the list is emptied, so each object raised
        // here must also be listed.
        target.SetLayerAllChildren(LayerKind::kDefault2);
        _selectedTargetList.push_back(target);
    });
}

// An unknown card id gives false, with no mask shown.
bool BattleSceneManager::PlaySupportSelectTarget(const Sides& targetField, uint32_t cardId, bool isCombo) {
    const auto card = CardMaster::Instance().TryGetValue(cardId);
    return card && PlaySupportSelectTarget(targetField, *card, isCombo);
}

void BattleSceneManager::StopSupportSelectTarget() {
    _2dUI->MaskEnabled(false);
    // The exchange empties the member before the loop starts, so a repeated call finds nothing
    // left to undo.
    for (auto& cross : std::exchange(_attackTargetList, {})) Discard(cross);
    for (const SceneObject& target : std::exchange(_selectedTargetList, {})) {
        if (!target) continue;
        target.SetLayerAllChildren(LayerKind::kDefault);
        // The list mixes slots and units, so both components are looked up and the one that is
        // absent is passed over.
        if (const auto slot = target.GetComponent<FieldController>()) {
            slot->PlayFrameIdle();
            slot->PlayRangeIdle();
        }
        if (const auto unit = target.GetComponent<FieldCharacterController>()) unit->StopAvailableAttackParticle();
    }
}

// Centres the card sideways and keeps its height; only the depth depends on the kind of target.
void BattleSceneManager::MoveToTargetSelectCard(SupportTarget1 target) {
    if (!_selectedFieldCard) return;
    const Vec3 position = _selectedFieldCard->GetPosition();
    Present(*_selectedFieldCard, {0, position.y, FieldCardDetail::AsideZ(target, position.z)}, 1.2f);
}

void BattleSceneManager::Present(FieldCardController& card, Vec3 position, float scale) {
    constexpr float kDuration = 0.3f;
    card.MoveTo(position, kDuration, Ease::kInOutCubic);
    card.ScaleTo(Vec3(scale), kDuration, Ease::kInOutCirc);
    card.RotateTo(Vec3(0), kDuration, Ease::kInOutCubic);
    card.SetLayerAllChildren(LayerKind::kDefault2);
}

// Answers a touch on something that cannot be chosen. A refused unit of the player's own means the
// card wants an enemy, and the other way round; an empty slot gets no message.
void BattleSceneManager::SelectNotSelectableField(Ref<FieldController> field) {
    if (!field) return OpenSystemMessage(SystemMessage::kNotSelectUnit);
    if (!field->IsSummon()) return;
    OpenSystemMessage(field->GetPlayerCamp() == kMy ? SystemMessage::kPleaseSelectEnemyUnit
                                                    : SystemMessage::kPleaseSelectMyUnit);
}

bool BattleSceneManager::OnValidateTargetable(const SupportTargetStatusMasterValue& master,
                                              const TargetableUnit& target) const {
    // Only a character card being played adds its soul to the check; for other cards, or none, the
    // target alone decides.
    if (!_workingCardController || !_workingCardController->IsCharacter()) return master.IsTargetable(target);
    return master.IsTargetable(target, _workingCardController->GetStatusSoul());
}

}  // namespace veltrune
