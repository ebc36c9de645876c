#include "engine/base/unicode.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/base/text.h"

namespace veltrune {

bool IsHiddenCharacter(char32_t point) {
    if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(point))) return true;
    // Variation selectors choose how the character before them is drawn (an emoji's colour, a kanji's form in a
    // person's name) and cannot make it read as another.
    if ((point >= 0xfe00 && point <= 0xfe0f) || (point >= 0xe0100 && point <= 0xe01ef)) return false;
    const utf8proc_property_t* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(point));
    switch (property->category) {
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP: return true;
        default: return property->ignorable;
    }
}

std::string Folded(std::string_view text) {
    utf8proc_uint8_t* mapped = nullptr;
    const auto length = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()), &mapped,
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPAT | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
    // Text that is not UTF-8 is compared as it is.
    if (length < 0) return ToLower(text);
    return {reinterpret_cast<const char*>(mapped), static_cast<size_t>(length)};
}

bool HasHiddenCharacter(std::string_view text) { return std::ranges::any_of(ToUtf32(text), IsHiddenCharacter); }

bool IsSpaceCharacter(char32_t point) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(point)) == UTF8PROC_CATEGORY_ZS;
}

}  // namespace veltrune
