#pragma once

#include <functional>

namespace veltrune {

/// Adds a step to `Resources::UnloadUnused`: a cache of things made from assets drops those whose asset has gone,
/// so that what they hold in turn can go too. It gives how many it dropped.
void AddUnloadStep(std::function<std::size_t()> step);

}  // namespace veltrune
