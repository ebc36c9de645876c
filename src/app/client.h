#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/storage/folder_lock.h"
#include "engine/transport/server_profile.h"

namespace veltrune {

struct ClientOptions {
    static constexpr char kStartScene[] = "LogoScene";

    std::string dataFolder;
    /// What named the data folder, for the player to mend when it cannot be made: an option or a variable.
    std::string dataFolderSetting = "--data";
    /// The lock on the player's folder, which outlives the client and tells when the folder has gone; null when none
    /// is held.
    const FolderLock* hold = nullptr;
    ServerProfile profile;
    /// Empty starts without a scene.
    std::string scene = kStartScene;
    /// Resources and templates that are looked at before the package's.
    std::vector<std::filesystem::path> extraResourceFolders;
    /// Null runs without a window.
    Host* host = nullptr;
    int32_t seed = 1;
    bool isDebug = false;
    /// How long the server may stay silent.
    std::chrono::milliseconds timeout{10'000};
};

/// One run of the game, from start to quit, with or without a window. A process has one at a time; the next one
/// remembers nothing but what is in its data folder.
class Client {
public:
    /// Throws with a line fit to show.
    explicit Client(const ClientOptions& options);
    ~Client();

    Runtime& GetRuntime() { return *_runtime; }
    /// Sends the calls from now on to this server, as if the client had started with it.
    static void Join(const ServerProfile& profile);

private:
    void ShutDown();

    std::optional<Runtime> _runtime;
};

}  // namespace veltrune
