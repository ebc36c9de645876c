#pragma once

#include "battle/ui/battle_class_button.h"
#include "framework/behaviour_base.h"
#include "shared/player_camp.h"

namespace veltrune {

// TODO: the HUD on the board. So far only what the rules call.
class Battle3DUI : public BehaviourBase {
public:
    /// Null while the board has no HUD.
    static Ref<Battle3DUI> GetInstance() { return nullptr; }

    Ref<BattleClassButton> GetClassButton(PlayerCamp) const { return nullptr; }
    void SetViewPoint(PlayerCamp, int /*soul*/) {}
    void HideDeckObject(PlayerCamp) {}
};

}  // namespace veltrune
