/*
 * Lays out a scrolling list whose cells a subclass fills, and passes them about once a second to
 * the subclass's time hook. A hook that finds something has run out calls Expire, which slides the
 * list out and then runs the owner's callback.
 */
#include "scenes/home/quest/quest_table_base.h"

#include "data/time_utils.h"
#include "framework/framework.h"
#include "scenes/cards/reward/reward_item_icon.h"

namespace veltrune {

void QuestTableBase::InitTable(const std::string& cellTemplate, size_t count, float gap) {
    CommonTableView::Init(cellTemplate, static_cast<int>(count), 4,
                          [this](CommonTableCell& cell, int index) { CreateTableCell(cell, index); },
                          CellButtonKind::kNone, ScrollBarKind::kSecond, {10, gap});
    SetScrollBarDepth(5);
}

void QuestTableBase::OnUpdate() {
    _updateTime += Time::DeltaTime();
    if (_updateTime < 1) return;
    _updateTime = 0;
    // IsClose is tested before each cell because a hook may call Expire; the remaining cells are
    // then left alone.
    for (size_t i = 0; i < _cellList.size() && !IsClose(); ++i) UpdateTime(*_cellList[i], static_cast<int>(i));
}

void QuestTableBase::SetCellReward(SceneObject frame, const DailyQuestMasterValueBase& quest) const {
    ReplaceTextString(frame.GetChildren("Terms"), quest.GetTitle(false));
    ReplaceTextString(frame.GetChildren("Reward/Label"), RewardUtils::GetNameAndNumber(quest._reward));

    const Ref<RewardItemIcon> icon = RewardItemIcon::CreateIfExists(quest._reward, frame);
    icon->SetLocalPosition(-330, 0, 0);
    icon->SetMaxHeight(200);
}

void QuestTableBase::SetCellProgress(SceneObject frame, uint32_t progress, uint32_t max) const {
    ReplaceTextString(frame.GetChildren("Label/ProgressLabel"), progress);
    ReplaceTextString(frame.GetChildren("Label/ProgressMaxLabel"), max);
    // A quest with a max of 0 is drawn as 0 of 1, so the bar is empty and its range is never zero.
    SetProgressBarNumber(frame.GetChildren("Progress"), max == 0 ? 0 : progress, std::max(max, 1u));
}

int64_t QuestTableBase::SecondsUntil(DateTime date) {
    // A date already past gives 0, not a negative number, so callers can take 0 as ended.
    return std::max<int64_t>(0, date.ToUnixTime() - TimeUtils::NowUnixTime());
}

void QuestTableBase::Expire() {
    if (!IsClose()) VerticalCloseEffect(_updateListCallback);
}

}  // namespace veltrune
