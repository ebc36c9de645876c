#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/base/math.h"
#include "engine/draw/font.h"
#include "engine/draw/texture.h"

namespace veltrune {

/// Characters rasterised at the size they have on screen, packed in rows into a few shared textures.
class GlyphCache {
public:
    static constexpr int kMaxPixelSize = 256;
    /// The name of the pages' textures. The pages fill as text is painted and stay until the scene changes.
    static constexpr const char* kPageName = "Glyphs";

    struct Glyph {
        /// Null for a character without ink.
        TexturePtr texture;
        Rect uv;
        /// In pixels from the pen.
        Rect area;
    };

    static GlyphCache& Instance();

    /// `spread` thickens the character by that many pixels, for an outline. The result lasts until the next call.
    const Glyph& Get(FontFace face, char32_t character, int pixelSize, float spread);
    /// Starts the pages afresh, as a scene changes: the characters of a screen left, at each size and outline it drew
    /// them, would otherwise pile up over a run, up to six pages. Text already listed keeps its page until it goes.
    void Forget();

private:
    Glyph Store(const GlyphImage& glyph);
    void StartPage();

    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    std::shared_ptr<Image> _page;
    std::shared_ptr<Texture> _texture;
    int _pageCount = 0;
    int _x = 0;
    int _y = 0;
    int _rowHeight = 0;
};

}  // namespace veltrune
