#pragma once

#include <cerrno>
#include <system_error>

namespace veltrune::files {

/// Whether a write failed for want of room: the disk, or the user's share of it, is full.
inline bool IsOutOfRoom(std::error_code error) {
    return error == std::errc::no_space_on_device || error == std::error_condition(EDQUOT, std::generic_category());
}

/// Whether the folder refused the write: it is read-only, or not the user's to write.
inline bool IsWriteRefused(std::error_code error) {
    return error == std::errc::read_only_file_system || error == std::errc::permission_denied ||
           error == std::errc::operation_not_permitted;
}

}  // namespace veltrune::files
