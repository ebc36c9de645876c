#pragma once

#include <memory>
#include <vector>

#include "framework/widget/common_table_view.h"
#include "scenes/home/battle_menu_popup.h"

namespace veltrune {

struct UserPresentValue;

/// The presents that were last fetched. One that waits is received by a tap on its cell, until its deadline.
class PresentBoxTableView : public CommonTableView {
public:
    enum class TableKind { kList, kHistory };

    static Ref<PresentBoxTableView> Create(Ref<Object> scrollView, int depth, TableKind kind);
    /// Runs after a receipt has been acknowledged and the list has slid out.
    void SetCellButtonCallback(Action action) { _cellButtonCallback = std::move(action); }

    void OnUpdate() override;

private:
    void CreateCellCallback(CommonTableCell& cell, int index);
    void ShowDeadline(CommonTableCell& cell, int index) const;
    void Recieve(int index);

    TableKind _kind = TableKind::kList;
    std::vector<std::shared_ptr<UserPresentValue>> _list;
    Action _cellButtonCallback;
    float _updateTime = 0;
};

/// The presents that wait, and the history of those received.
class PresentBoxPopup : public BattleMenuPopup {
public:
    enum class ViewKind { kNone = -1, kList, kHistory };

    /// The caller opens it.
    static Ref<PresentBoxPopup> Create();

private:
    void Setup();
    void SetLayout(ViewKind kind);
    void ShowPage(ViewKind kind);
    void ReloadList();
    void SetAllButtonEnabled(bool enabled);

    ViewKind _viewKind = ViewKind::kNone;
    Ref<PresentBoxTableView> _table;
};

}  // namespace veltrune
