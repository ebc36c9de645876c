/*
 * Keeps rasterised characters for reuse, packed into shared one-byte-per-pixel pages. A request
 * enters at `Get`, which looks up a key and, on a miss, rasterises the character, thickens it if
 * asked and hands it to `Store`. That fills the open page in rows and turns to `StartPage` when
 * there is no page or no height left. The packing position belongs to the open page alone, so it
 * is reset whenever the page goes.
 */
#include "engine/draw/glyph_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace veltrune {
namespace {

constexpr int kPageSize = 1024;
constexpr int kMaxPages = 6;
/// An empty margin, so that filtering fades a character out instead of reaching its neighbour.
constexpr int kMargin = 1;
constexpr int kSpreadSteps = 4;
constexpr int kMaxSpread = 32;

bool IsInterior(const Image& image, int x, int y) {
    if (x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1) return false;
    return (*image.At(x - 1, y) & *image.At(x + 1, y) & *image.At(x, y - 1) & *image.At(x, y + 1)) == 255;
}

/// Stamps a soft disc on every pixel of the edge. Far cheaper than stroking the curves of a kanji.
GlyphImage Thicken(const GlyphImage& glyph, float radius) {
    const int reach = static_cast<int>(std::ceil(radius));
    const int span = 2 * reach + 1;
    std::vector<int> disc(span * span);
    for (int i = 0; i < span * span; ++i) {
        // Falls by 255 per pixel and turns negative outside the radius. For a radius of 1.5 the
        // middle holds 382, one pixel away 127 and two away -127, which still leaves 128 around a
        // fully covered edge pixel.
        disc[i] = static_cast<int>(255 * (radius - std::hypot(i % span - reach, i / span - reach)));
    }

    const Image& from = glyph.coverage;
    Image to = Image::Blank(from.width + 2 * reach, from.height + 2 * reach, 1);
    for (int y = 0; y < from.height; ++y) {
        for (int x = 0; x < from.width; ++x) {
            const int coverage = *from.At(x, y);
            if (coverage == 0) continue;
            if (IsInterior(from, x, y)) {
                *to.At(x + reach, y + reach) = 255;
                continue;
            }
            for (int row = 0; row < span; ++row) {
                std::uint8_t* line = to.At(x, y + row);
                for (int column = 0; column < span; ++column) {
                    // The value already there is the lower bound, so overlapping discs keep the
                    // strongest coverage and never darken each other.
                    line[column] = std::clamp<int>(disc[row * span + column] + coverage, line[column], 255);
                }
            }
        }
    }
    return {std::move(to), glyph.left - reach, glyph.top + reach};
}

}  // namespace

GlyphCache& GlyphCache::Instance() {
    static GlyphCache cache;
    return cache;
}

const GlyphCache::Glyph& GlyphCache::Get(FontFace face, char32_t character, int pixelSize, float spread) {
    // Rounded up to quarter pixels so that close spreads share a glyph: 1.1 gives 5 steps, a
    // radius of 1.25. At most 128 steps come out, which fit the key's 12 bits above the pixel
    // size; that size must itself stay below 4096.
    const auto steps = static_cast<std::uint64_t>(std::ceil(std::clamp<float>(spread, 0, kMaxSpread) * kSpreadSteps));
    const std::uint64_t key =
        static_cast<std::uint64_t>(face) << 56 | steps << 44 | static_cast<std::uint64_t>(pixelSize) << 32 | character;
    if (const auto found = _glyphs.find(key); found != _glyphs.end()) return found->second;

    const GlyphImage image = Font::Of(face).Rasterize(character, pixelSize);
    if (image.coverage.pixels.empty()) return _glyphs[key];
    // `Store` may empty the map to start a page, so the entry is made only after it returns.
    Glyph glyph = steps == 0 ? Store(image) : Store(Thicken(image, static_cast<float>(steps) / kSpreadSteps));
    return _glyphs[key] = std::move(glyph);
}

GlyphCache::Glyph GlyphCache::Store(const GlyphImage& glyph) {
    const Image& image = glyph.coverage;
    const int width = image.width + 2 * kMargin;
    const int height = image.height + 2 * kMargin;
    if (_x + width > kPageSize) {
        _x = 0;
        _y += std::exchange(_rowHeight, 0);
    }
    if (!_page || _y + height > kPageSize) StartPage();

    for (int y = 0; y < image.height; ++y) {
        std::copy_n(image.At(0, y), image.width, _page->At(_x + kMargin, _y + kMargin + y));
    }
    // Into space that no character's quad, margin and all, has reached.
    _texture->MarkAdded();

    constexpr float kTexel = 1.0f / kPageSize;
    const Rect uv{_x * kTexel, 1 - (_y + height) * kTexel, width * kTexel, height * kTexel};
    // The lower left corner, with y upwards: a top of 20 over 22 rows of ink gives a height of 24
    // and a corner at -3.
    const Vec2 corner(glyph.left - kMargin, glyph.top + kMargin - height);
    _x += width;
    _rowHeight = std::max(_rowHeight, height);
    return {_texture, uv, {corner.x, corner.y, static_cast<float>(width), static_cast<float>(height)}};
}

void GlyphCache::Forget() {
    _glyphs.clear();
    _page.reset();
    _texture.reset();
    _pageCount = 0;
    _x = _y = _rowHeight = 0;
}

void GlyphCache::StartPage() {
    // Quads already listed keep their page alive, so forgetting everything is safe in the middle of a frame.
    if (++_pageCount > kMaxPages) {
        _glyphs.clear();
        _pageCount = 1;
    }
    _page = std::make_shared<Image>(Image::Blank(kPageSize, kPageSize, 1));
    // The function shares ownership of the page, so the pixels outlive `_page` moving on, and each
    // call copies the page as filled by then.
    _texture = std::make_shared<Texture>(kPageName, PixelSize{kPageSize, kPageSize}, [page = _page] { return *page; });
    _x = _y = _rowHeight = 0;
}

}  // namespace veltrune
