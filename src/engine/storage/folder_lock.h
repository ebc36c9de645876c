#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace veltrune {

/// Keeps other processes off a folder for as long as it lives: two copies of the game on one data folder would each
/// write over what the other keeps. The system lets go of it when the process ends, however it ends.
class FolderLock {
public:
    /// Takes or tries a lock on an open file, as `flock` does.
    using LockCall = int (*)(int descriptor, int operation);

    /// Throws `std::system_error`: with `std::errc::device_or_resource_busy` while another process holds the folder;
    /// with the system's own code when the folder cannot be made, when no file can be opened for want of
    /// descriptors, or when its file system takes no locks (`IsUnlockable`), where a second copy would go unseen.
    /// A folder that cannot take the lock's file is not held, and is for the writes that follow to refuse.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;

    static bool IsInUse(const std::error_code& error) { return error == std::errc::device_or_resource_busy; }
    /// Whether this lock's folder has gone since it was taken: deleted or moved away while the game ran, and perhaps
    /// made again by a write. Its lock's file tells, which a folder made again lacks. False when it holds nothing.
    bool IsGone() const;
    /// A folder on a network or in user space whose file system refuses locks.
    static bool IsUnlockable(const std::error_code& error);

    /// Puts `call` in place of `flock`, for every lock taken after; null puts `flock` back. For tests, which cannot
    /// make a folder that refuses locks.
    static void SetLockCall(LockCall call);

private:
    void Release();

    int _descriptor = -1;
    /// The lock's file, as it was when it was taken.
    std::string _file;
    dev_t _device = 0;
    ino_t _inode = 0;
};

}  // namespace veltrune
