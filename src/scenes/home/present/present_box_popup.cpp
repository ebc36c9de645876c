/*
 * Shows waiting presents and the history of received ones on two tabs, and lets the player take
 * presents singly or all together. A change of tab slides the old table out, requests the other
 * list and builds a new table from what UserPresent then holds. Both ways of receiving end in
 * ShowReceipt, which refreshes the main screen and chains the popups; once these are closed, the
 * waiting list is loaded again. Waiting cells update their remaining time about once a second.
 */
#include "scenes/home/present/present_box_popup.h"

#include "data/time_utils.h"
#include "data/user/user_present.h"
#include "framework/framework.h"
#include "scenes/cards/reward/items_excess_popup.h"
#include "scenes/cards/reward/reward_item_icon.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/home/present/present_recieve_popup.h"

namespace veltrune {
namespace {

/// Shows what did not fit, then what was received. `onClosed` does not run when nothing was.
UserPresent::ReceiveCallback ShowReceipt(Action onClosed) {
    return [onClosed](const std::string& format, const Json& excess) {
        // Undoes the lock that Recieve sets before its request.
        HomeSceneManager::SetBackKeyEnable(true);
        HomeSceneManager::Current()->UpdateMainUI();
        // Holds copies of the text and the action, because the excess popup may run it after this
        // callback has returned.
        const Action end = [format, onClosed] {
            if (!format.empty()) PresentRecievePopup::Show(format, PresentRecievePopup::PopupKind::kPresent, onClosed);
        };
        if (excess.is_null()) return end();
        ItemsExcessPopup::Create(excess, end, true);
    };
}

}  // namespace

Ref<PresentBoxTableView> PresentBoxTableView::Create(Ref<Object> scrollView, int depth, TableKind kind) {
    const auto table = scrollView->AddComponent<PresentBoxTableView>();
    table->_kind = kind;
    // Must come before Init, which needs the count and whose cell callback reads the entries. The
    // table's own vector keeps its indices valid if another list is fetched meanwhile.
    table->_list = UserPresent::Instance().GetValueToList();
    table->Init(
        "UI/Scenes/HomeScene/PresentBoxTableCell", static_cast<int>(table->_list.size()), depth,
        [table](CommonTableCell& cell, int index) { table->CreateCellCallback(cell, index); }, CellButtonKind::kNone,
        ScrollBarKind::kSecond);
    table->SetScrollBarDepth(4);
    switch (kind) {
        case TableKind::kList: table->SetScrollBarLocalPosition(0, -50, 0); break;
        case TableKind::kHistory: table->SetScrollBarLocalPosition(0, -125, 0); break;
    }
    return table;
}

void PresentBoxTableView::CreateCellCallback(CommonTableCell& cell, int index) {
    const UserPresentValue& present = *_list.at(index);
    const RewardUtils::Format reward{present.GetRewardCategory(), present._value1, present._value2};
    cell.ReplaceTextString("Title", present._title);
    cell.ReplaceTextString("Name", RewardUtils::GetRewardNameFromFormat(reward));
    cell.ReplaceTextString("Number", RewardUtils::GetNumberFromFormat(reward));
    RewardItemIcon::CreateIfExists(reward, cell.GetChildren("Icon"))->SetDepth(10);
    // History cells are only for reading, so they get neither a tap action nor a deadline.
    if (_kind == TableKind::kHistory) return cell.SetButtonEnabled(false);
    SetButtonMotionAndCallback(cell.GetObject(), Action(Bind(&PresentBoxTableView::Recieve, index)));
    ShowDeadline(cell, index);
}

void PresentBoxTableView::ShowDeadline(CommonTableCell& cell, int index) const {
    // The period runs in whole days from the make date, so a limit of 7 days, for instance, would
    // end 604800 seconds after it.
    const int64_t deadline =
        _list.at(index)->_makeDate.ToUnixTime() + SettingMax::kPresentDate * DateTime::kSecondsPerDay;
    const int64_t left = deadline - TimeUtils::NowUnixTime();
    // With exactly 0 seconds left the present already counts as expired, in the button as in the
    // text.
    if (left <= 0) cell.SetButtonEnabled(false);
    cell.ReplaceTextString("Date", left > 0 ? "受け取り期限\nあと" + TimeUtils::MakeRemainingTimeString(left)
                                            : "受け取り期限\n超過しました");
}

void PresentBoxTableView::OnUpdate() {
    _updateTime += Time::DeltaTime();
    if (_updateTime < 1 || _kind == TableKind::kHistory) return;
    // The part beyond one second is dropped. The remaining time comes from the clock and not from
    // this counter, so no error builds up.
    _updateTime = 0;
    for (const Ref<CommonTableCell>& cell : _cellList) ShowDeadline(*cell, cell->GetCellIndex());
}

void PresentBoxTableView::Recieve(int index) {
    if (IsClose()) return;
    HomeSceneManager::SetBackKeyEnable(false);
    // The table slides out only after the receipt popup has closed. If nothing was received, the
    // action does not run and the table stays as it is.
    UserPresent::Instance().GetUniqueRequest(*_list.at(index),
                                             ShowReceipt(Bind([this] { VerticalCloseEffect(_cellButtonCallback); })));
}

Ref<PresentBoxPopup> PresentBoxPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<PresentBoxPopup>("UI/Scenes/HomeScene/PresentBoxPopup");
    popup->Setup();
    return popup;
}

