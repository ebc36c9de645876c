/*
 * Collects the quads of one picture in clip space, drops those that cannot be seen and joins the
 * rest into as few batches as a short look back finds. After Reset, the camera must be set before
 * Begin, and the material after it, because each step uses or resets state of the others.
 * Rectangles, sprites, glyphs and free quads all end in Append, which asks BatchFor where a quad
 * goes. The batches grow apart and are copied into one vertex array when the result is read.
 */
#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/draw/drawable.h"
#include "engine/draw/font.h"
#include "engine/draw/glyph_cache.h"

namespace veltrune {
namespace {

constexpr float kInvisibleAlpha = 0.5f / 255;
/// Bilinear filtering copes up to this many texels per pixel; beyond it a halved picture is used.
constexpr float kMaxTexelsPerPixel = 2.4f;
/// Pictures smaller than this are never swapped for a halved one, which keeps particles of all sizes in one batch.
constexpr float kMinReducedTexels = 130;
constexpr int kMostLevelForPieces = 2;
constexpr float kSmallestLegiblePixels = 2;
/// Text that cannot sit on the pixel grid is rasterised larger, to stay sharp under filtering.
constexpr float kOversampling = 1.4f;
constexpr int kLargestSnappedPixelSize = 72;
/// How many batches back a quad looks for one to join. Enough for a board of units that each draw a few pictures.
constexpr std::size_t kJoinLookBack = 64;
constexpr std::size_t kQuadsLookedAt = 64;

/// Rounds up to a coarse ladder of sizes, so that a text that grows does not fill the glyph cache.
int LadderPixelSize(float pixels) {
    // The rungs run 8, 10, 12, 15, 18, 22 and so on, so 20 pixels take 22. The last step may pass
    // the largest size, hence the cap on return.
    int size = 8;
    while (size < pixels && size < GlyphCache::kMaxPixelSize) size += size / 4;
    return std::min(size, GlyphCache::kMaxPixelSize);
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.width, b.x + b.width) - x, std::min(a.y + a.height, b.y + b.height) - y};
}

std::array<Vec2, 4> CornersOf(const Rect& area) {
    return {{{area.x, area.y}, {area.Right(), area.y}, {area.Right(), area.Top()}, {area.x, area.Top()}}};
}

/// The four cuts along one axis of a nine-slice sprite. Margins that do not fit shrink together.
std::array<float, 4> Slice(float start, float length, float before, float after) {
    // Margins of 20 and 20 on a length of 30 shrink by 0.75 to 15 each, which leaves the middle
    // empty. The copied sign keeps the margins inside a mirrored area, whose length is negative.
    const float fit = before + after > std::abs(length) ? std::abs(length) / (before + after) : 1;
    const float scale = std::copysign(fit, length);
    return {start, start + before * scale, start + length - after * scale, start + length};
}

}  // namespace

void DrawList::Reset(PixelSize target, const Color& background) {
    _background = background;
    _target = target;
    // The spare batches must not keep their textures alive.
    for (std::size_t i = 0; i < _openCount; ++i) _open[i].batch = {};
    _openCount = 0;
    _lastJoined = 0;
    _vertices.clear();
    _batches.clear();
    _isFlat = true;
    _trail.reset();
}

void DrawList::Fill(const Color& color) {
    // With nothing drawn yet, an opaque colour can simply replace the background and costs no
    // quad.
    if (color.a >= 1 && _openCount == 0) {
        _background = color;
        return;
    }
    // Identity makes -1 to 1 span the target. It must be set before Begin, which multiplies it
    // into the transform.
    _viewProjection = Mat4(1);
    Begin(Mat4(1), {});
    AddRect(nullptr, {-1, -1, 2, 2}, {}, color);
}

// The product that projects local points is only renewed by SetTransform, which Begin calls. A new
// camera without either leaves those quads projected by the old one.
void DrawList::SetCamera(const Mat4& view, const Mat4& projection) {
    _viewProjection = projection * view;
    const Mat4 camera = glm::inverse(view);
    _cameraRight = glm::normalize(Vec3(camera[0]));
    _cameraUp = glm::normalize(Vec3(camera[1]));
    // A perspective projection feeds depth into w through this element. Without it the eye becomes
    // a direction with w 0, which is (0, 0, -1) for an unturned camera.
    const bool isOrthographic = projection[2][3] == 0;
    _eye = isOrthographic ? Vec4(glm::cross(_cameraUp, _cameraRight), 0) : camera[3];
}

