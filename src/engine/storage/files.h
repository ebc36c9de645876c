#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Whole-file reading and writing. Bytes travel as `std::string`. Safe on any thread.
namespace veltrune::files {

enum class Access { kDefault, kOwnerOnly };

/// Nothing when the file is missing or unreadable.
std::optional<std::string> Read(const std::filesystem::path& path);
/// Nothing when the file is missing; throws `std::system_error`, with the system's reason, when it is there but cannot
/// be read: for a reader that must tell a wrong name from a fault of its disk or folder.
std::optional<std::string> ReadIfPresent(const std::filesystem::path& path);

/// Replaces the file whole or not at all, making its folder first. Throws `std::system_error`.
void Write(const std::filesystem::path& path, std::string_view bytes, Access access = Access::kDefault);

/// Whether a name from outside is a single path element, and so cannot leave the folder it is joined to.
bool IsPlainName(std::string_view name);

/// A file written piece by piece that takes its place only on `Commit`; dropping it leaves the old file untouched.
class PendingFile {
public:
    explicit PendingFile(std::filesystem::path target, Access access = Access::kDefault);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    void Append(std::string_view bytes);
    void Commit();

private:
    std::filesystem::path _target;
    std::string _temporary;
    Access _access;
    int _descriptor = -1;
};

}  // namespace veltrune::files
