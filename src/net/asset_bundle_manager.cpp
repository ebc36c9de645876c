/*
 * Keeps the device's record of asset bundles, compares it with the server's list to queue missing
 * or outdated ones, and opens stored bundles on request. A queued job carries its manifest entry,
 * and FileDownload calls SaveManifest on it once the file is stored, so the record on disk grows
 * file by file. Load looks bundles up in _manifest, the copy that Init reads; entries saved later
 * stay unknown to it until Init runs again.
 */
#include "net/asset_bundle_manager.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "net/common_define.h"
#include "net/file_utils.h"

namespace veltrune {
namespace {

constexpr auto kData = FileUtils::FileType::kData;

std::string Folder() { return "AssetBundle/" + AssetBundleManager::GetPlatformPath(); }

std::vector<std::string> SplitNames(const std::string& names) {
    // Tested first so that an entry without dependencies gets an empty list, whatever Split makes
    // of empty text.
    return names.empty() ? std::vector<std::string>() : Split(names, ':');
}

// Files each entry under what keyOf returns, its name or its uuid. Of two entries with the same
// key the later one wins.
AssetBundleManifest::Container MapEntries(const Json& json, std::string (AssetBundleManifest::*keyOf)() const) {
    AssetBundleManifest::Container entries;
    for (const Json& member : json) {
        try {
            const AssetBundleManifest entry(member);
            entries.insert_or_assign((entry.*keyOf)(), entry);
        } catch (const std::exception& error) {
            Log::Warning("An entry of the bundle manifest is damaged: {}", error.what());
        }
    }
    return entries;
}

}  // namespace

// Size and digest may be absent: a size of 0 switches off the length checks in
// FileDownload::Fetch, and an empty digest the hash check.
AssetBundleManifest::AssetBundleManifest(const Json& entry)
    : _uuid(TextOf(entry.at("uuid"))),
      _revision(NumberAt<uint32_t>(entry, "revision")),
      _name(TextOf(entry.at("name"))),
      _dependencies(SplitNames(TextOf(entry.at("dependencies")))),
      _fileSize(HasMember(entry, "filesize") ? NumberAt<int64_t>(entry, "filesize") : 0),
      _updateTime(DateTime::Parse(TextAt(entry, "update_time"))),
      _digest(DigestAt(entry)) {}

void AssetBundleManifest::SaveManifest() {
    const Json stored = GetLocalManifestJson();
    Json manifest = Json::object();
    for (const auto& [uuid, entry] : stored.items()) {
        // Matched by name, since a bundle may return under a new uuid; its old entry would
        // otherwise stay beside the new one.
        if (TextAt(entry, "name") != _name) manifest[uuid] = entry;
    }
    manifest[_uuid] = {{"uuid", _uuid},
                       {"revision", _revision},
                       {"name", _name},
                       {"filesize", _fileSize},
                       {"update_time", _updateTime.ToString()},
                       {"dependencies", Join(_dependencies, ":")}};
    FileUtils::SaveFromJson(GetManifestPath(), manifest, kData);
}

std::string AssetBundleManifest::GetManifestPath() { return Folder() + "Manifest.json"; }

Json AssetBundleManifest::GetLocalManifestJson() { return FileUtils::LoadToJson(GetManifestPath(), kData); }

void AssetBundleManifest::DeleteLocalManifest() { FileUtils::DeleteFile(GetManifestPath(), kData); }

AssetBundleManifest::Container AssetBundleManifest::JsonDataToManifestContainerName(const Json& json) {
    return MapEntries(json, &AssetBundleManifest::Name);
}

AssetBundleManifest::Container AssetBundleManifest::JsonDataToManifestContainerUUID(const Json& json) {
    return MapEntries(json, &AssetBundleManifest::UUID);
}

void AssetBundleManager::Init() {
    Clear();
    _manifest = AssetBundleManifest::JsonDataToManifestContainerName(AssetBundleManifest::GetLocalManifestJson());
    const std::string revision = FileUtils::Load(GetRevisionPath(), kData).value_or("");
    // Without its manifest the revision would tell the server that nothing is missing.
    _acquiredRevision = _manifest.empty() ? 0 : TryParse<uint32_t>(revision).value_or(0);
}

void AssetBundleManager::Load(const std::string& assetBundleName,
                              const std::function<void(const BundleFile&)>& callback, bool isLoadDependencies) {
    // Manifest names are looked up in this form: "Battle/Effect" becomes "battle_effect".
    const std::string key = ReplaceAll(ToLower(assetBundleName), "/", "_");
    if (!_assetBundleList.contains(key)) {
        const auto entry = _manifest.find(key);
        if (entry == _manifest.end()) return;
        if (isLoadDependencies) {
            // Passing false keeps this to one level, so two bundles that name each other cannot
            // recurse. A dependency that is unlisted or cannot be read does not stop the bundle
            // itself.
            for (const std::string& dependency : entry->second.GetDependenciesList()) Load(dependency, {}, false);
        }
        std::optional<BundleFile> bundle;
        try {
            bundle = BundleFile::Open(GetPath() + entry->second.UUID());
        } catch (const std::system_error& error) {
            // Not kept, so that it is tried again when next asked for.
            return Log::Warning("The asset bundle {} cannot be read now: {}", assetBundleName, error.what());
        }
        if (!bundle) return;
        // Stays open until Clear or Init; until then further calls skip the manifest and the
        // dependencies.
        _assetBundleList.emplace(key, std::move(*bundle));
    }
    if (callback) callback(_assetBundleList.at(key));
}

std::optional<std::string> AssetBundleManager::LoadAsset(const std::string& assetBundleName,
                                                         const std::string& assetName) {
    std::optional<std::string> asset;
    try {
        // Load calls back before it returns or not at all, so the lambda may write to the local by
        // reference. A read error inside it escapes Load, whose own handler covers the opening
        // alone, and is caught below.
        Load(assetBundleName,
             [&](const BundleFile& bundle) { asset = bundle.Read(std::string(BundleFile::kAssetRoot) + assetName); });
    } catch (const std::system_error& error) {
        Log::Warning("The asset {} cannot be read now: {}", assetName, error.what());
    }
    return asset;
}

std::string AssetBundleManager::GetPlatformPath() { return fmt::format("{}/", CommonDefine::kAssetBundleType); }

std::string AssetBundleManager::GetPath() { return FileUtils::GetFilePath(Folder(), kData); }

std::string AssetBundleManager::GetRevisionPath() { return Folder() + "/" + kRevisionFileName; }

void AssetBundleManager::MakeDownloadList(const Json& downloadList, FileDownloader& fileDownloader) {
    // Read afresh from disk, so that files finished by an earlier, interrupted run are not queued
    // again.
    const auto local =
        AssetBundleManifest::JsonDataToManifestContainerUUID(AssetBundleManifest::GetLocalManifestJson());
    for (const Json& member : downloadList) {
        // A damaged entry of the server's list throws out of here, whereas damaged local ones are
        // merely passed over.
        const AssetBundleManifest offered(member);
        const auto present = local.find(offered.UUID());
        // With revision 3 on the device, an offered 4 is queued and an offered 3 is not.
        if (present == local.end() || present->second.GetRevision() < offered.GetRevision())
            EnqueueDownload(fileDownloader, offered);
    }
}

void AssetBundleManager::EnqueueDownload(FileDownloader& downloader, const AssetBundleManifest& manifest) {
    const Json request = {{"uuid", manifest.UUID()}, {"os_type", CommonDefine::kOSType}};
    downloader.EnqueueForAssetBundle({std::make_shared<AssetBundleManifest>(manifest),
                                      CommonDefine::GetResourceUrl("/asset_bundle/download.php"), DumpJson(request),
                                      fmt::format("AssetBundle/{0}/{1}", GetPlatformPath(), manifest.UUID())});
}

void AssetBundleManager::StoreAcquiredRevision(uint32_t revision) {
    _acquiredRevision = revision;
    FileUtils::Save(GetRevisionPath(), std::to_string(revision), kData);
}

}  // namespace veltrune
