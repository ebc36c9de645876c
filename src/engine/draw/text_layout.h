#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace veltrune {

enum class FontFace : std::uint8_t { kBold, kRegular, kSerif };
enum class TextAlign : std::uint8_t { kLeft, kCenter, kRight };
enum class TextAnchor : std::uint8_t { kTop, kMiddle, kBottom };
enum class TextEffect : std::uint8_t { kNone, kShadow, kOutline, kOutline8 };

/// What decides where the characters of a text go.
struct TextStyle {
    FontFace face = FontFace::kBold;
    float fontSize = 40;
    TextAlign align = TextAlign::kCenter;
    /// The room there is; 0 is no limit.
    float maxWidth = 0;
    float maxHeight = 0;
    /// Break lines at `maxWidth`. Line feeds always break.
    bool wrap = true;
    /// Make the font smaller until the text fits its room.
    bool shrinkToFit = false;
    /// The distance between lines, in font sizes.
    float lineHeight = 1.3f;
    float letterSpacing = 0;
    /// Every character takes a cell one font size wide, so that a point maps to a row and a column.
    bool fixedCells = false;
    /// Read `[RRGGBB]`, `[RRGGBBAA]`, `[-]`, `[c]`, `[/c]`, `<color=#RRGGBB>` and `</color>`. Anything else is text.
    bool markup = true;

    bool operator==(const TextStyle&) const = default;
};

/// What decides how a laid-out text looks; changing it needs no new layout.
struct TextPaint {
    /// Multiplies a `[RRGGBB]` colour, except inside `[c]`; a `<color>` replaces it. Its alpha always applies.
    Color color{1, 1, 1, 1};
    /// Multiply the colour from the top of each line to its bottom.
    Color gradientTop{1, 1, 1, 1};
    Color gradientBottom{1, 1, 1, 1};
    TextEffect effect = TextEffect::kNone;
    Color effectColor{0, 0, 0, 1};
    /// The outline's thickness or the shadow's offset.
    float effectSize = 3;
};

struct PlacedGlyph {
    char32_t character = 0;
    /// The pen on the baseline, from the top left of the block (so y is negative).
    Vec2 pen{0, 0};
    float advance = 0;
    int line = 0;
    Color color{1, 1, 1, 1};
    bool isTinted = true;
};

/// A text broken into lines and placed. Needs no graphics device.
class TextLayout {
public:
    TextLayout() = default;
    TextLayout(std::string_view text, const TextStyle& style);

    /// The block: the widest line by all lines. One line is a font size high; each further one adds a line height.
    Vec2 Size() const { return _size; }
    int LineCount() const { return _lineCount; }
    /// After shrinking.
    float FontSize() const { return _fontSize; }
    FontFace Face() const { return _face; }
    const std::vector<PlacedGlyph>& Glyphs() const { return _glyphs; }

    /// Where the block lies when it is aligned and anchored in `box` (which may have no size).
    Rect Place(const Rect& box, TextAnchor anchor = TextAnchor::kMiddle) const;

private:
    std::vector<PlacedGlyph> _glyphs;
    Vec2 _size{0, 0};
    int _lineCount = 0;
    float _fontSize = 0;
    FontFace _face = FontFace::kBold;
    TextAlign _align = TextAlign::kCenter;
};

/// `text` with line feeds where a layout in cells of one character would break it to fit `columns`; marks that hang
/// may stand past them. For texts whose lines must be known before they are laid out.
std::string BreakIntoColumns(std::string_view text, int columns);

}  // namespace veltrune
