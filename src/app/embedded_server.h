#pragma once

#include <functional>
#include <optional>

#include "app/client.h"
#include "engine/storage/folder_lock.h"
#include "scenes/startup/server_fault_scene_manager.h"
#include "server/local_server.h"

namespace veltrune {

/// The server that a data folder carries for its player. When it cannot start, the client opens on a screen that says
/// why; damaged keys can be made anew from there, and the server started again.
class EmbeddedServer {
public:
    /// `onStart` runs on each server that starts.
    explicit EmbeddedServer(server::ServerOptions options, std::function<void(server::LocalServer&)> onStart = {});
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    /// The server of the folder that the game plays, while it runs; null while none does.
    static server::LocalServer* Running();

    /// Whether the server of this data folder, before it starts, keeps the account held in the player's `folder`;
    /// true when that cannot be told. A folder's account made on another server is not this one's to take.
    static bool KeepsAccount(const std::filesystem::path& dataFolder, const std::filesystem::path& folder);

    /// Starts the server if it does not run, and points the client at it, or at the screen that tells the fault.
    void Prepare(ClientOptions& client);
    /// Null while the server does not run.
    server::LocalServer* Get() { return _server ? &*_server : nullptr; }
    /// Starts the server if it does not run; throws with a line fit to show.
    server::LocalServer& Start();

private:
    /// Runs `first`, then starts the server and points the client at it: what stopped it, or nothing.
    std::optional<ServerFault> Rejoin(const std::function<void()>& first = {});
    /// The fault told for `error`, with the ways on from it.
    ServerFault FaultOf(const std::exception& error);

    server::ServerOptions _options;
    std::function<void(server::LocalServer&)> _onStart;
    std::optional<server::LocalServer> _server;
};

/// What `error`, which kept the server or the data folder from the game, says of it: its line, the system's code (a
/// machine out of memory among them), and which of the server's files is damaged and where it would go aside.
ServerFault DescribeFault(const std::exception& error);

/// Holds the player's `folder` for this copy of the game, before its server starts or its files are read. While another
/// copy holds it, or when it cannot be made or locked, nothing: the client then opens on the screen that says so, and
/// joins no server.
std::optional<FolderLock> HoldDataFolder(const std::filesystem::path& folder, ClientOptions& client);

/// Where the player's folder is when `--data` names none: under XDG_DATA_HOME, or else HOME. Sets the client's
/// folder and the setting that named it; throws when there is neither.
void ChooseDataFolder(ClientOptions& client);

}  // namespace veltrune
