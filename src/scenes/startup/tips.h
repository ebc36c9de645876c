#pragma once

#include <string>
#include <vector>

#include "framework/scene/scene_main_ui_base.h"
#include "framework/singleton.h"

namespace veltrune {

/// The packaged tips, in the order of their file.
class TipsManager : public Singleton<TipsManager> {
public:
    struct TipsData {
        std::string _title;
        std::string _value;
    };

    TipsManager();
    const std::vector<TipsData>& GetTipsList() const { return _tipsList; }

private:
    std::vector<TipsData> _tipsList;
};

/// The main view of a scene that makes the player wait: its child "Tips" turns through the tips.
class TipsSceneMainUI : public SceneMainUIBase {
public:
    static constexpr float kPageChangeSeconds = 5;

protected:
    bool Init() override;

private:
    void Turn(int step);
    void ShowTip();
    void StartTimer();
    /// The front label of the pair "Title" or "Values".
    std::string FrontLabel(std::string_view pair) const;

    int _tipsIndex = 0;
    /// Which label of each pair is in front.
    int _nowListIndex = 0;
    RoutineHandle _tipsChangeRoutine;
    bool _isFade = false;
};

}  // namespace veltrune
