#include "server/damaged_file.h"

#include <algorithm>

namespace veltrune::server {
namespace {

std::filesystem::path WithEnding(std::filesystem::path path, const std::string& ending) { return path += ending; }

bool IsTaken(const std::filesystem::path& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

}  // namespace

DamagedFile::DamagedFile(std::filesystem::path file, const std::string& what, std::vector<std::string> sideFiles)
    : std::runtime_error(what), _file(std::move(file)), _sideFiles(std::move(sideFiles)) {}

std::filesystem::path DamagedFile::AsidePath() const {
    // A side file left from an earlier one would be written over by this one's.
    const auto isFree = [this](const std::filesystem::path& aside) {
        return !IsTaken(aside) && std::ranges::none_of(_sideFiles, [&aside](const std::string& ending) {
            return IsTaken(WithEnding(aside, ending));
        });
    };
    std::filesystem::path aside = WithEnding(_file, ".damaged");
    for (int number = 2; !isFree(aside); ++number) aside = WithEnding(_file, ".damaged-" + std::to_string(number));
    return aside;
}

std::filesystem::path DamagedFile::SetAside() const {
    const std::filesystem::path aside = AsidePath();
    // The side files first: left behind, they would be read as part of the file made anew.
    for (const std::string& ending : _sideFiles) {
        if (IsTaken(WithEnding(_file, ending)))
            std::filesystem::rename(WithEnding(_file, ending), WithEnding(aside, ending));
    }
    std::filesystem::rename(_file, aside);
    return aside;
}

}  // namespace veltrune::server
