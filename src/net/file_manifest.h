#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/storage/files.h"
#include "net/file_downloader.h"
#include "net/file_utils.h"

namespace veltrune {

/// One plain file of the resource server. The local manifest, at `Self::kManifestPath`, says under which uuid each
/// file is stored.
template <class Self>
class FileManifest : public IManifest {
public:
    /// Throws for a missing member, and for a uuid that is not a plain file name.
    explicit FileManifest(const Json& entry)
        : _uuid(TextOf(entry.at("uuid"))),
          _name(TextOf(entry.at("name"))),
          _fileSize(entry.contains("filesize") ? NumberAt<int64_t>(entry, "filesize") : 0),
          _updateTime(NumberAt<int64_t>(entry, "update_time")),
          _digest(IManifest::DigestAt(entry)) {
        if (!files::IsPlainName(_uuid)) throw FormatError("not a file name: \"" + _uuid + "\"");
    }

    static Json GetLocalManifestJson() {
        return FileUtils::LoadToJson(Self::kManifestPath, FileUtils::FileType::kData);
    }
    static void DeleteLocalManifest() { FileUtils::DeleteFile(Self::kManifestPath, FileUtils::FileType::kData); }

    /// The entries in their order. Throws for a bad one, and for two of one name.
    static std::vector<Self> JsonDataToManifestContainerName(const Json& json) {
        std::vector<Self> entries;
        std::set<std::string> names;
        for (const Json& member : json) {
            const std::string name = entries.emplace_back(member).Name();
            if (!names.insert(name).second) throw FormatError("two files are named \"" + name + "\"");
        }
        return entries;
    }

    /// What is on the device. A damaged manifest counts as empty, so that its files are fetched again.
    static std::vector<Self> GetLocalEntries() {
        try {
            return JsonDataToManifestContainerName(GetLocalManifestJson());
        } catch (const std::exception& error) {
            Log::Warning("{} is damaged: {}", Self::kManifestPath, error.what());
            DeleteLocalManifest();
            return {};
        }
    }

    /// The entries of the server's manifest that the device lacks, or holds in an older version.
    static std::vector<Self> GetNewEntries(const Json& remoteManifest) {
        const std::vector<Self> local = GetLocalEntries();
        std::vector<Self> entries = JsonDataToManifestContainerName(remoteManifest);
        std::erase_if(entries, [&](const Self& offered) {
            const auto stored = std::ranges::find(local, offered.Name(), &Self::Name);
            return stored != local.end() && stored->GetUpdateTime() >= offered.GetUpdateTime();
        });
        return entries;
    }

    int64_t FileSize() const override { return _fileSize; }
    std::string Digest() const override { return _digest; }
    std::string UUID() const override { return _uuid; }
    std::string Name() const override { return _name; }
    int64_t GetUpdateTime() const { return _updateTime; }

    void SaveManifest() override {
        Json manifest = GetLocalManifestJson();
        manifest[_name] = {{"uuid", _uuid}, {"name", _name}, {"filesize", _fileSize}, {"update_time", _updateTime}};
        FileUtils::SaveFromJson(Self::kManifestPath, manifest, FileUtils::FileType::kData);
    }

private:
    std::string _uuid;
    std::string _name;
    int64_t _fileSize;
    int64_t _updateTime;
    std::string _digest;
};

}  // namespace veltrune
