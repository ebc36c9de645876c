#pragma once

#include "scenes/cards/detail/card_showcase.h"

namespace veltrune {

/// Shows a card that is on offer, whether or not the player owns it. The caller opens it.
class CardViewPopup : public CardShowcase {
public:
    static Ref<CardViewPopup> Create(uint32_t cardID);
};

}  // namespace veltrune
