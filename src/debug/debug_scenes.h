#pragma once

#include <string_view>

namespace veltrune::DebugScenes {

/// Whether the scene is one of the developers' own, which only a game started with its debug tools may open.
bool IsDebugScene(std::string_view sceneName);

/// Loads the card tables for a developers' scene that is opened before any screen of the game has loaded them.
void RequestCardTables();

}  // namespace veltrune::DebugScenes
