#pragma once

#include "scenes/coming_soon.h"
#include "shared/php_define.h"

namespace veltrune {

// TODO: the scene itself.
class CasualBattleSceneManager {
public:
    static void ReplaceScene(BattleKind) { CreateComingSoonPopup()->Open(); }
};

}  // namespace veltrune