// On false nothing has changed, so quads added anyway would be drawn with the state of the
// drawable before. On true the pipeline, tint and texture offset start afresh, which would undo an
// earlier SetMaterial.
bool DrawList::Begin(const Mat4& world, const DrawState& state) {
    PixelRect scissor{0, 0, _target.width, _target.height};
    if (state.clip) scissor = Intersect(scissor, ToPixels(*state.clip));
    if (scissor.width <= 0 || scissor.height <= 0) return false;

    _pipeline = {.scissor = scissor};
    if (state.mask && *state.mask) {
        _pipeline.mask = *state.mask;
        _pipeline.maskArea = ToPixels(state.maskArea);
    }
    _isPipelineChanged = true;
    const Vec4 size(_target.width, _target.height, _target.width, _target.height);
    // On a target 200 wide, a scissor from 50 to 150 becomes -0.5 to 0.5. Culling tests against
    // these limits.
    _visible = Vec4(scissor.x, scissor.y, scissor.x + scissor.width, scissor.y + scissor.height) / size * 2.0f - 1.0f;
    _alpha = state.alpha;
    _tint = Color::White().WithAlpha(_alpha);
    _isAdditive = false;
    _uvOffset = {0, 0};
    SetTransform(world);
    return true;
}

void DrawList::SetMaterial(const Material& material) {
    const Shader& shader = material.GetShader();
    const Color& weights = material.grayScaleColor;
    _isAdditive = shader.blend == Blend::kAdd;
    _tint = material.tintColor * Color{shader.brightness, shader.brightness, shader.brightness, _alpha};
    _uvOffset = glm::fract(material.mainTextureOffset);

    // Colours are premultiplied, so mixing a quad with alpha 0 adds its colour to what lies below.
    // Pack writes that 0 for additive materials, and both kinds can share a pipeline.
    _pipeline.blend = _isAdditive ? Blend::kMix : shader.blend;
    _pipeline.stencilUse = material.stencil > 0 ? shader.stencil : StencilUse::kNone;
    // Idle values become 0, here and in the grey weights, because batches join by comparing whole
    // pipelines and a difference without effect would split them.
    _pipeline.stencil = _pipeline.stencilUse == StencilUse::kNone ? 0 : material.stencil;
    _pipeline.isGrey = shader.isGrey;
    _pipeline.greyWeights = shader.isGrey ? Vec3(weights.r, weights.g, weights.b) : Vec3(0);
    _pipeline.wraps = _uvOffset != Vec2(0);
    _isPipelineChanged = true;
}

void DrawList::SetTransform(const Mat4& world) {
    _world = world;
    _toClip = _viewProjection * world;
}

Vec3 DrawList::TowardsEye(const Vec3& point) const { return Vec3(_eye) - point * _eye.w; }

bool DrawList::SeesFront() const { return glm::dot(Vec3(_world[2]), TowardsEye(Vec3(_world[3]))) <= 0; }

DrawList::Quad DrawList::ToClip(const std::array<Corner, 4>& corners) const {
    Quad quad;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        quad[i] = {_toClip * Vec4(corners[i].position, 1), corners[i].uv, Pack(corners[i].color)};
    }
    return quad;
}

void DrawList::AddQuad(const TexturePtr& texture, const std::array<Corner, 4>& corners) {
    Append(texture, ToClip(corners));
}

void DrawList::AddPieces(const TexturePtr& texture, const std::array<Corner, 4>& whole,
                         std::span<const std::array<Corner, 4>> pieces) {
    // A small piece measured alone could fall under the texel limit and take level 0, so that
    // neighbouring pieces would differ in sharpness.
    const Quad quad = ToClip(whole);
    const int level = ChooseLevel(texture ? *texture : *Texture::White(), quad);
    // Pieces leave out what is clear in the picture at full size. Each halving blurs its light a little further out,
    // beyond two of them into what the pieces leave out; the quad is small on the screen by then.
    if (level > kMostLevelForPieces) return Append(texture, quad, level);
    for (const std::array<Corner, 4>& piece : pieces) Append(texture, ToClip(piece), level);
}

