/*
 * Shows one of the player's decks as a scene with a scrolling list of its different cards.
 * ReplaceScene leaves the deck's key in a singleton and enters the scene; CreateSceneLayout reads
 * the key back and hands it to Setup of the main UI. Setup groups the copies by card, and the
 * callbacks for drawing and touching a cell then look up the card by cell index.
 */
#include "scenes/deck/book/deck_card_list_scene_manager.h"

#include <map>
#include <vector>

#include "data/master/card_master.h"
#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "framework/scene/scene_main_ui_base.h"
#include "framework/widget/common_table_view.h"
#include "framework/widget/header.h"
#include "framework/widget/numbers.h"
#include "scenes/cards/detail/card_detail_popup.h"

namespace veltrune {
namespace {

// Carries the key from the static ReplaceScene to CreateSceneLayout, which takes no arguments. It
// keeps the last deck until the next ReplaceScene.
struct Visit : Singleton<Visit> {
    uint32_t _deckUid = 0;
};

// Gives null for a rarity outside the four, and the cell then keeps the sprite of its template.
const char* FrameSprite(CardRare rare) {
    switch (rare) {
        case CardRare::kB: return "FlameCardC";
        case CardRare::kS: return "FlameCardR";
        case CardRare::kG: return "FlameCardE";
        case CardRare::kR: return "FlameCardL";
    }
    return nullptr;
}

}  // namespace

/// The deck's name over a list of its cards, one line for each card with its number of copies.
class DeckCardListSceneMainUIManager : public SceneMainUIBase {
public:
    void Setup(uint32_t deckUid);

private:
    void CreateCell(CommonTableCell& cell, int cellIndex) const;

    // Each card once, in the order of first appearance in the deck; the cell index is the index
    // here.
    std::vector<uint32_t> _cardIds;
    // Copies by card id. It has an entry for each id in `_cardIds`, which CreateCell relies on
    // when it calls `at`.
    std::map<uint32_t, uint32_t> _counts;
};

void DeckCardListSceneMainUIManager::Setup(uint32_t deckUid) {
    const auto deck = UserDeck::Instance().GetValueFromPrimaryKey(deckUid);
    for (const uint32_t id : deck->GetKnownCardIds()) {
        if (id != 0 && _counts[id]++ == 0) _cardIds.push_back(id);
    }
    ReplaceTextString("BG/Title/Label", deck->_name);
    Header::SetTitlePosition(GetChildren("BG/Title"));
    // Comes after the grouping, because the number of cells is taken from `_cardIds` here.
    const auto table = CommonTableView::Create(
        GetChildren("BG/Frame/ScrollView"), "UI/Scenes/DeckCardListScene/DeckCardListFrame",
        static_cast<int>(_cardIds.size()), GetDepth() + 1, Bind(&DeckCardListSceneMainUIManager::CreateCell));
    table->SetCellTouchCallback(Bind([this](CommonTableCell&, int cellIndex) {
        CardDetailPopup::Create(_cardIds.at(cellIndex), true, true, true, true, true);
    }));
}

void DeckCardListSceneMainUIManager::CreateCell(CommonTableCell& cell, int cellIndex) const {
    const uint32_t id = _cardIds.at(cellIndex);
    const auto card = CardMaster::Instance().GetValueFromPrimaryKey(id);
    if (const char* frame = FrameSprite(card->GetRarity())) cell.ReplaceSprite("Frame", frame);
    cell.ReplaceTextString("Frame/CostLabel", card->GetSoul());
    cell.ReplaceTextString("Frame/Name", card->_name);
    const auto badge = CommonNumber::Create(_counts.at(id));
    // The parent is set before the position, which is meant relative to the cell.
    badge->GetSceneObject().SetParent(cell.GetObject());
    badge->GetSceneObject().SetLocalPosition(320, 0, 0);
    badge->SetDepth(cell.GetDepth() + 1);
}

void DeckCardListSceneManager::ReplaceScene(uint32_t deckUid) {
    // Has to be stored before Enter, since the layout is built from it.
    Visit::Instance()._deckUid = deckUid;
    Enter();
}

void DeckCardListSceneManager::CreateSceneLayout() {
    WidgetManager::CreateTemplate<DeckCardListSceneMainUIManager>("UI/Scenes/DeckCardListScene/DeckCardListScene")
        ->Setup(Visit::Instance()._deckUid);
    Header::Create(2);
}

VELTRUNE_COMPONENT(DeckCardListSceneMainUIManager);
VELTRUNE_COMPONENT(DeckCardListSceneManager);

}  // namespace veltrune
