/*
 * Fills a scrolling list with one cell per user and reports taps on the cells' buttons. Create
 * stores the list and starts the table, which gets its cells filled by CreateCellCallback; that
 * picks one of three button groups, hides the other two and binds the buttons. A tap hands the
 * cell, its user and the button's number to _cellButtonCallback, which is read at the tap and so
 * may be set after Create.
 */
#include "scenes/home/friend/friend_table_view.h"

#include "framework/framework.h"
#include "framework/widget/rank_icon.h"

namespace veltrune {

Ref<FriendTableView> FriendTableView::Create(Ref<Object> scrollView, List userList, int depth, TableKind tableKind) {
    const auto table = scrollView->AddComponent<FriendTableView>();
    table->_tableKind = tableKind;
    table->_userList = std::move(userList);
    // The list must already be in the table, as the cell count and CreateCellCallback both read
    // _userList.
    table->Init(
        "UI/Scenes/HomeScene/FriendTableCell", static_cast<int>(table->_userList.size()), depth,
        [table](CommonTableCell& cell, int index) { table->CreateCellCallback(cell, index); }, CellButtonKind::kNone,
        ScrollBarKind::kSecond);
    table->SetScrollBarDepth(5);
    return table;
}

void FriendTableView::SetCellLayout(CommonTableCell& cell, const std::string& title,
                                    std::initializer_list<const char*> disabledButtonList) {
    cell.ReplaceTextString("Title", title);
    for (const char* child : disabledButtonList) cell.GetChildren(child).SetActive(false);
}

void FriendTableView::CreateCellCallback(CommonTableCell& cell, int index) {
    const UserFriend::FriendValue& user = _userList.at(index);
    cell.ReplaceTextString("UserName", user._name);
    RankSmallIcon::Create(user._rankId, 8, cell.GetChildren("RankIcon"));
    if (_tableKind == TableKind::kList) {
        SetCellLayout(cell, user.MakeLoginDateView(), {"Mine", "Others"});
        ShowButtons(cell, "List", {"CancelButton"});
    } else if (user._applyKind == FriendApplyKind::kMy) {
        SetCellLayout(cell, "申請中", {"List", "Others"});
        ShowButtons(cell, "Mine", {"CancelButton"});
    } else {
        SetCellLayout(cell, "承認待ち", {"List", "Mine"});
        ShowButtons(cell, "Others", {"AcceptButton", "CancelButton"});
    }
}

void FriendTableView::ShowButtons(CommonTableCell& cell, const std::string& group,
                                  std::initializer_list<const char*> buttons) {
    cell.GetChildren(group).SetActive(true);
    // Turns on the buttons as well as their group, because marks such as SetAcceptView hide single
    // buttons by path and leave the group active.
    for (const char* name : buttons) cell.GetChildren(group + "/" + name).SetActive(true);
    // A button's number is its place in the list: in "Others", AcceptButton reports 0 and
    // CancelButton 1, while a lone CancelButton reports 0.
    for (int button = 0; const char* name : buttons) {
        const Action onTap = Bind([this, tapped = Ref<CommonTableCell>(cell), button] {
            Call(_cellButtonCallback, tapped, _userList.at(tapped->GetCellIndex()), button);
        });
        cell.SetButtonMotionAndCallback(group + "/" + name, onTap);
        ++button;
    }
}

}  // namespace veltrune
