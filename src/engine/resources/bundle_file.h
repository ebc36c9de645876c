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

/// A file of named assets. Opening reads the index only; each asset is read when it is asked for. The file is open only
/// while it is read: a game holds dozens of them, which would hold as many of its few descriptors for good.
///
/// Layout, little-endian: "VBN1", u32 count, then for each asset u32 name length, name and u32 size, then the assets in
/// that order.
class BundleFile {
public:
    /// What the name of every asset begins with.
    static constexpr std::string_view kAssetRoot = "Assets/Resources/";

    /// Nothing if the file is missing, cut short or not a bundle. Throws `std::system_error` when it is there but
    /// cannot be opened, which says nothing of what it holds.
    static std::optional<BundleFile> Open(const std::filesystem::path& path);
    /// The bytes of a bundle file that holds `assets` (name to content).
    static std::string Build(const std::map<std::string, std::string>& assets);

    bool Contains(std::string_view name) const { return _entries.contains(name); }
    /// Nothing if there is no such asset. Throws as `Open` does.
    std::optional<std::string> Read(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        uint64_t offset = 0;
        uint32_t size = 0;
    };

    /// Reads the index from the start of `in`; false, keeping the index it had, when it is no bundle.
    bool ReadIndex(std::istream& in) const;

    std::filesystem::path _path;
    /// The file's size and time when the index was read.
    mutable uint64_t _size = 0;
    mutable std::filesystem::file_time_type _changed;
    mutable std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace veltrune
