#pragma once

#include "framework/popup/common_popups.h"

namespace veltrune {

// TODO: creating and joining private rooms.
class HomeScenePrivateBattlePopup {
public:
    static Ref<PopupBase> Create() { return CommonPopup::Create("この機能は準備中です。"); }
};

}  // namespace veltrune
