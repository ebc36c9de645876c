/*
 * Reads, writes, lists and hashes files and splits texts for the packer. Failed reads and writes
 * throw with the path in the message, so callers need not test a result.
 */
#include "pack/files.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace veltrune::pack {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    return std::move(content).str();
}

void WriteFile(const fs::path& path, std::string_view content) {
    fs::create_directories(path.parent_path());
    // The temporary lies beside its target, so the rename stays within one file system and
    // replaces the file in one step. The thread id keeps parallel writers apart, and the leading
    // dot hides leftovers from ListFiles.
    const fs::path temporary = path.parent_path() / fmt::format(".writing-{}", gettid());
    std::ofstream out(temporary, std::ios::binary);
    out << content;
    // Closing flushes the last bytes, so the test below also sees a failure of that flush.
    out.close();
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
    fs::rename(temporary, path);
}

std::vector<fs::path> ListFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with('.')) continue;
        files.push_back(entry.path().lexically_relative(folder));
    }
    std::ranges::sort(files);
    return files;
}

std::string Hash(std::string_view content) {
    // 128-bit FNV-1a.
    constexpr __uint128_t kPrime = (__uint128_t{1} << 88) + 0x13b;
    __uint128_t hash = (__uint128_t{0x6c62272e07bb0142} << 64) + 0x62b821756295c58d;
    // The unsigned type keeps bytes from 0x80 up from being sign-extended over the whole hash.
    for (const unsigned char byte : content) hash = (hash ^ byte) * kPrime;
    return fmt::format("{:032x}", hash);
}

std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    return {std::istream_iterator<std::string>(in), {}};
}

}  // namespace veltrune::pack
