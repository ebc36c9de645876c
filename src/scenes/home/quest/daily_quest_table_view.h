#pragma once

#include <functional>
#include <vector>

#include "framework/popup/popup_base.h"
#include "scenes/home/quest/quest_table_base.h"

namespace veltrune {

/// The player's daily quest slots, in cells 1160 by 270 units.
class DailyQuestTableView : public QuestTableBase {
public:
    using List = std::vector<DailyQuestMaster::QuestListValue>;

    /// The change buttons start greyed; without `changeButtonEnabled` there are none. `dailyCampaign` is what a
    /// campaign multiplies rewards by, or 0. The caller places the scroll bar and plays the open effect.
    static Ref<DailyQuestTableView> Create(Ref<Object> scrollView, List list, bool changeButtonEnabled,
                                           uint32_t dailyCampaign);

    /// After a swap it is told when the next one may be made.
    void SetChangeButtonCallback(std::function<void(DateTime)> callback) {
        _changeButtonCallback = std::move(callback);
    }
    void SetChangeButtonEnabled(bool flag);

private:
    void CreateTableCell(CommonTableCell& cell, int index) override;
    void UpdateTime(CommonTableCell& cell, int index) override;
    void FillQuest(SceneObject frame, int index);
    void ShowTime(CommonTableCell& cell, int index) const;
    void AskToChange(int index);

    List _list;
    std::function<void(DateTime)> _changeButtonCallback;
    bool _changeButtonEnabled = false;
    uint32_t _dailyCampaign = 0;
};

/// Asks before a daily quest is swapped for another.
class DailyQuestChangePopup : public PopupBase {
public:
    /// The caller opens it.
    static Ref<DailyQuestChangePopup> Create();

    /// On consent, the swap is asked for once the popup has closed.
    void SetChangeButtonCallback(uint32_t uId, DailyQuestMaster::ListCallback callback);
};

}  // namespace veltrune
