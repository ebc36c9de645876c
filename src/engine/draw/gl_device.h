#pragma once

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/shown_picture.h"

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
    int _previousTopDown = 0;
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
    /// A texture of the window's own layout where the driver allows, so that showing it is a plain copy.
    unsigned _color = 0;
    unsigned _stencil = 0;
    bool _isTopDown = false;
};

/// The first batches of a picture, which lie under all that moves, drawn once over the whole target and kept: where
/// something above them changes, a frame copies them from here and draws only the batches after them.
class Underlay {
public:
    Underlay() = default;
    ~Underlay();
    Underlay(const Underlay&) = delete;
    Underlay& operator=(const Underlay&) = delete;

    /// Follows a list about to be drawn in part with its bottom left at that pixel, of which `unchanged` first batches
    /// are as in the one before: it is dropped once any of its batches changed, and drawn again, as deep as the frames
    /// of late have left still, once they have been steady for a while.
    void Follow(const DrawList& list, std::size_t unchanged, int x = 0, int y = 0);
    /// For a list drawn whole.
    void Drop();
    /// How many of the list's first batches it holds.
    std::size_t BatchCount() const { return _batchCount; }

    /// The frames whose changes must all lie above its batches before it is drawn again.
    static constexpr int kSteadyFrames = 8;
    /// Fewer batches are not worth a copy of the target.
    static constexpr std::size_t kFewestBatches = 2;

private:
    friend class GlDevice;
    friend class DeepUnderlay;

    /// Where its list lies in it: the same pixels as in the target, since the rasteriser may round a quad's pixels
    /// apart elsewhere.
    PixelRect _view;
    /// The height of its rows laid from the top down, as the target's are, or 0.
    int _topDownHeight = 0;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    std::size_t _batchCount = 0;
    /// The least of the unchanged batches over the frames since it was dropped, and how many frames those were.
    std::size_t _leastUnchanged = 0;
    int _steadyFrames = 0;
};

/// A second kept background, as deep as the batch whose motion covers the most allows, such as the glow about the
/// units that can attack: the areas that only motion above it reaches copy it rather than the shallower one, which
/// must lie under every change of the screen. Where something below its depth changes, such as a pulsing button or
/// sparks that come and go, it no longer holds; once the areas that would take it cannot for a while, it is dropped
/// and drawn again.
class DeepUnderlay {
public:
    /// Follows a list about to be drawn in the given areas, as `changes` describes them, over an underlay of
    /// `shallow` batches.
    void Follow(const DrawList& list, const DeepChanges& changes, std::span<const PixelRect> areas, std::size_t shallow,
                int x = 0, int y = 0);
    void Drop();
    /// How many of the list's first batches it holds.
    std::size_t BatchCount() const { return _kept._batchCount; }
    /// Whether it holds all of the area, as nothing below its depth changed there since it was drawn.
    bool Holds(const PixelRect& area) const;
    const Underlay& Kept() const { return _kept; }

    /// Places where it no longer holds, at most; more are joined.
    static constexpr std::size_t kMostSpoilt = 16;

private:
    void Spoil(const PixelRect& rect);

    Underlay _kept;
    std::vector<PixelRect> _spoilt;
    std::size_t _leastHeaviest = 0;
    int _steadyFrames = 0;
    int _unusedFrames = 0;
};

/// Turns draw lists into pixels with OpenGL ES 3, in the window's context or, without a window, in one of its own.
class GlDevice {
public:
    /// Made on first use. Throws when there is no usable OpenGL.
    static GlDevice& Instance();
    /// Must come before the window's context goes.
    static void Release();
    /// Whether the device has been made: not without a window until a picture is asked for.
    static bool IsOpen();
    /// Gets at most `most` of the pictures that the list draws and the device lacks ready, without drawing, so that
    /// the frame that first shows them has less to do. Nothing while there is no device, as without a window.
    static void Prepare(const DrawList& list, std::size_t most);
    /// Gets one picture ready now, if the device lacks it: one drawn on the device, such as a picture of the screen,
    /// is then drawn here rather than in the frame that first shows it. Nothing while there is no device.
    static void Prepare(const TexturePtr& texture);

    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// Draws into the window or the offscreen target, with the list's bottom left at that pixel and black around it.
    /// Given areas of the list's target, it draws only those and leaves the rest as it was; with an underlay, those
    /// areas take its batches from it.
    /// Where `isDeep` is set for an area, it takes the batches of the deep underlay instead.
    void Draw(const DrawList& list, int x = 0, int y = 0, std::span<const PixelRect> areas = {},
              const Underlay* underlay = nullptr, const Underlay* deep = nullptr, const std::vector<bool>& isDeep = {});
    /// What the window or the offscreen target holds, from its bottom left.
    static Image Read(PixelSize size);
    Image DrawToImage(const DrawList& list);
    /// Waits until all that was asked for is drawn.
    void Finish();
    /// For a frame that shows the list already on the screen and draws nothing: its pictures count as used, and
    /// those gone or unused for a while are let go, so that a still screen left after a busy one does not keep all of
    /// that one's pictures.
    void KeepShown(const DrawList& list);
    /// The pictures the device holds, by name ("" for one whose texture has gone), with their bytes.
    std::vector<std::pair<std::string, std::size_t>> Held() const;

