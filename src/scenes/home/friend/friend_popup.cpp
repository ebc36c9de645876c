/*
 * Runs a popup of three pages whose lists are requested from the server and slide in and out.
 * SetLayout changes the page, LoadPage asks for its data and ShowList builds the table;
 * applications take the way through SetApplyLayout, which also serves a change of filter and the
 * reload after an acceptance. Replies can come after the player has moved on, so they are checked
 * against the current page before they are shown. _isChangeLayout holds back taps during a slide,
 * and _isOpenedPopup allows one question at a time.
 */
#include "scenes/home/friend/friend_popup.h"

#include <algorithm>

#include "data/user/user_data.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/ui/input_field.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "net/http_manager.h"
#include "scenes/home/friend/friend_popups.h"

namespace veltrune {
namespace {

using FriendValue = UserFriend::FriendValue;

constexpr float kLayoutWait = 0.1f;
constexpr char kNoneMessage[] = "Popup/NoneMessage";
constexpr char kApplyIcon[] = "Popup/Tabs/Apply/Icon";
constexpr char kMineFilter[] = "Popup/Values/Apply/Apply";
constexpr char kOthersFilter[] = "Popup/Values/Apply/Wait";
// The position is both the MainLayoutKind value and the tab index, and the text is part of the
// widget paths. The order must therefore match the enum: position 1 is Apply and kApply.
const std::vector<std::string> kPageNames = {"List", "Apply", "Search"};
/// By `ApplyTableKind`.
constexpr const char* kNoApplications[] = {"申請中・承認待ちのユーザーはいません。", "申請中のユーザーはいません。",
                                           "承認待ちのユーザーはいません。"};

void Tell(const std::string& message) { CommonPopup::Create(message)->Open(); }

// Narrows the cases down in order: no such user, already a friend, an application pending in
// either direction. Whoever is left gets the search popup. A cancelled entry skips the test of the
// direction, so that user can be applied to again.
void ShowSearchResult(FriendResponseCode, const std::optional<FriendValue>& found) {
    if (!found) return Tell("間違ったIDを入力しています。");
    if (found->_acceptFlg == FriendAcceptFlg::kOk || found->_acceptFlg == FriendAcceptFlg::kFav)
        return Tell("既にフレンドのIDになります。");
    if (found->_acceptFlg != FriendAcceptFlg::kCancel) {
        if (found->_applyKind == FriendApplyKind::kMy) return Tell("既に申請しているIDになります。");
        if (found->_applyKind == FriendApplyKind::kOpponent) return Tell("既に申請されているIDになります。");
    }
    FriendSearchPopup::Create(*found)->Open();
}

}  // namespace

Ref<FriendPopup> FriendPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<FriendPopup>("UI/Scenes/HomeScene/FriendPopup");
    popup->SetupPages();
    popup->SetupSearch();
    // The page is still kNone here, so this call loads the list instead of leaving early as it
    // does for an unchanged page.
    popup->SetLayout(MainLayoutKind::kList);
    popup->SetApplyIcon();
    popup->ShowOnFooter(HomeSceneBattleUI::SubViewKind::kFriend);
    return popup;
}

void FriendPopup::SetupPages() {
    SetupTabs(kPageNames);
    for (size_t i = 0; i < kPageNames.size(); ++i) {
        SetButtonCallback("Popup/Tabs/" + kPageNames[i], [this, i](Action end) {
            if (!IsLayoutWait()) return SetLayout(static_cast<MainLayoutKind>(i), end);
            // A refused tap must still call back, or whoever handed over `end` would wait for it
            // in vain.
            Delay(MyClickProcess::kProcessWait, end);
        });
    }
    // Each button switches its own direction, and switching the last one off leaves the other.
    const auto setFilter = [this](const char* path, ApplyTableKind whenOff) {
        SetButtonMotionAndCallback(path, [this, whenOff] {
            if (_kind != MainLayoutKind::kApply || IsLayoutWait()) return;
            // From kAll, a tap on the own filter gives kOpponent and the next tap returns to kAll.
            // From kMy it also gives kOpponent, so there is no state that shows neither direction.
            SetApplyLayout(_applyTableKind == whenOff ? ApplyTableKind::kAll : whenOff);
        });
    };
    setFilter(kMineFilter, ApplyTableKind::kOpponent);
    setFilter(kOthersFilter, ApplyTableKind::kMy);
    for (const char* path : {"Popup/Values/List/Number/Max", "Popup/Values/Apply/Number/Max"})
        ReplaceTextString(path, UserData::Instance().GetValue()->_friendMax);
}

