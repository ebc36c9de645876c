#pragma once

namespace veltrune {

/// Fills `Hooks()`, through which the foundation reaches the screens and battles.
void InstallHooks();

}  // namespace veltrune
