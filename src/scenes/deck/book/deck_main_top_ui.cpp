/*
 * Runs the deck list page through opening, choosing, sorting and closing. PageOpen copies the
 * decks and slides the page in, and OnOpened then builds the table and the hidden arrows, so
 * touches are gated by _isOpened. In sorting mode _isSort blocks the deck and create touches while
 * the arrows swap rows of _userDeckDataList and move their cells to match. Saving posts that
 * order, and the server's reply supplies the stored decks. Setup has to run before the first
 * PageOpen, because it records the place the slides are measured from.
 */
#include "scenes/deck/book/deck_main_top_ui.h"

#include <algorithm>

#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/common_table_view.h"
#include "net/http_manager.h"
#include "scenes/deck/deck_main_deck_select_table.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {
namespace {

// The page comes in from one side and leaves by the other: with an origin x of 0 it runs from 1440
// to 0, then from 0 to -1440.
constexpr float kPageShift = 1440;
constexpr char kUpDownButton[] = "UI/Scenes/DeckMainScene/UpDownButton";
constexpr float kSortButtonGap = 36;
constexpr float kSortButtonY = 40;

int DeckCount() { return static_cast<int>(UserDeck::Instance().GetDeckNumber()); }

bool IsEverySlotTaken() { return DeckCount() >= SettingMax::kUserDeck; }

void TellEverySlotTaken() {
    CommonPopup::Create(
        "デッキの空き枠がありません。\n\n新しいデッキを作るときは、\n使わないデッキを削除してください。")
        ->Open();
}

}  // namespace

void DeckMainTopUI::Setup() {
    _originPosition = GetSceneObject().GetLocalPosition();
    SetButtonMotionAndCallback("SortButton", Bind(&DeckMainTopUI::SetActiveSortButton));
    SetButtonMotionAndCallback("SaveButton", Bind(&DeckMainTopUI::SetActiveSaveButton));
    GetChildren("SaveButton").SetActive(false);
}

void DeckMainTopUI::SetActiveSortButton() {
    if (!_isEnabledSortButton || !_isOpened) return;
    SetActiveDeckSortButton(true);
    GetChildren("SaveButton").SetActive(true);
    GetChildren("SortButton").SetActive(false);
    SetEnableCreateButton(false);
    _isSort = true;
    // While sorting, the back key ends the sorting and saves, as the save button does.
    DeckMainSceneManager::SetBackKeyCallback(Bind(&DeckMainTopUI::SetActiveSaveButton));
}

void DeckMainTopUI::PageOpen(PageAnimationKind) {
    _isEnabledSortButton = true;
    _isOpened = false;
    SetActive(true);
    // Taken afresh on each opening, so sorting starts from the stored order.
    _userDeckDataList = UserDeck::Instance().GetCreatedList(true);
    SlideToX(GetSceneObject(), _originPosition.x + kPageShift, _originPosition.x, kSlideDuration, 0,
             Bind(&DeckMainTopUI::OnOpened));
    SetEnableSortButton(DeckCount() > 0);
    SetEnableCreateButton(true);
    ReplaceTextString("DeckNumBase/DeckNum", fmt::format("{}/{}", DeckCount(), SettingMax::kUserDeck));
}

void DeckMainTopUI::OnOpened() {
    _table = DeckMainDeckSelectTable::Create(GetChildren("DeckTable/TableView"));
    _table->SetCellTouchCallback(Bind(&DeckMainTopUI::CellTouched));
    _table->VerticalOpenEffect();
    _isOpened = true;
    CreateSortButton();
}

void DeckMainTopUI::PageClose(PageAnimationKind, Action callback) {
    _isOpened = false;
    // Drops the table and starts the slide. The callback runs as the slide begins, not when it
    // ends, so the next page can come in while this one goes out; the object is switched off once
    // the slide is over.
    const Action slideOut = Bind([this, callback] {
        _table = nullptr;
        SlideToX(GetSceneObject(), _originPosition.x, _originPosition.x - kPageShift, kSlideDuration, 0,
                 Bind([this] { SetActive(false); }));
        Call(callback);
    });
    // A page closed before OnOpened has no table to fold up, so it slides out straight away.
    if (!_table) return slideOut();
    _table->VerticalCloseEffect(slideOut);
}

