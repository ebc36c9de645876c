/*
 * Splits, joins and trims text, and converts between UTF-8, UTF-16 and UTF-32. Decoding goes
 * through `FirstPoint`, which `ToUtf32` repeats over the text, and UTF-16 and graphemes are built
 * from that result. Encoding to UTF-8 goes through `Append`. Malformed input doesn't stop a
 * conversion: U+FFFD takes its place. The case functions and `Trim` deal with ASCII alone.
 */
#include "engine/base/text.h"

#include <utf8proc.h>

#include <algorithm>

namespace veltrune {
namespace {

constexpr char32_t kReplacement = 0xfffd;
constexpr char32_t kFirstAstral = 0x10000;
constexpr char16_t kHighSurrogate = 0xd800;
constexpr char16_t kLowSurrogate = 0xdc00;

// The top six bits tell the two kinds of surrogate apart, and the lower ten carry data: 0xd83d &
// 0xfc00 is 0xd800, a high one.
bool IsSurrogate(char16_t unit, char16_t kind) { return (unit & 0xfc00) == kind; }

void Append(std::string& text, char32_t point) {
    utf8proc_uint8_t bytes[4];
    const auto length = utf8proc_encode_char(utf8proc_codepoint_valid(point) ? point : kReplacement, bytes);
    text.append(reinterpret_cast<const char*>(bytes), length);
}

std::string ShiftLetters(std::string_view text, char from, char to) {
    std::string result(text);
    for (char& letter : result) {
        // Bytes of multi-byte characters lie outside both ASCII letter ranges, so UTF-8 text stays
        // intact.
        if (letter >= from && letter < from + 26) letter += to - from;
    }
    return result;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at 0 for ever, so it yields the whole text as one piece.
    // Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty
    // piece.
    for (size_t at; !separator.empty() && (at = text.find(separator)) != text.npos;) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> Split(std::string_view text, char separator) { return Split(text, {&separator, 1}); }

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string result;
    for (const std::string& piece : pieces) {
        // Compares addresses, not contents, so a later piece equal to the first still gets its
        // separator.
        if (&piece != &pieces.front()) result += separator;
        result += piece;
    }
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // Inserted text is not searched again, so `to` may contain `from`. An empty `from` changes
    // nothing.
    return Join(Split(text, from), to);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == text.npos) return text.substr(0, 0);
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string ToLower(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }

std::string ToUpper(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

std::string Grouped(int64_t number) {
    std::string digits = std::to_string(number);
    const int first = number < 0 ? 1 : 0;
    // Works from the right, so an insertion doesn't move the places still to come: -1234567 gets
    // commas at 5 and then 2, giving -1,234,567. Stopping at `first` keeps -123 from becoming
    // -,123.
    for (int at = static_cast<int>(digits.size()) - 3; at > first; at -= 3) digits.insert(at, ",");
    return digits;
}

std::optional<Utf8Point> FirstPoint(std::string_view text) {
    if (text.empty()) return std::nullopt;
    utf8proc_int32_t point = 0;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto length = utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size()), &point);
    if (length <= 0) return std::nullopt;
    return Utf8Point{static_cast<char32_t>(point), static_cast<size_t>(length)};
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string points;
    while (!text.empty()) {
        const std::optional<Utf8Point> first = FirstPoint(text);
        points += first ? first->point : kReplacement;
        // Skipping a single byte after a failure keeps the loop moving and lets decoding resume at
        // the next valid character.
        text.remove_prefix(first ? first->length : 1);
    }
    return points;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (const char32_t point : ToUtf32(text)) {
        if (point < kFirstAstral) {
            units += static_cast<char16_t>(point);
            continue;
        }
        // Code points from U+10000 on take two units: U+1F600 leaves 0xf600, whose upper bits 0x3d
        // give 0xd83d and whose lower ten, 0x200, give 0xde00.
        units += static_cast<char16_t>(kHighSurrogate + ((point - kFirstAstral) >> 10));
        units += static_cast<char16_t>(kLowSurrogate + (point & 0x3ff));
    }
    return units;
}

std::string ToUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t point : text) Append(result, point);
    return result;
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
        // A surrogate without its partner stays as it is here, and `Append` then writes U+FFFD for
        // it. For a pair, `++i` below uses up the second unit.
        if (IsSurrogate(text[i], kHighSurrogate) && i + 1 < text.size() && IsSurrogate(text[i + 1], kLowSurrogate)) {
            point = kFirstAstral + ((point - kHighSurrogate) << 10) + (text[++i] - kLowSurrogate);
        }
        Append(result, point);
    }
    return result;
}

int Utf16Length(std::string_view text) { return static_cast<int>(ToUtf16(text).size()); }

std::vector<std::string> Graphemes(std::string_view text) {
    std::vector<std::string> graphemes;
    utf8proc_int32_t state = 0;
    char32_t previous = 0;
    for (const char32_t point : ToUtf32(text)) {
        // The first point opens a cluster without asking the library, so the initial `previous` is
        // never compared. `state` must last through the whole text, because some breaks depend on
        // more than the two neighbouring points.
        if (graphemes.empty() || utf8proc_grapheme_break_stateful(previous, point, &state)) graphemes.emplace_back();
        Append(graphemes.back(), point);
        previous = point;
    }
    return graphemes;
}

}  // namespace veltrune
