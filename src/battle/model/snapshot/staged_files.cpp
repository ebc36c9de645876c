#include "battle/model/snapshot/staged_files.h"

#include <filesystem>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/crypto/crypto.h"
#include "engine/storage/files.h"
#include "net/file_utils.h"

namespace veltrune {
namespace {

constexpr auto kData = FileUtils::FileType::kData;

std::string StagedPath(const std::string& name) {
    return FileUtils::GetFilePath(name + StagedFiles::kStagedSuffix, kData);
}

std::string DigestOf(std::string_view content) { return crypto::Hex(crypto::Sha256Of(content)); }

/// Throws `std::system_error`. A staged file that is not there was put in place already; one that holds other bytes
/// than the list says belongs to a later save, which was cut short, and stays where it is. One that is there but
/// cannot be read is a fault of the disk, not a file put in place.
void PutInPlace(const std::string& name, std::string_view digest) {
    const std::string staged = StagedPath(name);
    const std::optional<std::string> content = files::ReadIfPresent(staged);
    if (!content || DigestOf(*content) != digest) return;
    std::filesystem::rename(staged, FileUtils::GetFilePath(name, kData));
}

/// A list that outlives its save commits nothing more, so it is in no one's way; the next list replaces it.
void RemoveList() {
    std::error_code error;
    std::filesystem::remove(FileUtils::GetFilePath(StagedFiles::kCommitList, kData), error);
    if (error) Log::Warning("The list of the last battle save is left behind: {}", error.message());
}

void RemoveStaged(std::span<const std::string> names) {
    for (const std::string& name : names) {
        std::error_code error;
        std::filesystem::remove(StagedPath(name), error);
        if (error) Log::Warning("The unfinished battle save {} cannot be thrown away: {}", name, error.message());
    }
}

}  // namespace

void StagedFiles::Recover(std::span<const std::string> names) {
    // A list that is there but cannot be read throws: what it would put in place is neither put there nor thrown away.
    const std::string listPath = FileUtils::GetFilePath(kCommitList, kData);
    if (const std::optional<std::string> list = files::ReadIfPresent(listPath)) {
        for (const std::string& line : Split(*list, '\n')) {
            const size_t gap = line.rfind(' ');
            if (gap == std::string::npos) continue;
            const std::string name = line.substr(0, gap);
            if (files::IsPlainName(name)) PutInPlace(name, Trim(std::string_view(line).substr(gap + 1)));
        }
        RemoveList();
    }
    RemoveStaged(names);
}

void StagedFiles::Discard(std::span<const std::string> names) {
    // The files first: a list that stays then has nothing left to put in place.
    RemoveStaged(names);
    RemoveList();
}

StagedFiles::~StagedFiles() {
    if (_isCommitted) return;
    std::vector<std::string> names;
    for (const Entry& entry : _entries) names.push_back(entry.name);
    RemoveStaged(names);
}

void StagedFiles::Write(const std::string& name, std::string_view content) {
    _entries.push_back({name, DigestOf(content)});
    FileUtils::Save(name + kStagedSuffix, content, kData);
}

void StagedFiles::Commit() {
    std::string list;
    for (const Entry& entry : _entries) list += fmt::format("{} {}\n", entry.name, entry.digest);
    FileUtils::Save(kCommitList, list, kData);
    _isCommitted = true;
    // Each file was written just now, so one that will not go in place is a fault to report, never a file put in
    // place already.
    for (const Entry& entry : _entries)
        std::filesystem::rename(StagedPath(entry.name), FileUtils::GetFilePath(entry.name, kData));
    RemoveList();
}

}  // namespace veltrune
