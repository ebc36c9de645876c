/*
 * Turns a name and a file type into a path below the package or the data folder, then reads,
 * writes or removes the file there. JSON saves and loads are layers over the plain ones. The list
 * copies fill a folder from the package: they first work out which listed files are absent, then
 * copy those one by one, so a copy that was broken off goes on where it stopped.
 */
#include "net/file_utils.h"

#include <filesystem>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/storage/files.h"
#include "engine/storage/storage.h"

namespace veltrune {
namespace {

bool Exists(const std::string& path) {
    // A lookup that fails, for want of access say, counts as absent instead of throwing.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string LoadTextResource(const std::string& name) {
    // "Assets/Resources/cards/list.json" becomes "cards/list". The caller's extension is dropped
    // with everything after the first dot, so the order below decides: a .txt wins over a .json of
    // the same name.
    const std::string resource = Split(ReplaceAll(ReplaceAll(name, "Resources/", ""), "Assets/", ""), '.').front();
    for (const char* extension : {".txt", ".json", ".xml"}) {
        if (auto text = files::Read(Storage::PackagePath() + "/resources/" + resource + extension)) return *text;
    }
    return {};
}

/// Copies the list itself if need be, and returns the names in it that `toDir` lacks. The names come from the
/// package's list, which a damaged copy cannot spoil.
std::vector<std::string> MissingFiles(const std::string& list, const std::string& fromDir, const std::string& toDir) {
    FileUtils::CreateDirectory(toDir);
    if (!Exists(toDir + "/" + list)) FileUtils::FileWWWCopy(fromDir + "/" + list, toDir + "/" + list);
    std::vector<std::string> names;
    for (const std::string& line : Split(files::Read(fromDir + "/" + list).value_or(""), '\n')) {
        const std::string name(Trim(line));
        // A blank line gives an empty name; its path is `toDir` itself, which exists by now, so it
        // is not listed.
        if (!Exists(toDir + "/" + name)) names.push_back(name);
    }
    return names;
}

}  // namespace

std::string FileUtils::GetFilePath(const std::string& name, FileType type) {
    if (type == FileType::kNone) return "/" + name;
    return (type == FileType::kData ? Storage::DataPath() : Storage::PackagePath()) + "/" + name;
}

bool FileUtils::IsFileExists(const std::string& name, FileType type) { return Exists(GetFilePath(name, type)); }

void FileUtils::CreateDirectory(const std::string& folder) { std::filesystem::create_directories(folder); }

void FileUtils::Save(const std::string& name, std::string_view content, FileType type) {
    files::Write(GetFilePath(name, type), content);
}

void FileUtils::SaveFromJson(const std::string& name, const Json& json, FileType type) {
    Save(name, DumpJson(json), type);
}

std::optional<std::string> FileUtils::Load(const std::string& name, FileType type) {
    return type == FileType::kApplication ? LoadTextResource(name) : LoadToBytes(name, type);
}

Json FileUtils::LoadToJson(const std::string& name, FileType type) {
    const std::string text = Load(name, type).value_or("");
    if (text.empty()) return Json::object();
    // A bare 42 parses but is neither object nor array, so it counts as damaged; an array is
    // returned as it stands.
    if (std::optional<Json> json = ParseJson(text); json && json->is_structured()) return std::move(*json);
    Log::Warning("{} is damaged and counts as missing", name);
    return Json::object();
}

std::optional<std::string> FileUtils::LoadToBytes(const std::string& name, FileType type) {
    return files::Read(GetFilePath(name, type));
}

bool FileUtils::DeleteFile(const std::string& name, FileType type) {
    // This check decides the result; a file that vanishes after it is no error to `Remove`.
    if (!IsFileExists(name, type)) return false;
    try {
        Remove(name, type);
    } catch (const std::system_error& error) {
        Log::Error("削除できてない: {}", error.what());
    }
    return true;
}

void FileUtils::Remove(const std::string& name, FileType type) {
    const std::string path = GetFilePath(name, type);
    std::error_code error;
    // A folder where the file belongs goes too, or it would stand in the file's way for good.
    std::filesystem::remove_all(path, error);
    // Should the removal report success while the path is still there, an error is made up so that
    // the caller hears of it.
    if (!error && Exists(path)) error = std::make_error_code(std::errc::device_or_resource_busy);
    if (error) throw std::system_error(error, "cannot remove " + path);
}

std::string FileUtils::GetStreamingAssetsFilePath() { return Storage::PackagePath() + "/streaming"; }

void FileUtils::FileWWWCopy(const std::string& source, const std::string& target) {
    const std::optional<std::string> bytes = files::Read(source);
    if (!bytes) return Log::Error("The packaged file {} cannot be read", source);
    files::Write(target, *bytes);
}

void FileUtils::FileCopyFromList(const std::string& copyListFile, const std::string& fromDir,
                                 const std::string& toDir) {
    CreateDirectory(toDir);
    // Without this, `MissingFiles` would try to copy the absent list as well and log an error.
    if (!Exists(fromDir + "/" + copyListFile)) return;
    for (const std::string& name : MissingFiles(copyListFile, fromDir, toDir))
        FileWWWCopy(fromDir + "/" + name, toDir + "/" + name);
}

// The texts are taken by value because the routine still reads them after its first suspension,
// when the caller's own may be gone.
Routine FileUtils::FileCopyFromListRoutine(std::string copyListFile, std::string fromDir, std::string toDir) {
    for (const std::string& name : MissingFiles(copyListFile, fromDir, toDir)) {
        FileWWWCopy(fromDir + "/" + name, toDir + "/" + name);
        co_await NextFrame();
    }
    co_await NextFrame();
}

std::vector<std::string> VerificationUtils::GetList(const std::string& writeFilePath) {
    return Split(Trim(LoadTextResource(writeFilePath)), ':');
}

void VerificationUtils::SaveList(const std::string& writeFilePath) {
    // Saved under "resources/" with the extension that `LoadTextResource` tries first, so for a
    // plain name `GetList` reads this file back.
    FileUtils::Save("resources/" + writeFilePath + ".txt", Join(GetList(writeFilePath), ":"),
                    FileUtils::FileType::kApplication);
}

}  // namespace veltrune
