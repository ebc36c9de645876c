/*
 * Shows the cards of a deck in a popup, whether they come as a list of ids, as the key of a deck
 * or as master rows. Each form of Create is reduced to a list of card ids and ends in the first
 * one, which loads the template, has Setup fill it and returns the opened popup. The cells
 * themselves are left to DeckMainDeckCardTable.
 */
#include "scenes/deck/book/deck_card_list_popup.h"

#include <algorithm>

#include "data/master/deck_master.h"
#include "data/user/user_deck.h"
#include "framework/framework.h"

namespace veltrune {

Ref<DeckCardListPopup> DeckCardListPopup::Create(const std::vector<uint32_t>& deckCardList, bool unownedCheck,
                                                 DeckCardSceneType deckCardSceneType) {
    const auto popup = WidgetManager::CreateTemplate<DeckCardListPopup>("UI/Common/DeckCardListPopup");
    popup->Setup(deckCardList, unownedCheck, deckCardSceneType);
    return popup;
}

Ref<DeckCardListPopup> DeckCardListPopup::Create(uint32_t deckUid, uint32_t deckId, bool unownedCheck,
                                                 DeckCardSceneType deckCardSceneType) {
    if (deckUid != 0) {
        return Create(UserDeck::Instance().GetValueFromPrimaryKey(deckUid)->GetKnownCardIds(), unownedCheck,
                      deckCardSceneType);
    }
    // Reached only when `deckUid` is 0, so the player's own deck wins if both keys are set.
    if (deckId != 0) {
        return Create(DeckMaster::Instance().GetValueFromPrimaryKey(deckId)->GetCardIdList(), unownedCheck,
                      deckCardSceneType);
    }
    // With both keys 0 the popup still opens, with no cells and a count of 0. The scene type
    // passed in is not used here.
    return Create(std::vector<uint32_t>(), unownedCheck, DeckCardSceneType::kDeckMain);
}

Ref<DeckCardListPopup> DeckCardListPopup::Create(const CardMaster::RowList& cardMasterList, bool unownedCheck,
                                                 DeckCardSceneType deckCardSceneType) {
    std::vector<uint32_t> ids;
    for (const auto& card : cardMasterList) ids.push_back(card->_cardId);
    return Create(ids, unownedCheck, deckCardSceneType);
}

void DeckCardListPopup::Setup(const std::vector<uint32_t>& deckCardList, bool unownedCheck,
                              DeckCardSceneType deckCardSceneType) {
    DeckMainDeckCardTable::Create(GetChildren("Popup/TableView"), deckCardList, unownedCheck, deckCardSceneType);
    // Counts the filled slots, not the length of the list: {5, 5, 0, 7} gives 3, since each copy
    // counts and 0 is an empty slot.
    const auto count = std::ranges::count_if(deckCardList, [](uint32_t id) { return id != 0; });
    ReplaceTextString("Popup/DeckNum/Label", fmt::format("{}/{}", count, SettingMax::kBattleDeckCard));
    SetButtonMotionAndCallback("Popup/CloseButton", Bind(&DeckCardListPopup::Close), SoundEffectDefine::kNegativeTouch);
    GetSceneObject().SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Open();
}

VELTRUNE_COMPONENT(DeckCardListPopup);

}  // namespace veltrune
