/*
 * Starts the built-in server on demand and turns what stops it into a fault that the start-up
 * screen can show. Prepare is for the time before the client exists: it fills the client's options
 * with the server's profile or with the fault scene. Rejoin, reached through the callbacks stored
 * in the fault, does the like for a client already running. HoldDataFolder and ChooseDataFolder
 * settle the player's folder and write their outcome into the same options.
 */
#include "app/embedded_server.h"

#include <fmt/format.h>

#include <cstdlib>
#include <new>
#include <system_error>

#include "data/data_manager.h"
#include "engine/storage/preferences.h"
#include "scenes/startup/server_fault_scene_manager.h"

namespace veltrune {

namespace {

/// One process plays one folder at a time.
EmbeddedServer* running = nullptr;

}  // namespace

EmbeddedServer::EmbeddedServer(server::ServerOptions options, std::function<void(server::LocalServer&)> onStart)
    : _options(std::move(options)), _onStart(std::move(onStart)) {}

EmbeddedServer::~EmbeddedServer() {
    // Another instance may have taken the place since, and its entry must stay.
    if (running == this) running = nullptr;
}

server::LocalServer* EmbeddedServer::Running() { return running ? running->Get() : nullptr; }

bool EmbeddedServer::KeepsAccount(const std::filesystem::path& dataFolder, const std::filesystem::path& folder) {
    const std::string uuid = ProtectedStorage::ReadString((folder / "Protected.json").string(), DataManager::kUUIDKey);
    // An empty id, or an answer that cannot be had, counts as kept; a definite no gives false.
    return uuid.empty() || server::LocalServer::KnowsDevice(dataFolder, uuid).value_or(true);
}

server::LocalServer& EmbeddedServer::Start() {
    if (_server) return *_server;
    // If the constructor throws, `_server` stays empty and a later call tries again.
    _server.emplace(_options);
    // Set before the callback, so that Running() already finds this server there.
    running = this;
    if (_onStart) _onStart(*_server);
    return *_server;
}

void EmbeddedServer::Prepare(ClientOptions& client) {
    try {
        client.profile = Start().Profile();
        return;
    } catch (const std::exception& error) {
        client.scene = ServerFaultSceneManager::Prepare(FaultOf(error));
    }
    // The client needs a server to be configured for; none answers until the server starts.
    client.profile = {};
}

std::optional<ServerFault> EmbeddedServer::Rejoin(const std::function<void()>& first) {
    try {
        // Must come before Start: a damaged file has to be out of the way when the server starts
        // again.
        if (first) first();
        Client::Join(Start().Profile());
        return std::nullopt;
    } catch (const std::exception& error) {
        return FaultOf(error);
    }
}

ServerFault EmbeddedServer::FaultOf(const std::exception& error) {
    fmt::print(stderr, "veltrune: {}\n", error.what());
    ServerFault fault = DescribeFault(error);
    // The callbacks hold `this`, so this object must outlive the fault. A failed attempt returns a
    // new fault with callbacks of its own.
    fault.restart = [this] { return Rejoin(); };
    if (const auto* damaged = dynamic_cast<const server::DamagedFile*>(&error)) {
        // The exception is gone by the time the player chooses this, hence the copy in the
        // closure.
        fault.renew = [this, damaged = *damaged] { return Rejoin([&damaged] { damaged.SetAside(); }); };
    }
    return fault;
}

ServerFault DescribeFault(const std::exception& error) {
    ServerFault fault{.cause = error.what()};
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) fault.error = system->code();
    if (dynamic_cast<const std::bad_alloc*>(&error)) fault.error = std::make_error_code(std::errc::not_enough_memory);
    if (const auto* damaged = dynamic_cast<const server::DamagedFile*>(&error)) {
        const bool isKeys = dynamic_cast<const server::UnreadableKeys*>(&error) != nullptr;
        fault.damaged = isKeys ? ServerFault::Damaged::kKeys : ServerFault::Damaged::kDatabase;
        fault.aside = damaged->AsidePath();
    }
    return fault;
}

std::optional<FolderLock> HoldDataFolder(const std::filesystem::path& folder, ClientOptions& client) {
    try {
        return FolderLock(folder);
    } catch (const std::system_error& error) {
        fmt::print(stderr, "veltrune: {}\n", error.what());
        ServerFault fault = DescribeFault(error);
        // A folder that exists failed for another reason, such as a lock held by another copy, so
        // it is not reported as unmade.
        if (!std::filesystem::is_directory(folder)) {
            fault.unmadeFolder = folder;
            fault.folderSetting = client.dataFolderSetting;
        }
        client.scene = ServerFaultSceneManager::Prepare(std::move(fault));
        client.profile = {};
        return std::nullopt;
    }
}

void ChooseDataFolder(ClientOptions& client) {
    if (!client.dataFolder.empty()) return;
    // An empty variable counts as unset. XDG_DATA_HOME=/tmp/x gives /tmp/x/veltrune; with just
    // HOME=/tmp/h the folder is /tmp/h/.local/share/veltrune.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        client.dataFolder = fmt::format("{}/veltrune", data);
        client.dataFolderSetting = "XDG_DATA_HOME";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        client.dataFolder = fmt::format("{}/.local/share/veltrune", home);
        client.dataFolderSetting = "HOME";
    } else {
        throw std::runtime_error("there is no home folder: choose a folder with --data");
    }
}

}  // namespace veltrune
