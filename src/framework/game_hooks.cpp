/*
 * Keeps the one shared hook table, built on the first call.
 */
#include "framework/game_hooks.h"

namespace veltrune {

GameHooks& Hooks() {
    static GameHooks hooks;
    return hooks;
}

}  // namespace veltrune
