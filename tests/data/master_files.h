#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/master_data.h"

namespace veltrune {

/// The source documents of a master table: one file, or those of a folder.
inline std::vector<Json> MasterDocuments(const std::string& dataName) {
    const std::filesystem::path base = VELTRUNE_SOURCE_DIR "/assets/master/" + dataName;
    std::vector<std::filesystem::path> files = {base.string() + ".json"};
    if (is_directory(base)) files.assign(std::filesystem::directory_iterator(base), {});
    std::ranges::sort(files);

    std::vector<Json> documents;
    for (const auto& file : files) documents.push_back(Json::parse(std::ifstream(file)));
    return documents;
}

/// A master document of the game's own defaults and other rows, given as a JSON array.
inline Json MasterDocumentWith(const std::string& dataName, std::string_view rows) {
    return {{"defaults", MasterDocuments(dataName).front().at("defaults")}, {"rows", Json::parse(rows)}};
}

/// Replaces a client table's rows.
template <class Table>
Table& FillMaster(std::string_view rows) {
    server::MasterTable source;
    source.Append(MasterDocumentWith(Table::kDataName, rows));
    Table::Instance().DelValue();
    Table::Instance().SetValue(server::PayloadOf(source.Rows()));
    return Table::Instance();
}

}  // namespace veltrune
