#pragma once

#include "engine/base/json.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

/// Slides in a frame for each quest that the battle cleared, and destroys itself when the last has left again.
class ResultQuestClear : public WidgetBase {
public:
    static constexpr int kViewMax = 6;
    static constexpr float kOpenDuration = 0.5f;
    static constexpr float kCloseDuration = 0.5f;
    static constexpr float kDelay = 0.1f;
    static constexpr float kInterval = 3;

    /// `data` holds at least one quest, each with a "title".
    static Ref<ResultQuestClear> Create(const Json& data);

    /// Runs as soon as the first frame has left.
    void SetPlayEndCallback(Action action) { _playEndCallback = std::move(action); }

private:
    void Init(const Json& data);
    Routine ShowFrame(SceneObject frame, int index);

    Action _playEndCallback;
    int _openFrames = 0;
};

/// The daily quests, for reading only.
class ResultDailyQuestPopup : public PopupBase {
public:
    /// Opened.
    static Ref<ResultDailyQuestPopup> Create();

protected:
    void CallbackOpen() override;
};

}  // namespace veltrune
