#include "support/test_mount.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "support/temp_folder.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

constexpr char kFiller[] = ".filler";

void Mount(const char* source, const fs::path& target, const char* type, unsigned long flags, const char* data) {
    if (mount(source, target.c_str(), type, flags, data) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot mount on " + target.string());
    }
}

/// Moves this thread into a mount namespace of its own, the first time; says why it could not.
const std::string& Isolation() {
    thread_local const std::string failure = []() -> std::string {
        if (unshare(CLONE_NEWNS) != 0) return fmt::format("cannot take a mount namespace: {}", std::strerror(errno));
        // What is mounted here must not spread back to the namespace that this one was copied from.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return fmt::format("cannot keep mounts private: {}", std::strerror(errno));
        }
        return {};
    }();
    return failure;
}

void RequireIsolation() {
    if (!Isolation().empty()) throw std::runtime_error(Isolation());
}

}  // namespace

std::string TestMount::Unavailable() {
    if (!Isolation().empty()) return Isolation();
    try {
        const TempFolder folder;
        SmallDisk(folder.Path(), 64 * 1024);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

TestMount TestMount::SmallDisk(const fs::path& folder, size_t bytes) {
    RequireIsolation();
    fs::create_directories(folder);
    Mount("veltrune-test", folder, "tmpfs", MS_NOSUID | MS_NODEV, fmt::format("size={},mode=0755", bytes).c_str());
    return TestMount(folder);
}

TestMount TestMount::ReadOnly(const fs::path& folder) {
    RequireIsolation();
    Mount(folder.c_str(), folder, nullptr, MS_BIND, nullptr);
    TestMount mounted(folder);
    Mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
    return mounted;
}

TestMount::TestMount(TestMount&& other) noexcept : _folder(std::exchange(other._folder, {})) {}

TestMount::~TestMount() {
    // Detached, so that a file still open there does not keep it.
    if (!_folder.empty()) umount2(_folder.c_str(), MNT_DETACH);
}

void TestMount::Fill() {
    const fs::path filler = _folder / kFiller;
    const int file = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (file < 0) throw std::system_error(errno, std::generic_category(), "cannot write " + filler.string());
    // Ever smaller pieces, down to a byte, so that not even the end of a half-used page is left.
    const std::vector<char> piece(64 * 1024, 'x');
    for (size_t size = piece.size(); size > 0; size /= 2) {
        while (write(file, piece.data(), size) > 0) {
        }
    }
    const int error = errno;
    close(file);
    if (error != ENOSPC) throw std::system_error(error, std::generic_category(), "cannot fill " + _folder.string());
}

void TestMount::Empty() { fs::remove(_folder / kFiller); }

}  // namespace veltrune
