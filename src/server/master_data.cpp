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
    const std::shared_ptr<Loaded> loaded = Load(name);
    {
        const std::scoped_lock lock(_mutex);
        if (loaded->published) return *loaded->published;
    }
    Json payload = PayloadOf(loaded->table.Rows());
    const std::string updateTime = crypto::Hex(crypto::Md5(DumpJson(payload)));
    payload["update_time"] = updateTime;
    Published published{updateTime, DumpJson(_server.Sign(DumpJson(payload)))};

    const std::scoped_lock lock(_mutex);
    if (!loaded->published) loaded->published = std::move(published);
    return *loaded->published;
}

std::vector<std::string> MasterData::NamesBySize() const {
    std::vector<std::pair<uintmax_t, std::string>> sizes;
    for (const auto& [name, files] : _files) {
        uintmax_t size = 0;
        for (const std::filesystem::path& file : files) {
            std::error_code ignored;
            const uintmax_t bytes = std::filesystem::file_size(file, ignored);
            if (!ignored) size += bytes;
        }
        sizes.emplace_back(size, name);
    }
    std::ranges::sort(sizes, std::greater());
    std::vector<std::string> names;
    for (auto& [size, name] : sizes) names.push_back(std::move(name));
    return names;
}

void MasterData::Replace(const std::string& name, const Json& document) {
    const auto loaded = std::make_shared<Loaded>();
    loaded->table.Append(document);
    const std::scoped_lock lock(_mutex);
    _tables[name] = loaded;
}

std::shared_ptr<MasterData::Loaded> MasterData::Load(const std::string& name) {
    {
        const std::scoped_lock lock(_mutex);
        if (const auto found = _tables.find(name); found != _tables.end()) return found->second;
    }
    const auto files = _files.find(name);
    Require(files != _files.end(), "no such master table");

    const auto loaded = std::make_shared<Loaded>();
    for (const std::filesystem::path& file : files->second) {
        try {
            loaded->table.Append(Json::parse(std::ifstream(file)));
        } catch (const Json::exception& error) {
            throw std::runtime_error(fmt::format("{}: {}", file.string(), error.what()));
        }
    }
    const std::scoped_lock lock(_mutex);
    return _tables.try_emplace(name, loaded).first->second;
}

}  // namespace veltrune::server
