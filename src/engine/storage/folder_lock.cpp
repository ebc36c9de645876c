#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace veltrune {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Not inherited by the programs that the game starts, which would hold it after the game has gone.
    const std::string file = (folder / "InUse.lock").string();
    _descriptor = open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (_descriptor < 0) _descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (_descriptor < 0) return;
    if (flock(_descriptor, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    close(std::exchange(_descriptor, -1));
    if (error == EWOULDBLOCK) {
        throw std::system_error(std::make_error_code(std::errc::device_or_resource_busy),
                                "another copy of the game is using " + folder.string());
    }
}

FolderLock::~FolderLock() {
    if (_descriptor >= 0) close(_descriptor);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) std::swap(_descriptor, other._descriptor);
    return *this;
}

}  // namespace veltrune
