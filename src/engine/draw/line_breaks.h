#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/draw/text_layout.h"

namespace veltrune {

enum class LineBreaking : std::uint8_t {
    /// Japanese rules: no line begins with a closing mark, a small kana or a long mark, nor ends with an opening mark;
    /// a closing mark that would stand alone hangs past the end of a full line, and a line breaks between words of
    /// different scripts rather than inside one while it stays half full. A keyword in 【】 that fits on a line is
    /// never broken.
    kJapanese,
    /// The same, but nothing stands past the end: for a text that something else cuts hard at its width.
    kJapaneseWithoutHanging,
    /// Between any two characters.
    kAnywhere,
};

struct BrokenLine {
    std::span<const PlacedGlyph> glyphs;
    /// Marks hanging past the end are left out, so that they neither widen the block nor shift the line.
    float width = 0;
};

/// Whether the Japanese rules let a line end between these two characters. A keyword in 【】 is not looked at here.
bool MayBreakBetween(char32_t before, char32_t after);

/// Takes one line, at most `room` wide by the glyphs' advances, off the front of `rest`.
BrokenLine TakeLine(std::span<const PlacedGlyph>& rest, float room, LineBreaking breaking);

/// `BreakIntoColumns` by other rules.
std::string BreakIntoColumns(std::string_view text, int columns, LineBreaking breaking);

}  // namespace veltrune
