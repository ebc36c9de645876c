#pragma once

#include <memory>
#include <unordered_map>

#include "engine/draw/image.h"
#include "engine/draw/text_layout.h"

namespace veltrune {

struct GlyphImage {
    Image coverage;
    /// From the pen to the image's top left corner, y up.
    int left = 0;
    int top = 0;
};

/// One face of Noto CJK, opened on first use.
class Font {
public:
    /// The share of the em square that lies above the baseline.
    static constexpr float kAscent = 0.88f;

    /// Throws when the font is not installed.
    static Font& Of(FontFace face);

    explicit Font(const char* fileName);
    ~Font();

    /// In font sizes.
    float Advance(char32_t character);
    GlyphImage Rasterize(char32_t character, int pixelSize);

private:
    struct Handles;
    std::unique_ptr<Handles> _handles;
    std::unordered_map<char32_t, float> _advances;
};

}  // namespace veltrune
