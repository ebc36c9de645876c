#pragma once

#include "scenes/coming_soon.h"

namespace veltrune {

// TODO: creating and joining private rooms.
class HomeScenePrivateBattlePopup {
public:
    static Ref<PopupBase> Create() { return CreateComingSoonPopup(); }
};

}  // namespace veltrune
