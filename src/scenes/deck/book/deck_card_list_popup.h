#pragma once

#include <cstdint>
#include <vector>

#include "data/master/card_master.h"
#include "framework/popup/popup_base.h"
#include "scenes/deck/book/deck_main_deck_card_table.h"

namespace veltrune {

/// The cards of one deck, with the number of them over a battle deck's size. Each form opens the popup.
class DeckCardListPopup : public PopupBase {
public:
    using DeckCardSceneType = DeckMainDeckCardTable::DeckCardSceneType;

    /// `unownedCheck` sets apart the copies that the player lacks.
    static Ref<DeckCardListPopup> Create(const std::vector<uint32_t>& deckCardList, bool unownedCheck,
                                         DeckCardSceneType deckCardSceneType);
    /// The player's deck `deckUid`, else the prebuilt deck `deckId`, else an empty list.
    static Ref<DeckCardListPopup> Create(uint32_t deckUid, uint32_t deckId, bool unownedCheck,
                                         DeckCardSceneType deckCardSceneType);
    static Ref<DeckCardListPopup> Create(const CardMaster::RowList& cardMasterList, bool unownedCheck,
                                         DeckCardSceneType deckCardSceneType);

private:
    void Setup(const std::vector<uint32_t>& deckCardList, bool unownedCheck, DeckCardSceneType deckCardSceneType);
};

}  // namespace veltrune
