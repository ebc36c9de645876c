#include "engine/storage/storage.h"

#include <filesystem>
#include <mutex>

#include "engine/base/log.h"
#include "engine/crypto/crypto.h"
#include "engine/storage/files.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/preferences.h"

namespace veltrune {
namespace {

std::string dataFolder;
std::string packageFolder;
const FolderLock* folderLock = nullptr;
/// As it was read or made, for as long as the folder is open: the calls name the installation by it.
std::string deviceId;
std::mutex deviceIdMutex;

std::string Normalized(const std::string& folder) {
    return (std::filesystem::absolute(folder) / "").lexically_normal().parent_path();
}

/// Empty when it can.
std::error_code CannotReplace(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return std::make_error_code(std::errc::file_exists);
    }
    try {
        // Never committed: it only shows that a file can be made beside the target.
        const files::PendingFile probe(path);
        return {};
    } catch (const std::system_error& refused) {
        return refused.code();
    } catch (const std::exception&) {
        return std::make_error_code(std::errc::io_error);
    }
}

}  // namespace

void Storage::Open(const std::string& dataPath, const std::string& packagePath, const FolderLock* hold) {
    dataFolder = Normalized(dataPath);
    packageFolder = Normalized(packagePath);
    folderLock = hold;
    {
        const std::scoped_lock lock(deviceIdMutex);
        deviceId.clear();
    }
    // A folder that cannot be made is told before the game gets here, and its files are only missing.
    std::error_code unmade;
    std::filesystem::create_directories(dataFolder, unmade);
    Preferences::Load(dataFolder + "/Preferences.json");
    ProtectedStorage::Load(dataFolder + "/Protected.json");
}

bool Storage::IsDataFolderGone() { return folderLock && folderLock->IsGone(); }

const std::string& Storage::DataPath() { return dataFolder; }

const std::string& Storage::PackagePath() { return packageFolder; }

std::string Storage::ContentPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

float Storage::AvailableMiB() {
    std::error_code error;
    const auto space = std::filesystem::space(dataFolder, error);
    return error ? 0.0F : static_cast<float>(space.available) / (1024 * 1024);
}

std::string Storage::DeviceId() {
    const std::scoped_lock lock(deviceIdMutex);
    if (!deviceId.empty()) return deviceId;
    const std::string path = dataFolder + "/DeviceId";
    // Only a missing or damaged file is made anew: one that cannot be read now still names the player's account.
    if (const std::optional<std::string> stored = files::ReadIfPresent(path)) {
        if (crypto::IsGuid(*stored)) return deviceId = *stored;
        // It goes into the header of every call, where stray bytes would break each one. It names the installation
        // alone, and the account is kept apart from it.
        Log::Warning("The device id in {} is damaged, and is made anew", path);
    }
    std::string id = crypto::NewGuid();
    files::Write(path, id);
    return deviceId = id;
}

void Storage::WriteBack() {
    std::filesystem::create_directories(dataFolder);
    {
        const std::scoped_lock lock(deviceIdMutex);
        const std::string path = dataFolder + "/DeviceId";
        if (!deviceId.empty() && !std::filesystem::exists(path)) files::Write(path, deviceId);
    }
    Preferences::Save();
    ProtectedStorage::Save();
}

std::optional<Storage::UnwritableFile> Storage::FindUnwritable(std::initializer_list<std::string_view> files) {
    for (const std::string_view file : files) {
        if (const std::error_code error = CannotReplace(std::filesystem::path(dataFolder) / file)) {
            return UnwritableFile{std::string(file), error};
        }
    }
    return std::nullopt;
}

}  // namespace veltrune
