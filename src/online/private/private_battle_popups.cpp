/*
 * Fills the room's area with a list of decks, friends or phrases, and asks the questions that go
 * with them. A page builds its table when it is shown and gives it up when it closes; a tap ends
 * in a callback set beforehand, and acting on the choice is left to the owner. Popups come from a
 * static Create that leaves opening to the caller, so buttons can be bound in between. The
 * password popup checks its input with the server itself.
 */
#include "online/private/private_battle_popups.h"

#include "engine/ui/input_field.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/common_table_view.h"
#include "framework/widget/now_loading.h"
#include "framework/widget/rank_icon.h"
#include "net/http_manager.h"
#include "online/private/private_battle_scene_manager.h"
#include "scenes/deck/book/deck_card_list_popup.h"
#include "scenes/deck/deck_main_deck_select_table.h"

namespace veltrune {
namespace {

constexpr char kFriendCell[] = "UI/Scenes/PrivateBattleScene/PrivateBattleFriendInviteCell";
constexpr char kMessageCell[] = "UI/Scenes/PrivateBattleScene/PrivateBattleMessageSelectTableCell";

/// Folds the page's table away, when it has one, then hides the page and calls back.
void ClosePage(WidgetBase& page, Ref<CommonTableView>& table, Action callback) {
    // Held back until the folding has ended, so the page is not hidden while its table still
    // moves.
    const Action done = page.Bind([&page, callback] {
        page.SetActive(false);
        Call(callback);
    });
    // The member is emptied before the effect starts, so a second close finds no table and goes
    // straight to done(), as does a friend page closed before its list came.
    if (const Ref<CommonTableView> closing = std::exchange(table, nullptr)) return closing->VerticalCloseEffect(done);
    done();
}

}  // namespace

// Decks

void PrivateBattleDeckSelectUI::PageOpen() {
    SetActive(true);
    _table = DeckMainDeckSelectTable::Create(GetChildren("DeckTable/TableView"), true);
    _table->SetCellTouchCallback(Bind([this](CommonTableCell& cell, int index) { CallbackTouchCell(cell, index); }));
    _table->VerticalOpenEffect();
    // True for an empty list as well, so a player with no decks gets the notice too. The page
    // stays open under it.
    if (std::ranges::none_of(UserDeck::Instance().GetCreatedList(false), &UserDeckValue::IsUseBattle)) {
        const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create("使用できるデッキがありません。", "");
        popup->DeleteAddButton();
        popup->Open();
    }
}

void PrivateBattleDeckSelectUI::PageClose(Action callback) { ClosePage(*this, _table, std::move(callback)); }

void PrivateBattleDeckSelectUI::CallbackTouchCell(CommonTableCell&, int cellIndex) {
    // The row number is looked up in the list as it is now, so the table's rows have to follow
    // this order. With 3 decks, rows 0 to 2 pass and 3 is ignored.
    const UserDeck::RowList decks = UserDeck::Instance().GetSortIdAsk();
    if (cellIndex < 0 || cellIndex >= std::ssize(decks)) return;
    Call(_selectedCallback, decks[cellIndex]);
}

Ref<PrivateBattleDeckSelectPopup> PrivateBattleDeckSelectPopup::Create(const UserDeckValue& deckData) {
    const auto popup = WidgetManager::CreateTemplate<PrivateBattleDeckSelectPopup>(
        "UI/Scenes/PrivateBattleScene/PrivateBattleDeckSelectPopup");
    const Ref<CommonTableCell> cell = DeckMainDeckSelectTable::CreateCell(deckData);
    const SceneObject holder = popup->GetChildren("Popup/DeckViewGO");
    cell->GetSceneObject().SetParent(holder);
    cell->SetLocalPosition(cell->GetLocalPosition().x, 200, 0);
    cell->SetLayerAllChildren(holder->GetLayer());
    // The cell is only for looking at here; a tap on it must not act as a choice.
    cell->SetButtonEnabled(false);
    // The id is copied because the button can be tapped long after the caller's deckData has gone.
    const uint32_t deckUid = deckData._uId;
    popup->SetButtonMotionAndCallback(
        "Popup/CheckButton",
        [deckUid] {
            DeckCardListPopup::Create(deckUid, 0, true, DeckCardListPopup::DeckCardSceneType::kPrivateBattle)->Open();
        },
        SoundEffectDefine::kPositiveTouch);
    return popup;
}

// Friends

void PrivateBattleFriendInviteUI::PageOpen() {
    // Back is blocked while the list is on its way; ShowList unblocks it once the table stands,
    // and it is also what makes the page visible.
    PrivateBattleSceneManager::SetBackKeyEnable(false);
    UserFriend::Instance().GetFriendListRequest(
        Bind([this](std::vector<UserFriend::FriendValue> list) { ShowList(std::move(list)); }), FriendAcceptFlg::kOk);
}

void PrivateBattleFriendInviteUI::ShowList(std::vector<UserFriend::FriendValue> list) {
    // A list may arrive while an earlier table is still there, which would otherwise stay behind
    // under the new one.
    if (const Ref<CommonTableView> previous = std::exchange(_table, nullptr)) previous->DestroySceneObject();
    // Stored before the table is made, since the row count and CreateTableCell both read it.
    _friendList = std::move(list);
    SetActive(true);
    _table = CommonTableView::Create(GetChildren("TableView"), kFriendCell, static_cast<int>(_friendList.size()), 3,
                                     Bind([this](CommonTableCell& cell, int index) { CreateTableCell(cell, index); }));
    _table->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    _table->SetCellTouchCallback(Bind([this](CommonTableCell& cell, int index) { TouchCellCallback(cell, index); }));
    _table->VerticalOpenEffect();
    PrivateBattleSceneManager::SetBackKeyEnable(true);
}

void PrivateBattleFriendInviteUI::PageClose(Action callback) { ClosePage(*this, _table, std::move(callback)); }

void PrivateBattleFriendInviteUI::CreateTableCell(CommonTableCell& cell, int cellIndex) {
    const UserFriend::FriendValue& entry = _friendList.at(cellIndex);
    cell.ReplaceTextString("State", entry.MakeLoginDateView());
    cell.ReplaceTextString("Name", entry._name);
    RankSmallIcon::Create(entry._rankId, cell.GetDepth() + 1, cell.GetChildren("RankIconGO"));
}

void PrivateBattleFriendInviteUI::TouchCellCallback(CommonTableCell&, int cellIndex) {
    if (cellIndex < 0 || cellIndex >= std::ssize(_friendList)) return;
    // A copy, so the friend confirmed in the popup is the one tapped even if ShowList replaces the
    // list meanwhile.
    const UserFriend::FriendValue entry = _friendList[cellIndex];
    const Ref<PrivateBattleFriendInvitePopup> popup = PrivateBattleFriendInvitePopup::Create(entry);
    popup->SetButtonMotionAndCallback("Popup/OKButton", Bind([this, popup, entry] {
                                          Call(_callbackFriendSelected, entry);
                                          // Tested because the callback just run may have removed
                                          // the popup.
                                          if (popup) popup->Close();
                                      }));
    popup->Open();
}

Ref<PrivateBattleFriendInvitePopup> PrivateBattleFriendInvitePopup::Create(const UserFriend::FriendValue& friendData) {
    const auto popup = WidgetManager::CreateTemplate<PrivateBattleFriendInvitePopup>(
        "UI/Scenes/PrivateBattleScene/PrivateBattleFriendInvitePopup");
    RankSmallIcon::Create(friendData._rankId, 5, popup->GetChildren("Popup/FriendFrame/RankIconGO"));
    popup->ReplaceTextString("Popup/FriendFrame/State", friendData.MakeLoginDateView());
    popup->ReplaceTextString("Popup/FriendFrame/Name", friendData._name);
    popup->SetCloseButton();
    return popup;
}

// Phrases

const std::array<std::string, 7> PrivateBattleMessageSelectUI::kMessageList = {
    "よろしくお願いします。", "全力でいきます！",         "お手柔らかに…。",          "デッキを変えます。",
    "もう一勝負！",           "次でラストにしましょう。", "ありがとうございました！",
};

void PrivateBattleMessageSelectUI::PageOpen() {
    SetActive(true);
    _table = CommonTableView::Create(GetChildren("TableView"), kMessageCell, static_cast<int>(kMessageList.size()), 2,
                                     Bind([this](CommonTableCell& cell, int index) { CreateTableCell(cell, index); }));
    _table->SetCellTouchCallback(Bind([this](CommonTableCell& cell, int index) { CellTouchCallback(cell, index); }));
    _table->VerticalOpenEffect();
    // Comes after the table is made, so that the table moves to the layer with the rest of the
    // page.
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

void PrivateBattleMessageSelectUI::PageClose(Action callback) { ClosePage(*this, _table, std::move(callback)); }

void PrivateBattleMessageSelectUI::CreateTableCell(CommonTableCell& cell, int cellIndex) {
    cell.ReplaceTextString("Value", kMessageList.at(cellIndex));
}

// Valid rows are 0 to 6, and the phrase handed on is the one CreateTableCell printed for the same
// index.
void PrivateBattleMessageSelectUI::CellTouchCallback(CommonTableCell&, int cellIndex) {
    if (cellIndex < 0 || cellIndex >= std::ssize(kMessageList)) return;
    Call(_selectedCallback, kMessageList[cellIndex]);
}

// Passwords

Ref<PrivateBattlePasswordPopup> PrivateBattlePasswordPopup::Create(const std::string& roomId, Action successCallback) {
    const auto popup = WidgetManager::CreateTemplate<PrivateBattlePasswordPopup>("UI/Scenes/HomeScene/PasswordPopup");
    popup->_roomId = roomId;
    popup->_successCallback = std::move(successCallback);
    popup->SetButtonMotionAndCallback("Popup/OKButton", [weak = popup] {
        if (weak) weak->Check();
    });
    popup->SetCloseButton();
    return popup;
}

// Asks the server whether the password fits the room. A reply without error_message counts as a
// pass and runs the callback, with the popup left open; otherwise the popup closes and the message
// follows in a new one.
void PrivateBattlePasswordPopup::Check() {
    const Json param{{"password", GetChildren<InputField>("Popup/InputField")->Value()}, {"room_id", _roomId}};
    const Ref<NowLoading> loading = NowLoading::Show();
    const Ref<SceneBase> scene = SceneBase::GetInstance();
    if (scene) scene->SetIsTouchActive(true, false);
    // Undoes the loading mark and the touch setting. It holds its own Refs and not the popup, so
    // it does not depend on the popup still being there, and it tests both because either may have
    // been removed during the wait.
    const auto restore = [loading, scene] {
        if (loading) loading->DestroySceneObject();
        if (scene) scene->SetIsTouchActive(true, true);
    };
    // restore goes in twice, inside the reply handler and on its own as the last argument, so that
    // clearing the wait does not hang on the reply handler alone.
    HttpManager::Instance().Post("/battle/private/check_password.php", param, Bind([this, restore](const Json& reply) {
                                     restore();
                                     if (!HasMember(reply, "error_message")) {
                                         Call(_successCallback);
                                         return true;
                                     }
                                     const std::string message = TextAt(reply, "error_message");
                                     // Set before Close() so that the message opens only after
                                     // this popup has gone. The text is copied because reply is
                                     // only lent to this handler.
                                     SetCloseEndCallback([message] { CommonPopup::Create(message)->Open(); });
                                     Close();
                                     return true;
                                 }),
                                 restore);
}

// Only the close button is wired here; the caller opens the popup.
Ref<PrivateBattlePasswordSettingErrorPopup> PrivateBattlePasswordSettingErrorPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<PrivateBattlePasswordSettingErrorPopup>(
        "UI/Scenes/HomeScene/PasswordSettingErrorPopup");
    popup->SetCloseButton();
    return popup;
}

VELTRUNE_COMPONENT(PrivateBattleDeckSelectUI);
VELTRUNE_COMPONENT(PrivateBattleDeckSelectPopup);
VELTRUNE_COMPONENT(PrivateBattleFriendInviteUI);
VELTRUNE_COMPONENT(PrivateBattleFriendInvitePopup);
VELTRUNE_COMPONENT(PrivateBattleMessageSelectUI);
VELTRUNE_COMPONENT(PrivateBattlePasswordPopup);
VELTRUNE_COMPONENT(PrivateBattlePasswordSettingErrorPopup);

}  // namespace veltrune
