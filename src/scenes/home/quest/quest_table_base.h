#pragma once

#include "data/master/quest_master.h"
#include "framework/widget/common_table_view.h"

namespace veltrune {

/// What the lists of quests share: a quest's terms, reward and progress in a frame, and times that count down.
class QuestTableBase : public CommonTableView {
public:
    /// Runs after the list has closed itself because something in it has run out.
    void SetUpdateListCallback(Action action) { _updateListCallback = std::move(action); }

    void OnUpdate() override;

protected:
    void InitTable(const std::string& cellTemplate, size_t count, float gap);
    virtual void CreateTableCell(CommonTableCell& cell, int index) = 0;
    /// Once a second, until the list closes.
    virtual void UpdateTime(CommonTableCell& /*cell*/, int /*index*/) {}

    void SetCellReward(SceneObject frame, const DailyQuestMasterValueBase& quest) const;
    void SetCellProgress(SceneObject frame, uint32_t progress, uint32_t max) const;
    static int64_t SecondsUntil(DateTime date);
    /// Slides the list out, once, and has its owner fetch it anew.
    void Expire();

private:
    Action _updateListCallback;
    float _updateTime = 0;
};

}  // namespace veltrune
