#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltrune {

struct FormatError : std::runtime_error {
    using runtime_error::runtime_error;
};

/// Keeps empty pieces: "" gives one piece and "a:" two.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string_view Trim(std::string_view text);
/// ASCII letters only.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
inline bool Contains(std::string_view text, std::string_view piece) { return text.find(piece) != text.npos; }

/// 1234567 as "1,234,567".
std::string Grouped(int64_t number);

/// The number that the whole text spells, whatever the locale; nothing if it spells none or `T` cannot hold it.
template <class T = int>
std::optional<T> TryParse(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// As TryParse, but throws FormatError.
template <class T = int>
T Parse(std::string_view text) {
    if (const std::optional<T> value = TryParse<T>(text)) return *value;
    throw FormatError("not a number: \"" + std::string(text) + "\"");
}

// Strings are UTF-8. Lengths that a player can see are counted in code points, UTF-16 units or graphemes, never bytes.
// An invalid sequence becomes U+FFFD.
std::u32string ToUtf32(std::string_view text);
/// The code point that starts the text, and its length in bytes; nothing where the first byte starts no valid sequence.
struct Utf8Point {
    char32_t point;
    size_t length;
};
std::optional<Utf8Point> FirstPoint(std::string_view text);
std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u32string_view text);
std::string ToUtf8(std::u16string_view text);
int Utf16Length(std::string_view text);
/// The characters as a reader sees them: a letter with its marks is one.
std::vector<std::string> Graphemes(std::string_view text);

}  // namespace veltrune