void FriendPopup::SetupSearch() {
    const std::string playerId = UserData::Instance().GetValue()->_playerId;
    ReplaceTextString("Popup/Values/Search/id/Value", playerId);
    SetButtonMotionAndCallback("Popup/Values/Search/id/CopyButton", [playerId] {
        Device::SetClipboard(playerId);
        FriendUUIDCopyPopup::Create()->Open();
    });
    SetButtonMotionAndCallback("Popup/Values/Search/SearchButton", [this] { FriendSearch(); });
    _inputFrame = GetChildren<InputField>("Popup/Values/Search/InputFrame");
    // Leaving the field submits it too, and must not search on top of the tap that left it.
    _inputFrame->onSubmit.Add(Bind([this] {
        if (!Input::IsPointerHeld() && _kind == MainLayoutKind::kSearch && IsOpen()) FriendSearch();
    }));
}

// IsWait of the HTTP manager runs the other way round from this method: while it is true, requests
// do not hold the layout back, and only a sliding list does.
bool FriendPopup::IsLayoutWait() const { return !HttpManager::Instance().IsWait() || _isChangeLayout; }

void FriendPopup::SetApplyIcon() {
    GetChildren(kApplyIcon).SetActive(false);
    UserFriend::Instance().GetFriendListRequest(Bind(&FriendPopup::ShowApplyIcon), FriendAcceptFlg::kNo, false);
}

void FriendPopup::ShowApplyIcon(const FriendTableView::List& applications) {
    GetChildren(kApplyIcon)
        .SetActive(std::ranges::count(applications, FriendApplyKind::kOpponent, &FriendValue::_applyKind) > 0);
}

// Pages

void FriendPopup::SetLayout(MainLayoutKind kind, Action end) {
    // Stores the new page and compares the old one. Choosing the page already shown reloads
    // nothing but still calls back.
    if (std::exchange(_kind, kind) == kind) {
        if (end) Delay(kLayoutWait, end);
        return;
    }
    const Action load = Bind([this, end] { LoadPage(end); });
    // The table is given up before it slides out, and the next page is loaded only when the slide
    // has ended.
    if (const Ref<FriendTableView> table = std::exchange(_table, nullptr)) return table->VerticalCloseEffect(load);
    Delay(kLayoutWait, load);
}

void FriendPopup::LoadPage(const Action& end) {
    SetTabsButton(static_cast<int>(_kind));
    ReplaceTextString(kNoneMessage, "");
    if (_kind == MainLayoutKind::kApply) return SetApplyLayout(_applyTableKind, end);
    if (_kind == MainLayoutKind::kSearch) return Call(end);
    const auto onReply = [this, end](FriendTableView::List list) {
        // The player may have left the page before the reply came. The list is dropped then, but
        // the callback still runs.
        if (_kind != MainLayoutKind::kList) return Call(end);
        ShowList(std::move(list), "フレンドがいません。", end);
    };
    UserFriend::Instance().GetFriendListRequest(Bind(onReply), FriendAcceptFlg::kOk);
}

void FriendPopup::SetApplyLayout(ApplyTableKind filter, Action end) {
    _applyTableKind = filter;
    ReplaceTextString(kNoneMessage, "");
    SetButtonColors(kMineFilter, filter != ApplyTableKind::kOpponent);
    SetButtonColors(kOthersFilter, filter != ApplyTableKind::kMy);

    const auto onReply = [this, filter, end](FriendTableView::List list) {
        // Compares the filter of the request with the current one, so a late reply cannot fill the
        // table with the wrong direction.
        if (_kind != MainLayoutKind::kApply || _applyTableKind != filter) return Call(end);
        ShowApplications(std::move(list), end);
    };
    const Action load = Bind([this, onReply] {
        _isChangeLayout = false;
        UserFriend::Instance().GetFriendListRequest(Bind(onReply), FriendAcceptFlg::kNo);
    });
    const Ref<FriendTableView> table = std::exchange(_table, nullptr);
    // There is no table after an empty list, or when SetLayout has already closed it.
    if (!table) return load();
    _isChangeLayout = true;
    table->ScrollPositionReset();
    table->VerticalCloseEffect(load);
}

void FriendPopup::ShowApplications(FriendTableView::List list, const Action& end) {
    // Needs the full list. Once the filter below has run for kMy, no application from others is
    // left, and the badge would go out although somebody is waiting.
    ShowApplyIcon(list);
    if (_applyTableKind != ApplyTableKind::kAll) {
        const auto kept = _applyTableKind == ApplyTableKind::kMy ? FriendApplyKind::kMy : FriendApplyKind::kOpponent;
        std::erase_if(list, [kept](const FriendValue& user) { return user._applyKind != kept; });
    }
    ShowList(std::move(list), kNoApplications[static_cast<int>(_applyTableKind)], end);
}

