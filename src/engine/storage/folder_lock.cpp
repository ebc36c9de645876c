#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "engine/storage/storage_errors.h"

namespace veltrune {
namespace {

std::atomic<FolderLock::LockCall> lockCall = &flock;

/// The lock's file, as it was when it was taken.
struct Held {
    std::mutex mutex;
    int descriptor = -1;
    std::string file;
    dev_t device = 0;
    ino_t inode = 0;
};

Held held;

void Remember(int descriptor, const std::string& file) {
    struct stat status{};
    if (fstat(descriptor, &status) != 0) return;
    const std::scoped_lock lock(held.mutex);
    held.descriptor = descriptor;
    held.file = file;
    held.device = status.st_dev;
    held.inode = status.st_ino;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made && !std::filesystem::is_directory(folder)) {
        throw std::system_error(made, "cannot make the folder " + folder.string());
    }
    // Not inherited by the programs that the game starts, which would hold it after the game has gone.
    const std::string file = (folder / "InUse.lock").string();
    _descriptor = open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (_descriptor < 0) _descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (_descriptor < 0) {
        const std::error_code error(errno, std::generic_category());
        // Every file that follows would fail alike, and blame itself.
        if (files::IsOutOfDescriptors(error)) throw std::system_error(error, "cannot open " + file);
        return;
    }
    if (lockCall.load()(_descriptor, LOCK_EX | LOCK_NB) == 0) {
        Remember(_descriptor, file);
        return;
    }
    const int error = errno;
    close(std::exchange(_descriptor, -1));
    if (error == EWOULDBLOCK) {
        throw std::system_error(std::make_error_code(std::errc::device_or_resource_busy),
                                "another copy of the game is using " + folder.string());
    }
    throw std::system_error(error, std::generic_category(), "cannot lock " + folder.string());
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
    if (_descriptor < 0) return;
    const std::scoped_lock lock(held.mutex);
    if (held.descriptor == _descriptor) held.descriptor = -1;
    close(std::exchange(_descriptor, -1));
}

bool FolderLock::IsHeldFolderGone() {
    const std::scoped_lock lock(held.mutex);
    if (held.descriptor < 0) return false;
    struct stat status{};
    if (stat(held.file.c_str(), &status) != 0) return errno == ENOENT || errno == ENOTDIR;
    return status.st_dev != held.device || status.st_ino != held.inode;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) std::swap(_descriptor, other._descriptor);
    return *this;
}

bool FolderLock::IsUnlockable(const std::error_code& error) {
    return error == std::errc::no_lock_available || error == std::errc::operation_not_supported ||
           error == std::errc::function_not_supported || error == std::errc::invalid_argument;
}

void FolderLock::SetLockCall(LockCall call) { lockCall = call ? call : &flock; }

}  // namespace veltrune
