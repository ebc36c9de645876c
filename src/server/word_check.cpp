#include "server/word_check.h"

#include <algorithm>

#include "engine/base/text.h"

namespace veltrune::server {
namespace {

/// Abuse, posing as the staff, and label markup.
constexpr std::string_view kForbidden[] = {"死ね", "殺す",  "バカ", "ばか", "馬鹿", "fuck", "shit",
                                           "運営", "admin", "[",    "]",    "<",    ">"};

bool IsBlank(char32_t c) { return c == U' ' || c == U'\u3000'; }

bool IsControl(char32_t c) { return c < U' ' || (c >= 0x7f && c < 0xa0); }

}  // namespace

WordFlg CheckWord(std::string_view word, int maxLength) {
    const std::u32string characters = ToUtf32(word);
    if (std::ranges::all_of(characters, IsBlank)) return WordFlg::kEmpty;
    if (std::ssize(characters) > maxLength) return WordFlg::kLen;
    const std::string folded = ToLower(word);
    const auto isInWord = [&](std::string_view piece) { return Contains(folded, piece); };
    if (std::ranges::any_of(characters, IsControl) || std::ranges::any_of(kForbidden, isInWord))
        return WordFlg::kNgword;
    return WordFlg::kSafe;
}

}  // namespace veltrune::server
