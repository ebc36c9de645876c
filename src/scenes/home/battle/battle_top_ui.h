#pragma once

#include "scenes/home/battle/home_battle_button.h"
#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

// TODO: the menu buttons, the event button and the arrival popups.
class BattleTopUI : public HomeSceneMovementBase {
public:
    void Init(Action single, Action versus) {
        HomeSceneMovementBase::Init(std::vector<std::string>{"SingleButton", "MultiButton"}, 1);
        for (const bool isSingle : {true, false}) {
            const auto button = _contentsList[!isSingle]->GetOrAddComponent<HomeBattleButton>();
            button->CreateButton(isSingle ? HomeBattleButton::Kind::kSingle : HomeBattleButton::Kind::kMulti);
            button->SetOnClickCallback([this, next = isSingle ? single : versus] {
                PageClose(next);
                return true;
            });
        }
        SetOnPageOpen([this] {
            for (const SceneObject& button : _contentsList) button.GetComponent<HomeBattleButton>()->SetOnScreen();
        });
    }
    void SetPrivateBattleInviteIcon(bool) {}

protected:
    using HomeSceneMovementBase::Init;
};

}  // namespace veltrune
