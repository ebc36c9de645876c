/*
 * Decodes UTF-8 text to code points and tests them against tables of inclusive ranges, for blank
 * checks and name filtering. The markup and line-break helpers are plain substring replacements.
 */
#include "framework/string_extension.h"

#include <algorithm>
#include <span>

#include "engine/base/text.h"

namespace veltrune {
namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

constexpr CodeRange kWhiteSpace[] = {{0x09, 0x0d},     {0x20, 0x20},     {0x85, 0x85},     {0xa0, 0xa0},
                                     {0x1680, 0x1680}, {0x2000, 0x200a}, {0x2028, 0x2029}, {0x202f, 0x202f},
                                     {0x205f, 0x205f}, {0x3000, 0x3000}};

constexpr CodeRange kNameCharacters[] = {
    {0x0000, 0x02af},    // Latin
    {0x2200, 0x22ff},    // mathematical operators
    {0x2605, 0x2606},    // stars
    {0x3001, 0x30ff},    // punctuation and kana
    {0x31f0, 0x31ff},    // small katakana
    {0x3400, 0x9fff},    // kanji
    {0xf900, 0xfaff},    // compatibility kanji
    {0xff00, 0xffef},    // half-width and full-width forms
    {0x1b000, 0x1b0ff},  // archaic kana
    {0x20000, 0x2fa1f},  // rare kanji
};

bool IsIn(std::span<const CodeRange> ranges, char32_t point) {
    return std::ranges::any_of(ranges, [=](CodeRange range) { return point >= range.first && point <= range.last; });
}

}  // namespace

std::string StringExtension::ReplaceNewLine(std::string_view text) { return ReplaceAll(text, "#n", "\n"); }

// Empty text counts as blank, because all_of is true when there is nothing to test.
bool StringExtension::IsNullOrWhiteSpace(std::string_view text) {
    return std::ranges::all_of(ToUtf32(text), [](char32_t point) { return IsIn(kWhiteSpace, point); });
}

std::string TextUtils::EscapeEmoji(std::string_view input) {
    std::string kept;
    for (const std::string& element : Graphemes(input)) {
        const std::u32string points = ToUtf32(element);
        // A digit lies in the Latin range, so a keycap emoji, which is a digit followed by
        // combining points, has to be caught by its length. A lone "7" stays.
        const bool isKeycap = points.size() > 1 && points[0] >= U'0' && points[0] <= U'9';
        // The first point decides for the whole grapheme, so joined emoji go as one piece.
        if (!isKeycap && IsIn(kNameCharacters, points[0])) kept += element;
    }
    return kept;
}

std::string TextUtils::RemoveBBCode(std::string_view text) {
    // "[/" must go first, or the slash would be left behind. "[b]Hi[/b]" becomes "bHib".
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "[/", ""), "[", ""), "]", "");
}

}  // namespace veltrune
