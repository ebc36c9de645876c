#include "engine/draw/line_breaks.h"

#include <algorithm>

#include "engine/base/text.h"

namespace veltrune {
namespace {

constexpr std::u32string_view kNeverStartsLine =
    U"、。，．・：；？！ー〜～…）」』】〕〉》］｝々ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵ"
    U"ㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"｡､｣,.:;?!)]}%％";
constexpr std::u32string_view kNeverEndsLine = U"（「『【〔〈《［｛｢([{";
/// Marks after which a phrase ends; small kana and the long mark end no word.
constexpr std::u32string_view kEndsPhrase = U"、。，．・：；？！〜～…）」』】〕〉》］｝｡､｣,.:;?!)]}%％";
/// Marks that may stand past the end of a full line rather than begin the next one alone.
constexpr std::u32string_view kHanging = U"、。，．）」』】〕〉》］｝｡､｣,.)]}";
constexpr std::size_t kMostHanging = 2;
/// A break between words is taken over a closer one inside a word while the line stays at least this full.
constexpr float kFullEnough = 0.5f;
/// A keyword such as 【ディフェンス:1】 stays whole while it fits on a line, however short the line before it.
constexpr char32_t kOpensKeyword = U'【';
constexpr char32_t kClosesKeyword = U'】';

bool IsInWord(char32_t character) { return character > U' ' && character < 0x250; }

bool IsIn(std::u32string_view set, char32_t character) { return set.find(character) != set.npos; }

bool IsDigit(char32_t character) {
    return (character >= U'0' && character <= U'9') || (character >= U'０' && character <= U'９');
}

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
    if (before == U' ' || before == U'　' || IsIn(kEndsPhrase, before) || IsIn(kNeverEndsLine, after))
        return Break::kBetweenWords;
    const Script left = ScriptOf(before);
    const Script right = ScriptOf(after);
    // Kana after a kanji mostly ends the same word, as in 倒した, and a number goes with its counter, as in 1体 or 2つ.
    const bool isCounted = IsDigit(before) && (right == Script::kKanji || right == Script::kHiragana);
    if (left == right || (left == Script::kKanji && right == Script::kHiragana) || isCounted) return Break::kInWord;
    return Break::kBetweenWords;
}

/// How many glyphs from `at` may hang past the room so that the line can end after them.
std::size_t HangingAt(std::span<const PlacedGlyph> rest, std::size_t at) {
    std::size_t end = at;
    while (end < rest.size() && end - at < kMostHanging && IsIn(kHanging, rest[end].character)) ++end;
    const bool endsThere = end == rest.size() || rest[end].character == U'\n' ||
                           BreakBetween(rest[end - 1].character, rest[end].character) != Break::kNever;
    return end > at && endsThere ? end - at : 0;
}

/// The index of the mark that closes the keyword opening at `at`, when the keyword is no wider than `room`; else 0.
std::size_t KeptKeywordEnd(std::span<const PlacedGlyph> rest, std::size_t at, float room) {
    float width = 0;
    for (std::size_t end = at; end < rest.size() && rest[end].character != U'\n'; ++end) {
        width += rest[end].advance;
        if (width > room) return 0;
        if (end > at && rest[end].character == kClosesKeyword) return end;
    }
    return 0;
}

}  // namespace

bool MayBreakBetween(char32_t before, char32_t after) { return BreakBetween(before, after) != Break::kNever; }

BrokenLine TakeLine(std::span<const PlacedGlyph>& rest, float room, LineBreaking breaking) {
    const bool breaksAnywhere = breaking == LineBreaking::kAnywhere;
    BrokenLine line;
    BrokenLine lastBreak;
    BrokenLine lastWordBreak;
    // No break is taken inside the kept keyword that spans `keywordStart` to `keywordEnd`.
    std::size_t keywordStart = 0;
    std::size_t keywordEnd = 0;
    const auto isInKeyword = [&](std::size_t at) { return at > keywordStart && at <= keywordEnd; };
    std::size_t count = 0;
    for (; count < rest.size() && rest[count].character != U'\n'; ++count) {
        line.glyphs = rest.first(count);
        if (!breaksAnywhere && rest[count].character == kOpensKeyword && !isInKeyword(count)) {
            if (const std::size_t end = KeptKeywordEnd(rest, count, room); end > 0) {
                keywordStart = count;
                keywordEnd = end;
            }
        }
        Break kind = Break::kNever;
        if (count > 0 && !isInKeyword(count))
            kind =
                breaksAnywhere ? Break::kBetweenWords : BreakBetween(rest[count - 1].character, rest[count].character);
        if (kind != Break::kNever) lastBreak = line;
        if (kind == Break::kBetweenWords) lastWordBreak = line;
        if (count > 0 && line.width + rest[count].advance > room) {
            std::size_t hanging = breaking == LineBreaking::kJapanese ? HangingAt(rest, count) : 0;
            if (isInKeyword(count + hanging)) hanging = 0;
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

std::string BreakIntoColumns(std::string_view text, int columns, LineBreaking breaking) {
    std::vector<PlacedGlyph> glyphs;
    for (const char32_t character : ToUtf32(text)) glyphs.push_back({.character = character, .advance = 1});
    std::span<const PlacedGlyph> rest = glyphs;
    std::u32string broken;
    while (!rest.empty()) {
        for (const PlacedGlyph& glyph : TakeLine(rest, static_cast<float>(columns), breaking).glyphs)
            broken += glyph.character;
        if (!rest.empty()) broken += U'\n';
    }
    if (!glyphs.empty() && glyphs.back().character == U'\n') broken += U'\n';
    return ToUtf8(broken);
}

std::string BreakIntoColumns(std::string_view text, int columns) {
    return BreakIntoColumns(text, columns, LineBreaking::kJapanese);
}

}  // namespace veltrune
