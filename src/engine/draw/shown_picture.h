#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/draw/draw_list.h"

namespace veltrune {

/// The pixels of the target that a quad may touch, or none when part of it lies behind the eye and its extent is
/// unknown.
std::optional<PixelRect> PixelsOfQuad(const DrawList::Vertex* corners, PixelSize target);

/// What the last picture on screen was made of, kept so that a window draws again only the parts of the screen that
/// changed, and nothing at all while the screen waits for a touch. The software rasteriser would otherwise spend
/// most of a core on a still screen.
class ShownPicture {
public:
    /// Where drawing the list would change the picture last remembered: nothing when it would give the same pixels,
    /// and the whole target when the two cannot be compared quad by quad. A list with a trail blends in the frame
    /// before it, so it is always drawn whole. `unchanged` is given how many of the list's first batches are the same
    /// as before in every quad: none when the whole target is to be drawn.
    std::vector<PixelRect> ChangedAreas(const DrawList& list, std::size_t* unchanged = nullptr) const;
    void Remember(const DrawList& list);
    /// The window's pixels may be lost or changed, so the next picture is drawn whole.
    void Forget();

    /// At most this many areas; more are joined, those that add the least to draw first. Each costs a pass over
    /// the batches that reach it.
    static constexpr std::size_t kMaxAreas = 32;

private:
    /// A batch without its quads or textures, which are known by serial and revision so that none is kept alive.
    struct BatchKey {
        std::uint64_t texture = 0;
        std::uint32_t revision = 0;
        std::uint64_t mask = 0;
        std::uint32_t maskRevision = 0;
        int level = 0;
        DrawList::Pipeline pipeline;
        bool operator==(const BatchKey&) const = default;
    };

    static BatchKey KeyOf(const DrawList::Batch& batch);

    bool _isKept = false;
    PixelSize _target;
    Color _background;
    std::vector<DrawList::Vertex> _vertices;
    std::vector<DrawList::Batch> _batches;
    std::vector<BatchKey> _keys;
};

}  // namespace veltrune
