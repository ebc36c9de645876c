#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "framework/game_utils.h"

namespace veltrune {

/// Cuts a list down to `count` random elements. A list that is short enough keeps its order and costs no draw.
template <class T>
void KeepRandom(std::vector<T>& list, size_t count) {
    if (list.size() <= count) return;
    GameUtils::Shuffle(list);
    list.resize(count);
}

/// Removes the elements at these distinct positions and returns them in the order of the positions.
template <class T>
std::vector<T> TakeOut(std::vector<T>& list, std::vector<int> positions) {
    std::vector<T> taken;
    for (const int position : positions) taken.push_back(std::move(list[position]));
    std::ranges::sort(positions, std::greater());
    for (const int position : positions) list.erase(list.begin() + position);
    return taken;
}

}  // namespace veltrune
