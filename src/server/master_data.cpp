#include "server/master_data.h"

#include <algorithm>
#include <fstream>

#include "engine/crypto/crypto.h"
#include "server/api.h"

namespace veltrune::server {

void MasterTable::Append(const Json& document) {
    _defaults.update(document.value("defaults", Json::object()));
    _presets.update(document.value("presets", Json::object()));
    _indexes.clear();

    const Row defaults(_defaults);
    for (Json changes : document.value("rows", Json::array())) {
        const std::string preset = TextAt(changes, "preset");
        changes.erase("preset");
        _rows.push_back((preset.empty() ? defaults : defaults.With(_presets.at(preset))).With(changes));
    }
}

const Row* MasterTable::Find(const std::string& column, int64_t value) const {
    auto& index = _indexes[column];
    if (index.empty()) {
        for (size_t i = 0; i < _rows.size(); ++i) index.try_emplace(_rows[i].Int(column), i);
    }
    const auto found = index.find(value);
    return found == index.end() ? nullptr : &_rows[found->second];
}

const Row& MasterTable::Get(const std::string& column, int64_t value) const {
    const Row* row = Find(column, value);
    if (!row) throw Refusal(fmt::format("no master row has {} {}", column, value));
    return *row;
}

MasterData::MasterData(Context& server) : _server(server) {
    const std::filesystem::path folder = server.content / "master";
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (file.path().extension() != ".json") continue;
        // A table is a file, or a folder of files.
        _files[file.path().lexically_relative(folder).begin()->stem()].push_back(file.path());
    }
    for (auto& [name, files] : _files) std::ranges::sort(files);
}

const MasterData::Published& MasterData::Publish(const std::string& name) {
    Loaded& loaded = Load(name);
    if (!loaded.published) {
        Json payload = PayloadOf(loaded.table.Rows());
        const std::string updateTime = crypto::Hex(crypto::Md5(DumpJson(payload)));
        payload["update_time"] = updateTime;
        loaded.published = {updateTime, DumpJson(_server.Sign(DumpJson(payload)))};
    }
    return *loaded.published;
}

void MasterData::Replace(const std::string& name, const Json& document) { (_tables[name] = {}).table.Append(document); }

MasterData::Loaded& MasterData::Load(const std::string& name) {
    if (const auto found = _tables.find(name); found != _tables.end()) return found->second;
    Require(_files.contains(name), "no such master table");

    Loaded loaded;
    for (const std::filesystem::path& file : _files[name]) {
        try {
            loaded.table.Append(Json::parse(std::ifstream(file)));
        } catch (const Json::exception& error) {
            throw std::runtime_error(fmt::format("{}: {}", file.string(), error.what()));
        }
    }
    return _tables[name] = std::move(loaded);
}

}  // namespace veltrune::server
