/*
 * Reads files whole and replaces them by way of a temporary file. PendingFile creates the
 * temporary beside its target, Append fills it, and Commit renames it over the target, so a reader
 * opening the target finds either the old bytes or the new ones. If appending or committing
 * throws, the destructor removes the temporary.
 */
#include "engine/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace veltrune::files {
namespace {

// Takes the reason from errno, so it must be called straight after the failed call.
[[noreturn]] void Fail(const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
}

[[noreturn]] void FailToRead(const std::filesystem::path& path, int error) {
    throw std::system_error(error, std::generic_category(), "cannot read " + path.string());
}

}  // namespace

std::optional<std::string> Read(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::string bytes(size, '\0');
    std::ifstream stream(path, std::ios::binary);
    // Also fails when the file has shrunk since its size was taken; an empty file succeeds with an
    // empty string.
    if (!stream.read(bytes.data(), std::ssize(bytes))) return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadIfPresent(const std::filesystem::path& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        FailToRead(path, errno);
    }
    std::string bytes;
    std::array<char, 64 << 10> block;
    for (ssize_t got = 0; (got = read(descriptor, block.data(), block.size())) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            close(descriptor);
            FailToRead(path, error);
        }
        bytes.append(block.data(), static_cast<size_t>(got));
    }
    close(descriptor);
    return bytes;
}

void Write(const std::filesystem::path& path, std::string_view bytes, Access access) {
    PendingFile file(path, access);
    file.Append(bytes);
    file.Commit();
}

bool IsPlainName(std::string_view name) {
    // The length is given because the literal would otherwise end at its NUL.
    constexpr std::string_view kForbidden("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kForbidden) == std::string_view::npos;
}

// The temporary shares the target's folder because rename cannot cross file systems. Its name is
// built from _target, which must therefore stay declared before it.
PendingFile::PendingFile(std::filesystem::path target, Access access)
    : _target(std::move(target)), _temporary(_target.string() + ".XXXXXX"), _access(access) {
    if (_target.has_parent_path()) std::filesystem::create_directories(_target.parent_path());
    _descriptor = mkostemp(_temporary.data(), O_CLOEXEC);  // owner-only from its first byte
    if (_descriptor < 0) Fail(_target);
    // fchmod ignores the umask, so the mode is exactly 0644.
    if (access == Access::kDefault) fchmod(_descriptor, 0644);
}

PendingFile::~PendingFile() {
    close(_descriptor);
    // An empty name means that Commit has moved the file into place and nothing is left to remove.
    if (!_temporary.empty()) unlink(_temporary.c_str());
}

void PendingFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) Fail(_target);
        // write may take fewer bytes than offered; the loop goes on with the rest, and an
        // interrupted call is simply repeated.
        if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void PendingFile::Commit() {
    // Secrets cannot be fetched again, so they alone are worth the wait for the disk.
    if (_access == Access::kOwnerOnly && fsync(_descriptor) != 0) Fail(_target);
    if (rename(_temporary.c_str(), _target.c_str()) != 0) Fail(_target);
    _temporary.clear();
}

}  // namespace veltrune::files
