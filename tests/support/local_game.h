#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/client.h"
#include "app/embedded_server.h"
#include "server/local_server.h"
#include "support/temp_folder.h"

namespace veltrune {

/// The real client without a window, and the real server on a free port. For tests and tools.
class LocalGame {
public:
    static constexpr int kDefaultFrameLimit = 3000;

    /// An empty `folder` is a temporary one. Without `profile` the game has a server of its own.
    explicit LocalGame(std::filesystem::path folder = {}, std::optional<ServerProfile> profile = {});

    /// Started on first use; throws when it cannot start.
    server::LocalServer& Server();
    /// Stops the server and starts it again on the same port and data, as a restart of its machine would: whatever
    /// it held only in memory is gone. It stays down for `downtime` in between.
    void RestartServer(std::chrono::milliseconds downtime = {});
    /// The same, staying down until `isTimeToReturn` holds, or for `longest` at most.
    void RestartServer(const std::function<bool()>& isTimeToReturn, std::chrono::milliseconds longest);
    /// Restarts the server with its database thrown away and its keys kept, as a machine whose disk was replaced:
    /// its players' devices are strangers to it.
    void LoseServerData();
    /// Gives the server content of its own, in which these folders are copies that the test may change, and restarts
    /// a server that runs. Its players are kept.
    std::filesystem::path CopyServerContent(const std::vector<std::string>& folders);
    /// The seed of the server's dice: `VELTRUNE_SERVER_SEED` when it is set, so that a failed run can be played again
    /// with the same decks and coin toss, else a fresh one. Every server this game starts takes it.
    uint64_t ServerSeed() const { return _serverSeed; }
    /// A line for a failure message that tells how to play the run again.
    std::string ServerSeedNote() const;
    /// What the next `Start` uses: the seed, the time-out, the debug switch.
    ClientOptions& Options() { return _options; }

    /// Starts the client, after quitting one that runs; the data folder is kept. An empty name starts no scene. A
    /// server of its own that cannot start opens the screen that says why, as the game does.
    void Start(const std::string& scene = ClientOptions::kStartScene);
    /// Quits, and gives a device that has no account one that is past the tutorial and owns the cards.
    void InstallVeteran();
    void Quit() { _client.reset(); }
    bool IsRunning() const { return _client.has_value(); }
    /// Quits, and gives the next `Start` the data folder of that name: another player, or another phone.
    /// The first device has the empty name.
    void UseDevice(const std::string& name);
    /// Where the client keeps its files for the server of the last `Start` (before one, the device's folder).
    std::filesystem::path DataFolder() const { return _options.dataFolder; }
    /// Quits, and points the next `Start` at the server of this profile, or with none at the game's own.
    void UseServer(std::optional<ServerProfile> profile);

    void Step(int frames = 1);
    /// False when the condition is still unmet after the limit.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& condition, int frameLimit = kDefaultFrameLimit);
    /// Steps until no API call is under way; false when the last one failed. It works without a scene too.
    bool FinishRequests();

private:
    void PrepareServer();

    /// Made only for a game that is given no folder.
    std::optional<TempFolder> _temporary;
    std::filesystem::path _folder;
    /// The folder of the device that plays next.
    std::filesystem::path _device;
    std::optional<ServerProfile> _profile;
    uint64_t _serverSeed;
    /// Seconds by which every server this game starts sets its clock from the machine's; see `ClearOfTheTurn`.
    int64_t _clockShift;
    std::optional<std::filesystem::path> _serverContent;
    ClientOptions _options;
    /// The device's folder while this game holds it, as a copy of the game holds its folder.
    std::optional<FolderLock> _hold;
    std::filesystem::path _heldFolder;
    std::optional<EmbeddedServer> _server;
    /// The port that the next server listens on; 0 takes a free one.
    int _serverPort = 0;
    std::optional<Client> _client;
};

}  // namespace veltrune
