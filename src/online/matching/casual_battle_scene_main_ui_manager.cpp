/*
 * Drives the screen where a deck is chosen for an online battle. `Init` builds the deck page,
 * wires the buttons and opens the page. A touched cell sends its deck's id to
 * `DeckSelectedCallback`, which opens the popup for `_battleKind`. The start button there closes
 * the popup, and the end of the closing calls `_battleStartCallback` with `_deckId`.
 */
#include "online/matching/casual_battle_scene_main_ui_manager.h"

#include <algorithm>

#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "online/matching/casual_battle_popups.h"
#include "scenes/deck/deck_main_deck_select_table.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/story/solo_battle_entry.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

// Every kind other than casual gets the ranked help.
TutorialDescription LobbyHelpOf(BattleKind kind) {
    return kind == BattleKind::kCasual ? TutorialDescription::kBattleMultiCasual
                                       : TutorialDescription::kBattleMultiRank;
}

// The deck page

void CasualBattleDeckSelectUI::Setup() {
    ReplaceTextString("DeckNumber/Number",
                      fmt::format("{}/{}", UserDeck::Instance().GetDeckNumber(), SettingMax::kUserDeck));
    _selectTable = DeckMainDeckSelectTable::Create(GetChildren("DeckTable/TableView"), true);
    _selectTable->SetCellTouchCallback(
        Bind([this](CommonTableCell& cell, int index) { TouchTableCellCallback(cell, index); }));
    // `none_of` also holds for an empty list, so a player with no deck at all gets the offer too.
    if (std::ranges::none_of(UserDeck::Instance().GetCreatedList(false), &UserDeckValue::IsUseBattle)) {
        SoloBattleEntry::OfferDeckBook();
    }
}

void CasualBattleDeckSelectUI::PageOpen() { SetActive(true); }

// Runs the action at once and leaves the page visible.
void CasualBattleDeckSelectUI::PageClose(Action action) { Call(action); }

void CasualBattleDeckSelectUI::TouchTableCellCallback(CommonTableCell&, int index) {
    // `index` is a place in the order of `GetSortIdAsk`, so the table has to list its decks in
    // that order for a touch to pick the deck it shows.
    Call(_deckSelectedCallback, UserDeck::Instance().GetSortIdAsk().at(index)->_uId);
}

// The view

bool CasualBattleSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    const auto deckPage = GetChildren("DeckSelectUI").AddComponent<CasualBattleDeckSelectUI>();
    deckPage->SetDeckSelectedCallback(Bind([this](uint32_t deckId) { DeckSelectedCallback(deckId); }));
    deckPage->Setup();
    // `_pageKind` is used as the index here, so pages must stand in the order of `PageKind`.
    _pageList = {&*deckPage};

    // Read once, so `_battleKind` must be set before `Init`; the help button reads it at each
    // press.
    ReplaceTextString("Title/Label", _battleKind == BattleKind::kRank ? "ランクバトル" : "カジュアルバトル");
    SetButtonMotionAndCallback("BackButton", Bind(&CasualBattleSceneMainUIManager::ReturnButtonCallback),
                               SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("DescriptionButton", Bind([this] {
                                   TutorialManager::Instance().OpenTutorialDescription(LobbyHelpOf(_battleKind));
                               }));
    PageOpen();
    return true;
}

void CasualBattleSceneMainUIManager::PageOpen() { _pageList.at(static_cast<size_t>(_pageKind))->PageOpen(); }

void CasualBattleSceneMainUIManager::PageClose(Action action) {
    _pageList.at(static_cast<size_t>(_pageKind))->PageClose(std::move(action));
}

void CasualBattleSceneMainUIManager::ReturnButtonCallback() {
    if (_pageKind != PageKind::kDeckSelect) return;
    HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus);
}

void CasualBattleSceneMainUIManager::DeckSelectedCallback(uint32_t deckId) {
    _deckId = deckId;
    Ref<MatchingDeckPopupBase> popup;
    if (_battleKind == BattleKind::kRank)
        popup = RankBattlePopup::Create(deckId);
    else if (_battleKind == BattleKind::kCasual)
        popup = CasualBattlePopup::Create(deckId);
    // A kind that is neither ranked nor casual has no popup, and the touch only stores `_deckId`.
    if (!popup) return;
    popup->SetBattleStartButtonCallabck(Bind(&CasualBattleSceneMainUIManager::SetBattleStartButtonCallback));
    popup->Open();
    _popup = popup;
}

void CasualBattleSceneMainUIManager::SetBattleStartButtonCallback() {
    // A second press finds the popup closing.
    if (!_popup || !_popup->IsOpen()) return;
    // Set before `Close`, so that it is in place when the closing ends. `_deckId` is read at that
    // moment, not at the press.
    _popup->SetCloseEndCallback(Bind([this] { Call(_battleStartCallback, _deckId); }));
    _popup->Close();
}

VELTRUNE_COMPONENT(CasualBattleSceneMainUIManager);

}  // namespace veltrune