void FriendPopup::ShowList(FriendTableView::List list, const std::string& emptyText, const Action& end) {
    const std::string page = "Popup/Values/" + kPageNames.at(static_cast<int>(_kind));
    // Counts after filtering: of 5 applications, 2 of them the player's own, kMy shows 2.
    ReplaceTextString(page + "/Number/Now", list.size());
    if (list.empty()) {
        ReplaceTextString(kNoneMessage, emptyText);
        return Call(end);
    }
    _isChangeLayout = true;
    _table = FriendTableView::Create(
        GetChildren(page + "/TableView"), std::move(list), GetDepth() + 1,
        _kind == MainLayoutKind::kList ? FriendTableView::TableKind::kList : FriendTableView::TableKind::kApply);
    _table->SetCellButtonCallback(Bind(&FriendPopup::OnCellButton));
    _table->VerticalOpenEffect(Bind([this, end] {
        _isChangeLayout = false;
        Call(end);
    }));
}

void FriendPopup::SetButtonColors(const std::string& path, bool isLit) const {
    ReplaceSprite(path, isLit ? "Button04Y" : "Button04Gray");
    ReplaceTextColor(path + "/Label", Color::Hex(isLit ? 0x49210f : 0x504d4b));
    ReplaceTextEffectColor(path + "/Label", Color::Hex(isLit ? 0xfff4c0 : 0xcfcdca));
}

// Actions

void FriendPopup::OnCellButton(Ref<CommonTableCell> cell, const FriendValue& user, int button) {
    const uint32_t ownId = user._ownId;
    // Shared by unfriending, withdrawing and rejecting, which send the same request and differ in
    // how the cell is marked. The mark does not wait for a reply, and it is skipped if the cell is
    // gone by the time the player answers.
    const auto cancel = [cell, ownId](void (*mark)(CommonTableCell&)) -> Action {
        return [cell, ownId, mark] {
            UserFriend::Instance().CancelRequest(ownId);
            if (cell) mark(*cell);
        };
    };
    if (_kind == MainLayoutKind::kList)
        return Confirm("フレンドを解除してもいいですか？", "フレンド解除",
                       cancel(&FriendTableView::SetFriendCancelView));
    if (user._applyKind == FriendApplyKind::kMy)
        return Confirm("フレンド申請を取り消しますか？", "取り消す", cancel(&FriendTableView::SetApplyCancelView));
    if (button == 0) {
        return Confirm("フレンド申請を承認しますか？", "承認", [this, cell, ownId] {
            UserFriend::Instance().AcceptRequest(ownId, Bind(&FriendPopup::OnAccepted, cell));
        });
    }
    Confirm("フレンド申請を拒否しますか？", "拒否", [this, reject = cancel(&FriendTableView::SetAcceptCancelView)] {
        reject();
        // One application fewer from others can clear the badge. Withdrawing an own one cannot, so
        // that branch does without this.
        SetApplyIcon();
    });
}

void FriendPopup::Confirm(const std::string& question, const std::string& answer, Action onConsent) {
    // Set before the popup opens and cleared when it has finished closing, so a second tap cannot
    // stack another question.
    if (std::exchange(_isOpenedPopup, true)) return;
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(question, answer);
    popup->SetPopupButtonCallback(Bind([popup, onConsent] {
        onConsent();
        popup->Close();
    }));
    popup->SetCloseEndCallback(Bind([this] { _isOpenedPopup = false; }));
    popup->Open();
}

void FriendPopup::OnAccepted(Ref<CommonTableCell> cell, FriendResponseCode code) {
    using enum FriendResponseCode;
    if (code == kSuccess && cell) FriendTableView::SetAcceptView(*cell);
    if (code == kMyMax) Tell("フレンド数が上限に達しています。\n承認することはできません。");
    if (code == kFriendMax) Tell("相手のフレンド数が上限に達しています。\n承認することはできません。");
    if (code == kOpponentCancel) Tell("相手が申請を取り下げています。\n承認することはできません。");
    // Runs for failures too, since a refusal such as kOpponentCancel means that the list on screen
    // is out of date.
    SetApplyIcon();
    SetApplyLayout(_applyTableKind);
}

void FriendPopup::FriendSearch() {
    const std::string& playerId = _inputFrame->Value();
    // Counts characters, not bytes: four full-width digits take 12 bytes in UTF-8 and would
    // otherwise pass as 12 digits. Only the minimum length is tested here.
    if (ToUtf32(playerId).size() < kSearchUUIDLength)
        return Tell(fmt::format("間違ったIDを入力しています。\n{}桁の数字を入力してください。", kSearchUUIDLength));
    UserFriend::Instance().SearchUser(playerId, ShowSearchResult);
}

VELTRUNE_COMPONENT(FriendPopup);

}  // namespace veltrune
