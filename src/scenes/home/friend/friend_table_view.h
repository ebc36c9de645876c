#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "data/user/user_friend.h"
#include "framework/widget/common_table_view.h"

namespace veltrune {

/// Friends or applications, one to a cell, each with the buttons that its state allows.
class FriendTableView : public CommonTableView {
public:
    enum class TableKind { kList, kApply };
    using List = std::vector<UserFriend::FriendValue>;
    using CellButtonDelegate = std::function<void(Ref<CommonTableCell>, const UserFriend::FriendValue&, int button)>;

    static Ref<FriendTableView> Create(Ref<Object> scrollView, List userList, int depth, TableKind tableKind);
    void SetCellButtonCallback(CellButtonDelegate action) { _cellButtonCallback = std::move(action); }

    /// Hides the named children of a cell, and says in its title what has become of it.
    static void SetCellLayout(CommonTableCell& cell, const std::string& title,
                              std::initializer_list<const char*> disabledButtonList);
    // The marks left on a cell after an action.
    static void SetFriendCancelView(CommonTableCell& cell) {
        SetCellLayout(cell, "解除しました", {"List/CancelButton"});
    }
    static void SetApplyCancelView(CommonTableCell& cell) {
        SetCellLayout(cell, "取り消しました", {"Mine/CancelButton"});
    }
    static void SetAcceptView(CommonTableCell& cell) {
        SetCellLayout(cell, "承認しました", {"Others/AcceptButton", "Others/CancelButton"});
    }
    static void SetAcceptCancelView(CommonTableCell& cell) {
        SetCellLayout(cell, "拒否しました", {"Others/AcceptButton", "Others/CancelButton"});
    }

private:
    void CreateCellCallback(CommonTableCell& cell, int index);
    void ShowButtons(CommonTableCell& cell, const std::string& group, std::initializer_list<const char*> buttons);

    TableKind _tableKind = TableKind::kList;
    List _userList;
    CellButtonDelegate _cellButtonCallback;
};

}  // namespace veltrune
