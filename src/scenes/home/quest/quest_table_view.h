#pragma once

#include <vector>

#include "data/master/quest_master.h"
#include "scenes/home/quest/quest_table_base.h"

namespace veltrune {

/// A list of quests whose rewards the player collects.
class RewardQuestTable : public QuestTableBase {
public:
    /// Runs after a receipt has been acknowledged and the list has slid out.
    void SetRecieveButtonCallback(Action action) { _recieveButtonCallback = std::move(action); }

protected:
    void FillQuest(SceneObject frame, const QuestMaster::QuestListValue& entry);

private:
    void ShowReceipt(const std::string& reward);

    Action _recieveButtonCallback;
};

class QuestTableView : public RewardQuestTable {
public:
    using List = std::vector<QuestMaster::QuestListValue>;

    static Ref<QuestTableView> Create(Ref<Object> scrollView, List list);

private:
    void CreateTableCell(CommonTableCell& cell, int index) override;

    List _list;
};

/// Quests of time-limited groups. It closes itself when one of them ends.
class SpecialQuestTableView : public RewardQuestTable {
public:
    using List = std::vector<QuestMaster::SpecialQuestListValue>;

    static Ref<SpecialQuestTableView> Create(Ref<Object> scrollView, List list);

private:
    void CreateTableCell(CommonTableCell& cell, int index) override;
    void UpdateTime(CommonTableCell& cell, int index) override;
    /// False once the group has ended.
    bool ShowTime(CommonTableCell& cell, int index) const;

    List _list;
};

}  // namespace veltrune