void PresentBoxPopup::Setup() {
    SetupTabs({"List", "History"});
    SetButtonCallback("Popup/Tabs/List", [this] { SetLayout(ViewKind::kList); });
    SetButtonCallback("Popup/Tabs/History", [this] { SetLayout(ViewKind::kHistory); });
    SetButtonMotionAndCallback("Popup/Values/List/AllButton", [this] {
        UserPresent::Instance().GetAllRequest(ShowReceipt(Bind(&PresentBoxPopup::ReloadList)));
    });
    SetAllButtonEnabled(false);
    // The kind starts as kNone, so this call counts as a change and sends the first request.
    SetLayout(ViewKind::kList);
    ShowOnFooter(HomeSceneBattleUI::SubViewKind::kPresentBox);
}

void PresentBoxPopup::SetLayout(ViewKind kind) {
    // Pressing the current tab again does nothing. The new kind is stored at once, so that
    // ShowPage can recognise a reply to the tab just left.
    if (std::exchange(_viewKind, kind) == kind) return;
    const bool isHistory = kind == ViewKind::kHistory;
    ReplaceTextString("Popup/NoneMessage", isHistory ? "１週間以内の履歴はありません。" : "プレゼントがありません。");
    // Hidden until the reply tells whether the list is empty.
    GetChildren("Popup/NoneMessage").SetActive(false);

    const Action load = Bind([this, kind, isHistory] {
        UserPresent::Instance().GetListRequest(isHistory, Bind(&PresentBoxPopup::ShowPage, kind));
    });
    // The member is emptied before the slide starts, or ShowPage would take the old table for the
    // new one and return. With no table, as after an empty list, the request goes out directly.
    const Ref<PresentBoxTableView> table = std::exchange(_table, nullptr);
    table ? table->VerticalCloseEffect(load) : load();
}

void PresentBoxPopup::ShowPage(ViewKind kind) {
    // Drops a reply for a tab since left, and a repeated one. Going list, history, list quickly
    // can bring two list replies; if the first built a table, the second stops here.
    if (kind != _viewKind || _table) return;
    SetTabsButton(static_cast<int>(kind));
    const bool isHistory = kind == ViewKind::kHistory;
    const size_t count = UserPresent::Instance().GetValue().size();
    if (isHistory) {
        ReplaceTextString("Popup/Values/History/Number/Now", count);
    } else {
        // Only the waiting list decides this. The number of history entries says nothing about
        // what can still be received.
        SetAllButtonEnabled(count > 0);
    }
    GetChildren("Popup/NoneMessage").SetActive(count == 0);
    if (count == 0) return;

    using enum PresentBoxTableView::TableKind;
    _table = PresentBoxTableView::Create(
        GetChildren(isHistory ? "Popup/Values/History/TableView" : "Popup/Values/List/TableView"), GetDepth() + 1,
        isHistory ? kHistory : kList);
    _table->SetCellButtonCallback(Bind([this] {
        // This table has already slid out. Left in place, it would be closed a second time by
        // SetLayout.
        _table = nullptr;
        ReloadList();
    }));
    _table->VerticalOpenEffect();
}

void PresentBoxPopup::ReloadList() {
    // SetLayout returns early when the kind is unchanged, so the kind is reset to force a new
    // request.
    _viewKind = ViewKind::kNone;
    SetLayout(ViewKind::kList);
}

void PresentBoxPopup::SetAllButtonEnabled(bool enabled) {
    SetReceiveButtonEnabled("Popup/Values/List/AllButton", enabled);
    // The icon on the tab follows the button, so it shows that presents wait even while the
    // history is open.
    GetChildren("Popup/Tabs/List/Icon").SetActive(enabled);
}

VELTRUNE_COMPONENT(PresentBoxPopup);

}  // namespace veltrune
