#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrune::server {

/// A file of the server's that is there but cannot be read for what it holds. Setting it aside lets the next start
/// make it anew, and keeps what is left of it for whoever wants to look.
class DamagedFile : public std::runtime_error {
public:
    /// `sideFiles` are the endings of files named after it that belong with it, and go aside with it.
    DamagedFile(std::filesystem::path file, const std::string& what, std::vector<std::string> sideFiles = {});

    const std::filesystem::path& File() const { return _file; }
    /// Where `SetAside` would move it now: beside it, under the first of its set-aside names that is free.
    std::filesystem::path AsidePath() const;
    /// Moves the file and its side files to `AsidePath`, and returns it. Throws when it cannot.
    std::filesystem::path SetAside() const;

private:
    std::filesystem::path _file;
    std::vector<std::string> _sideFiles;
};

}  // namespace veltrune::server
