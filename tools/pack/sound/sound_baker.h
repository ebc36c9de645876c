#pragma once

#include "pack/master_rules.h"
#include "pack/oven.h"

namespace veltrune::pack {

/// Synthesises the scores below `assets`/sound into encrypted banks, for the package and for the server.
/// Returns the cues of each bank.
CueNames BakeSound(Oven& oven, const fs::path& assets);

}  // namespace veltrune::pack
