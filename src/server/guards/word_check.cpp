#include "server/guards/word_check.h"

#include <algorithm>
#include <vector>

#include "engine/base/text.h"
#include "engine/base/unicode.h"

namespace veltrune::server {
namespace {

/// Abuse and posing as the staff.
constexpr std::string_view kForbiddenWords[] = {"死ね", "殺す", "バカ", "ばか", "馬鹿", "fuck", "運営", "admin"};
/// Abuse that is also a piece of common names ("Yamashita", "Kinoshita", "Yoshitaka"): only a word of its own.
constexpr std::string_view kForbiddenWholeWords[] = {"shit"};
/// Label markup.
constexpr std::string_view kMarkup[] = {"[", "]", "<", ">"};

/// A name of hidden characters alone reads as empty, so they are counted as blanks here; any of them among letters
/// is refused below.
bool IsBlank(char32_t c) { return IsSpaceCharacter(c) || IsHiddenCharacter(c); }

/// The text with the blanks taken out of a word spelt letter by letter ("運　営", "f u c k", "バ カ"); a blank next to
/// a longer piece stays, as between a family and a given name ("ちば かずや", "Hiroshi T").
std::u32string Unspaced(std::string_view text) {
    std::vector<std::u32string> pieces(1);
    for (const char32_t c : ToUtf32(text)) {
        if (!IsSpaceCharacter(c)) {
            pieces.back() += c;
        } else if (!pieces.back().empty()) {
            pieces.emplace_back();
        }
    }
    const auto isOneCharacter = [](const std::u32string& piece) {
        return std::ranges::count_if(piece, [](char32_t c) { return !IsMarkCharacter(c); }) == 1;
    };
    std::u32string unspaced;
    for (size_t at = 0; at < pieces.size(); ++at) {
        if (at > 0 && !(isOneCharacter(pieces[at - 1]) && isOneCharacter(pieces[at]))) unspaced += U' ';
        unspaced += pieces[at];
    }
    return unspaced;
}

bool IsLatinLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

/// Whether `word` is in `text` as a whole character at its end: lookalike forms split "ガ" into "カ" and a voicing
/// mark, which must not make "バガボンド" read as "バカ". A whole word has no Latin letter beside it either.
bool HasWord(const std::u32string& text, const std::u32string& word, bool isWholeWord) {
    for (size_t at = text.find(word); at != std::u32string::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if (end < text.size() && IsMarkCharacter(text[end])) continue;
        if (isWholeWord && ((at > 0 && IsLatinLetter(text[at - 1])) || (end < text.size() && IsLatinLetter(text[end]))))
            continue;
        return true;
    }
    return false;
}

}  // namespace

WordFlg CheckWord(std::string_view word, int maxLength) {
    // No character takes more than four bytes: a text longer than that is told so before it is read.
    if (std::ssize(word) > int64_t{4} * maxLength) return WordFlg::kLen;
    const std::u32string characters = ToUtf32(word);
    if (std::ranges::all_of(characters, IsBlank)) return WordFlg::kEmpty;
    if (std::ssize(characters) > maxLength) return WordFlg::kLen;
    // A hidden character would let a name read as another's, or turn the text that follows it in a list.
    if (HasHiddenCharacter(word)) return WordFlg::kNgword;
    // "ＡＤＭＩＮ", "ﾊﾞｶ" and "аdmin" of Cyrillic letters read as the words they are.
    const std::string folded = Folded(word);
    const std::u32string plain = ToUtf32(folded);
    const std::u32string seen = ToUtf32(Lookalike(ToUtf8(Unspaced(folded))));
    const auto isInName = [&](std::string_view piece, bool isWholeWord) {
        return HasWord(plain, ToUtf32(piece), isWholeWord) || HasWord(seen, ToUtf32(Lookalike(piece)), isWholeWord);
    };
    const auto isMarkup = [&](std::string_view piece) { return Contains(folded, piece); };
    if (std::ranges::any_of(kForbiddenWords, [&](std::string_view piece) { return isInName(piece, false); }) ||
        std::ranges::any_of(kForbiddenWholeWords, [&](std::string_view piece) { return isInName(piece, true); }) ||
        std::ranges::any_of(kMarkup, isMarkup))
        return WordFlg::kNgword;
    return WordFlg::kSafe;
}

}  // namespace veltrune::server