    /// How many pictures the device has taken on and let go since it was made.
    struct Turnover {
        std::uint64_t taken = 0;
        std::uint64_t letGo = 0;
        auto operator<=>(const Turnover&) const = default;
    };
    Turnover PictureTurnover() const { return _turnover; }

private:
    friend class Underlay;
    friend class DeepUnderlay;
    friend class WindowCanvas;
    friend class OffscreenTarget;

    struct Program {
        unsigned name = 0;
        int greyWeights = -1;
        int maskArea = -1;
        int upward = -1;
        /// What its `upward` was last set for, if it was.
        std::optional<bool> isTopDown;
    };

    struct Upload {
        std::weak_ptr<const Texture> owner;
        unsigned name = 0;
        std::uint32_t revision = 0;
        /// The base of those drawn from.
        int level = 0;
        /// How often the whole picture was halved for the largest size held.
        int base = 0;
        /// The largest size held, as decoded: a damaged picture is a pixel, whatever size its file claims.
        PixelSize size;
        /// The sizes held, the whole first.
        int levels = 1;
        /// Bytes to a pixel: one for coverage, such as a page of glyphs.
        int channels = 4;
        bool wraps = false;
        /// Every pixel has full alpha.
        bool isOpaque = false;
        int lastUsed = 0;
    };

    /// All that the list draws, or only the first `most` pictures that the device lacks.
    void UploadTextures(const DrawList& list, std::size_t most = std::numeric_limits<std::size_t>::max());
    /// Takes the pixels decoded ahead for the texture, with its smaller sizes when it is drawn at one of them.
    void UploadTexture(const TexturePtr& texture, std::unordered_map<const Texture*, std::vector<Image>>& decoded);
    void UploadVertices(const DrawList& list);
    /// The largest size that the list being drawn draws the picture at, as times halved.
    int BaseFor(const Texture& texture) const;
    /// Not held, changed, or held only smaller than the list draws it.
    bool NeedsUpload(const Texture& texture) const;
    void DropUnusedTextures();
    /// Deletes a texture that a draw may have bound.
    void Delete(unsigned texture);
    /// A clear of a part of the target takes in the textures bound at the last draw, and the driver holds them until
    /// another frame is drawn: one deleted in between would stay allocated for as long as the screen then stays still.
    /// So once one is deleted, a draw that covers no pixel binds those of now before the next clear.
    void DropStaleBindings(const PixelRect& viewport);
    void Bind(const Texture& texture, int level, bool wraps);
    /// Puts a picture uploaded alone at its largest size into a texture of its own with all its smaller sizes, bound.
    void AddSmallerSizes(Upload& upload);
    /// Blending that would leave what is under the batch unseen is left out, which the rasteriser does more quickly.
    bool IsOpaque(const DrawList& list, const DrawList::Batch& batch) const;
    void SetBlending(bool isBlending);
    /// The list's batches from `first` on; before those the target is cleared to the background.
    void DrawBatches(const DrawList& list, const PixelRect& viewport, std::size_t first = 0);
    /// Draws the list's first batches into the underlay, over all of it, with the list's bottom left at that pixel.
    void Keep(Underlay& underlay, const DrawList& list, std::size_t batchCount, int x, int y);
    /// Copies the kept background to the area being drawn.
    void CopyKept(const Underlay& underlay, const PixelRect& viewport);
    /// A rectangle of the target, cut to the area being drawn.
    void Scissor(const PixelRect& rect, const PixelRect& viewport) const;
    void Apply(const DrawList::Pipeline& pipeline, const PixelRect& viewport);
    void UseProgram(const DrawList::Pipeline& pipeline, const PixelRect& viewport);
    void BlendTrail(const DrawList::Trail& trail, const PixelRect& viewport, int screenQuad);
    /// Draws that follow lay the target's rows from the top down, as a window's are, in a target that high; 0 lays
    /// them from the bottom up.
    void SetTopDown(int height);
    /// A rectangle of the target, from its bottom left, where its rows lie.
    PixelRect InRows(const PixelRect& rect) const;

    std::array<Program, 8> _programs;
    std::unordered_map<const Texture*, Upload> _uploads;
    /// For the list being drawn: the largest size of each picture, as times halved.
    std::unordered_map<const Texture*, int> _shallowest;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    int _indexedQuads = 0;
    int _frame = 0;
    Turnover _turnover;
    bool _isBlending = false;
    /// A texture was deleted since the last draw.
    bool _isBindingStale = false;
    /// The part of the target being drawn, in its pixels; all of it when not set.
    std::optional<PixelRect> _area;
    /// Where the batches drawn end, while an underlay is drawn.
    std::optional<std::size_t> _batchEnd;
    /// What each batch may touch, while only areas are drawn.
    std::vector<PixelRect> _batchPixels;
    unsigned _copyProgram = 0;
    /// The first of the two quads after the list's, which cover the target.
    int _screenQuad = 0;
    unsigned _trailTexture = 0;
    PixelSize _trailSize;
    /// Set where the driver can lay pictures out as the window does.
    bool _canLayLikeWindow = false;
    int _topDownHeight = 0;
};

}  // namespace veltrune
