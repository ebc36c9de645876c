/*
 * Shows the cleared quests as frames that slide in and out by themselves, and the daily quests in
 * a popup. Each frame runs its own routine, and `_openFrames` counts those that have not left yet.
 * The first to leave reports the end, and the last one destroys the view.
 */
#include "battle/ui/result/result_quests.h"

#include "framework/framework.h"
#include "framework/string_extension.h"
#include "scenes/home/quest/daily_quest_table_view.h"

namespace veltrune {

Ref<ResultQuestClear> ResultQuestClear::Create(const Json& data) {
    const auto view = WidgetManager::CreateTemplate<ResultQuestClear>("UI/Scenes/BattleScene/ResultQuestClear");
    view->Init(data);
    return view;
}

void ResultQuestClear::Init(const Json& data) {
    for (const Json& quest : data) {
        // Quests beyond the sixth are not shown.
        if (_openFrames == kViewMax) break;
        // Counts from 1, to match the names "Frame1", "Frame2" and so on.
        const int index = ++_openFrames;
        const SceneObject frame = GetChildren(fmt::format("Frame{}", index));
        ReplaceTextString(frame.GetChildren("Title"), StringExtension::ReplaceNewLine(TextAt(quest, "title")));
        StartRoutine(ShowFrame(frame, index));
    }
}

Routine ResultQuestClear::ShowFrame(SceneObject frame, int index) {
    const float y = frame.GetLocalPosition().y;
    const Vec3 outside(1.5f * frame.GetWidth(), y, 0);
    const Vec3 inside(-0.5f * frame.GetWidth(), y, 0);
    // The frame is moved out before it is shown, so it never appears at its resting place first.
    frame.SetLocalPosition(outside);
    frame.SetActive(true);

    co_await Seconds(index * kDelay);
    TweenPosition::Begin(*frame, kOpenDuration, inside);
    // The delay counts twice, so frames enter 0.1 seconds apart but leave 0.2 apart. Frame 1
    // starts to leave after 3.7 seconds and is gone at 4.2; frame 2 is gone at 4.4.
    co_await Seconds(kOpenDuration + kInterval + index * kDelay);
    TweenPosition::Begin(*frame, kCloseDuration, outside);
    co_await Seconds(kCloseDuration);

    // Emptying the callback makes sure that just one frame moves the result screen on.
    Call(std::exchange(_playEndCallback, nullptr));
    if (--_openFrames == 0) DestroySceneObject();
}

Ref<ResultDailyQuestPopup> ResultDailyQuestPopup::Create() {
    const auto popup =
        WidgetManager::CreateTemplate<ResultDailyQuestPopup>("UI/Scenes/BattleScene/ResultDailyQuestPopup");
    popup->SetCloseButton();
    popup->Open();
    return popup;
}

void ResultDailyQuestPopup::CallbackOpen() {
    PopupBase::CallbackOpen();
    // The table is built when the list arrives, so the popup can be open and still empty.
    DailyQuestMaster::GetListRequest(Bind([this](const DailyQuestTableView::List& list, DateTime) {
        const auto table = DailyQuestTableView::Create(GetChildren("Popup/TableView"), list, false, 0);
        table->SetParentToScrollBar(GetChildren("Popup/ScrollBarAnchor"));
        table->SetScrollBarLocalPosition(16, 30, 0);
        table->VerticalOpenEffect();
    }));
}

VELTRUNE_COMPONENT(ResultQuestClear);
VELTRUNE_COMPONENT(ResultDailyQuestPopup);

}  // namespace veltrune
