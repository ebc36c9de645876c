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

/// How the changes of a picture lie about a second kept background, one as deep as what moves most.
struct DeepChanges {
    /// Given the batches that it holds, counted in the list remembered, or none; set to the same batches counted in
    /// the list now, or to none once one of those came, went or changed its texture or pipeline.
    std::size_t depth = 0;
    /// Where the quads changed that lie below that depth: drawn over it, they would be drawn twice.
    std::vector<PixelRect> below;
    /// For each area, whether only changes at or above the depth made it; those areas are built apart from the
    /// others.
    std::vector<bool> isAbove;
    /// The batch whose changed quads cover the most pixels: where a deeper background would save the most.
    std::size_t heaviest = 0;
};

/// What the last picture on screen was made of, kept so that a window draws again only the parts of the screen that
/// changed, and nothing at all while the screen waits for a touch. The software rasteriser would otherwise spend
/// most of a core on a still screen.
class ShownPicture {
public:
    /// Where drawing the list would change the picture last remembered: nothing when it would give the same pixels,
    /// and the whole target when the two cannot be compared quad by quad. A list with a trail blends in the frame
    /// before it, so it is always drawn whole. `unchanged` is given how many of the list's first batches are the same
    /// as before in every quad: none when the whole target is to be drawn.
    /// With `deep`, the changes that lie below its depth and those above it are made into areas apart.
    std::vector<PixelRect> ChangedAreas(const DrawList& list, std::size_t* unchanged = nullptr,
                                        DeepChanges* deep = nullptr) const;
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
