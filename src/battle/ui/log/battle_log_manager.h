#pragma once

#include "engine/core/ref.h"
#include "framework/singleton.h"
#include "shared/player_camp.h"

namespace veltrune {

class FieldCharacterController;

// TODO: the battle log. So far only what the rules call.
class BattleLogManager : public Singleton<BattleLogManager> {
public:
    void SetSlipDamageLog(Ref<FieldCharacterController>, int /*slipDamage*/) {}
    void SetTmpLogToCard(PlayerCamp, uint32_t, int, int, bool, bool, int) {}
};

}  // namespace veltrune
