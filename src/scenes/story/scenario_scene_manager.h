#pragma once

#include <cstdint>

#include "engine/base/action.h"

namespace veltrune {

// TODO: the scenario player. Until it exists, a scenario ends as soon as it is asked for.
class ScenarioSceneManager {
public:
    static void ReplaceScene(uint32_t scenarioId, Action endCallback, Action skipCallback, bool isTutorial) {
        Call(endCallback);
    }
};

}  // namespace veltrune
