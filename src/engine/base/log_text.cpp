#include "engine/base/log_text.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

namespace veltrune {
namespace {

/// The code point that starts `text` and its length in bytes; nothing for a byte that starts no UTF-8 sequence.
std::optional<std::pair<char32_t, size_t>> Decode(std::string_view text) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return std::pair<char32_t, size_t>{lead, 1};
    const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || text.size() < length) return std::nullopt;
    char32_t point = lead & (0x7f >> length);
    for (size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xc0) != 0x80) return std::nullopt;
        point = (point << 6) | (byte(at) & 0x3f);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10ffff || (point >= 0xd800 && point < 0xe000)) return std::nullopt;
    return std::pair<char32_t, size_t>{point, length};
}

/// Characters that a terminal acts on, that break a line, or that are not seen but change how the rest reads.
bool IsHidden(char32_t c) {
    constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x00, 0x1f},     {0x7f, 0x9f},     {0xad, 0xad},     {0x34f, 0x34f},   {0x61c, 0x61c},     {0x115f, 0x1160},
        {0x17b4, 0x17b5}, {0x180b, 0x180f}, {0x200b, 0x200f}, {0x2028, 0x202e}, {0x2060, 0x206f},   {0x3164, 0x3164},
        {0xfe00, 0xfe0f}, {0xfeff, 0xfeff}, {0xffa0, 0xffa0}, {0xfff0, 0xfffb}, {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff}};
    for (const auto& [first, last] : kRanges) {
        if (c >= first && c <= last) return true;
    }
    return false;
}

std::string Escaped(std::string_view text, size_t most, bool isQuoted) {
    std::string shown;
    size_t characters = 0;
    size_t at = 0;
    for (; at < text.size() && characters < most; ++characters) {
        const auto decoded = Decode(text.substr(at));
        if (!decoded) {
            shown += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        const auto [point, length] = *decoded;
        if (point == U'\\' || (isQuoted && point == U'"')) {
            shown += '\\';
            shown += static_cast<char>(point);
        } else if (IsHidden(point)) {
            shown += point < 0x100 ? fmt::format("\\x{:02x}", static_cast<uint32_t>(point))
                                   : fmt::format("\\u{:04x}", static_cast<uint32_t>(point));
        } else {
            shown += text.substr(at, length);
        }
        at += length;
    }
    if (at < text.size()) shown += fmt::format("...({} bytes)", text.size());
    return shown;
}

}  // namespace

std::string Plain(std::string_view text, size_t most) { return Escaped(text, most, false); }

std::string Quoted(std::string_view text, size_t most) { return "\"" + Escaped(text, most, true) + "\""; }

}  // namespace veltrune
