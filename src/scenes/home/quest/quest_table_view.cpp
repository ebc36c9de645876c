/*
 * Shows quests with their progress and lets the player collect the reward of a cleared one. Both
 * lists fill their cells through FillQuest, whose button sends the request; the receipt follows,
 * and closing it slides the list out before the owner's callback runs. The list of time-limited
 * groups also rewrites its remaining time on each tick and expires when a group reaches zero.
 */
#include "scenes/home/quest/quest_table_view.h"

#include "data/time_utils.h"
#include "framework/framework.h"
#include "scenes/home/present/present_recieve_popup.h"

namespace veltrune {
namespace {

constexpr uint32_t kMaxStars = 5;

SpecialQuestMaster::RowPtr GroupOf(const QuestMaster::SpecialQuestListValue& entry) {
    return SpecialQuestMaster::Instance().GetValueFromPrimaryKey(entry.GetSpecialID());
}

}  // namespace

void RewardQuestTable::FillQuest(SceneObject frame, const QuestMaster::QuestListValue& entry) {
    const auto quest = QuestMaster::Instance().GetValueFromPrimaryKey(entry.GetQuestID());
    SetCellReward(frame, *quest);
    // Stars up to the quest's rank are switched on and the rest off: rank 3 shows Rank1 to Rank3
    // and hides Rank4 and Rank5.
    for (uint32_t star = 1; star <= kMaxStars; ++star)
        frame.GetChildren(fmt::format("RankBase/Rank{}", star)).SetActive(star <= quest->_rank);

    const bool canReceive = entry.GetState() == QuestUserState::kClear;
    // A quest counts as done both before and after its reward is collected. It then shows full
    // progress whatever GetProgress returns, but only the kClear state still offers the button.
    const bool isDone = canReceive || entry.GetState() == QuestUserState::kRecieve;
    SetCellProgress(frame, isDone ? entry.GetProgressMax() : entry.GetProgress(), entry.GetProgressMax());
    frame.GetChildren("CompleteIcon").SetActive(isDone);
    frame.GetChildren("Button").SetActive(canReceive);
    SetButtonMotionAndCallback(
        frame.GetChildren("Button"),
        Action(Bind([this, quest] { quest->RecieveRequest(Bind(&RewardQuestTable::ShowReceipt, quest->_reward)); })));
}

void RewardQuestTable::ShowReceipt(const std::string& reward) {
    PresentRecievePopup::Show(reward, PresentRecievePopup::PopupKind::kReward,
                              Bind([this] { VerticalCloseEffect(_recieveButtonCallback); }));
}

Ref<QuestTableView> QuestTableView::Create(Ref<Object> scrollView, List list) {
    const auto table = scrollView->AddComponent<QuestTableView>();
    // The list has to be stored before InitTable, which is given its size and whose cells read it
    // by index.
    table->_list = std::move(list);
    table->InitTable("UI/Scenes/HomeScene/QuestTableCell", table->_list.size(), 75);
    table->SetScrollBarLocalPosition(16, -100, 0);
    return table;
}

void QuestTableView::CreateTableCell(CommonTableCell& cell, int index) {
    FillQuest(cell.GetChildren("Frame"), _list.at(index));
}

Ref<SpecialQuestTableView> SpecialQuestTableView::Create(Ref<Object> scrollView, List list) {
    const auto table = scrollView->AddComponent<SpecialQuestTableView>();
    table->_list = std::move(list);
    table->InitTable("UI/Scenes/HomeScene/SpecialQuestTableCell", table->_list.size(), 33);
    table->SetScrollBarLocalPosition(16, -100, 0);
    return table;
}

void SpecialQuestTableView::CreateTableCell(CommonTableCell& cell, int index) {
    FillQuest(cell.GetChildren("Frame"), _list.at(index));
    cell.ReplaceTextString("Frame/Title/Label", GroupOf(_list.at(index))->_title);
    // The result is ignored here: a group that has already ended just shows zero time, and a later
    // UpdateTime closes the list.
    ShowTime(cell, index);
}

bool SpecialQuestTableView::ShowTime(CommonTableCell& cell, int index) const {
    const int64_t left = SecondsUntil(GroupOf(_list.at(index))->_endDate);
    cell.ReplaceTextString("Frame/Time/Label", "終了まであと " + TimeUtils::MakeRemainingTimeString(left));
    return left > 0;
}

void SpecialQuestTableView::UpdateTime(CommonTableCell& cell, int index) {
    // Several groups may end together; Expire does nothing once the list is closing.
    if (!ShowTime(cell, index)) Expire();
}

}  // namespace veltrune
