#include "engine/draw/text_layout.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "engine/base/text.h"
#include "engine/draw/font.h"

namespace veltrune {
namespace {

constexpr std::u32string_view kNeverStartsLine =
    U"、。，．・：；？！ー〜～…）」』】〕〉》］｝々ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵ"
    U"ㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"｡､｣,.:;?!)]}%％";
constexpr std::u32string_view kNeverEndsLine = U"（「『【〔〈《［｛｢([{";
/// Marks that may stand past the end of a full line rather than begin the next one alone.
constexpr std::u32string_view kHanging = U"、。，．）」』】〕〉》］｝｡､｣,.)]}";
constexpr std::size_t kMostHanging = 2;
/// A break between words is taken over a closer one inside a word while the line stays at least this full.
constexpr float kFullEnough = 0.5f;
constexpr float kShrinkStep = 0.96f;
constexpr float kSmallestShare = 0.3f;
/// A box sized to its text must not wrap it because of rounding.
constexpr float kFitTolerance = 1.001f;

std::optional<Color> ParseHexColor(std::u32string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    const std::string text = ToUtf8(digits);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return digits.size() == 6 ? Color::Hex(value) : Color::Hex(value >> 8).WithAlpha((value & 0xff) / 255.0f);
}

/// Follows the colour tags of a text.
class Markup {
public:
    /// The length of the tag that `text` begins with, or 0 when it begins with none.
    std::size_t Read(std::u32string_view text) {
        if (text[0] != U'[' && text[0] != U'<') return 0;
        const std::size_t end = text.find(text[0] == U'[' ? U']' : U'>');
        if (end == text.npos) return 0;
        const std::u32string_view tag = text.substr(1, end - 1);
        return (text[0] == U'[' ? ReadBracket(tag) : ReadAngle(tag)) ? end + 1 : 0;
    }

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

    bool ReadBracket(std::u32string_view tag) {
        if (tag == U"-") return Pop();
        if (tag != U"c" && tag != U"/c") return Push(tag, true);
        _isUntinted = tag == U"c";
        return true;
    }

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
        if (character < U' ' && character != U'\n') continue;
        const float width = style.fixedCells ? 1 : font.Advance(character);
        markup.Apply(glyphs.emplace_back(
            PlacedGlyph{.character = character, .advance = width * style.fontSize + style.letterSpacing}));
    }
    return glyphs;
}

bool IsInWord(char32_t character) { return character > U' ' && character < 0x250; }

bool IsIn(std::u32string_view set, char32_t character) { return set.find(character) != set.npos; }

enum class Script : std::uint8_t { kOther, kLatin, kHiragana, kKatakana, kKanji };

Script ScriptOf(char32_t character) {
    if (IsInWord(character) || (character >= U'０' && character <= U'ｚ')) return Script::kLatin;
    if (character >= U'ぁ' && character <= U'ゟ') return Script::kHiragana;
    if ((character >= U'゠' && character <= U'ヿ') || (character >= U'ㇰ' && character <= U'ㇿ'))
        return Script::kKatakana;
    if ((character >= 0x4e00 && character <= 0x9fff) || (character >= 0x3400 && character <= 0x4dbf) ||
        character == U'々')
        return Script::kKanji;
    return Script::kOther;
}

enum class Break : std::uint8_t { kNever, kInWord, kBetweenWords };

Break BreakBetween(char32_t before, char32_t after) {
    if ((IsInWord(before) && IsInWord(after)) || IsIn(kNeverStartsLine, after) || IsIn(kNeverEndsLine, before))
        return Break::kNever;
    if (before == U' ' || before == U'　' || IsIn(kNeverStartsLine, before) || IsIn(kNeverEndsLine, after))
        return Break::kBetweenWords;
    const Script left = ScriptOf(before);
    const Script right = ScriptOf(after);
    // Kana after a kanji mostly ends the same word, as in 倒した.
    if (left == right || (left == Script::kKanji && right == Script::kHiragana)) return Break::kInWord;
    return Break::kBetweenWords;
}

struct Line {
    std::span<const PlacedGlyph> glyphs;
    /// Marks hanging past the end are left out, so that they neither widen the block nor shift the line.
    float width = 0;
};

/// How many glyphs from `at` may hang past the room so that the line can end after them.
std::size_t HangingAt(std::span<const PlacedGlyph> rest, std::size_t at) {
    std::size_t end = at;
    while (end < rest.size() && end - at < kMostHanging && IsIn(kHanging, rest[end].character)) ++end;
    const bool endsThere = end == rest.size() || rest[end].character == U'\n' ||
                           BreakBetween(rest[end - 1].character, rest[end].character) != Break::kNever;
    return end > at && endsThere ? end - at : 0;
}

