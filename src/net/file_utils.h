#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"
#include "engine/core/routine.h"

namespace veltrune {

/// The client's local files. A missing file is a plain result; a failed write throws. Safe on any thread.
class FileUtils {
public:
    enum class FileType {
        kApplication,  ///< The package.
        kData,         ///< The player's writable folder.
        kNone,         ///< The name is an absolute path.
    };

    static std::string GetFilePath(const std::string& name, FileType type);
    /// Also true for a folder.
    static bool IsFileExists(const std::string& name, FileType type);
    static void CreateDirectory(const std::string& folder);

    /// Writes text or bytes, whole or not at all.
    static void Save(const std::string& name, std::string_view content, FileType type);
    static void SaveFromJson(const std::string& name, const Json& json, FileType type);

    /// For `kApplication` the name is that of a packaged text resource, and a missing one gives the empty text.
    static std::optional<std::string> Load(const std::string& name, FileType type);
    /// An empty object when the file is missing, empty or damaged.
    static Json LoadToJson(const std::string& name, FileType type);
    static std::optional<std::string> LoadToBytes(const std::string& name, FileType type);
    /// Whether there was a file. One that stays logs an error; where that matters, call `Remove`.
    static bool DeleteFile(const std::string& name, FileType type);
    /// Removes the file, or a folder in its way, if there is one. Throws `std::system_error` when it stays.
    static void Remove(const std::string& name, FileType type);

    static bool IsTemplate(std::string_view path) { return path.ends_with(".xml"); }
    static bool IsTexture(std::string_view path) { return path.ends_with(".png"); }

    /// The folder of the package's plain files.
    static std::string GetStreamingAssetsFilePath();
    /// Writes nothing, and logs an error, when the source cannot be read.
    static void FileWWWCopy(const std::string& source, const std::string& target);
    /// Copies the list and the files it names, one to a line. Files that are already there are kept.
    static void FileCopyFromList(const std::string& copyListFile, const std::string& fromDir, const std::string& toDir);
    /// The same, one file to a frame.
    static Routine FileCopyFromListRoutine(std::string copyListFile, std::string fromDir, std::string toDir);
};

/// Packaged lists of resource paths, separated by ":".
class VerificationUtils {
public:
    /// A missing list gives one empty text.
    static std::vector<std::string> GetList(const std::string& writeFilePath);
    static void SaveList(const std::string& writeFilePath);
};

}  // namespace veltrune
