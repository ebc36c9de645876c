#pragma once

#include <string>

#include "scenes/home/battle_menu_popup.h"
#include "scenes/home/friend/friend_table_view.h"

namespace veltrune {

class InputField;

/// The player's friends, the applications in both directions, and the search by player id.
class FriendPopup : public BattleMenuPopup {
public:
    enum class MainLayoutKind { kNone = -1, kList, kApply, kSearch };
    enum class ApplyTableKind { kAll, kMy, kOpponent };

    static constexpr size_t kSearchUUIDLength = 12;

    /// The caller opens it.
    static Ref<FriendPopup> Create();
    /// Asks whether somebody waits for approval, and shows the tab's badge accordingly.
    void SetApplyIcon();

private:
    void SetupPages();
    void SetupSearch();
    bool IsLayoutWait() const;
    void SetLayout(MainLayoutKind kind, Action end = nullptr);
    void LoadPage(const Action& end);
    void SetApplyLayout(ApplyTableKind filter, Action end = nullptr);
    void ShowApplications(FriendTableView::List list, const Action& end);
    void ShowList(FriendTableView::List list, const std::string& emptyText, const Action& end);
    void ShowApplyIcon(const FriendTableView::List& applications);
    void SetButtonColors(const std::string& path, bool isLit) const;

    void OnCellButton(Ref<CommonTableCell> cell, const UserFriend::FriendValue& user, int button);
    void Confirm(const std::string& question, const std::string& answer, Action onConsent);
    void OnAccepted(Ref<CommonTableCell> cell, FriendResponseCode code);
    void FriendSearch();

    MainLayoutKind _kind = MainLayoutKind::kNone;
    Ref<FriendTableView> _table;
    ApplyTableKind _applyTableKind = ApplyTableKind::kAll;
    Ref<InputField> _inputFrame;
    /// A list is sliding in or out.
    bool _isChangeLayout = false;
    bool _isOpenedPopup = false;
};

}  // namespace veltrune
