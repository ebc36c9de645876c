#pragma once

#include "scenes/coming_soon.h"
#include "shared/php_define.h"

namespace veltrune {

// TODO: the scene itself.
class LeaderSkinSelectSceneManager {
public:
    static void ReplaceScene() { CreateComingSoonPopup()->Open(); }
};

}  // namespace veltrune