void DeckMainTopUI::SetUIChangeButtonCallback(int buttonIndex, Action callback) {
    if (buttonIndex < 0 || buttonIndex >= std::ssize(_buttonList)) return;
    const bool isCreate = _buttonList.at(buttonIndex) == "CreateNewDeckButton";
    SetButtonMotionAndCallback(_buttonList.at(buttonIndex), Bind([this, callback, isCreate] {
                                   if (!_isOpened || _isSort) return;
                                   // Checked at the tap, not at binding, since the deck count can
                                   // change; with no free slot the page stays open and just the
                                   // message comes up.
                                   if (isCreate && IsEverySlotTaken()) return TellEverySlotTaken();
                                   _isEnabledSortButton = false;
                                   PageClose(PageAnimationKind::kSlide, callback);
                               }));
}

void DeckMainTopUI::SetEnableCreateButton(bool flg) const {
    // Touchable with every slot taken, so that a tap can say why there is no new deck.
    SetButtonEnabled("CreateNewDeckButton", flg);
}

void DeckMainTopUI::SetEnableSortButton(bool flg) const { SetButtonEnabled("SortButton", flg); }

void DeckMainTopUI::CellTouched(CommonTableCell&, int cellIndex) {
    // The index is looked up in the list of all slots, not in the list of decks in use, because
    // the cells stand for slots; a tap during sorting or a slide is ignored.
    if (_isSort || !_isOpened || cellIndex >= std::ssize(_originUserDeckDataList)) return;
    _isEnabledSortButton = false;
    const uint32_t deckUid = _originUserDeckDataList.at(cellIndex)->_uId;
    PageClose(PageAnimationKind::kSlide, Bind([this, deckUid] { Call(_tableCellCallback, deckUid); }));
}

void DeckMainTopUI::CreateSortButton() {
    _originUserDeckDataList = UserDeck::Instance().GetSortIdAsk();
    _deckCellList.clear();
    const auto& cells = _table->GetCellList();
    for (int i = 0; i < std::ssize(cells); ++i) {
        CommonTableCell& cell = *cells[i];
        const float x = -cell.GetSceneObject().GetWidth() / 2 - kSortButtonGap;
        // Cells are paired by position with the decks in use: with 3 decks, cells 0 to 2 get their
        // ids and cell 3 gets 0, which marks a cell without a deck and gives its arrows an empty
        // action.
        const uint32_t uid = i < std::ssize(_userDeckDataList) ? _userDeckDataList[i]->_uId : 0;
        for (const bool isUp : {true, false}) {
            const SceneObject button = WidgetManager::CreateTemplate(kUpDownButton, cell.GetObject());
            button->SetName(isUp ? "upButton" : "downButton");
            button.SetLocalPosition(x, isUp ? kSortButtonY : -kSortButtonY);
            if (!isUp) button.SetLocalScaleY(-1);
            button.SetActive(false);
            // Binds the deck id and not the index, because a swap changes the index while the
            // arrows stay with their cell.
            SetButtonMotionAndCallback(button, uid == 0 ? Action([] {})
                                               : isUp   ? Bind(&DeckMainTopUI::SortUpButtonCallback, uid)
                                                        : Bind(&DeckMainTopUI::SortDownButtonCallback, uid));
        }
        if (uid != 0) _deckCellList[uid] = cell;
    }
}

void DeckMainTopUI::SetActiveDeckSortButton(bool flg) {
    for (const auto& [uid, cell] : _deckCellList) {
        if (cell) SetActiveDeckSortButton(*cell, flg, GetDeckListKey(uid));
    }
}

void DeckMainTopUI::SetActiveDeckSortButton(CommonTableCell& cell, bool flg, int cellIdx) {
    const SceneObject up = cell.FindChild("upButton");
    const SceneObject down = cell.FindChild("downButton");
    if (!up || !down) return;
    if (!flg) {
        up.SetActive(false);
        down.SetActive(false);
        return;
    }
    if (cellIdx < 0) {
        up.SetActive(true);
        down.SetActive(true);
        return;
    }
    // The ends of the list lose the arrow that would lead out of it: of 3 decks, index 0 shows
    // down, 1 shows both and 2 shows up; a lone deck shows neither.
    up.SetActive(cellIdx > 0);
    down.SetActive(cellIdx < std::ssize(_userDeckDataList) - 1);
}

