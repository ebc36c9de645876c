#include "server/word_check.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/base/unicode.h"

namespace veltrune::server {
namespace {

/// Abuse and posing as the staff.
constexpr std::string_view kForbiddenWords[] = {"死ね", "殺す", "バカ", "ばか", "馬鹿",
                                                "fuck", "shit", "運営", "admin"};
/// Label markup.
constexpr std::string_view kMarkup[] = {"[", "]", "<", ">"};

/// A name of hidden characters alone reads as empty, so they are counted as blanks here; any of them among letters
/// is refused below.
bool IsBlank(char32_t c) { return IsSpaceCharacter(c) || IsHiddenCharacter(c); }

/// The text without its blanks: "運　営" reads as the word it spells.
std::string Unspaced(std::string_view text) {
    std::u32string characters = ToUtf32(text);
    std::erase_if(characters, IsSpaceCharacter);
    return ToUtf8(characters);
}

}  // namespace

WordFlg CheckWord(std::string_view word, int maxLength) {
    const std::u32string characters = ToUtf32(word);
    if (std::ranges::all_of(characters, IsBlank)) return WordFlg::kEmpty;
    if (std::ssize(characters) > maxLength) return WordFlg::kLen;
    // A hidden character would let a name read as another's, or turn the text that follows it in a list.
    if (HasHiddenCharacter(word)) return WordFlg::kNgword;
    // "ＡＤＭＩＮ", "ﾊﾞｶ" and "аdmin" of Cyrillic letters read as the words they are.
    const std::string folded = Folded(word);
    const std::string seen = Lookalike(Unspaced(folded));
    const auto isInName = [&](std::string_view piece) {
        return Contains(folded, piece) || Contains(seen, Lookalike(piece));
    };
    const auto isMarkup = [&](std::string_view piece) { return Contains(folded, piece); };
    if (std::ranges::any_of(kForbiddenWords, isInName) || std::ranges::any_of(kMarkup, isMarkup))
        return WordFlg::kNgword;
    return WordFlg::kSafe;
}

}  // namespace veltrune::server
