/*
 * Turns a styled string into glyphs with colours and pens. ReadCharacters strips the colour tags
 * and gives each remaining character its advance at full size; BreakLines then groups them into
 * lines that view that array. The TextLayout constructor breaks the text again at smaller and
 * smaller shares of the font size until it fits, and cuts it if it still does not. Only its last
 * loop scales the advances and sets the pens, so until then widths are unscaled and the room is
 * divided by the share instead.
 */
#include "engine/draw/text_layout.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "engine/base/text.h"
#include "engine/draw/font.h"
#include "engine/draw/line_breaks.h"

namespace veltrune {
namespace {

// Each try takes 4% off: 1, 0.96, 0.9216 and so on. The share is tested before it is multiplied,
// so the last try lies a little under kSmallestShare, at about 0.294 after 30 steps.
constexpr float kShrinkStep = 0.96f;
constexpr float kSmallestShare = 0.3f;
/// A text that does not fit even at the smallest size is cut instead, at a size that can still be read.
constexpr float kCutShare = 0.6f;
constexpr char32_t kEllipsis = U'…';
/// A box sized to its text must not wrap it because of rounding.
constexpr float kFitTolerance = 1.001f;

// Takes six digits as RGB or eight as RGBA: FF000080 gives the colour FF0000 with an alpha of 128
// / 255.
std::optional<Color> ParseHexColor(std::u32string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    const std::string text = ToUtf8(digits);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Parsing stops at the first character that is no hex digit, so the end must be checked too,
    // or "12345G" would pass as a colour.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return digits.size() == 6 ? Color::Hex(value) : Color::Hex(value >> 8).WithAlpha((value & 0xff) / 255.0f);
}

/// Follows the colour tags of a text.
class Markup {
public:
    /// The length of the tag that `text` begins with, or 0 when it begins with none.
    std::size_t Read(std::u32string_view text) {
        // `text` must not be empty. An unknown or unclosed tag gives 0, and its characters are
        // then laid out as text.
        if (text[0] != U'[' && text[0] != U'<') return 0;
        const std::size_t end = text.find(text[0] == U'[' ? U']' : U'>');
        if (end == text.npos) return 0;
        const std::u32string_view tag = text.substr(1, end - 1);
        // The length counts both brackets: in "[-]" the closing one is at 2, so 3 characters are
        // skipped.
        return (text[0] == U'[' ? ReadBracket(tag) : ReadAngle(tag)) ? end + 1 : 0;
    }

    // With no colour open the glyph keeps its defaults, white and tinted, even inside `[c]`.
    void Apply(PlacedGlyph& glyph) const {
        if (_spans.empty()) return;
        glyph.color = _spans.back().color;
        glyph.isTinted = _spans.back().isTinted && !_isUntinted;
    }

private:
    struct Span {
        Color color;
        bool isTinted;
    };

    // `[c]` and `[/c]` set a flag that lies outside the stack of colours, so they do not nest and
    // `[-]` does not end them.
    bool ReadBracket(std::u32string_view tag) {
        if (tag == U"-") return Pop();
        if (tag != U"c" && tag != U"/c") return Push(tag, true);
        _isUntinted = tag == U"c";
        return true;
    }

    // Both kinds of tag share one stack, so `</color>` and `[-]` each close the latest colour of
    // either kind.
    bool ReadAngle(std::u32string_view tag) {
        constexpr std::u32string_view kOpening = U"color=#";
        if (tag == U"/color") return Pop();
        return tag.starts_with(kOpening) && Push(tag.substr(kOpening.size()), false);
    }

    bool Push(std::u32string_view digits, bool isTinted) {
        const std::optional<Color> color = ParseHexColor(digits);
        if (color) _spans.push_back({*color, isTinted});
        return color.has_value();
    }

    // True even when no colour is open, so a stray closing tag is swallowed rather than shown.
    bool Pop() {
        if (!_spans.empty()) _spans.pop_back();
        return true;
    }

