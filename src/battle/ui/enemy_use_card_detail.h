#pragma once

#include "battle/model/player/field_card_controller.h"

namespace veltrune {

class FieldCardDetail;

/// Shows the card that the opponent plays, for a moment. Slot -1 is the middle of the board.
class EnemyUseCardDetail {
public:
    static void Create(uint32_t cardId, int baseSoul, int statusSoul,
                       const std::vector<SupportMasterValue::Ptr>& addSupports, int slot);
    static void Create(const FieldCardController& card, int slot);
    /// From the moment the opponent's card is shown until it is gone again, closed in time or earlier.
    static bool IsOnShow() { return _instance || _closing; }

private:
    /// The opponent's card on show, until its time is up.
    static inline Ref<FieldCardDetail> _instance;
    /// The card on its way back from the show, until it is gone.
    static inline Ref<FieldCardDetail> _closing;
};

}  // namespace veltrune
