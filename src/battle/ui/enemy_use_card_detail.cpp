/*
 * Puts the opponent's played card on show through FieldCardDetail and sends it back once
 * kShowDuration has passed.
 */
#include "battle/ui/enemy_use_card_detail.h"

#include <utility>

#include "battle/ui/field_card_detail.h"

namespace veltrune {
namespace {

constexpr float kShowDuration = 1.5f;

}  // namespace

void EnemyUseCardDetail::Create(uint32_t cardId, int baseSoul, int statusSoul,
                                const std::vector<SupportMasterValue::Ptr>& addSupports, int slot) {
    FieldCardDetail::Close();
    const auto detail = FieldCardDetail::CreateForEnemyUseCard(cardId, baseSoul, statusSoul, addSupports, slot);
    _instance = detail;
    detail->DelayMethod(
        [detail] {
            // The card passes from _instance to _closing in one step, so IsOnShow has no gap
            // between the show and the flight back.
            _closing = std::exchange(_instance, nullptr);
            detail->LocalClose();
        },
        kShowDuration);
}

void EnemyUseCardDetail::Create(const FieldCardController& card, int slot) {
    Create(card.GetCardId(), card.GetSoul(), card.GetStatusSoul(), card.GetAddSupports(), slot);
}

}  // namespace veltrune
