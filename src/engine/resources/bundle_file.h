#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrune {

/// A file of named assets. Opening reads the index only; each asset is read when it is asked for.
///
/// Layout, little-endian: "VBN1", u32 count, then for each asset u32 name length, name and u32 size, then the assets in
/// that order.
class BundleFile {
public:
    /// What the name of every asset begins with.
    static constexpr std::string_view kAssetRoot = "Assets/Resources/";

    /// Nothing if the file is missing, cut short or not a bundle.
    static std::optional<BundleFile> Open(const std::filesystem::path& path);
    /// The bytes of a bundle file that holds `assets` (name to content).
    static std::string Build(const std::map<std::string, std::string>& assets);

    bool Contains(std::string_view name) const { return _entries.contains(name); }
    std::optional<std::string> Read(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        uint64_t offset = 0;
        uint32_t size = 0;
    };

    mutable std::ifstream _file;
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace veltrune
