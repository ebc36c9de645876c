/*
 * Ties a uniquely named folder under the system's temporary directory to the lifetime of one
 * object.
 */
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace veltrune {

/// A fresh folder that is removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // `mkdtemp` overwrites the six X's in place, so `pattern` holds the real name afterwards.
        std::string pattern = std::filesystem::temp_directory_path() / "veltrune-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
        _path = pattern;
    }
    ~TempFolder() {
        // Takes the error instead of throwing, which would end the program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace veltrune
