#pragma once

#include <array>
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

    /// The tips file of the package.
    const std::string kOriginPath;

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
    void StartTimer();

    /// Each pair takes turns in front, for a cross-fade.
    std::array<SceneObject, 2> _labelList;
    std::array<SceneObject, 2> _titleLabelList;
    std::vector<std::string> _tipsList;
    std::vector<std::string> _titleList;
    int _tipsIndex = 0;
    /// Which label of each pair is in front.
    int _nowListIndex = 0;
    RoutineHandle _tipsChangeRoutine;
    bool _isFade = false;
};

}  // namespace veltrune
