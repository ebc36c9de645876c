#pragma once

#include "pack/oven.h"

namespace veltrune::pack {

/// Bakes everything below `assets`; with `only`, just the art files whose path holds that text.
void BakeContent(Oven& oven, const fs::path& assets, const std::string& only);

}  // namespace veltrune::pack
