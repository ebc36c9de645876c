/*
 * Finds the glossary terms that a text puts in brackets and wraps them in colour tags. `Highlight`
 * works on a copy without line breaks, so that a term split over two lines still matches.
 * `SearchEmpasisName` picks the known terms out of that copy, and `RestoreBreaks` then walks the
 * result beside the original to put the breaks back. The terms come from this table's own rows, so
 * it has to be filled first.
 */
#include "data/master/battle_terminology_master.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "shared/php_define.h"

namespace veltrune {

namespace {

struct Marks {
    std::string_view start;
    std::string_view end;
};

constexpr Marks kTermMarks[] = {{"「", "」"}, {"[", "]"}, {"【", "】"}};

/// The texts between each start mark and the next end mark.
std::vector<std::string_view> Bracketed(std::string_view text, Marks marks) {
    std::vector<std::string_view> found;
    for (size_t start; (start = text.find(marks.start)) != text.npos;) {
        text.remove_prefix(start + marks.start.size());
        const size_t end = text.find(marks.end);
        if (end == text.npos) break;
        found.push_back(text.substr(0, end));
        text.remove_prefix(end + marks.end.size());
    }
    return found;
}

/// Puts the line breaks of `wrapped` back into `tagged`, which is the same text without breaks and with tags added.
/// A break comes before any tag that stands at the same place.
std::string RestoreBreaks(std::string_view tagged, std::string_view wrapped) {
    std::string result;
    const auto copyBreaks = [&] {
        for (; wrapped.starts_with('\n'); wrapped.remove_prefix(1)) result += '\n';
    };
    while (!tagged.empty()) {
        copyBreaks();
        const bool isTag = tagged.starts_with("<color=") || tagged.starts_with("</color>");
        // Without a closing bracket `find` returns npos, and the minimum then takes the whole rest
        // as one piece. Plain text goes byte by byte on both sides, so multi-byte characters come
        // out whole.
        const size_t length = isTag ? std::min(tagged.find('>'), tagged.size() - 1) + 1 : 1;
        const std::string_view piece = tagged.substr(0, length);
        result += piece;
        tagged.remove_prefix(length);
        // An added tag has no match in `wrapped`, which then waits until the text goes on.
        if (wrapped.starts_with(piece)) wrapped.remove_prefix(length);
    }
    return result;
}

}  // namespace

BattleTerminologyMaster::RowPtr BattleTerminologyMaster::GetValueFromName(std::string_view name) const {
    name = name.substr(0, name.find(StringSplit::kFirst));
    return FindFirst([name](const BattleTerminologyMasterValue& term) { return term._name == name; });
}

std::vector<std::string> BattleTerminologyMaster::SearchEmpasisName(std::string_view text, bool returnInMark) const {
    std::vector<std::string> terms;
    for (const Marks& marks : kTermMarks) {
        for (const std::string_view inside : Bracketed(text, marks)) {
            for (const std::string& term : Split(inside, '/')) {
                if (!GetValueFromName(ReplaceAll(term, "\n", ""))) continue;
                terms.push_back(returnInMark ? fmt::format("{}{}{}", marks.start, term, marks.end) : term);
            }
        }
    }
    return terms;
}

std::string BattleTerminologyMaster::Highlight(const std::string& text) const {
    std::string flat = ReplaceAll(text, "\n", "");
    const std::vector<std::string> terms = SearchEmpasisName(flat, true);
    if (terms.empty()) return text;

    std::set<std::string> coloured;
    for (const std::string& term : terms) {
        // `ReplaceAll` colours every occurrence at once, so a term listed twice is skipped the
        // second time, or its tags would nest.
        if (coloured.insert(term).second) flat = ReplaceAll(flat, term, "<color=#f65200>" + term + "</color>");
    }
    return RestoreBreaks(flat, text);
}

}  // namespace veltrune
