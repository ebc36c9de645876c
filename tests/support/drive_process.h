#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

namespace veltrune {

/// Another player's client, in a process of its own: veltrune-drive plays a script of its commands against a
/// server. It is killed when the object goes, unless it has ended.
class DriveProcess {
public:
    /// `dataFolder` holds the player's account; `profile` is the server's "profile.json", or empty for the folder's
    /// own server. The script and what the process writes are kept in `workFolder`, by default the data folder.
    /// It may hold `descriptors` files open at most, when that is not 0.
    DriveProcess(const std::filesystem::path& dataFolder, const std::filesystem::path& profile,
                 const std::string& script, const std::filesystem::path& workFolder = {}, int descriptors = 0,
                 const std::map<std::string, std::string>& environment = {});
    ~DriveProcess();
    DriveProcess(const DriveProcess&) = delete;
    DriveProcess& operator=(const DriveProcess&) = delete;

    /// Whether the script is still being played.
    bool IsRunning();
    /// Whether it has ended clean: every command done and no error logged.
    bool Succeeded();
    /// What the process wrote.
    std::string Output() const;
    /// How many files it holds open now.
    int OpenDescriptors() const;

private:
    std::filesystem::path _folder;
    pid_t _pid = -1;
    int _status = -1;
};

}  // namespace veltrune
