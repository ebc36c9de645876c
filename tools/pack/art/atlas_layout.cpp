/*
 * Packs boxes in rows onto the smallest page that takes them, trying widths that double from 64 to
 * 4096. The boxes are sorted through pointers, so the caller's order stays as it was while the
 * positions land in its own boxes; each try overwrites those of the one before.
 */
#include "pack/art/atlas_layout.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace veltrune::pack {
namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 4096;
constexpr int kRim = 1;

/// Fills shelves from left to right and returns the height used, which is beyond any page if a box is too wide.
int Shelve(const std::vector<Box*>& tallestFirst, int pageWidth) {
    // Here a box's width is what the shelf has used so far. No height is kept: with the tallest
    // first, nothing added later can be taller than the box that opened the shelf.
    std::vector<Box> shelves;
    int bottom = 0;
    for (Box* box : tallestFirst) {
        const int width = box->width + 2 * kRim;
        if (width > pageWidth) return kMaxSide + 1;
        auto shelf = std::ranges::find_if(shelves, [&](const Box& used) { return used.width + width <= pageWidth; });
        if (shelf == shelves.end()) {
            shelf = shelves.insert(shelf, {.y = bottom});
            bottom += box->height + 2 * kRim;
        }
        box->x = shelf->width + kRim;
        box->y = shelf->y + kRim;
        shelf->width += width;
    }
    return bottom;
}

}  // namespace

Box LayOutAtlas(std::vector<Box>& boxes) {
    std::vector<Box*> order;
    for (Box& box : boxes) order.push_back(&box);
    std::ranges::stable_sort(order, std::greater{}, &Box::height);
    for (int side = kMinSide; side <= kMaxSide; side *= 2) {
        const int height = Shelve(order, side);
        if (height <= side) return {.width = side, .height = height};
    }
    throw std::runtime_error("the sprites do not fit on one page");
}

}  // namespace veltrune::pack
