#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "net/file_downloader.h"

namespace veltrune {

/// One sound file of the resource server. The local manifest says under which uuid each file is stored.
class SoundManifest : public IManifest {
public:
    static constexpr char kManifestPath[] = "Sound/Manifest.json";

    /// Throws for a missing member, and for a uuid that is not a plain file name.
    explicit SoundManifest(const Json& entry);

    static Json GetLocalManifestJson();
    /// The entries in their order. Throws for a bad one, and for two of one name.
    static std::vector<SoundManifest> JsonDataToManifestContainerName(const Json& json);
    /// What is on the device. A damaged manifest counts as empty, so that its files are fetched again.
    static std::vector<SoundManifest> GetLocalEntries();
    static void DeleteLocalManifest();

    int64_t FileSize() const override { return _fileSize; }
    std::string UUID() const override { return _uuid; }
    std::string Name() const override { return _name; }
    int64_t GetUpdateTime() const { return _updateTime; }
    void SaveManifest() override;

private:
    std::string _uuid;
    std::string _name;
    int64_t _fileSize;
    int64_t _updateTime;
};

}  // namespace veltrune
