#pragma once

#include <string_view>

namespace veltrune::DebugScenes {

/// Whether the scene is one of the developers' own, which only a game started with its debug tools may open.
bool IsDebugScene(std::string_view sceneName);

}  // namespace veltrune::DebugScenes
