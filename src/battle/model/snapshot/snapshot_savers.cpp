/*
 * Turns records into encrypted JSON and back. Saving stages the new text through `StagedFiles`, so
 * the file in place changes only when that save commits. Loading decrypts, parses and checks the
 * numbers before `FromJson` sees the record.
 */
#include "battle/model/snapshot/snapshot_savers.h"

#include "battle/model/snapshot/staged_files.h"
#include "engine/base/log.h"
#include "net/crypto.h"
#include "net/file_utils.h"

namespace veltrune {

std::string EncryptedText(std::string_view text) { return AESCrypto::EncryptAesBase64(text); }

void SaveEncryptedText(const std::string& fileName, std::string_view text) {
    FileUtils::Save(fileName, EncryptedText(text), FileUtils::FileType::kData);
}

bool LoadEncryptedText(const std::string& fileName, const std::function<void(const std::string&)>& read) {
    const std::optional<std::string> cipher = FileUtils::Load(fileName, FileUtils::FileType::kData);
    if (!cipher) return false;
    try {
        const std::string padded = AESCrypto::DecryptAesBase64(*cipher);
        // The text ends at the first zero byte, which cuts off zero padding; with none, `find`
        // gives npos and the whole text is kept. Whatever `read` throws counts as damage too.
        read(padded.substr(0, padded.find('\0')));
        return true;
    } catch (const std::exception& error) {
        Log::Warning("{} is damaged: {}", fileName, error.what());
        return false;
    }
}

void RequireWholeNumbers(const Json& record) {
    if (record.is_number_float()) throw FormatError("a record holds the fraction " + DumpJson(record));
    if (record.is_structured()) {
        for (const Json& member : record) RequireWholeNumbers(member);
    }
}

void SnapshotSaveGenericBase::SaveFile(StagedFiles& save) {
    const Json json = ToJson();
    // Without a record, file and flags stay as they were. An empty list is an object, not null, so
    // it is written.
    if (json.is_null()) return;
    save.Write(_fileName, EncryptedText(DumpJson(json)));
    // Should the save fail, the file in place is the earlier one, which was written or read whole as well.
    _isReadable = true;
    _isDamaged = false;
}

void SnapshotSaveGenericBase::LoadFile() {
    // Asked separately, since `LoadEncryptedText` returns the same false for a missing file and a
    // damaged one.
    const bool isThere = FileUtils::IsFileExists(_fileName, FileUtils::FileType::kData);
    _isReadable = LoadEncryptedText(_fileName, [this](const std::string& text) {
        const Json record = Json::parse(text);
        RequireWholeNumbers(record);
        FromJson(record);
    });
    _isDamaged = isThere && !_isReadable;
    // Otherwise the records held before the load would pass for the file's content.
    if (!_isReadable) Clear();
}

bool SnapshotSaveGenericBase::HasSoundFile() const {
    return _isReadable && FileUtils::IsFileExists(_fileName, FileUtils::FileType::kData);
}

}  // namespace veltrune
