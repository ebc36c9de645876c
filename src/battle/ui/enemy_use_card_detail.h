#pragma once

#include "battle/model/player/field_card_controller.h"

namespace veltrune {

/// Shows the card that the opponent plays, for a moment. Slot -1 is the middle of the board.
class EnemyUseCardDetail {
public:
    static void Create(uint32_t cardId, int baseSoul, int statusSoul,
                       const std::vector<SupportMasterValue::Ptr>& addSupports, int slot);
    static void Create(const FieldCardController& card, int slot);
};

}  // namespace veltrune
