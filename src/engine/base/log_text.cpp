#include "engine/base/log_text.h"

#include <fmt/format.h>

#include <optional>

#include "engine/base/text.h"
#include "engine/base/unicode.h"

namespace veltrune {
namespace {

/// A hidden character as its code: two hex digits below U+0100, four up to U+FFFF and eight above, so that no escape
/// reads as a shorter one followed by a digit.
std::string Escape(char32_t point) {
    const auto code = static_cast<uint32_t>(point);
    if (code < 0x100) return fmt::format("\\x{:02x}", code);
    if (code < 0x10000) return fmt::format("\\u{:04x}", code);
    return fmt::format("\\U{:08x}", code);
}

/// Shows nothing of its own, yet a name may hold it, so that two names that read alike would log alike.
bool IsVariationSelector(char32_t point) {
    return (point >= 0xFE00 && point <= 0xFE0F) || (point >= 0xE0100 && point <= 0xE01EF);
}

std::string Escaped(std::string_view text, size_t most, bool isQuoted) {
    std::string shown;
    size_t characters = 0;
    size_t at = 0;
    for (; at < text.size() && characters < most; ++characters) {
        const std::optional<Utf8Point> first = FirstPoint(text.substr(at));
        if (!first) {
            shown += Escape(static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (first->point == U'\\' || (isQuoted && first->point == U'"')) {
            shown += '\\';
            shown += static_cast<char>(first->point);
        } else if (IsHiddenCharacter(first->point) || IsVariationSelector(first->point)) {
            shown += Escape(first->point);
        } else {
            shown += text.substr(at, first->length);
        }
        at += first->length;
    }
    if (at < text.size()) shown += fmt::format("...({} bytes)", text.size());
    return shown;
}

}  // namespace

std::string Plain(std::string_view text, size_t most) { return Escaped(text, most, false); }

std::string Quoted(std::string_view text, size_t most) { return "\"" + Escaped(text, most, true) + "\""; }

}  // namespace veltrune
