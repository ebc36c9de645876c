#pragma once

#include <cerrno>

#include "engine/storage/folder_lock.h"

namespace veltrune {

/// While it lives, every folder lock fails as on a file system that takes none: a network or user-space folder.
class RefusedLocks {
public:
    RefusedLocks() {
        FolderLock::SetLockCall([](int, int) {
            errno = ENOLCK;
            return -1;
        });
    }
    ~RefusedLocks() { FolderLock::SetLockCall(nullptr); }
    RefusedLocks(const RefusedLocks&) = delete;
    RefusedLocks& operator=(const RefusedLocks&) = delete;
};

}  // namespace veltrune
