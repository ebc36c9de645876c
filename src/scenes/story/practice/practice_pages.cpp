/*
 * Implements the pages on which a practice battle is put together. Opening a page activates it
 * before its effect starts; closing plays the effect first, and hides the page and calls back only
 * when that has ended. The deck and difficulty pages create their table anew on opening, so
 * `PageOpen` has to come before `PageClose`. A touched cell's index is translated into a deck id
 * or a difficulty before it goes to the owner's callback.
 */
#include "scenes/story/practice/practice_pages.h"

#include <algorithm>

#include "data/user/user_deck.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "framework/widget/common_table_view.h"
#include "scenes/deck/deck_main_deck_select_table.h"
#include "scenes/story/solo_battle_entry.h"

namespace veltrune {
namespace {

constexpr float kNumberFadeDuration = 0.3f;

}  // namespace

void PracticeDeckSelectUI::Setup() {
    ReplaceTextString("DeckNumber/Number",
                      fmt::format("{}/{}", UserDeck::Instance().GetDeckNumber(), SettingMax::kUserDeck));
    _numberGO = GetChildren("DeckNumber");
}

void PracticeDeckSelectUI::PageOpen() {
    SetActive(true);
    _selectTable = DeckMainDeckSelectTable::Create(GetChildren("DeckTable/TableView"), true);
    _selectTable->SetCellTouchCallback(
        Bind([this](CommonTableCell& cell, int index) { TouchTableCellCalback(cell, index); }));
    _selectTable->VerticalOpenEffect();
    FadeIn(_numberGO, kNumberFadeDuration);
    // This also holds when the list is empty, so a player without decks gets the offer too.
    if (std::ranges::none_of(UserDeck::Instance().GetCreatedList(false), &UserDeckValue::IsUseBattle)) {
        SoloBattleEntry::OfferDeckBook();
    }
}

void PracticeDeckSelectUI::PageClose(Action callback) {
    _selectTable->VerticalCloseEffect(Bind([this, callback] {
        // The callback runs before the page is hidden. It may open another page but not this one,
        // which the next line would hide again.
        Call(callback);
        SetActive(false);
    }));
    FadeOut(_numberGO, kNumberFadeDuration);
}

void PracticeDeckSelectUI::TouchTableCellCalback(CommonTableCell&, int index) {
    // The index is looked up in the `GetSortIdAsk` order, so the table has to list its decks in
    // that order.
    Call(_touchCallback, UserDeck::Instance().GetSortIdAsk().at(index)->_uId);
}

void PracticeClassSelectUI::PageOpen() {
    SetActive(true);
    ViewOpen();
}

void PracticeClassSelectUI::PageClose(Action callback) {
    ViewClose(Bind([this, callback] {
        Call(callback);
        SetActive(false);
    }));
}

void PracticeDifficultSelectUI::SetClassData(CardClass playerClass, CardClass enemyClass) {
    // This has to happen before `PageOpen`, which takes the number of cells from the list.
    _masterList = PracticeBattleMaster::Instance().GetValue(playerClass, enemyClass);
}

void PracticeDifficultSelectUI::PageOpen() {
    SetActive(true);
    _tableView = CommonTableView::Create(GetChildren("TableView"), "UI/Scenes/PracticeScene/DifficultSelectCell",
                                         static_cast<int>(_masterList.size()), 2,
                                         Bind([this](CommonTableCell& cell, int at) { CreateTableCell(cell, at); }));
    _tableView->SetCellTouchCallback(Bind([this](CommonTableCell& cell, int at) { CellTouchCallback(cell, at); }));
    _tableView->VerticalOpenEffect();
}

void PracticeDifficultSelectUI::PageClose(Action callback) {
    _tableView->VerticalCloseEffect(Bind([this, callback] {
        // Unlike on the other pages, the page is hidden before the callback runs.
        SetActive(false);
        Call(callback);
    }));
}

void PracticeDifficultSelectUI::CreateTableCell(CommonTableCell& cell, int index) {
    const SingleDifficult difficult = _masterList.at(index)->GetDifficult();
    cell.ReplaceTextString("Label", EnumExtensions::ToDifficultString(difficult));
    // Stars count from 1, so a difficulty with the value 2 lights `Star1` and `Star2`. Each star
    // is set either way, whatever the cell showed before.
    for (int star = 1; star <= static_cast<int>(SingleDifficult::kHard); ++star) {
        cell.GetChildren(fmt::format("Star{}/Lit", star)).SetActive(star <= static_cast<int>(difficult));
    }
}

void PracticeDifficultSelectUI::CellTouchCallback(CommonTableCell&, int index) {
    Call(_cellTouchCallback, _masterList.at(index)->GetDifficult());
}

}  // namespace veltrune
