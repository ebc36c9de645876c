/*
 * Turns JSON records into sound file entries and keeps the saved list of them on the device. The
 * saved list is an object keyed by name, which is read back through the same parser and checks.
 */
#include "sound/sound_manifest.h"

#include <set>

#include "engine/base/log.h"
#include "engine/storage/files.h"
#include "net/file_utils.h"

namespace veltrune {

SoundManifest::SoundManifest(const Json& entry)
    : _uuid(TextOf(entry.at("uuid"))),
      _name(TextOf(entry.at("name"))),
      _fileSize(entry.contains("filesize") ? NumberAt<int64_t>(entry, "filesize") : 0),
      _updateTime(NumberAt<int64_t>(entry, "update_time")) {
    // One bad uuid throws, and so rejects the whole list being parsed.
    if (!files::IsPlainName(_uuid)) throw FormatError("not a file name: \"" + _uuid + "\"");
}

Json SoundManifest::GetLocalManifestJson() { return FileUtils::LoadToJson(kManifestPath, FileUtils::FileType::kData); }

std::vector<SoundManifest> SoundManifest::JsonDataToManifestContainerName(const Json& json) {
    std::vector<SoundManifest> entries;
    std::set<std::string> names;
    for (const Json& member : json) {
        const std::string name = entries.emplace_back(member).Name();
        // Names must be unique because `SaveManifest` uses them as keys, where a second entry
        // would replace the first.
        if (!names.insert(name).second) throw FormatError("two sound files are named \"" + name + "\"");
    }
    return entries;
}

std::vector<SoundManifest> SoundManifest::GetLocalEntries() {
    try {
        return JsonDataToManifestContainerName(GetLocalManifestJson());
    } catch (const std::exception& error) {
        Log::Warning("{} is damaged: {}", kManifestPath, error.what());
        // The file is dropped so that later reads do not fail on it again; the caller sees an
        // empty list.
        DeleteLocalManifest();
        return {};
    }
}

void SoundManifest::DeleteLocalManifest() { FileUtils::DeleteFile(kManifestPath, FileUtils::FileType::kData); }

void SoundManifest::SaveManifest() {
    // Reads the whole list and writes it back, so the entries under other names are kept.
    Json manifest = GetLocalManifestJson();
    manifest[_name] = {{"uuid", _uuid}, {"name", _name}, {"filesize", _fileSize}, {"update_time", _updateTime}};
    FileUtils::SaveFromJson(kManifestPath, manifest, FileUtils::FileType::kData);
}

}  // namespace veltrune
