#include "engine/base/unicode.h"

#include <unicode/uspoof.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace veltrune {
namespace {

/// Marks on one letter past these pile up over the lines above and below it: no language needs more.
constexpr int kMostMarksOnALetter = 2;

/// The text in its composed form, where a letter and its accent that have one code point together take it.
std::string Composed(std::string_view text) {
    utf8proc_uint8_t* mapped = nullptr;
    const auto length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                     &mapped, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
    if (length < 0) return std::string(text);
    return {reinterpret_cast<const char*>(mapped), static_cast<size_t>(length)};
}

/// Tells letters apart as a reader does. It only reads its tables once made, so one serves every thread; it is never
/// closed, since a thread may still be checking a name while the process ends.
USpoofChecker* Lookalikes() {
    static USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        if (U_SUCCESS(status)) return opened;
        Log::Error("Names are checked without the lookalike tables: {}", u_errorName(status));
        return static_cast<USpoofChecker*>(nullptr);
    }();
    return checker;
}

}  // namespace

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
        case UTF8PROC_CATEGORY_ZP:
        // Private and unassigned characters have no face of their own: each font draws them as it likes, or not at all.
        case UTF8PROC_CATEGORY_CO:
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_CS: return true;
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

std::string Lookalike(std::string_view text) {
    USpoofChecker* checker = Lookalikes();
    if (!checker) return std::string(text);
    std::vector<char> shown(text.size() * 2 + 16);
    for (int tries = 0; tries < 2; ++tries) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = uspoof_getSkeletonUTF8(checker, 0, text.data(), static_cast<int32_t>(text.size()),
                                                      shown.data(), static_cast<int32_t>(shown.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            shown.resize(static_cast<size_t>(length) + 1);
            continue;
        }
        // Text that is not UTF-8 reads as it is.
        if (U_FAILURE(status)) return std::string(text);
        return {shown.data(), static_cast<size_t>(length)};
    }
    return std::string(text);
}

bool IsMarkCharacter(char32_t point) {
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(point));
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME;
}

bool HasHiddenCharacter(std::string_view text) {
    if (std::ranges::any_of(ToUtf32(text), IsHiddenCharacter)) return true;
    int marks = 0;
    for (const char32_t point : ToUtf32(Composed(text))) {
        marks = IsMarkCharacter(point) ? marks + 1 : 0;
        if (marks > kMostMarksOnALetter) return true;
    }
    return false;
}

bool IsSpaceCharacter(char32_t point) {
    // The blank of braille is drawn as nothing at all.
    return point == U'\u2800' || utf8proc_category(static_cast<utf8proc_int32_t>(point)) == UTF8PROC_CATEGORY_ZS;
}

}  // namespace veltrune
