#include "battle/model/snapshot/snapshot_savers.h"

#include "engine/base/log.h"
#include "net/crypto.h"
#include "net/file_utils.h"

namespace veltrune {

void SaveEncryptedText(const std::string& fileName, std::string_view text) {
    FileUtils::Save(fileName, AESCrypto::EncryptAesBase64(text), FileUtils::FileType::kData);
}

bool LoadEncryptedText(const std::string& fileName, const std::function<void(const std::string&)>& read) {
    const std::optional<std::string> cipher = FileUtils::Load(fileName, FileUtils::FileType::kData);
    if (!cipher) return false;
    try {
        const std::string padded = AESCrypto::DecryptAesBase64(*cipher);
        read(padded.substr(0, padded.find('\0')));
        return true;
    } catch (const std::exception& error) {
        Log::Warning("{} is damaged: {}", fileName, error.what());
        return false;
    }
}

void SnapshotSaveGenericBase::SaveFile() {
    const Json json = ToJson();
    if (json.is_null()) return;
    SaveEncryptedText(_fileName, DumpJson(json));
    _isReadable = true;
}

void SnapshotSaveGenericBase::LoadFile() {
    _isReadable = LoadEncryptedText(_fileName, [this](const std::string& text) { FromJson(Json::parse(text)); });
    if (!_isReadable) Clear();
}

bool SnapshotSaveGenericBase::HasSoundFile() const {
    return _isReadable && FileUtils::IsFileExists(_fileName, FileUtils::FileType::kData);
}

}  // namespace veltrune
