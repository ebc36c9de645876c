#pragma once

#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace veltrune {

/// Where the first use of `word` lies in `text`, whose lines fill `area` (y up) as a grid of equal cells.
/// One box, two when the word runs on into the next line, and none when it does not occur.
std::vector<Rect> FindWordBoxes(std::string_view text, std::string_view word, const Rect& area);

}  // namespace veltrune
