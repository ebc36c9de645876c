// Playing cards, and which of them can be played.

#include <algorithm>

#include "battle/events/support/support_utils.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/piles.h"
#include "battle/model/player/player_data.h"
#include "battle/model/roulette.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "data/master/support_rule_masters.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

// Takes used cards out of the hand, tells which hand cards can be played now, and sacrifices units
// from the hand for their soul. GetAvailableHand filters the hand and asks CanPlay, which wants a
// field that can take a summon for a unit, a wearer for equipment and a target for a support. A
// trick's support depends on the roulette, so CanPlaySupport tries the turn without moving the
// wheel. Used supports and sacrificed units pass on to the trash.
constexpr int kSummonsOnOpponentSide = 1;

// Fills in just the kind and support id of a card row, because the target check takes a row while
// a trick's outcome is known by support id alone.
bool HasTarget(const std::vector<Ref<Field>>& sides, uint32_t supportId, bool isCombo) {
    CardMasterValue probe;
    probe._kind = CardKind::kSupport;
    probe._statusId = supportId;
    return BattleSceneManager::CheckSupportSelectTarget(sides, probe, isCombo);
}

/// Stops at the first choice of a choose-one card that passes, since a target check may draw.
template <class Test>
bool AnyChoice(const FieldCardController& card, Test passes) {
    return std::ranges::any_of(card.GetCardMaster()->GetSelectCardIds(), [&](uint32_t cardId) {
        return passes(*CardMaster::Instance().GetValueFromPrimaryKey(cardId));
    });
}

bool HasWearer(const CardMasterValue& equipment) {
    return std::ranges::any_of(SupportUtils::GetTargetField(equipment), &Field::IsSummon);
}

}  // namespace

void PlayerData::UseCard(Ref<FieldCardController> useCard) {
    if (!IsMine(useCard)) return;
    RemoveHand(useCard);
    // Units and equipment leave the hand here without entering the trash.
    if (useCard->IsSupport()) _trash.Add(*useCard);
    ++_consumedCardCount;
    BattleTotalityManager::Instance().AddUseCard(useCard);
    if (IsLocal()) SoundManager::SoundEffectPlay(SoundEffectDefine::kCardConfrim);
}

PlayerData::CardList PlayerData::GetAvailableHand(uint32_t cardId) {
    CardList available;
    for (const Ref<FieldCardController>& card : _hand) {
        // Comes before the id filter, so asking for one card still stops the particles of every
        // unusable card in a local hand.
        if (!card->AvailableUse()) {
            if (IsLocal()) card->StopAvailableUseParticle();
            continue;
        }
        if (cardId != 0 && card->GetCardId() != cardId) continue;
        if (!AvailableUseCardCnt()) {
            card->StopAvailableUseParticle();
        } else if (CanPlay(*card)) {
            available.push_back(card);
        }
    }
    return available;
}

bool PlayerData::CanPlay(const FieldCardController& card) const {
    if (card.IsSupport()) return CanPlaySupport(card);
    if (card.IsEquipment()) return card.IsSelectCard() ? AnyChoice(card, HasWearer) : HasWearer(*card.GetCardMaster());
    if (!card.IsCharacter()) return false;
    const bool isForOpponent = card.GetCharacterdata(IsCombo())->_summonableField == kSummonsOnOpponentSide;
    return Field::GetField(isForOpponent ? OtherCamp(_playerCamp) : _playerCamp)->AvailableSummon();
}

bool PlayerData::CanPlaySupport(const FieldCardController& card) const {
    const bool isCombo = IsCombo();
    const auto hasTarget = [isCombo](const CardMasterValue& row) {
        const SupportMasterValue::Ptr support = row.GetSupportData(isCombo);
        return support && HasTarget(SupportUtils::GetTargetField(row), support->_supportId, isCombo);
    };
    if (card.IsSelectCard()) return AnyChoice(card, hasTarget);

    const uint32_t trickId = card.GetSupportData(isCombo)->_trickSupportId;
    if (trickId == 0) return hasTarget(*card.GetCardMaster());

    const uint32_t landedId =
        _roulette->GetTurnedSupportId(*TrickSupportMaster::Instance().GetValueFromPrimaryKey(trickId));
    // No support would run, so no target is needed and the card can be played.
    if (landedId == 0) return true;
    const SupportMasterValue::Ptr landed = SupportMaster::Instance().GetValueFromPrimaryKey(landedId);
    // The sides come from the support that the wheel lands on, not from the card.
    return HasTarget(SupportUtils::GetTargetField(*landed), landedId, isCombo);
}

// Keys and counts both go out as strings: two plays of contents 101 give {"101": "2"}. Starting
// from an object makes an empty list {} rather than null.
Json PlayerData::GetPlayedCardRequestParam() const {
    Json param = Json::object();
    for (const auto& [contentsId, count] : _playedCardList) param[std::to_string(contentsId)] = std::to_string(count);
    return param;
}

PlayerData::Sacrifice PlayerData::SacrificeRandomUnitFromHand(int count, Action onFinishAnimation) {
    Sacrifice sacrifice;
    CardList& units = sacrifice.targetCards;
    // The units get a list of their own, since RemoveHand changes the hand during the loop below.
    std::ranges::copy_if(_hand, std::back_inserter(units), &FieldCardController::IsCharacter);
    KeepRandom(units, std::max(count, 0));
    for (const Ref<FieldCardController>& card : units) {
        // Souls of 3 and 1 with bonuses of 2 and 0 make a total of 6.
        sacrifice.total += card->GetStatusSoul() + card->GetCharacterdata()->_sacrificeBonus;
        // The last card alone carries the callback, so several units do not hand it over several
        // times. With no units it is not handed over.
        card->Sacrificed(card == units.back() ? onFinishAnimation : nullptr);
        _trash.Add(*card);
        RemoveHand(card);
    }
    return sacrifice;
}

}  // namespace veltrune
