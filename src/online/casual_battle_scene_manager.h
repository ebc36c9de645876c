#pragma once

#include <cstdint>

#include "framework/scene/scene_base.h"
#include "shared/php_define.h"

namespace veltrune {

// TODO: the scene itself. So far only the ways in.
class CasualBattleSceneManager {
public:
    static void ReplaceScene(BattleKind) { SceneBase::ReplaceScene("CasualBattleScene"); }
};

}  // namespace veltrune
