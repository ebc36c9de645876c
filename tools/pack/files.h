#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace veltrune::pack {

namespace fs = std::filesystem;

/// Throws if the file cannot be read.
std::string ReadFile(const fs::path& path);
/// Writes through a temporary file, so that another process never sees half of it.
void WriteFile(const fs::path& path, std::string_view content);
/// Every file below `folder`, relative to it and sorted. Hidden files are left out; a missing folder is empty.
std::vector<fs::path> ListFiles(const fs::path& folder);
/// 32 hexadecimal digits that identify the content.
std::string Hash(std::string_view content);
/// The words of a text that are separated by blanks.
std::vector<std::string> Words(std::string_view text);

}  // namespace veltrune::pack