    std::vector<Span> _spans;
    bool _isUntinted = false;
};

/// The characters with their colours, and their advances at the style's full size.
std::vector<PlacedGlyph> ReadCharacters(std::string_view text, const TextStyle& style) {
    const std::u32string characters = ToUtf32(text);
    Font& font = Font::Of(style.face);
    Markup markup;
    std::vector<PlacedGlyph> glyphs;
    glyphs.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size();) {
        if (const std::size_t length = style.markup ? markup.Read(std::u32string_view(characters).substr(i)) : 0) {
            i += length;
            continue;
        }
        const char32_t character = characters[i++];
        // Other control characters are dropped, but line feeds stay as glyphs because CutToRoom
        // still looks for them.
        if (character < U' ' && character != U'\n') continue;
        const float width = style.fixedCells ? 1 : font.Advance(character);
        markup.Apply(glyphs.emplace_back(
            PlacedGlyph{.character = character, .advance = width * style.fontSize + style.letterSpacing}));
    }
    return glyphs;
}

/// Widths stay at the full size; `share` of that size is what has to fit.
std::vector<BrokenLine> BreakLines(std::span<const PlacedGlyph> glyphs, const TextStyle& style, float share) {
    const bool wraps = style.wrap && style.maxWidth > 0;
    // The room grows instead of the glyphs shrinking: a width of 200 at a share of 0.5 gives about
    // 400 at full size.
    const float room = wraps ? style.maxWidth * kFitTolerance / share : std::numeric_limits<float>::max();
    std::vector<BrokenLine> lines;
    while (!glyphs.empty())
        lines.push_back(TakeLine(glyphs, room, style.fixedCells ? LineBreaking::kAnywhere : LineBreaking::kJapanese));
    return lines;
}

// Three lines at size 40 and line height 1.3 are 40 * (1 + 1.3 * 2) = 144 high, before the share
// is applied.
Vec2 Measure(const std::vector<BrokenLine>& lines, const TextStyle& style, float share) {
    if (lines.empty()) return {0, 0};
    const float width = std::ranges::max(lines, {}, &BrokenLine::width).width;
    return Vec2(width, style.fontSize * (1 + style.lineHeight * (lines.size() - 1))) * share;
}

bool Fits(Vec2 size, const TextStyle& style) {
    return (style.maxWidth <= 0 || size.x <= style.maxWidth * kFitTolerance) &&
           (style.maxHeight <= 0 || size.y <= style.maxHeight * kFitTolerance);
}

/// Cuts the lines to the room, the last one shown ending in an ellipsis. The glyphs of the lines that end in one are
/// kept in `cuts`.
void CutToRoom(std::vector<BrokenLine>& lines, std::vector<std::vector<PlacedGlyph>>& cuts, const TextStyle& style,
               float share) {
    bool isShortened = false;
    if (style.maxHeight > 0) {
        // Solves the height in Measure for the number of lines. For a height of 100, size 40 and a
        // share of 0.6 it gives about 3.4, so 3 lines are kept. At least one stays, however low
        // the room.
        const float fitting = (style.maxHeight * kFitTolerance / (style.fontSize * share) - 1) / style.lineHeight + 1;
        const auto kept = static_cast<size_t>(std::max(1.0f, fitting));
        isShortened = lines.size() > kept;
        if (isShortened) lines.resize(kept);
    }
    const float room = style.maxWidth > 0 ? style.maxWidth * kFitTolerance / share : std::numeric_limits<float>::max();
    const float ellipsis =
        (style.fixedCells ? 1 : Font::Of(style.face).Advance(kEllipsis)) * style.fontSize + style.letterSpacing;
    cuts.reserve(lines.size());
    for (size_t index = 0; index < lines.size(); ++index) {
        BrokenLine& line = lines[index];
        const bool isLast = index + 1 == lines.size();
        // A line that fits is left alone, unless it is the last one and lines after it were
        // dropped: then it needs the mark to show that text is missing.
        if (line.width <= room && !(isLast && isShortened)) continue;
        std::vector<PlacedGlyph>& glyphs = cuts.emplace_back(line.glyphs.begin(), line.glyphs.end());
        float width = 0;
        for (const PlacedGlyph& glyph : glyphs) width += glyph.advance;
        // Makes space for the ellipsis, and takes off a closing line feed so that the mark follows
        // a visible character. When nothing is left, the ellipsis stands alone, even if it is
        // wider than the room.
        while (!glyphs.empty() && (width + ellipsis > room || glyphs.back().character == U'\n')) {
            width -= glyphs.back().advance;
            glyphs.pop_back();
        }
        // Copying the last glyph left gives the ellipsis that glyph's colour and tint.
        PlacedGlyph mark = glyphs.empty() ? PlacedGlyph{} : glyphs.back();
        mark.character = kEllipsis;
        mark.advance = ellipsis;
        glyphs.push_back(mark);
        // The line views `glyphs`, so it is set only after the last push_back, which may move the
        // buffer.
        line = {glyphs, width + ellipsis};
    }
}

/// 0 for left and top, a half for the middle, 1 for right and bottom.
template <class Alignment>
float ShareOfSlack(Alignment alignment) {
    // Relies on the enumerators of TextAlign and TextAnchor keeping their order, with values 0, 1
    // and 2.
    return static_cast<int>(alignment) * 0.5f;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style)
    : _fontSize(style.fontSize), _face(style.face), _align(style.align) {
    if (text.empty()) return;
    const std::vector<PlacedGlyph> characters = ReadCharacters(text, style);
    float share = 1;
    std::vector<BrokenLine> lines = BreakLines(characters, style, share);
    // Lines are broken anew for each share, because smaller characters let more of them stand on a
    // line.
    while (style.shrinkToFit && share > kSmallestShare && !Fits(Measure(lines, style, share), style)) {
        share *= kShrinkStep;
        lines = BreakLines(characters, style, share);
    }
    // Its room is the text's frame, which another's text, such as a name that the server sent, must not leave either.
    std::vector<std::vector<PlacedGlyph>> cuts;
    if (style.shrinkToFit && !Fits(Measure(lines, style, share), style)) {
        // Shrinking went below this share without success, so the size goes back up to it. The
        // lines must then be broken again before they are cut.
        share = std::max(share, kCutShare);
        lines = BreakLines(characters, style, share);
        CutToRoom(lines, cuts, style, share);
    }
    _size = Measure(lines, style, share);
    _fontSize *= share;

    _glyphs.reserve(characters.size());
    for (const BrokenLine& line : lines) {
        // Y points up and the block's top is 0, so baselines are negative. At size 40 and line
        // height 1.3 each one lies 52 below the last.
        Vec2 pen((_size.x - line.width * share) * ShareOfSlack(_align),
                 -_fontSize * (Font::kAscent + style.lineHeight * _lineCount));
        for (PlacedGlyph glyph : line.glyphs) {
            glyph.advance *= share;
            glyph.pen = pen;
            glyph.line = _lineCount;
            // Centres the character in its cell: one that is half a font size wide moves 10 to the
            // right at size 40. Only the glyph's own pen moves, so the next cell still starts
            // where it should.
            if (style.fixedCells) glyph.pen.x += (1 - Font::Of(_face).Advance(glyph.character)) * _fontSize / 2;
            pen.x += glyph.advance;
            _glyphs.push_back(glyph);
        }
        ++_lineCount;
    }
}

// The slack may be negative: in a box without size, a centred block 100 wide starts 50 to the left
// of the point. The anchor's share is reversed because y points up, so kTop leaves all the slack
// below.
Rect TextLayout::Place(const Rect& box, TextAnchor anchor) const {
    return {box.x + (box.width - _size.x) * ShareOfSlack(_align),
            box.y + (box.height - _size.y) * (1 - ShareOfSlack(anchor)), _size.x, _size.y};
}

}  // namespace veltrune
