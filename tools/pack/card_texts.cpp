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

std::string BreakComment(const std::string& comment) {
    const std::string lines =
        BreakIntoColumns(ReplaceAll(comment, kLineBreak, "\n"), kColumns, LineBreaking::kJapaneseWithoutHanging);
    std::string broken;
    size_t at = 0;
    for (size_t end = lines.find('\n'); end != std::string::npos; at = end + 1, end = lines.find('\n', at)) {
        const std::string_view line(lines.data() + at, end - at);
        broken += line;
        // The wrap breaks after a full line by itself; a mark there too would leave an empty line.
        if (ToUtf32(line).size() != kColumns) broken += kLineBreak;
    }
    return broken + lines.substr(at);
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
