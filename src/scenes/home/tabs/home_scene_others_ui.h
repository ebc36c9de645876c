#pragma once

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

// TODO: the menu, information, histories and settings.
class HomeSceneOthersUI : public HomeSceneMovementBase {
public:
    void Setup() { Init(std::vector<std::string>{"Notice"}, 1); }
    bool IsTopView() const { return true; }
};

}  // namespace veltrune
