#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>

#include "engine/base/json.h"

namespace veltrune {

class RSACrypto;

/// An entry of a local manifest: one file of the resource server.
class IManifest {
public:
    virtual ~IManifest() = default;

    /// 0 when unknown.
    virtual int64_t FileSize() const = 0;
    /// The SHA-256 of the file's bytes in lower-case hex; empty when the server gave none.
    virtual std::string Digest() const = 0;
    /// The file's identity on the server, and its name on the device.
    virtual std::string UUID() const = 0;
    virtual std::string Name() const = 0;
    /// Records the file as present. Runs on the download thread.
    virtual void SaveManifest() = 0;

    /// An entry's "sha256", checked; empty when it has none. Throws `FormatError` for one that is not a digest.
    static std::string DigestAt(const Json& entry);
};

enum class DownloadError {
    kNone,
    kNotEnoughStorage,
    /// The data folder refused the file; `FileDownloader::StorageFailure` tells why.
    kStorage,
    /// The file arrived whole but is not the one that the manifest names: it was spoilt on its way.
    kDamaged,
    kOther
};

/// One file to fetch.
class FileDownload {
public:
    /// `requestData` is the payload's JSON text; `writeFileName` is relative to the data folder.
    FileDownload(std::shared_ptr<IManifest> manifest, std::string requestAddress, std::string requestData,
                 std::string writeFileName);

    const IManifest& Manifest() const { return *_manifest; }

    /// The file takes its place, and enters its manifest, only when it has arrived whole. A failed transfer throws.
    DownloadError Run(const RSACrypto& rsaCrypto, const std::string& userAgent, float& availableStorageMB,
                      std::stop_token stop) const;

private:
    void Fetch(const RSACrypto& rsaCrypto, const std::string& userAgent, std::stop_token stop) const;

    std::shared_ptr<IManifest> _manifest;
    std::string _requestAddress;
    std::string _requestData;
    std::string _writeFileName;
};

/// Jobs in order of arrival. Safe on any thread.
class FileDownloadQueue {
public:
    /// Told how many jobs will be left, just before one leaves the queue.
    using DequeueCallback = std::function<void(int)>;

    int Count() const;
    int64_t DownloadSize() const;
    void SetOnDequeue(DequeueCallback callback);

    void Enqueue(FileDownload fileDownload);
    std::optional<FileDownload> Peek() const;
    void Dequeue();
    void Clear();

private:
    mutable std::mutex _mutex;
    std::deque<FileDownload> _entity;
    DequeueCallback _onDequeue;
};

/// Fetches queued files on a thread of its own, plain files before asset bundles. It stops at the first failure and
/// keeps that job, so that another `Start` resumes there.
class FileDownloader {
public:
    using Error = DownloadError;

    bool NeedsDownload() const { return DownloadCount() > 0; }
    int64_t DownloadSize() const { return _fileDownloads.DownloadSize() + _assetBundleDownloads.DownloadSize(); }
    int DownloadCount() const { return _fileDownloads.Count() + _assetBundleDownloads.Count(); }
    bool HasError() const { return ErrorKind() != Error::kNone; }
    Error ErrorKind() const { return _errorKind; }
    std::error_code StorageFailure() const { return {_storageFailure, std::generic_category()}; }

    void Enqueue(FileDownload fileDownload) { _fileDownloads.Enqueue(std::move(fileDownload)); }
    void EnqueueForAssetBundle(FileDownload fileDownload) { _assetBundleDownloads.Enqueue(std::move(fileDownload)); }
    /// The callback runs on the download thread.
    void SetOnDequeueForAssetBundle(FileDownloadQueue::DequeueCallback callback) {
        _assetBundleDownloads.SetOnDequeue(std::move(callback));
    }

    void Start();
    /// Ends a run that is going on, and forgets its jobs.
    void Dispose();

private:
    Error DoInBackground(const RSACrypto& rsaCrypto, const std::string& userAgent, float availableStorageMB,
                         std::stop_token stop);

    FileDownloadQueue _fileDownloads;
    FileDownloadQueue _assetBundleDownloads;
    std::atomic<bool> _isRunning = false;
    std::atomic<Error> _errorKind = Error::kNone;
    std::atomic<int> _storageFailure = 0;
    /// Last, so that it is stopped and joined before what it uses is destroyed.
    std::jthread _thread;
};

}  // namespace veltrune
