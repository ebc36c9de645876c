#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/draw/material.h"
#include "engine/draw/text_layout.h"
#include "engine/draw/texture.h"

namespace veltrune {

struct DrawState;

/// One corner of a free-form quad.
struct Corner {
    Vec3 position{0, 0, 0};
    Vec2 uv{0, 0};
    Color color{1, 1, 1, 1};
};

/// Pixels of the target, from its bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The quads of one picture in drawing order, joined into batches. It knows nothing of the graphics device.
/// A quad may join an earlier batch of its texture and pipeline when nothing drawn since then overlaps it, which gives
/// the same picture with fewer draw calls. Rectangles run from (x, y) at the bottom left; a negative width or height
/// mirrors.
class DrawList {
public:
    using PackedColor = std::array<std::uint8_t, 4>;

    struct Vertex {
        Vec4 position;
        Vec2 uv;
        /// Premultiplied; an additive vertex has no alpha, so it shares batches with mixed ones.
        PackedColor color;
    };

    /// What cannot change within one draw call, besides the texture.
    struct Pipeline {
        Blend blend = Blend::kMix;
        StencilUse stencilUse = StencilUse::kNone;
        int stencil = 0;
        bool isGrey = false;
        Vec3 greyWeights{0, 0, 0};
        bool wraps = false;
        PixelRect scissor;
        TexturePtr mask;
        PixelRect maskArea;
        bool operator==(const Pipeline&) const = default;
    };

    struct Batch {
        TexturePtr texture;
        /// How often the texture is halved. Choosing it here spares the rasteriser that work for each pixel.
        int level = 0;
        Pipeline pipeline;
        int firstQuad = 0;
        int quadCount = 0;
    };

    /// Motion blur: after this many batches, that share of the previous frame is laid over them. No quad joins a
    /// batch before it.
    struct Trail {
        std::size_t batchCount = 0;
        float strength = 0;
    };

    /// The shader, tint, stencil and texture offset of the quads that follow. The texture is given with each quad.
    void SetMaterial(const Material& material);
    /// What the colours of the quads that follow are multiplied by before they are packed: the material's tint and
    /// brightness, and the alpha inherited from above.
    const Color& Tint() const { return _tint; }
    /// The space of the quads that follow, to world. It starts as the object's; identity gives world space.
    void SetTransform(const Mat4& world);
    const Mat4& Transform() const { return _world; }
    /// The camera's axes in world space, for quads that face it.
    Vec3 CameraRight() const { return _cameraRight; }
    Vec3 CameraUp() const { return _cameraUp; }
    /// From a world point towards the camera; not of unit length.
    Vec3 TowardsEye(const Vec3& point) const;
    /// Whether the camera sees the front (the -z side) of the local x-y plane. Mirroring does not change it.
    bool SeesFront() const;

    /// Corners go round from the bottom left: bottom left, bottom right, top right, top left. Null is plain white.
    void AddQuad(const TexturePtr& texture, const std::array<Corner, 4>& corners);
    /// Pieces of what the quad `whole` shows, which take the level of detail of the texture that it would take. Where
    /// that level is a picture halved more than twice, the quad is drawn whole instead.
    void AddPieces(const TexturePtr& texture, const std::array<Corner, 4>& whole,
                   std::span<const std::array<Corner, 4>> pieces);
    void AddRect(const TexturePtr& texture, const Rect& area, const Rect& uv, const Color& color);
    /// Stretched over `area`, in nine slices when the sprite has a border. An empty sprite is plain white.
    void AddSprite(const Sprite& sprite, const Rect& area, const Color& color, float borderScale = 1);
    /// `block` is what `TextLayout::Place` gave.
    void AddText(const TextLayout& layout, const Rect& block, const TextPaint& paint);

    // For whoever makes the picture.
    void Reset(PixelSize target, const Color& background);
    /// Covers the whole target. The camera must be set again afterwards.
    void Fill(const Color& color);
    void SetCamera(const Mat4& view, const Mat4& projection);
    /// Starts one drawable. False when it is clipped away altogether.
    bool Begin(const Mat4& world, const DrawState& state);
    /// Blurs all that has been added so far.
    void SetTrail(float strength) { _trail = {_openCount, strength}; }
    const std::optional<Trail>& GetTrail() const { return _trail; }
    const Color& Background() const { return _background; }
    PixelSize Target() const { return _target; }
    /// Batch by batch.
    const std::vector<Vertex>& Vertices() const;
    const std::vector<Batch>& Batches() const;

private:
    using Quad = std::array<Vertex, 4>;

    /// What a quad may touch, in clip space: left, bottom, right, top.
    struct Box {
        Vec4 sides;
        bool Overlaps(const Box& other) const;
    };

    /// A batch that may still grow.
    struct OpenBatch {
        Batch batch;
        std::vector<Vertex> vertices;
        Box bounds;
        std::vector<Box> quadBounds;
        bool Overlaps(const Box& box) const;
    };

    /// How one text maps to pixels of the glyph cache.
    struct TextRaster {
        Vec2 origin;
        int pixelSize;
        float unitsPerPixel;
        /// Each glyph pixel lands on exactly one pixel of the target.
        bool isSnapped;
    };

    std::optional<TextRaster> ChooseRaster(float fontSize, const Rect& block) const;
    void AddGlyph(const TextLayout& layout, const PlacedGlyph& glyph, const TextRaster& raster, Vec2 offset,
                  float spread, const Color& bottom, const Color& top);
    Vec4 Project(Vec2 point) const;
    Vec2 ToPixels(const Vec4& clip) const;
    PixelRect ToPixels(const Rect& worldArea) const;
    /// One bit for each side of the visible area that the point lies beyond.
    int SidesBeyond(const Vec4& clip) const;
    bool IsOutside(const Rect& area, float margin) const;
    PackedColor Pack(const Color& color) const;
    void AddShadedRect(const TexturePtr& texture, const Rect& area, const Rect& uv, PackedColor bottom,
                       PackedColor top);
    int ChooseLevel(const Texture& texture, const Quad& quad) const;
    Quad ToClip(const std::array<Corner, 4>& corners) const;
    static Box BoxOf(const Quad& quad);
    /// At the level that suits the quad, unless it is given.
    void Append(const TexturePtr& picture, const Quad& quad, std::optional<int> level = std::nullopt);
    /// The open batch that the quad may join, or a new one.
    OpenBatch& BatchFor(const TexturePtr& texture, int level, const Box& box);
    void Flatten() const;

    /// Only the first `_openCount` are in use; the rest keep their memory for the next picture.
    std::vector<OpenBatch> _open;
    std::size_t _openCount = 0;
    /// The last batch that a quad joined.
    std::size_t _lastJoined = 0;
    mutable std::vector<Vertex> _vertices;
    mutable std::vector<Batch> _batches;
    mutable bool _isFlat = true;
    std::optional<Trail> _trail;
    PixelSize _target;
    Color _background;
    Mat4 _viewProjection{1};
    Mat4 _world{1};
    Mat4 _toClip{1};
    Vec3 _cameraRight{1, 0, 0};
    Vec3 _cameraUp{0, 1, 0};
    /// The eye as a point, or for an orthographic camera the direction towards it.
    Vec4 _eye{0, 0, -1, 0};
    Pipeline _pipeline;
    bool _isPipelineChanged = true;
    /// The scissor rectangle in clip space: left, bottom, right, top.
    Vec4 _visible{-1, -1, 1, 1};
    float _alpha = 1;
    Color _tint{1, 1, 1, 1};
    bool _isAdditive = false;
    Vec2 _uvOffset{0, 0};
};

}  // namespace veltrune
