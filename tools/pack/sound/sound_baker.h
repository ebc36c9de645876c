#pragma once

#include "pack/oven.h"

namespace veltrune::pack {

/// Synthesises the scores below `assets`/sound into encrypted banks, for the package and for the server.
void BakeSound(Oven& oven, const fs::path& assets);

}  // namespace veltrune::pack
