#include "pack/card_texts.h"

#include <nlohmann/json.hpp>

#include "engine/base/text.h"
#include "engine/draw/line_breaks.h"

namespace veltrune::pack {
namespace {

/// As wide as the game's wrap of card texts.
constexpr int kColumns = 16;
constexpr std::string_view kLineBreak = "#n";

bool IsCardMaster(const fs::path& file) {
    const fs::path table = fs::path(*file.begin()).stem();
    return table == "card_master" || table == "tutorial_card_master";
}

/// The pack's own breaks are plain line breaks, which the wrap and the card views take as they take the author's "#n".
/// Kept apart from those, they let a narrower layout start again from the author's breaks alone.
constexpr std::string_view kLaidOutBreak = "\n";

/// Appends the paragraph's lines; true when its last line is full.
bool AppendLines(std::string& broken, std::string_view paragraph) {
    const std::string lines = BreakIntoColumns(paragraph, kColumns, LineBreaking::kJapaneseWithoutHanging);
    size_t at = 0;
    for (size_t end = lines.find('\n'); end != std::string::npos; at = end + 1, end = lines.find('\n', at)) {
        const std::string_view line(lines.data() + at, end - at);
        broken += line;
        if (ToUtf32(line).size() != kColumns) broken += kLaidOutBreak;
    }
    broken += lines.substr(at);
    return ToUtf32(lines.substr(at)).size() == kColumns;
}

std::string BreakComment(std::string_view written) {
    // A line break that the author typed as such is theirs as much as a "#n", and must not pass for the pack's.
    const std::string comment = ReplaceAll(written, kLaidOutBreak, kLineBreak);
    std::string broken;
    size_t at = 0;
    for (size_t end = comment.find(kLineBreak);; at = end + kLineBreak.size(), end = comment.find(kLineBreak, at)) {
        // The wrap breaks after a full line by itself; a mark there too would leave an empty line.
        const bool isFull =
            AppendLines(broken, std::string_view(comment).substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos) return broken;
        if (!isFull) broken += kLineBreak;
    }
}

void BreakComments(nlohmann::ordered_json& rows) {
    for (nlohmann::ordered_json& row : rows) {
        const auto comment = row.find("comment");
        if (comment != row.end() && comment->is_string()) *comment = BreakComment(comment->get<std::string>());
    }
}

}  // namespace

std::string BreakCardTexts(const fs::path& file, const std::string& document) {
    if (!IsCardMaster(file) || file.extension() != ".json") return document;
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(document);
    if (!json.is_object() || !json.contains("rows")) return document;
    BreakComments(json["rows"]);
    return json.dump(2);
}

}  // namespace veltrune::pack
