#pragma once

#include "framework/popup/common_popups.h"
#include "shared/php_define.h"

namespace veltrune {

// TODO: the scene itself.
class CasualBattleSceneManager {
public:
    static void ReplaceScene(BattleKind) { CommonPopup::Create("この機能は準備中です。")->Open(); }
};

}  // namespace veltrune