void DeckMainTopUI::SetActiveSaveButton() {
    // The save button and the back key both come here; once the mode is off, a second call posts
    // nothing.
    if (!_isSort) return;
    SortSave();
    SetActiveDeckSortButton(false);
    GetChildren("SaveButton").SetActive(false);
    GetChildren("SortButton").SetActive(true);
    SetEnableCreateButton(true);
    _isSort = false;
}

void DeckMainTopUI::SortUpButtonCallback(uint32_t uid) {
    const int index = GetDeckListKey(uid);
    if (index > 0) ReplaceSortDeck(index, index - 1);
}

void DeckMainTopUI::SortDownButtonCallback(uint32_t uid) {
    const int index = GetDeckListKey(uid);
    if (index >= 0 && index < std::ssize(_userDeckDataList) - 1) ReplaceSortDeck(index, index + 1);
}

int DeckMainTopUI::GetDeckListKey(uint32_t uid) const {
    const auto found = std::ranges::find(_userDeckDataList, uid, &UserDeckValue::_uId);
    return found == _userDeckDataList.end() ? -1 : static_cast<int>(found - _userDeckDataList.begin());
}

// Swaps two decks on screen and in the data. With B at 1 moved up past A at 0, the cells trade x
// and y, B takes A's sort id and A takes B's, and the list then reads B, A.
void DeckMainTopUI::ReplaceSortDeck(int fromIdx, int toIdx) {
    if (fromIdx == toIdx) return;
    UserDeckValue& from = *_userDeckDataList.at(fromIdx);
    UserDeckValue& to = *_userDeckDataList.at(toIdx);
    // Indexing the map adds an empty entry for a deck without a cell, hence the null checks below
    // and in the loop over the cells.
    const Ref<CommonTableCell> fromCell = _deckCellList[from._uId];
    const Ref<CommonTableCell> toCell = _deckCellList[to._uId];
    if (fromCell && toCell) {
        const Vec3 fromPlace = fromCell->GetSceneObject().GetLocalPosition();
        const Vec3 toPlace = toCell->GetSceneObject().GetLocalPosition();
        fromCell->GetSceneObject().SetLocalPosition(toPlace.x, toPlace.y, fromPlace.z);
        toCell->GetSceneObject().SetLocalPosition(fromPlace.x, fromPlace.y, toPlace.z);
    }
    std::swap(from._sortId, to._sortId);
    std::swap(_userDeckDataList.at(fromIdx), _userDeckDataList.at(toIdx));
    // The references name rows, not places in the list, so fromCell is still the moved deck's
    // cell, now at toIdx; its arrows have to follow the new position.
    if (fromCell) SetActiveDeckSortButton(*fromCell, true, toIdx);
    if (toCell) SetActiveDeckSortButton(*toCell, true, fromIdx);
}

void DeckMainTopUI::SortSave() {
    std::string sortData;
    // Builds pairs of id and sort id, such as 12:1,15:2, for every deck in the list, moved or not.
    for (const auto& deck : _userDeckDataList) {
        if (!sortData.empty()) sortData += ",";
        sortData += fmt::format("{}:{}", deck->_uId, deck->_sortId);
    }
    DeckMainSceneManager::SetBackKeyEnable(false);
    // The handler captures nothing of the page, so it doesn't depend on the page still being
    // there.
    HttpManager::Instance().PostWithLoading("/deck/sort_conf.php", {{"sort_data", sortData}}, [](const Json& reply) {
        if (!reply.contains("user_deck")) return false;
        UserDeck::Instance().SetValue(reply["user_deck"]);
        DeckMainSceneManager::SetBackKeyCallback(nullptr);
        DeckMainSceneManager::SetBackKeyEnable(true);
        return true;
    });
}

VELTRUNE_COMPONENT(DeckMainTopUI);

}  // namespace veltrune
