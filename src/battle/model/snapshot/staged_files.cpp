#include "battle/model/snapshot/staged_files.h"

#include <filesystem>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/storage/files.h"
#include "net/file_utils.h"

namespace veltrune {
namespace {

constexpr auto kData = FileUtils::FileType::kData;

std::string StagedPath(const std::string& name) {
    return FileUtils::GetFilePath(name + StagedFiles::kStagedSuffix, kData);
}

/// Throws `std::system_error`. A file staged again after an earlier put in place is not there: that one is done.
void PutInPlace(const std::string& name) {
    const std::string staged = StagedPath(name);
    std::error_code missing;
    if (!std::filesystem::exists(staged, missing)) return;
    std::filesystem::rename(staged, FileUtils::GetFilePath(name, kData));
}

}  // namespace

void StagedFiles::Recover(std::span<const std::string> names) {
    if (const std::optional<std::string> list = FileUtils::Load(kCommitList, kData)) {
        for (const std::string& line : Split(*list, '\n')) {
            const std::string name(Trim(line));
            if (!name.empty() && files::IsPlainName(name)) PutInPlace(name);
        }
        FileUtils::DeleteFile(kCommitList, kData);
    }
    for (const std::string& name : names) FileUtils::DeleteFile(name + kStagedSuffix, kData);
}

StagedFiles::~StagedFiles() {
    if (_isCommitted) return;
    for (const std::string& name : _names) {
        std::error_code error;
        std::filesystem::remove(StagedPath(name), error);
        if (error) Log::Warning("The unfinished battle save {} cannot be thrown away: {}", name, error.message());
    }
}

void StagedFiles::Write(const std::string& name, std::string_view content) {
    _names.push_back(name);
    FileUtils::Save(name + kStagedSuffix, content, kData);
}

void StagedFiles::Commit() {
    FileUtils::Save(kCommitList, Join(_names, "\n"), kData);
    _isCommitted = true;
    for (const std::string& name : _names) PutInPlace(name);
    FileUtils::DeleteFile(kCommitList, kData);
}

}  // namespace veltrune
