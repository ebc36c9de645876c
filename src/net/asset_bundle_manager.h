#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/date_time.h"
#include "engine/base/json.h"
#include "engine/resources/bundle_file.h"
#include "framework/singleton.h"
#include "net/file_downloader.h"

namespace veltrune {

/// One bundle, as the server lists it and as the local manifest records it.
class AssetBundleManifest : public IManifest {
public:
    using Container = std::map<std::string, AssetBundleManifest>;

    /// Throws when a member is missing or malformed.
    explicit AssetBundleManifest(const Json& entry);

    int64_t FileSize() const override { return _fileSize; }
    std::string Digest() const override { return _digest; }
    std::string UUID() const override { return _uuid; }
    std::string Name() const override { return _name; }
    /// Also removes older entries of this name.
    void SaveManifest() override;

    uint32_t GetRevision() const { return _revision; }
    const std::vector<std::string>& GetDependenciesList() const { return _dependencies; }

    static std::string GetManifestPath();
    static Json GetLocalManifestJson();
    static void DeleteLocalManifest();
    /// These pass over damaged entries, whose bundles then count as missing.
    static Container JsonDataToManifestContainerName(const Json& json);
    static Container JsonDataToManifestContainerUUID(const Json& json);

private:
    std::string _uuid;
    uint32_t _revision;
    std::string _name;
    std::vector<std::string> _dependencies;
    int64_t _fileSize;
    DateTime _updateTime;
    std::string _digest;
};

/// Opens downloaded bundles on demand, and decides which ones must be downloaded.
class AssetBundleManager : public Singleton<AssetBundleManager> {
public:
    static constexpr char kRevisionFileName[] = "Revision.dat";

    /// Closes all bundles and reads the manifest and the revision afresh.
    void Init();
    void Clear() { _assetBundleList.clear(); }

    /// Calls back only when the bundle is on the device and opens. The name may be given as a resource path.
    void Load(const std::string& assetBundleName, const std::function<void(const BundleFile&)>& callback,
              bool isLoadDependencies = true);
    /// The bytes of an asset, named with its extension.
    std::optional<std::string> LoadAsset(const std::string& assetBundleName, const std::string& assetName);

    static std::string GetPlatformPath();
    static std::string GetPath();
    static std::string GetRevisionPath();

    /// The revision of the last complete download; 0 when there has been none.
    uint32_t GetAcquiredRevision() const { return _acquiredRevision; }
    void SetRelesedRevision(uint32_t revision) { _relesedRevision = revision; }
    void ResetAcquiredRevision() { StoreAcquiredRevision(0); }
    /// May run on the download thread.
    void SaveAcquiredRevision() { StoreAcquiredRevision(_relesedRevision); }

    /// Queues the bundles of the server's list that the device lacks or has in an older revision.
    static void MakeDownloadList(const Json& downloadList, FileDownloader& fileDownloader);
    static void EnqueueDownload(FileDownloader& downloader, const AssetBundleManifest& manifest);

private:
    void StoreAcquiredRevision(uint32_t revision);

    AssetBundleManifest::Container _manifest;
    std::map<std::string, BundleFile> _assetBundleList;
    std::atomic<uint32_t> _acquiredRevision = 0;
    std::atomic<uint32_t> _relesedRevision = 0;
};

}  // namespace veltrune
