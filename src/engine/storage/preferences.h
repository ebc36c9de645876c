#pragma once

#include <string>

#include "engine/storage/files.h"

namespace veltrune {

/// Named values kept in one file. Changes reach the file together, on `Save`. Safe on any thread.
template <files::Access kAccess>
class KeyValueStore {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static int GetInt(const std::string& key, int fallback = 0);

    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes the file and then its copy beside it, each whole.
    static void Save();
    /// Forgets what was not saved. A damaged file is read from its copy; a missing file, or one damaged with its
    /// copy, reads as empty.
    static void Load(const std::string& path);
    /// One value of the file at `path`, read as `Load` would, without loading it.
    static std::string ReadString(const std::string& path, const std::string& key);
    /// Whether the last `Load` found something stored but could read neither the file nor its copy.
    static bool IsLost();
    /// Takes the loss as seen: the next `Save` replaces what could not be read.
    static void ForgetLoss();
};

using Preferences = KeyValueStore<files::Access::kDefault>;
/// For the account's secrets: a file that only its owner can read.
using ProtectedStorage = KeyValueStore<files::Access::kOwnerOnly>;

}  // namespace veltrune
