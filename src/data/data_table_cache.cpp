/*
 * Stores each table's entry as encrypted JSON text in its own file, beside one list of update
 * times. Entries and list are written by separate calls, so the caller keeps them in step.
 */
#include "data/data_table_cache.h"

#include "engine/crypto/crypto.h"
#include "net/crypto.h"
#include "net/file_utils.h"

namespace veltrune {

namespace {

constexpr auto kRoot = FileUtils::FileType::kData;

// "user_item" gives "/DataTable/user_item.dat"; a table named "UpdateTimeList" would collide with
// the list.
std::string FileOf(const std::string& tableName) {
    return fmt::format("{}/{}.dat", DataTableCache::kDirectory, tableName);
}

}  // namespace

Json DataTableCache::GetUpdateTimeList() {
    Json times = FileUtils::LoadToJson(kUpdateTimeListFilePath, kRoot);
    // Anything but an object becomes an empty one, so callers can look up and assign names
    // directly.
    return times.is_object() ? times : Json::object();
}

void DataTableCache::SaveUpdateTimeList(const Json& data) {
    FileUtils::SaveFromJson(kUpdateTimeListFilePath, data, kRoot);
}

bool DataTableCache::IsExists(const std::string& tableName) {
    return FileUtils::IsFileExists(FileOf(tableName), kRoot);
}

std::optional<Json> DataTableCache::GetCacheData(const std::string& tableName) {
    const std::optional<std::string> text = FileUtils::Load(FileOf(tableName), kRoot);
    if (!text) return std::nullopt;
    try {
        // Text that decrypts but does not parse also gives nothing.
        return ParseJson(AESCrypto::DecryptAesBase64(*text));
    } catch (const crypto::Error&) {
        return std::nullopt;
    }
}

void DataTableCache::SaveCacheData(const std::string& tableName, const Json& data) {
    FileUtils::Save(FileOf(tableName), AESCrypto::EncryptAesBase64(DumpJson(data)), kRoot);
}

void DataTableCache::DeleteCacheData(const std::string& tableName) { FileUtils::DeleteFile(FileOf(tableName), kRoot); }

std::string DataTableCache::GetSaveDirectoryPath() { return FileUtils::GetFilePath(kDirectory, kRoot); }

}  // namespace veltrune
