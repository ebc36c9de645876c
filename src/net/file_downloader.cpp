/*
 * Downloads queued files one after another on a background thread, checks them and records them in
 * their manifest. Start launches a run, which copies the front job of a queue, lets Run fetch and
 * record it, and removes it once that has succeeded. A failure ends the run and leaves the job
 * queued, so a later Start tries it again. The queues do their own locking, and the outcome is
 * passed on through _errorKind and _isRunning.
 */
#include "net/file_downloader.h"

#include "engine/base/action.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/crypto/crypto.h"
#include "engine/runtime/background_work.h"
#include "engine/storage/files.h"
#include "engine/storage/storage.h"
#include "engine/transport/https.h"
#include "net/crypto.h"
#include "net/file_utils.h"
#include "net/user_agent.h"

namespace veltrune {
namespace {

constexpr float kBytesPerMiB = 1024 * 1024;
// Two hex digits for each of the 32 bytes.
constexpr size_t kDigestDigits = 64;

// A type of its own, so that DoInBackground can tell a failed hash check from other runtime
// errors.
struct DamagedFile : std::runtime_error {
    using runtime_error::runtime_error;
};

}  // namespace

std::string IManifest::DigestAt(const Json& entry) {
    if (!HasMember(entry, "sha256")) return {};
    // Written in either case by whoever made the manifest; an empty one is none.
    const std::string digest = ToLower(TextOf(entry.at("sha256")));
    if (digest.empty()) return {};
    if (digest.size() != kDigestDigits || !std::ranges::all_of(digest, [](char digit) {
            return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f');
        })) {
        throw FormatError("not a SHA-256 digest: \"" + digest + "\"");
    }
    return digest;
}

FileDownload::FileDownload(std::shared_ptr<IManifest> manifest, std::string requestAddress, std::string requestData,
                           std::string writeFileName)
    : _manifest(std::move(manifest)),
      _requestAddress(std::move(requestAddress)),
      _requestData(std::move(requestData)),
      _writeFileName(std::move(writeFileName)) {}

DownloadError FileDownload::Run(const RSACrypto& rsaCrypto, const std::string& userAgent, float& availableStorageMB,
                                std::stop_token stop) const {
    const float sizeMB = static_cast<float>(_manifest->FileSize()) / kBytesPerMiB;
    // The free space is measured once in Start and counted down per file: with 10 MiB free, a file
    // of 6 leaves 4, and a following one of 5 is refused before anything is requested.
    if (availableStorageMB < sizeMB) return DownloadError::kNotEnoughStorage;
    Fetch(rsaCrypto, userAgent, std::move(stop));
    // Comes after Fetch, because an entry for a file that never arrived would make it count as
    // present.
    _manifest->SaveManifest();
    availableStorageMB -= sizeMB;
    return DownloadError::kNone;
}

void FileDownload::Fetch(const RSACrypto& rsaCrypto, const std::string& userAgent, std::stop_token stop) const {
    // The uuid is the server's word, and ends the file's path.
    if (!files::IsPlainName(_manifest->UUID())) throw std::runtime_error("the uuid is not a file name");

    files::PendingFile file(FileUtils::GetFilePath(_writeFileName, FileUtils::FileType::kData));
    const int64_t expected = _manifest->FileSize();
    const std::string digest = _manifest->Digest();
    crypto::Sha256 arrived;
    int64_t received = 0;
    // The transfer reports only that it was cut; the folder's reason is what the player must hear.
    std::optional<std::system_error> refused;
    const auto write = [&](std::string_view bytes) {
        received += std::ssize(bytes);
        // A size of 0 or less means unknown, and then neither this check nor the one for a short
        // file can fail. With 10 bytes expected, an 11th throws here and a total of 9 throws
        // below.
        if (expected > 0 && received > expected) throw std::runtime_error("the file is too long");
        if (!digest.empty()) arrived.Add(bytes);
        try {
            file.Append(bytes);
        } catch (const std::system_error& error) {
            refused = error;
            throw;
        }
    };
    // "%" is kept: the envelope has already escaped its digest.
    const std::string query = https::Escape(DumpJson(rsaCrypto.Encrypt(_requestData)), "%");
    const https::Response response = https::Send({.url = fmt::format("{0}?data={1}", _requestAddress, query),
                                                  .userAgent = userAgent,
                                                  .sink = write,
                                                  .stop = std::move(stop)});
    // Comes before the response is judged, so that DoInBackground sees a system_error and reports
    // a storage failure instead of kOther.
    if (refused) throw *refused;
    if (!response.IsOk()) throw std::runtime_error(response.error);
    if (received < expected) throw std::runtime_error("the file is cut short");
    // A file of the right size may still have been spoilt on its way.
    if (!digest.empty() && crypto::Hex(arrived.Finish()) != digest) throw DamagedFile("the file is damaged");
    file.Commit();
}

int FileDownloadQueue::Count() const {
    const std::scoped_lock lock(_mutex);
    return static_cast<int>(_entity.size());
}

int64_t FileDownloadQueue::DownloadSize() const {
    const std::scoped_lock lock(_mutex);
    int64_t size = 0;
    // A negative size counts as nothing instead of lowering the total.
    for (const FileDownload& job : _entity) size += std::max<int64_t>(job.Manifest().FileSize(), 0);
    return size;
}

void FileDownloadQueue::SetOnDequeue(DequeueCallback callback) {
    const std::scoped_lock lock(_mutex);
    _onDequeue = std::move(callback);
}

void FileDownloadQueue::Enqueue(FileDownload fileDownload) {
    const std::scoped_lock lock(_mutex);
    _entity.push_back(std::move(fileDownload));
}

std::optional<FileDownload> FileDownloadQueue::Peek() const {
    const std::scoped_lock lock(_mutex);
    if (_entity.empty()) return std::nullopt;
    return _entity.front();
}

void FileDownloadQueue::Dequeue() {
    std::unique_lock lock(_mutex);
    const DequeueCallback onDequeue = _onDequeue;
    lock.unlock();
    // Reports before removing: with three jobs queued the callback gets 2 while Count still says
    // 3. The lock is released because Count takes it itself. The callback must not clear the
    // queue, as pop_front needs the job to be there.
    Call(onDequeue, Count() - 1);
    lock.lock();
    _entity.pop_front();
}

void FileDownloadQueue::Clear() {
    const std::scoped_lock lock(_mutex);
    _entity.clear();
}

void FileDownloader::Start() {
    if (_isRunning && !HasError()) return;
    if (_thread.joinable()) _thread.join();  // a run that has reported its error is about to end
    if (!NeedsDownload()) return;

    // The captures are evaluated on the caller's thread, before _isRunning is set, so an exception
    // from one of them does not leave a run marked as going.
    auto run = [this, rsaCrypto = RSACrypto(), userAgent = UserAgent::MakeUserAgent(), space = Storage::AvailableMiB(),
                outstanding = BackgroundWork()](std::stop_token stop) mutable {
        // Stored before _isRunning falls, so that whoever sees the run ended finds its result.
        _errorKind = DoInBackground(rsaCrypto, userAgent, space, std::move(stop));
        _isRunning = false;
        outstanding.Finish();
    };
    // Both are set before the thread exists; set afterwards, they could overwrite the result of a
    // run that is already over.
    _isRunning = true;
    _errorKind = Error::kNone;
    try {
        _thread = std::jthread(std::move(run));
    } catch (const std::system_error& error) {
        // Told as the download's failure, which offers to try again, rather than awaited for good.
        Log::Warning("No thread for the download: {}", error.what());
        _storageFailure = error.code().value();
        _errorKind = Error::kStorage;
        _isRunning = false;
    }
}

void FileDownloader::Dispose() {
    if (!_isRunning) return;
    // Assigning an empty jthread requests a stop and joins, so the queues are cleared after the
    // worker has finished with them.
    _thread = {};
    _fileDownloads.Clear();
    _assetBundleDownloads.Clear();
    _errorKind = Error::kNone;
}

DownloadError FileDownloader::DoInBackground(const RSACrypto& rsaCrypto, const std::string& userAgent,
                                             float availableStorageMB, std::stop_token stop) {
    while (!stop.stop_requested()) {
        // Chosen anew for each job, so an entry added to _fileDownloads while bundles are loading
        // goes ahead of the remaining bundles.
        FileDownloadQueue& queue = _fileDownloads.Count() > 0 ? _fileDownloads : _assetBundleDownloads;
        const std::optional<FileDownload> job = queue.Peek();
        if (!job) break;
        try {
            if (const Error error = job->Run(rsaCrypto, userAgent, availableStorageMB, stop); error != Error::kNone)
                return error;
            queue.Dequeue();
        } catch (const std::system_error& error) {
            Log::Warning("The download of {} cannot be stored: {}", job->Manifest().Name(), error.what());
            _storageFailure = error.code().value();
            // A disk that fills up during the write is reported just like a shortage that Run
            // foresees.
            return error.code() == std::errc::no_space_on_device ? Error::kNotEnoughStorage : Error::kStorage;
        } catch (const DamagedFile& error) {
            Log::Warning("The download of {} failed: {}", job->Manifest().Name(), error.what());
            return Error::kDamaged;
        } catch (const std::exception& error) {
            Log::Warning("The download of {} failed: {}", job->Manifest().Name(), error.what());
            return Error::kOther;
        }
    }
    return Error::kNone;
}

}  // namespace veltrune