/// Takes one line off the front of `rest`.
Line TakeLine(std::span<const PlacedGlyph>& rest, float room, bool breaksAnywhere) {
    Line line;
    Line lastBreak;
    Line lastWordBreak;
    std::size_t count = 0;
    for (; count < rest.size() && rest[count].character != U'\n'; ++count) {
        line.glyphs = rest.first(count);
        const Break kind = count == 0       ? Break::kNever
                           : breaksAnywhere ? Break::kBetweenWords
                                            : BreakBetween(rest[count - 1].character, rest[count].character);
        if (kind != Break::kNever) lastBreak = line;
        if (kind == Break::kBetweenWords) lastWordBreak = line;
        if (count > 0 && line.width + rest[count].advance > room) {
            const std::size_t hanging = breaksAnywhere ? 0 : HangingAt(rest, count);
            if (hanging > 0) {
                line.glyphs = rest.first(count + hanging);
            } else if (!lastWordBreak.glyphs.empty() && lastWordBreak.width >= room * kFullEnough) {
                line = lastWordBreak;
            } else if (!lastBreak.glyphs.empty()) {
                line = lastBreak;
            }
            rest = rest.subspan(line.glyphs.size());
            if (!rest.empty() && rest[0].character == U'\n')
                rest = rest.subspan(1);
            else if (!breaksAnywhere && rest.size() > 1 && rest[0].character == U' ')
                rest = rest.subspan(1);
            return line;
        }
        line.width += rest[count].advance;
    }
    line.glyphs = rest.first(count);
    rest = rest.subspan(std::min(count + 1, rest.size()));
    return line;
}

/// Widths stay at the full size; `share` of that size is what has to fit.
std::vector<Line> BreakLines(std::span<const PlacedGlyph> glyphs, const TextStyle& style, float share) {
    const bool wraps = style.wrap && style.maxWidth > 0;
    const float room = wraps ? style.maxWidth * kFitTolerance / share : std::numeric_limits<float>::max();
    std::vector<Line> lines;
    while (!glyphs.empty()) lines.push_back(TakeLine(glyphs, room, style.fixedCells));
    return lines;
}

Vec2 Measure(const std::vector<Line>& lines, const TextStyle& style, float share) {
    if (lines.empty()) return {0, 0};
    const float width = std::ranges::max(lines, {}, &Line::width).width;
    return Vec2(width, style.fontSize * (1 + style.lineHeight * (lines.size() - 1))) * share;
}

bool Fits(Vec2 size, const TextStyle& style) {
    return (style.maxWidth <= 0 || size.x <= style.maxWidth * kFitTolerance) &&
           (style.maxHeight <= 0 || size.y <= style.maxHeight * kFitTolerance);
}

/// 0 for left and top, a half for the middle, 1 for right and bottom.
template <class Alignment>
float ShareOfSlack(Alignment alignment) {
    return static_cast<int>(alignment) * 0.5f;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style)
    : _fontSize(style.fontSize), _face(style.face), _align(style.align) {
    if (text.empty()) return;
    const std::vector<PlacedGlyph> characters = ReadCharacters(text, style);
    float share = 1;
    std::vector<Line> lines = BreakLines(characters, style, share);
    while (style.shrinkToFit && share > kSmallestShare && !Fits(Measure(lines, style, share), style)) {
        share *= kShrinkStep;
        lines = BreakLines(characters, style, share);
    }
    _size = Measure(lines, style, share);
    _fontSize *= share;

    _glyphs.reserve(characters.size());
    for (const Line& line : lines) {
        Vec2 pen((_size.x - line.width * share) * ShareOfSlack(_align),
                 -_fontSize * (Font::kAscent + style.lineHeight * _lineCount));
        for (PlacedGlyph glyph : line.glyphs) {
            glyph.advance *= share;
            glyph.pen = pen;
            glyph.line = _lineCount;
            if (style.fixedCells) glyph.pen.x += (1 - Font::Of(_face).Advance(glyph.character)) * _fontSize / 2;
            pen.x += glyph.advance;
            _glyphs.push_back(glyph);
        }
        ++_lineCount;
    }
}

std::string BreakIntoColumns(std::string_view text, int columns) {
    std::vector<PlacedGlyph> glyphs;
    for (const char32_t character : ToUtf32(text)) glyphs.push_back({.character = character, .advance = 1});
    std::span<const PlacedGlyph> rest = glyphs;
    std::u32string broken;
    while (!rest.empty()) {
        for (const PlacedGlyph& glyph : TakeLine(rest, static_cast<float>(columns), false).glyphs)
            broken += glyph.character;
        if (!rest.empty()) broken += U'\n';
    }
    if (!glyphs.empty() && glyphs.back().character == U'\n') broken += U'\n';
    return ToUtf8(broken);
}

Rect TextLayout::Place(const Rect& box, TextAnchor anchor) const {
    return {box.x + (box.width - _size.x) * ShareOfSlack(_align),
            box.y + (box.height - _size.y) * (1 - ShareOfSlack(anchor)), _size.x, _size.y};
}

}  // namespace veltrune
