/*
 * Parses a bundle's index into a map of name to offset and size, and reopens the file whenever an
 * asset is read. Open and Read share ReadIndex: Open fills the index for the first time, while
 * Read renews it when the file's size or time no longer matches what was stored. Build writes the
 * same layout that ReadIndex parses, so a change to one needs the same change in the other.
 */
#include "engine/resources/bundle_file.h"

#include <cerrno>
#include <system_error>

namespace veltrune {
namespace {

constexpr std::string_view kMagic = "VBN1";
constexpr uint32_t kMaxNameLength = 1024;

std::string ReadBytes(std::istream& in, size_t size) {
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

// Builds the value from the last byte down, since the lowest comes first: bytes 2C 01 00 00 give
// 300. Bytes past the end of the stream stay zero, so callers must check the stream before they
// trust the number.
uint32_t ReadNumber(std::istream& in) {
    const std::string bytes = ReadBytes(in, 4);
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
    return value;
}

void AppendNumber(std::string& out, size_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift);
}

/// Open, or nothing for a missing file; throws for one that is there and refused.
std::optional<std::ifstream> OpenFile(const std::filesystem::path& path) {
    // Cleared first, so that a value left by an earlier call is not taken for the reason of this
    // failure.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (in.is_open()) return in;
    const int error = errno;
    if (error == 0 || error == ENOENT || error == ENOTDIR) return std::nullopt;
    throw std::system_error(error, std::generic_category(), "cannot open " + path.string());
}

}  // namespace

std::optional<BundleFile> BundleFile::Open(const std::filesystem::path& path) {
    std::optional<std::ifstream> file = OpenFile(path);
    BundleFile bundle;
    bundle._path = path;
    if (!file || !bundle.ReadIndex(*file)) return std::nullopt;
    return bundle;
}

bool BundleFile::ReadIndex(std::istream& in) const {
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(_path, error);
    const std::filesystem::file_time_type changed = std::filesystem::last_write_time(_path, error);
    if (error || ReadBytes(in, kMagic.size()) != kMagic) return false;

    std::map<std::string, Entry, std::less<>> entries;
    uint64_t dataSize = 0;
    // Testing the stream too ends the loop early in a file cut short, whatever count it claims.
    for (uint32_t left = ReadNumber(in); left > 0 && in; --left) {
        const uint32_t nameLength = ReadNumber(in);
        // Checked before the name's buffer is allocated, as a damaged length could ask for almost
        // 4 GiB.
        if (nameLength > kMaxNameLength) return false;
        const std::string name = ReadBytes(in, nameLength);
        const uint32_t size = ReadNumber(in);
        // Offsets count from the start of the data for now, because the index's own length is
        // known only after the last entry.
        entries[name] = {dataSize, size};
        dataSize += size;
    }
    if (!in) return false;

    const auto dataStart = static_cast<uint64_t>(in.tellg());
    // The sizes must account for the file exactly. One asset "a" of 3 bytes has an index of 4 + 4
    // + 4 + 1 + 4 = 17 bytes, so the file must be 20 long and the asset's offset becomes 17.
    if (dataStart + dataSize != fileSize) return false;
    for (auto& [name, entry] : entries) entry.offset += dataStart;
    // Members change only after the last check, which is what leaves the old index whole on
    // failure.
    _entries = std::move(entries);
    _size = fileSize;
    _changed = changed;
    return true;
}

std::string BundleFile::Build(const std::map<std::string, std::string>& assets) {
    std::string out(kMagic);
    AppendNumber(out, assets.size());
    for (const auto& [name, content] : assets) {
        AppendNumber(out, name.size());
        out += name;
        AppendNumber(out, content.size());
    }
    for (const auto& [name, content] : assets) out += content;
    return out;
}

std::optional<std::string> BundleFile::Read(std::string_view name) const {
    if (!_entries.contains(name)) return std::nullopt;
    std::optional<std::ifstream> file = OpenFile(_path);
    if (!file) return std::nullopt;
    // A file replaced since, as by a download, is read by its own index.
    std::error_code error;
    if (std::filesystem::file_size(_path, error) != _size ||
        std::filesystem::last_write_time(_path, error) != _changed) {
        if (!ReadIndex(*file)) return std::nullopt;
        file->clear();
    }
    // Looked up only now, since ReadIndex may have replaced the map, and the new file may lack the
    // name.
    const auto found = _entries.find(name);
    if (found == _entries.end()) return std::nullopt;
    file->seekg(static_cast<std::streamoff>(found->second.offset));
    std::string content = ReadBytes(*file, found->second.size);
    // A short read fails the stream, so a partly filled string is never returned.
    if (!*file) return std::nullopt;
    return content;
}

std::vector<std::string> BundleFile::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _entries) names.push_back(name);
    return names;
}

}  // namespace veltrune
