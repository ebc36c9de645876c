#pragma once

#include <cstdint>

#include "framework/scene/scene_base.h"
#include "framework/widget/footer_kind.h"

namespace veltrune {

// TODO: the battle tab.
struct HomeSceneBattleUI {
    enum class ViewKind { kMain, kSingle, kVersus, kTutorial, kPrivateBattle };
};

// TODO: the scene itself. So far only the ways in.
class HomeSceneManager {
public:
    static void ReplaceScene(FooterKind, HomeSceneBattleUI::ViewKind) { SceneBase::ReplaceScene("HomeScene"); }
};

}  // namespace veltrune
