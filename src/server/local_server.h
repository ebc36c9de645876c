#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/folder_lock.h"
#include "engine/transport/server_profile.h"
#include "server/context.h"
#include "server/dispatcher.h"
#include "server/guards/server_lock.h"
#include "server/player/installations.h"
#include "server/server_keys.h"

namespace veltrune::server {

class Listener;

struct ServerOptions {
    /// Holds the database and "profile.json".
    std::filesystem::path dataFolder;
    /// The server's share of the baked content.
    std::filesystem::path contentFolder;
    /// Holds the keys, which are made on first start. Empty means the data folder.
    std::filesystem::path keyFolder;
    /// The IPv4 address to listen on.
    std::string address = "127.0.0.1";
    /// The name by which clients reach the server. Empty means the address.
    std::string host;
    /// 0 takes a free one.
    int port = 0;
    /// How many threads serve connections; 0 is one for each core.
    unsigned threads = 0;
    /// Accepts the debug tools' uploads, as `--debug` does.
    bool isDebug = false;
    /// What clients encrypt their files with. Changing it makes their caches and saved battles unreadable.
    std::string aesKey = "4817305926104738";
};

/// The game's server: the API, downloads and web pages over TLS, on a thread of its own.
/// Its methods may be called from any other thread; none of them can be reached through the network.
class LocalServer {
public:
    /// Listens before it returns. Throws with a line fit to show.
    explicit LocalServer(ServerOptions options);
    ~LocalServer();

    /// Whether the server of this data folder keeps a record of the device of this uuid, even one whose account has
    /// moved to another device since; nothing when its database cannot be read, as while the server runs.
    static std::optional<bool> KnowsDevice(const std::filesystem::path& dataFolder, const std::string& uuid);

    const ServerProfile& Profile() const { return _profile; }
    /// The port it listens on.
    int Port() const { return _options.port; }

    /// Closes every connection and refuses new ones, until `Resume` listens on the same port again.
    void Halt();
    void Resume();

    /// Runs `use(Context&)` between two handlers, in a transaction, and returns its result.
    template <class Use>
    auto With(Use use) {
        const std::scoped_lock lock(_mutex);
        Database::Transaction transaction(_context.db);
        if constexpr (std::is_void_v<decltype(use(_context))>) {
            use(_context);
            transaction.Commit();
        } else {
            auto result = use(_context);
            transaction.Commit();
            return result;
        }
    }

    /// The account that the installation of this device id played last, for an installation that lost what named it:
    /// the calls name their installation, but only this process can ask.
    std::optional<Installations::Kept> FindKeptAccount(const std::string& deviceId);
    /// Gives that account back to the installation with a new uuid and password, as a transfer would.
    std::optional<Identity> TakeBackAccount(const std::string& deviceId);
    /// The installation of this process plays `ownId` now, as a new account or one moved over: it is the one that a
    /// later loss offers back. A call's own word moves no installation from one account to another.
    void KeepInstallation(const std::string& deviceId, uint32_t ownId);

    /// Writes back to its folder what the server still holds of a database, keys and profile that were deleted or
    /// moved away while it ran: a next start finds the accounts as they are now. Throws when it cannot.
    void WriteBack();

    /// Handles an API call as if it had come in an envelope, and returns the reply's payload. A refusal is thrown.
    Json Post(const std::string& path, const Json& param);

    void SetNow(int64_t unixTime);
    void AdvanceClock(int64_t seconds);

    /// Spoils the next request to `path`, in place of handling it. An empty path stands for any POST.
    void Inject(const std::string& path, Fault fault);
    /// The paths of the requests that a fault spoiled since the last call.
    std::vector<std::string> TakeSpoiled();
    /// Starts keeping the list of `Requests`.
    void RecordRequests();
    std::vector<RequestRecord> Requests();
    /// The path and reason of the last request turned down; empty while none has been.
    std::string LastRefusal();

private:
    void WarmUp(const std::stop_token& stop);

    ServerOptions _options;
    /// Keeps a second server off the data folder, which each would write over.
    FolderLock _hold;
    ServerLock _mutex;
    ServerKeys _keys;
    Context _context;
    Dispatcher _dispatcher{_context, _mutex};
    ServerProfile _profile;
    std::unique_ptr<Listener> _listener;
    /// Reads and signs every master table from the start, so that the first players to log in need not wait for it.
    /// Last, so that it has stopped before anything it uses goes.
    std::jthread _warmUp;
};

}  // namespace veltrune::server
