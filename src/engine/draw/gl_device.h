#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "engine/draw/draw_list.h"

namespace veltrune {

/// Takes the window's place for as long as it lives.
class OffscreenTarget {
public:
    explicit OffscreenTarget(PixelSize size);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

private:
    int _previous = 0;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _stencil = 0;
};

/// A picture of a window's size that lasts from frame to frame, so that a frame need draw only what changed.
class WindowCanvas {
public:
    WindowCanvas() = default;
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    /// Draws go to it from now on. False when it was made anew, and holds nothing yet.
    bool Bind(PixelSize size);
    /// Copies all of it to the window, and draws go there again.
    void Show();

private:
    PixelSize _size;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _stencil = 0;
};

/// Turns draw lists into pixels with OpenGL ES 3, in the window's context or, without a window, in one of its own.
class GlDevice {
public:
    /// Made on first use. Throws when there is no usable OpenGL.
    static GlDevice& Instance();
    /// Must come before the window's context goes.
    static void Release();

    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// Draws into the window or the offscreen target, with the list's bottom left at that pixel and black around it.
    /// Given areas of the list's target, it draws only those and leaves the rest as it was.
    void Draw(const DrawList& list, int x = 0, int y = 0, std::span<const PixelRect> areas = {});
    /// What the window or the offscreen target holds, from its bottom left.
    static Image Read(PixelSize size);
    Image DrawToImage(const DrawList& list);
    /// Waits until all that was asked for is drawn.
    void Finish();

private:
    struct Program {
        unsigned name = 0;
        int greyWeights = -1;
        int maskArea = -1;
    };

    struct Upload {
        std::weak_ptr<const Texture> owner;
        unsigned name = 0;
        std::uint32_t revision = 0;
        int level = 0;
        bool hasLevels = false;
        bool wraps = false;
        /// Every pixel has full alpha.
        bool isOpaque = false;
        int lastUsed = 0;
    };

    void UploadTextures(const DrawList& list);
    void UploadTexture(const TexturePtr& texture);
    void UploadVertices(const DrawList& list);
    void DropUnusedTextures();
    void Bind(const Texture& texture, int level, bool wraps);
    /// Blending that would leave what is under the batch unseen is left out, which the rasteriser does more quickly.
    bool IsOpaque(const DrawList& list, const DrawList::Batch& batch) const;
    void SetBlending(bool isBlending);
    void DrawBatches(const DrawList& list, const PixelRect& viewport);
    /// A rectangle of the target, cut to the area being drawn.
    void Scissor(const PixelRect& rect, const PixelRect& viewport) const;
    void Apply(const DrawList::Pipeline& pipeline, const PixelRect& viewport);
    void UseProgram(const DrawList::Pipeline& pipeline, const PixelRect& viewport);
    void BlendTrail(const DrawList::Trail& trail, const PixelRect& viewport, int screenQuad);

    std::array<Program, 8> _programs;
    std::unordered_map<const Texture*, Upload> _uploads;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    int _indexedQuads = 0;
    int _frame = 0;
    bool _isBlending = false;
    /// The part of the target being drawn, in its pixels; all of it when not set.
    std::optional<PixelRect> _area;
    /// What each batch may touch, while only areas are drawn.
    std::vector<PixelRect> _batchPixels;
    unsigned _trailTexture = 0;
    PixelSize _trailSize;
};

}  // namespace veltrune
