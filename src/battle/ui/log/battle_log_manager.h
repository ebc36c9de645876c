#pragma once

#include "engine/core/ref.h"
#include "framework/singleton.h"

namespace veltrune {

class FieldCharacterController;

// TODO: the battle log. So far only what the rules call.
class BattleLogManager : public Singleton<BattleLogManager> {
public:
    void SetSlipDamageLog(Ref<FieldCharacterController>, int /*slipDamage*/) {}
};

}  // namespace veltrune
