#pragma once

#include <vector>

#include "engine/ui/action_list.h"
#include "engine/ui/ui_events.h"
#include "framework/behaviour_base.h"
#include "framework/scene/click_process.h"

namespace veltrune {

/// Presses, locked clicks, drags by direction and swipes on a UI object. Every setter APPENDS to its list.
class WidgetTouch : public BehaviourBase, public IClickProcess, public UiEventListener {
public:
    /// A drag is a swipe when its length in screen pixels lies within these.
    static constexpr float kSwipeDistanceLower = 100;
    static constexpr float kSwipeDistanceUpper = 600;

    void SetOnPressEvent(Action action) { _onPressEventList.Add(std::move(action)); }
    void SetOnReleaseEvent(Action action) { _onReleaseEventList.Add(std::move(action)); }
    void SetOnClickEvent(Action action) { SetOnClickEvent(MyClickProcess::MakeCallback(std::move(action))); }
    void SetOnClickEvent(MyClickProcess::Callback callback);
    /// For a drag step in a direction that has no actions of its own.
    void SetOnDragEvent(Action action) { _onDragEventList.Add(std::move(action)); }
    void SetOnDragUpEvent(Action action) { _onDragUpEventList.Add(std::move(action)); }
    void SetOnDragDownEvent(Action action) { _onDragDownEventList.Add(std::move(action)); }
    void SetOnDragLeftEvent(Action action) { _onDragLeftEventList.Add(std::move(action)); }
    void SetOnDragRightEvent(Action action) { _onDragRightEventList.Add(std::move(action)); }
    void SetOnDragEndEvent(Action action) { _onDragEndEventList.Add(std::move(action)); }
    void voidSetSwipeUpEvent(Action action) { _onSwipeUpList.Add(std::move(action)); }
    void voidSetSwipeDownEvent(Action action) { _onSwipeDownList.Add(std::move(action)); }
    void SetSwipeLeftEvent(Action action) { _onSwipeLeftList.Add(std::move(action)); }
    void SetSwipeRightEvent(Action action) { _onSwipeRightList.Add(std::move(action)); }

    void ResetOnPressEvent() { _onPressEventList.Clear(); }
    void ResetOnReleaseEvent() { _onReleaseEventList.Clear(); }
    void ResetOnClickEvent() { _onClickEventList.clear(); }
    void ResetOnDragEvent() { _onDragEventList.Clear(); }
    void ResetOnDragUpEvent() { _onDragUpEventList.Clear(); }
    void ResetOnDragDownEvent() { _onDragDownEventList.Clear(); }
    void ResetOnDragLeftEvent() { _onDragLeftEventList.Clear(); }
    void ResetOnDragRightEvent() { _onDragRightEventList.Clear(); }
    void ResetOnDragEndEvent() { _onDragEndEventList.Clear(); }
    void ResetOnSwipeUpEvent() { _onSwipeUpList.Clear(); }
    void ResetOnSwipeDownEvent() { _onSwipeDownList.Clear(); }
    void ResetOnSwipeLeftEvent() { _onSwipeLeftList.Clear(); }
    void ResetOnSwipeRightEvent() { _onSwipeRightList.Clear(); }

    bool RunClickProcess() override;
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void OnPress(bool isDown) override;
    void OnClick() override;
    void OnDragStart() override { _total = Vec2(0); }
    void OnDrag(Vec2 delta) override;
    void OnDragEnd() override;

private:
    /// Of `_total` from straight up: 0 to 180 degrees.
    float Angle() const;
    void EndClickProcess();

    ActionList _onPressEventList;
    ActionList _onReleaseEventList;
    std::vector<MyClickProcess::Callback> _onClickEventList;
    ActionList _onDragEventList;
    ActionList _onDragUpEventList;
    ActionList _onDragDownEventList;
    ActionList _onDragLeftEventList;
    ActionList _onDragRightEventList;
    ActionList _onDragEndEventList;
    ActionList _onSwipeUpList;
    ActionList _onSwipeDownList;
    ActionList _onSwipeLeftList;
    ActionList _onSwipeRightList;
    /// The movement since the drag began.
    Vec2 _total{0};
    /// The lock is held until the last handler of a click has ended.
    int _nowClickProcessCount = 0;
};

}  // namespace veltrune
