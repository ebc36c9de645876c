#pragma once

#include <vector>

namespace veltrune::pack {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Gives each box a place, with a free pixel all round it, and returns the page. Throws if they fit on no page.
Box LayOutAtlas(std::vector<Box>& boxes);

}  // namespace veltrune::pack
