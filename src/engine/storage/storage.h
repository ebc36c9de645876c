#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace veltrune {

class FolderLock;

/// The two folders of this process. Paths carry no trailing slash.
class Storage {
public:
    /// Chooses the folders, makes the data folder, and reads the preferences and the protected storage afresh.
    /// `hold` is the lock on the player's folder, which holds the data folder and outlives its use; null when none is
    /// held. No other thread may be using files meanwhile.
    static void Open(const std::string& dataPath, const std::string& packagePath, const FolderLock* hold = nullptr);
    /// Whether the player's folder has gone while the game ran, as its lock tells; false when none is held.
    static bool IsDataFolderGone();

    /// Writable, and private to one player.
    static const std::string& DataPath();
    /// What ships with the game; read-only.
    static const std::string& PackagePath();

    /// The baked content of the build that this program belongs to: the folders "package" and "server".
    static std::string ContentPath();

    static float AvailableMiB();
    /// Random and kept in the data folder, so it names this installation and reveals nothing of the machine.
    static std::string DeviceId();
    /// Writes back what is kept in memory of the folder, the device id, the preferences and the protected storage,
    /// once the folder has gone while the game ran. Throws `std::system_error` when it cannot.
    static void WriteBack();
    struct UnwritableFile {
        /// Relative to the data folder.
        std::string name;
        /// What the system said, or `std::errc::file_exists` for something else in the file's place.
        std::error_code error;
    };
    /// The first of these files of the data folder, named relative to it, that could not be replaced now: something
    /// else stands in its place, its folder takes no new file, or no file can be opened at all.
    static std::optional<UnwritableFile> FindUnwritable(std::initializer_list<std::string_view> files);
};

}  // namespace veltrune
