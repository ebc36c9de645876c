#include "server/word_check.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/base/unicode.h"

namespace veltrune::server {
namespace {

/// Abuse, posing as the staff, and label markup.
constexpr std::string_view kForbidden[] = {"死ね", "殺す",  "バカ", "ばか", "馬鹿", "fuck", "shit",
                                           "運営", "admin", "[",    "]",    "<",    ">"};

/// A name of hidden characters alone reads as empty, so they are counted as blanks here; any of them among letters
/// is refused below.
bool IsBlank(char32_t c) { return IsSpaceCharacter(c) || IsHiddenCharacter(c); }

}  // namespace

WordFlg CheckWord(std::string_view word, int maxLength) {
    const std::u32string characters = ToUtf32(word);
    if (std::ranges::all_of(characters, IsBlank)) return WordFlg::kEmpty;
    if (std::ssize(characters) > maxLength) return WordFlg::kLen;
    // "ＡＤＭＩＮ" and "ﾊﾞｶ" read as the words they are.
    const std::string folded = Folded(word);
    const auto isInWord = [&](std::string_view piece) { return Contains(folded, piece); };
    // A hidden character would let a name read as another's, or turn the text that follows it in a list.
    if (std::ranges::any_of(characters, IsHiddenCharacter) || std::ranges::any_of(kForbidden, isInWord))
        return WordFlg::kNgword;
    return WordFlg::kSafe;
}

}  // namespace veltrune::server