void DrawList::AddRect(const TexturePtr& texture, const Rect& area, const Rect& uv, const Color& color) {
    const PackedColor packed = Pack(color);
    AddShadedRect(texture, area, uv, packed, packed);
}

void DrawList::AddSprite(const Sprite& sprite, const Rect& area, const Color& color, float borderScale) {
    const Border& border = sprite.border;
    if (border.IsEmpty()) return AddRect(sprite.texture, area, sprite.uv, color);
    if (IsOutside(area, 0)) return;

    // A uv width of 0.5 over a sprite size of 100 gives 0.005, so a border of 10 takes 0.05 of the
    // texture. `borderScale` changes only the drawn border, not the part of the picture in it.
    const Vec2 texel = Vec2(sprite.uv.width, sprite.uv.height) / sprite.size;
    const auto xs = Slice(area.x, area.width, border.left * borderScale, border.right * borderScale);
    const auto ys = Slice(area.y, area.height, border.bottom * borderScale, border.top * borderScale);
    const auto us = Slice(sprite.uv.x, sprite.uv.width, border.left * texel.x, border.right * texel.x);
    const auto vs = Slice(sprite.uv.y, sprite.uv.height, border.bottom * texel.y, border.top * texel.y);
    const PackedColor packed = Pack(color);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddShadedRect(sprite.texture, {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                          {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, packed, packed);
        }
    }
}

void DrawList::AddText(const TextLayout& layout, const Rect& block, const TextPaint& paint) {
    if (layout.Glyphs().empty() || paint.color.a * _tint.a < kInvisibleAlpha) return;
    if (IsOutside(block, layout.FontSize())) return;
    const std::optional<TextRaster> raster = ChooseRaster(layout.FontSize(), block);
    if (!raster) return;

    if (paint.effect != TextEffect::kNone) {
        const bool isShadow = paint.effect == TextEffect::kShadow;
        const Vec2 offset = isShadow ? Vec2(paint.effectSize, -paint.effectSize) : Vec2(0);
        const float spread = isShadow ? 0 : paint.effectSize / raster->unitsPerPixel;
        // All effects go in before the first letter, so no shadow covers a neighbouring glyph.
        for (const PlacedGlyph& glyph : layout.Glyphs()) {
            // Squared, because the outline also lies under the letter and would darken it while both fade.
            const float fade = paint.color.a * glyph.color.a;
            // Pack multiplies by the tint's alpha once more, so that factor ends up squared too. A
            // fade of 0.5 under a tint alpha of 1 leaves the effect a quarter of its alpha.
            const Color color = paint.effectColor.WithAlpha(paint.effectColor.a * fade * fade * _tint.a);
            AddGlyph(layout, glyph, *raster, offset, spread, color, color);
        }
    }
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        const Color color = glyph.color * (glyph.isTinted ? paint.color : Color::White().WithAlpha(paint.color.a));
        AddGlyph(layout, glyph, *raster, Vec2(0), 0, glyph.isTinted ? color * paint.gradientBottom : color,
                 glyph.isTinted ? color * paint.gradientTop : color);
    }
}

