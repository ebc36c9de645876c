#include "engine/resources/bundle_file.h"

namespace veltrune {
namespace {

constexpr std::string_view kMagic = "VBN1";
constexpr uint32_t kMaxNameLength = 1024;

std::string ReadBytes(std::istream& in, size_t size) {
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

uint32_t ReadNumber(std::istream& in) {
    const std::string bytes = ReadBytes(in, 4);
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
    return value;
}

void AppendNumber(std::string& out, size_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift);
}

}  // namespace

std::optional<BundleFile> BundleFile::Open(const std::filesystem::path& path) {
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(path, error);
    BundleFile bundle;
    std::ifstream& in = bundle._file;
    in.open(path, std::ios::binary);
    if (error || ReadBytes(in, kMagic.size()) != kMagic) return std::nullopt;

    uint64_t dataSize = 0;
    for (uint32_t left = ReadNumber(in); left > 0 && in; --left) {
        const uint32_t nameLength = ReadNumber(in);
        if (nameLength > kMaxNameLength) return std::nullopt;
        const std::string name = ReadBytes(in, nameLength);
        const uint32_t size = ReadNumber(in);
        bundle._entries[name] = {dataSize, size};
        dataSize += size;
    }
    if (!in) return std::nullopt;

    const auto dataStart = static_cast<uint64_t>(in.tellg());
    if (dataStart + dataSize != fileSize) return std::nullopt;
    for (auto& [name, entry] : bundle._entries) entry.offset += dataStart;
    return bundle;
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
    const auto found = _entries.find(name);
    if (found == _entries.end()) return std::nullopt;
    _file.clear();
    _file.seekg(static_cast<std::streamoff>(found->second.offset));
    std::string content = ReadBytes(_file, found->second.size);
    if (!_file) return std::nullopt;
    return content;
}

std::vector<std::string> BundleFile::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _entries) names.push_back(name);
    return names;
}

}  // namespace veltrune
