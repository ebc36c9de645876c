/*
 * Lists the daily quest slots and lets one be swapped. Create stores the list and builds the
 * cells, and UpdateTime refreshes their times and calls Expire when a received slot opens again. A
 * swap runs from the cell's button through the asking popup, which closes and then sends the
 * request; the reply replaces the list, greys the buttons and tells the owner the next date. Cells
 * are tied to _list by index, so both must have the same length.
 */
#include "scenes/home/quest/daily_quest_table_view.h"

#include "data/time_utils.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

constexpr Color kDisabledTint = Color::Hex(0x787878);

bool IsSpecial(const DailyQuestMaster::QuestListValue& slot) { return slot.GetSpecialID() != 0; }
bool IsReceived(const DailyQuestMaster::QuestListValue& slot) { return slot.GetState() == QuestUserState::kRecieve; }

}  // namespace

Ref<DailyQuestTableView> DailyQuestTableView::Create(Ref<Object> scrollView, List list, bool changeButtonEnabled,
                                                     uint32_t dailyCampaign) {
    const auto table = scrollView->AddComponent<DailyQuestTableView>();
    // Set before InitTable, because filling a cell reads all three.
    table->_list = std::move(list);
    table->_changeButtonEnabled = changeButtonEnabled;
    table->_dailyCampaign = dailyCampaign;
    table->InitTable("UI/Scenes/HomeScene/DailyQuestTableCell", table->_list.size(), 33);
    table->SetChangeButtonEnabled(false);
    return table;
}

void DailyQuestTableView::CreateTableCell(CommonTableCell& cell, int index) {
    const auto& slot = _list.at(index);
    cell.ReplaceTextString("Title/Label",
                           IsSpecial(slot) ? "SPデイリークエスト" : fmt::format("クエストスロット{:02}", index + 1));
    cell.GetChildren("Time").SetActive(IsSpecial(slot));

    // A received ordinary slot is shown empty, with the time until it opens again; a received
    // special quest keeps its quest on show.
    const bool isEmpty = IsReceived(slot) && !IsSpecial(slot);
    cell.GetChildren("ClearFrame").SetActive(isEmpty);
    cell.GetChildren("NormalFrame").SetActive(!isEmpty);
    if (!isEmpty) FillQuest(cell.GetChildren("NormalFrame"), index);
    ShowTime(cell, index);
}

void DailyQuestTableView::FillQuest(SceneObject frame, int index) {
    const auto& slot = _list.at(index);
    SetCellReward(frame, *DailyQuestMaster::Instance().GetValueFromPrimaryKey(slot.GetQuestID()));
    SetCellProgress(frame, slot.GetProgress(), slot.GetProgressMax());
    frame.GetChildren("CompleteIcon").SetActive(slot.GetProgress() == slot.GetProgressMax());

    frame.GetChildren("DailyCampaign").SetActive(_dailyCampaign != 0 && !IsReceived(slot));
    ReplaceTextString(frame.GetChildren("DailyCampaign/Label"), _dailyCampaign);

    const SceneObject button = frame.GetChildren("Button");
    // A special quest has no change button, whatever the flag says.
    button.SetActive(_changeButtonEnabled && !IsSpecial(slot));
    // Binds the index, not the slot, as a swap replaces the whole list.
    SetButtonMotionAndCallback(button, Action(Bind(&DailyQuestTableView::AskToChange, index)));
}

void DailyQuestTableView::ShowTime(CommonTableCell& cell, int index) const {
    const auto& slot = _list.at(index);
    const std::string left = TimeUtils::MakeRemainingTimeString(SecondsUntil(slot.GetDate()));
    // Writes both time labels and leaves it to CreateTableCell which one is visible.
    cell.ReplaceTextString("ClearFrame/Time", left);
    cell.ReplaceTextString("Time/Label", (IsReceived(slot) ? "再開まであと" : "更新まであと") + left);
}

void DailyQuestTableView::UpdateTime(CommonTableCell& cell, int index) {
    if (index >= std::ssize(_list)) return;
    ShowTime(cell, index);
    const auto& slot = _list.at(index);
    // Only a received ordinary slot makes the table expire at 0 seconds; other slots reaching it
    // just show the time.
    if (IsReceived(slot) && !IsSpecial(slot) && SecondsUntil(slot.GetDate()) == 0) Expire();
}

void DailyQuestTableView::SetChangeButtonEnabled(bool flag) {
    const Color tint = flag ? Color::White() : kDisabledTint;
    for (const Ref<CommonTableCell>& cell : _cellList) {
        cell->SetButtonEnabled("NormalFrame/Button", flag);
        cell->ReplaceSpriteColor("NormalFrame/Button", tint);
        cell->ReplaceTextColor("NormalFrame/Button/Label", tint);
    }
}

void DailyQuestTableView::AskToChange(int index) {
    const Ref<DailyQuestChangePopup> popup = DailyQuestChangePopup::Create();
    popup->SetChangeButtonCallback(_list.at(index).GetUID(), Bind([this, index](const List& list, DateTime nextDate) {
                                       // Stored before RemakeCell, which needs the new slot at the
                                       // same index.
                                       _list = list;
                                       SetChangeButtonEnabled(false);
                                       // A list of another length no longer matches the cells: show it anew.
                                       _list.size() == _cellList.size() ? RemakeCell(index) : Expire();
                                       Call(_changeButtonCallback, nextDate);
                                   }));
    popup->Open();
}

Ref<DailyQuestChangePopup> DailyQuestChangePopup::Create() {
    const auto popup =
        WidgetManager::CreateTemplate<DailyQuestChangePopup>("UI/Scenes/HomeScene/DailyQuestChangePopup");
    popup->SetCloseButton();
    return popup;
}

void DailyQuestChangePopup::SetChangeButtonCallback(uint32_t uId, DailyQuestMaster::ListCallback callback) {
    SetButtonMotionAndCallback("Popup/OKButton", [this, uId, callback] {
        // Set only on consent, so leaving by the close button sends no request. Both values are
        // captured by copy, since they are used after this popup has closed.
        SetCloseEndCallback([uId, callback] { DailyQuestMaster::ChangeRequest(uId, callback); });
        Close();
    });
}

VELTRUNE_COMPONENT(DailyQuestChangePopup);

}  // namespace veltrune