// Measures how many pixels one font size covers from the block's top left corner, along both axes,
// and takes the larger. Empty when that corner is behind the eye or the text is too small.
std::optional<DrawList::TextRaster> DrawList::ChooseRaster(float fontSize, const Rect& block) const {
    const Vec2 origin(block.x, block.Top());
    const Vec4 clip = Project(origin);
    if (clip.w <= 0) return std::nullopt;
    const Vec2 pixel = ToPixels(clip);
    const Vec2 across = ToPixels(Project(origin + Vec2(fontSize, 0))) - pixel;
    const Vec2 up = ToPixels(Project(origin + Vec2(0, fontSize))) - pixel;
    const float pixels = std::max(glm::length(across), glm::length(up));
    if (!(pixels >= kSmallestLegiblePixels)) return std::nullopt;

    // Snapping needs an orthographic camera and text that runs right and up at equal scale.
    // Turned, mirrored or stretched text fails here.
    const bool isUpright =
        _eye.w == 0 && glm::length(across - Vec2(pixels, 0)) + glm::length(up - Vec2(0, pixels)) < 0.05f;
    if (!isUpright || pixels > kLargestSnappedPixelSize) {
        const int size = LadderPixelSize(isUpright ? pixels : pixels * kOversampling);
        return TextRaster{origin, size, fontSize / size, false};
    }
    // Dividing by the unrounded size makes one raster pixel cover one target pixel. A font size of
    // 24 over 48 pixels gives 0.5 units; an origin at pixel 10.3 then moves by -0.3 pixels, or
    // -0.15 units.
    const float unitsPerPixel = fontSize / pixels;
    return TextRaster{origin + (glm::round(pixel) - pixel) * unitsPerPixel, static_cast<int>(std::lround(pixels)),
                      unitsPerPixel, true};
}

void DrawList::AddGlyph(const TextLayout& layout, const PlacedGlyph& glyph, const TextRaster& raster, Vec2 offset,
                        float spread, const Color& bottom, const Color& top) {
    const float unit = raster.unitsPerPixel;
    Vec2 pen = glyph.pen + offset;
    // The raster's origin already lies on a whole pixel, so the pen is rounded before the origin
    // is added, not after.
    if (raster.isSnapped) pen = glm::round(pen / unit) * unit;
    pen += raster.origin;
    // Most of a long scrolling text is out of view and should not even be rasterised.
    if (layout.LineCount() > 1 && IsOutside({pen.x, pen.y, glyph.advance, layout.FontSize()}, layout.FontSize()))
        return;

    const GlyphCache::Glyph& image =
        GlyphCache::Instance().Get(layout.Face(), glyph.character, raster.pixelSize, spread);
    if (!image.texture) return;
    // The gradient spans one font size and ends at the ascent. In a raster of 40 pixels, a y of 40
    // times the ascent gives the top colour, and 40 pixels lower the bottom one.
    const auto shade = [&](float y) {
        return Pack(Lerp(bottom, top, Clamp01(y / raster.pixelSize + 1 - Font::kAscent)));
    };
    const Rect& area = image.area;
    AddShadedRect(image.texture, {pen.x + area.x * unit, pen.y + area.y * unit, area.width * unit, area.height * unit},
                  image.uv, shade(area.y), shade(area.Top()));
}

Vec4 DrawList::Project(Vec2 point) const { return _toClip[0] * point.x + _toClip[1] * point.y + _toClip[3]; }

