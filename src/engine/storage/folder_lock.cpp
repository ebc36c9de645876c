/*
 * Holds a folder by keeping an exclusive flock on a file inside it, for as long as the descriptor
 * stays open. A negative descriptor means that nothing is held, as after a failed open, a release
 * or a move. The constructor also notes the locked file's device and inode, which IsGone later
 * compares with whatever the path leads to.
 */
#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "engine/storage/storage_errors.h"

namespace veltrune {
namespace {

// Atomic, so that it can be swapped while another thread takes a lock.
std::atomic<FolderLock::LockCall> lockCall = &flock;

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // An error counts only if there is still no folder afterwards.
    if (made && !std::filesystem::is_directory(folder)) {
        throw std::system_error(made, "cannot make the folder " + folder.string());
    }
    // Not inherited by the programs that the game starts, which would hold it after the game has gone.
    const std::string file = (folder / "InUse.lock").string();
    _descriptor = open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    // Without O_CREAT this can only open a lock file that is already there. Reading rights are
    // enough, as flock needs no write access.
    if (_descriptor < 0) _descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (_descriptor < 0) {
        const std::error_code error(errno, std::generic_category());
        // Every file that follows would fail alike, and blame itself.
        if (files::IsOutOfDescriptors(error)) throw std::system_error(error, "cannot open " + file);
        return;
    }
    if (lockCall.load()(_descriptor, LOCK_EX | LOCK_NB) == 0) {
        struct stat status{};
        // If fstat fails the lock is still held, but _file stays empty and IsGone then answers
        // false.
        if (fstat(_descriptor, &status) == 0) {
            _file = file;
            _device = status.st_dev;
            _inode = status.st_ino;
        }
        return;
    }
    const int error = errno;
    // The destructor does not run when a constructor throws, so the descriptor is closed here,
    // after errno has been saved.
    close(std::exchange(_descriptor, -1));
    if (error == EWOULDBLOCK) {
        throw std::system_error(std::make_error_code(std::errc::device_or_resource_busy),
                                "another copy of the game is using " + folder.string());
    }
    throw std::system_error(error, std::generic_category(), "cannot lock " + folder.string());
}

FolderLock::~FolderLock() { Release(); }

// Closing the descriptor drops the lock. The file stays behind: were it removed, two processes
// could each lock a different file of the same name.
void FolderLock::Release() {
    if (_descriptor < 0) return;
    close(std::exchange(_descriptor, -1));
    _file.clear();
}

bool FolderLock::IsGone() const {
    if (_descriptor < 0 || _file.empty()) return false;
    struct stat status{};
    // Other failures, such as a denied permission, do not prove that the folder has gone.
    if (stat(_file.c_str(), &status) != 0) return errno == ENOENT || errno == ENOTDIR;
    return status.st_dev != _device || status.st_ino != _inode;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : _descriptor(std::exchange(other._descriptor, -1)),
      _file(std::move(other._file)),
      _device(other._device),
      _inode(other._inode) {}

// Swaps, so the lock this object held passes to the source and is let go only when the source is
// destroyed or assigned elsewhere.
FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        std::swap(_descriptor, other._descriptor);
        std::swap(_file, other._file);
        std::swap(_device, other._device);
        std::swap(_inode, other._inode);
    }
    return *this;
}

bool FolderLock::IsUnlockable(const std::error_code& error) {
    return error == std::errc::no_lock_available || error == std::errc::operation_not_supported ||
           error == std::errc::function_not_supported || error == std::errc::invalid_argument;
}

void FolderLock::SetLockCall(LockCall call) { lockCall = call ? call : &flock; }

}  // namespace veltrune
