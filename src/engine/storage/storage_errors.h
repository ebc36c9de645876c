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

/// Whether the process, or the whole system, holds as many open files as it may: nothing is wrong with the file.
inline bool IsOutOfDescriptors(std::error_code error) {
    return error == std::errc::too_many_files_open || error == std::errc::too_many_files_open_in_system;
}

/// Whether memory, or a thread to run something on, could not be had.
inline bool IsOutOfMemory(std::error_code error) {
    return error == std::errc::not_enough_memory || error == std::errc::resource_unavailable_try_again;
}

}  // namespace veltrune::files