Vec2 DrawList::ToPixels(const Vec4& clip) const {
    return (Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(_target.width, _target.height);
}

// Corners are rounded one by one, so areas that share an edge also share it in pixels. The clamp
// comes first because converting a float beyond the range of int is undefined.
PixelRect DrawList::ToPixels(const Rect& worldArea) const {
    constexpr float kFarOutside = 1e6f;
    const auto pixel = [this](float x, float y) {
        return glm::ivec2(
            glm::round(glm::clamp(ToPixels(_viewProjection * Vec4(x, y, 0, 1)), -kFarOutside, kFarOutside)));
    };
    const glm::ivec2 low = pixel(worldArea.x, worldArea.y);
    const glm::ivec2 high = pixel(worldArea.Right(), worldArea.Top());
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Multiplying the limits by w avoids a division by 0. The bits are 1 left, 2 bottom, 4 right, 8
// top and 16 behind the eye, so past the top right gives 12.
int DrawList::SidesBeyond(const Vec4& clip) const {
    return (clip.x < _visible[0] * clip.w) | (clip.y < _visible[1] * clip.w) << 1 |
           (clip.x > _visible[2] * clip.w) << 2 | (clip.y > _visible[3] * clip.w) << 3 | (clip.w <= 0) << 4;
}

// True only when all four corners lie beyond the same side. Corners past the left (1) and the
// right (4) leave 0, and the area is kept because its middle may show.
bool DrawList::IsOutside(const Rect& area, float margin) const {
    const Rect grown{area.x - margin, area.y - margin, area.width + 2 * margin, area.height + 2 * margin};
    int sides = ~0;
    for (const Vec2& corner : CornersOf(grown)) sides &= SidesBeyond(Project(corner));
    return sides != 0;
}

// Colour is clamped before alpha is multiplied in, so a brightness above 1 saturates. Full red at
// alpha 0.5 gives 127.5, stored as 128 in both red and alpha unless the material is additive.
DrawList::PackedColor DrawList::Pack(const Color& color) const {
    const Color tinted = color * _tint;
    const float alpha = Clamp01(tinted.a) * 255;
    const auto channel = [alpha](float value) { return static_cast<std::uint8_t>(Clamp01(value) * alpha + 0.5f); };
    return {channel(tinted.r), channel(tinted.g), channel(tinted.b), channel(_isAdditive ? 0 : 1)};
}

void DrawList::AddShadedRect(const TexturePtr& texture, const Rect& area, const Rect& uv, PackedColor bottom,
                             PackedColor top) {
    if (area.width == 0 || area.height == 0) return;
    const std::array<Vec2, 4> points = CornersOf(area);
    const std::array<Vec2, 4> uvs = CornersOf(uv);
    Quad quad;
    for (std::size_t i = 0; i < quad.size(); ++i) quad[i] = {Project(points[i]), uvs[i], i < 2 ? bottom : top};
    Append(texture, quad);
}

// Goes by the axis that is shrunk less, so the picture does not blur along it. At 1024 texels over
// 200 pixels the density is 5.12, then 2.56, then 1.28, which is level 2. Counting at least one
// pixel keeps it finite for a collapsed quad.
int DrawList::ChooseLevel(const Texture& texture, const Quad& quad) const {
    const float texelsAcross = glm::length((quad[1].uv - quad[0].uv) * texture.Size());
    const float texelsUp = glm::length((quad[3].uv - quad[0].uv) * texture.Size());
    if (std::min(texelsAcross, texelsUp) < kMinReducedTexels) return 0;

    const Vec2 origin = ToPixels(quad[0].position);
    float density = std::min(texelsAcross / std::max(1.0f, glm::distance(origin, ToPixels(quad[1].position))),
                             texelsUp / std::max(1.0f, glm::distance(origin, ToPixels(quad[3].position))));
    int level = 0;
    for (; density > kMaxTexelsPerPixel; density /= 2) ++level;
    return level;
}

bool DrawList::Box::Overlaps(const Box& other) const {
    return sides[0] < other.sides[2] && other.sides[0] < sides[2] && sides[1] < other.sides[3] &&
           other.sides[1] < sides[3];
}

bool DrawList::OpenBatch::Overlaps(const Box& box) const {
    if (!bounds.Overlaps(box)) return false;
    // Looking closer at a crowd of particles would cost more than the draw call that it might save.
    if (quadBounds.size() > kQuadsLookedAt) return true;
    return std::ranges::any_of(quadBounds, [&](const Box& each) { return each.Overlaps(box); });
}

DrawList::Box DrawList::BoxOf(const Quad& quad) {
    // At least a pixel, so that rounding never decides an overlap.
    constexpr float kMargin = 2.0f / 256;
    constexpr float kEverywhere = std::numeric_limits<float>::infinity();
    Vec4 sides{kEverywhere, kEverywhere, -kEverywhere, -kEverywhere};
    for (const Vertex& vertex : quad) {
        // Behind the eye the projection folds over; such a quad may touch anything.
        const Vec2 point = Vec2(vertex.position) / vertex.position.w;
        if (!(vertex.position.w > 0) || !std::isfinite(point.x) || !std::isfinite(point.y)) {
            return {{-kEverywhere, -kEverywhere, kEverywhere, kEverywhere}};
        }
        sides = {std::min(sides[0], point.x), std::min(sides[1], point.y), std::max(sides[2], point.x),
                 std::max(sides[3], point.y)};
    }
    return {sides + Vec4(-kMargin, -kMargin, kMargin, kMargin)};
}

// A quad that joins an earlier batch is drawn before all batches after it, so it must overlap none
// of them. Take quads of textures A, B and A: if the third is clear of B it joins the first batch,
// otherwise it opens a third one.
DrawList::OpenBatch& DrawList::BatchFor(const TexturePtr& texture, int level, const Box& box) {
    const auto joins = [&](const OpenBatch& open) {
        return open.batch.texture == texture && open.batch.level == level && open.batch.pipeline == _pipeline;
    };
    // Batches that a trail covers are closed, or later quads would be blurred with them.
    const std::size_t first = _trail ? _trail->batchCount : 0;
    // The common case: the quad goes on where the last one went.
    if (_openCount > first && _lastJoined == _openCount - 1 && !_isPipelineChanged &&
        _open[_lastJoined].batch.texture == texture && _open[_lastJoined].batch.level == level) {
        return _open[_lastJoined];
    }
    // Further back, only as long as nothing in between would be covered by it or cover it.
    const std::size_t last = std::max(first, _openCount > kJoinLookBack ? _openCount - kJoinLookBack : 0);
    for (std::size_t i = _openCount; i-- > last;) {
        // Tested before the overlap: the quad goes on top of this batch's own quads, so touching
        // them does no harm.
        if (joins(_open[i])) return _open[_lastJoined = i];
        if (_open[i].Overlaps(box)) break;
    }

    if (_openCount == _open.size()) _open.emplace_back();
    // Taken after the list has grown, since growing may move the batches. It holds until the next
    // growth.
    OpenBatch& open = _open[_lastJoined = _openCount++];
    open.batch = {texture, level, _pipeline, 0, 0};
    open.vertices.clear();
    open.quadBounds.clear();
    open.bounds = box;
    return open;
}

void DrawList::Append(const TexturePtr& picture, const Quad& quad, std::optional<int> level) {
    int sides = ~0;
    bool hasColor = false;
    for (const Vertex& vertex : quad) {
        sides &= SidesBeyond(vertex.position);
        hasColor |= vertex.color != PackedColor{};
    }
    if (sides != 0 || !hasColor) return;

    const TexturePtr& texture = picture ? picture : Texture::White();
    const Box box = BoxOf(quad);
    OpenBatch& open = BatchFor(texture, level ? *level : ChooseLevel(*texture, quad), box);
    // Cleared only once a quad has gone in. If a dropped quad cleared it, the next one would skip
    // the pipeline comparison and could join a batch with the old state.
    _isPipelineChanged = false;
    _isFlat = false;
    ++open.batch.quadCount;
    open.quadBounds.push_back(box);
    open.bounds = {Vec4(glm::min(Vec2(open.bounds.sides), Vec2(box.sides)),
                        glm::max(Vec2(open.bounds.sides[2], open.bounds.sides[3]), Vec2(box.sides[2], box.sides[3])))};
    for (Vertex vertex : quad) {
        vertex.uv += _uvOffset;
        // Images are stored top row first.
        vertex.uv.y = 1 - vertex.uv.y;
        open.vertices.push_back(vertex);
    }
}

// Gives one batch for each open one in the same order, so the trail's batch count still fits. If
// the first has 3 quads, its 12 vertices make the second start at quad 3. Append clears the flag,
// and the next read builds both lists again.
void DrawList::Flatten() const {
    if (_isFlat) return;
    _vertices.clear();
    _batches.clear();
    for (std::size_t i = 0; i < _openCount; ++i) {
        const OpenBatch& open = _open[i];
        _batches.push_back(open.batch);
        _batches.back().firstQuad = static_cast<int>(_vertices.size() / 4);
        _vertices.insert(_vertices.end(), open.vertices.begin(), open.vertices.end());
    }
    _isFlat = true;
}

const std::vector<DrawList::Vertex>& DrawList::Vertices() const {
    Flatten();
    return _vertices;
}

const std::vector<DrawList::Batch>& DrawList::Batches() const {
    Flatten();
    return _batches;
}

}  // namespace veltrune
