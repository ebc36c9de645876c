#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace veltrune {

/// What is alive at one moment, counted by name, to find what a screen leaves behind once it has gone: every
/// picture (glyph pages and pictures of the screen too), every asset kept by path, the objects of the scene tree and
/// the cues held in memory. Main thread only.
struct Census {
    using Counts = std::map<std::string, int, std::less<>>;

    Counts textures;
    /// "Type path", for those that someone holds besides the cache: an asset held by the cache alone goes with the
    /// next scene.
    Counts assets;
    Counts objects;
    Counts cues;
    /// The pictures that the device holds, while there is one.
    Counts uploads;
    std::size_t uploadBytes = 0;
    /// What the allocator has given out, and what it keeps from the system besides.
    std::size_t heapInUse = 0;
    std::size_t heapFree = 0;

    static Census Take();
    /// A line for each name that this counts more of than `before`, as "texture Image/Battle/Deck 1 → 3". The glyph
    /// pages, which stay for the whole run, are left out.
    std::vector<std::string> Gains(const Census& before) const;
    /// How many of each kind and the bytes, as "textures 120, assets 31, objects 820, cues 4, ...".
    std::string Totals() const;
};

}  // namespace veltrune
