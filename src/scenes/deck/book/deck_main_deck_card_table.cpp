/*
 * Draws a deck as a scrolling table with a cell for each card and its number of copies, and opens
 * the card's detail on touch. Create puts the component on a scroll view and calls Setup, which
 * has MakeRows turn the flat list of copies into rows. The callbacks for drawing and touching then
 * read those rows by cell index. When ownership is checked, a card can take two rows: the copies
 * the player has, then the greyed ones still lacking.
 */
#include "scenes/deck/book/deck_main_deck_card_table.h"

#include <algorithm>
#include <map>

#include "data/master/card_master.h"
#include "data/master/deck_master.h"
#include "data/user/user_card.h"
#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "scenes/cards/detail/card_detail_popup.h"

namespace veltrune {
namespace {

constexpr char kCellTemplate[] = "UI/Scenes/DeckMainScene/DeckMainDeckCardTableCell";
constexpr int kCellDepth = 6;
constexpr int kScrollBarDepth = 10;

// Null for any other rarity; CreateCell then leaves the sprite of the template in place.
const char* FrameSprite(CardRare rare) {
    switch (rare) {
        case CardRare::kB: return "FrameBronze";
        case CardRare::kS: return "FrameSilver";
        case CardRare::kG: return "FrameGold";
        case CardRare::kR: return "FrameRainbow";
    }
    return nullptr;
}

}  // namespace

Ref<DeckMainDeckCardTable> DeckMainDeckCardTable::Create(SceneObject scrollView,
                                                         const std::vector<uint32_t>& deckCardList, bool unownedCheck,
                                                         DeckCardSceneType deckCardSceneType) {
    _deckCardSceneType = deckCardSceneType;
    // Reuses a table that is already on the scroll view, so calling Create again refills it
    // instead of adding a second component.
    Ref<DeckMainDeckCardTable> table = scrollView.GetComponent<DeckMainDeckCardTable>();
    if (!table) table = scrollView.AddComponent<DeckMainDeckCardTable>();
    scrollView.SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    table->Setup(deckCardList, unownedCheck);
    return table;
}

Ref<DeckMainDeckCardTable> DeckMainDeckCardTable::Create(SceneObject scrollView, uint32_t deckUid, uint32_t deckId,
                                                         bool unownedCheck, DeckCardSceneType deckCardSceneType) {
    std::vector<uint32_t> cards;
    // The player's deck comes first when both keys are set. With neither, the list stays empty and
    // the table has no cells.
    if (deckUid != 0) {
        cards = UserDeck::Instance().GetValueFromPrimaryKey(deckUid)->GetKnownCardIds();
    } else if (deckId != 0) {
        cards = DeckMaster::Instance().GetValueFromPrimaryKey(deckId)->GetCardIdList();
    }
    return Create(scrollView, cards, unownedCheck, deckCardSceneType);
}

// With the check on, the list {5, 5, 5, 0, 8} and a player who owns two of card 5 and none of card
// 8 give three rows of need and have: card 5 with 2 and 2, card 5 with 1 and 0, card 8 with 1 and
// 0. Without the check they are card 5 with 3 and 3, and card 8 with 1 and 1.
std::vector<DeckMainDeckCardTable::Row> DeckMainDeckCardTable::MakeRows(const std::vector<uint32_t>& deckCardList,
                                                                        bool unownedCheck) {
    // The map sorts by id, so the order of first appearance is kept separately for the cells.
    std::vector<uint32_t> order;
    std::map<uint32_t, int> counts;
    for (const uint32_t id : deckCardList) {
        if (id == 0) continue;
        if (counts[id]++ == 0) order.push_back(id);
    }

    std::vector<Row> rows;
    for (const uint32_t id : order) {
        const int need = counts[id];
        // Ownership is not looked up here; have equals need, so no cell turns grey.
        if (!unownedCheck) {
            rows.emplace_back(id, DeckCardSheet(need, need));
            continue;
        }
        // Signed, so that owning more than the deck holds cannot wrap.
        const int owned = static_cast<int>(UserCard::Instance().GetCardNum(id));
        if (owned >= need) {
            // Spare copies are cut off: owning 5 where the deck holds 3 still gives 3 and 3.
            rows.emplace_back(id, DeckCardSheet(need, need));
        } else if (owned > 0) {
            // The owned copies go first, and the two rows add up to the need: 2 owned of 3 gives
            // "×2" and a grey "×1".
            rows.emplace_back(id, DeckCardSheet(owned, owned));
            rows.emplace_back(id, DeckCardSheet(need - owned, 0));
        } else {
            rows.emplace_back(id, DeckCardSheet(need, 0));
        }
    }
    return rows;
}

void DeckMainDeckCardTable::Setup(const std::vector<uint32_t>& deckCardList, bool unownedCheck) {
    // The rows must exist before Init, which takes the number of cells from them and is given the
    // callback that reads them.
    _deckCardSheets = MakeRows(deckCardList, unownedCheck);
    SetCellTouchCallback(Bind(&DeckMainDeckCardTable::DeckMainDeckCardTableTouchCallback));
    Init(kCellTemplate, static_cast<int>(_deckCardSheets.size()), kCellDepth,
         Bind(&DeckMainDeckCardTable::CreateCellCallback), CellButtonKind::kButtonMotion, ScrollBarKind::kFirst);
    SetScrollBarDepth(kScrollBarDepth);
}

void DeckMainDeckCardTable::CreateCellCallback(CommonTableCell& cell, int cellIndex) {
    const auto& [cardId, sheet] = _deckCardSheets.at(cellIndex);
    CreateCell(cell, cardId, sheet._need, sheet._have);
}

// Uses no state of the table, so a cell can be drawn from a card id and two numbers alone. The id
// must be one that CardMaster knows.
void DeckMainDeckCardTable::CreateCell(CommonTableCell& cell, uint32_t cardId, int need, int have) {
    const auto card = CardMaster::Instance().GetValueFromPrimaryKey(cardId);
    if (const char* frame = FrameSprite(card->GetRarity())) cell.ReplaceSprite(cell.GetObject(), frame);
    cell.ReplaceTexture("Icon", fmt::format("Image/Card/{}/Icon", card->GetTextureId()));
    const int soul = card->GetSoul();
    // A cost of 0 leaves the label blank instead of showing a zero.
    cell.ReplaceTextString("Soul", soul != 0 ? fmt::format("ソウル{}", soul) : "");
    cell.ReplaceTextString("Name", card->_name);
    cell.ReplaceTextString("Num", fmt::format("×{}", need));
    // MakeRows sets have either to need or to 0, so a row is wholly normal or wholly grey.
    if (have < need) ChangeColorDisabled(cell);
}

// Darkens the frame, the icon and the texts for cost and name; the number of copies keeps its
// colour.
void DeckMainDeckCardTable::ChangeColorDisabled(CommonTableCell& cell) {
    const Color grey(0.5f, 0.5f, 0.5f);
    cell.ReplaceSpriteColor(cell.GetObject(), grey);
    cell.ReplaceTextureColor("Icon", grey);
    cell.ReplaceTextColor("Soul", Color::Hex(0x282828));
    cell.ReplaceTextEffectColor("Soul", Color::Hex(0x9a9a9a));
    cell.ReplaceTextColor("Name", Color::Hex(0x282828));
}

void DeckMainDeckCardTable::DeckMainDeckCardTableTouchCallback(CommonTableCell&, int cellIndex) {
    // One detail at a time: further touches do nothing until the open one has closed.
    if (_openedCardDetail) return;
    const bool showOwned =
        _deckCardSceneType != DeckCardSceneType::kDeckShop && _deckCardSceneType != DeckCardSceneType::kEvent;
    // Both rows of a split card open the same detail, since only the id is passed on, not the
    // copies of the row.
    const auto popup =
        CardDetailPopup::Create(_deckCardSheets.at(cellIndex).first, true, showOwned, showOwned, true, true);
    // The flag is raised only when there is a popup to lower it again; otherwise the table would
    // stop reacting to touches.
    if (!popup) return;
    _openedCardDetail = true;
    popup->SetCloseEndCallback(Bind([this] { _openedCardDetail = false; }));
}

VELTRUNE_COMPONENT(DeckMainDeckCardTable);

}  // namespace veltrune
