#include "server/local_server.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/base/log.h"
#include "server/debug_uploads.h"
#include "server/listener.h"
#include "server/master_data.h"
#include "server/player/accounts.h"
#include "server/player/installations.h"
#include "server/socket_peer.h"

namespace veltrune::server {
namespace {

constexpr char kLoopback[] = "127.0.0.1";
constexpr char kLoopbackName[] = "localhost";

ServerOptions WithDefaults(ServerOptions options) {
    if (options.keyFolder.empty()) options.keyFolder = options.dataFolder;
    if (options.host.empty()) options.host = options.address;
    return options;
}

constexpr char kDatabaseFile[] = "server.db";

/// The accounts' uuids are their credentials, so the file is its owner's alone. SQLite's side files follow its mode.
std::filesystem::path PrepareDatabaseFile(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path file = folder / kDatabaseFile;
    constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::create_directories(folder);
    // Made in place, so that a server starting at the same moment never finds the file it uses replaced.
    if (const int made = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); made >= 0) {
        close(made);
    } else if (errno != EEXIST) {
        throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
    } else if (fs::status(file).permissions() != kOwnerOnly) {
        fs::permissions(file, kOwnerOnly);
    }
    return file;
}

/// One port serves the API, the downloads and the sockets.
HostSet HostsAt(const std::string& host, int port) {
    const std::string authority = fmt::format("{}:{}", host, port);
    return {authority, authority, host, port};
}

/// Lets a connection's calls take turns with the API's requests.
class LockedHandler : public SocketHandler {
public:
    LockedHandler(ServerLock& mutex, std::unique_ptr<SocketHandler> handler)
        : _mutex(mutex), _handler(std::move(handler)) {}
    ~LockedHandler() override {
        const std::scoped_lock lock(_mutex);
        _handler.reset();
    }

    void OnText(std::string_view text) override {
        const auto underLock = [this](const std::function<void()>& work) {
            const std::scoped_lock lock(_mutex);
            work();
        };
        if (!_handler->Vet(text, underLock)) return;
        const std::scoped_lock lock(_mutex);
        _handler->OnText(text);
    }
    void OnTick() override {
        const std::scoped_lock lock(_mutex);
        _handler->OnTick();
    }
    void OnClose() override {
        const std::scoped_lock lock(_mutex);
        _handler->OnClose();
    }

private:
    ServerLock& _mutex;
    std::unique_ptr<SocketHandler> _handler;
};

/// The host is told in words what keeps the server off its folder.
FolderLock HoldFolder(const std::filesystem::path& folder) {
    try {
        return FolderLock(folder);
    } catch (const std::system_error& error) {
        if (FolderLock::IsInUse(error.code())) {
            throw std::system_error(error.code(), "another server is using " + folder.string());
        }
        if (FolderLock::IsUnlockable(error.code())) {
            throw std::system_error(error.code(),
                                    fmt::format("{} takes no locks, so a second server on it would go unseen and each "
                                                "would write over the other: keep the data on a local disk",
                                                folder.string()));
        }
        throw;
    }
}

}  // namespace

std::optional<bool> LocalServer::KnowsDevice(const std::filesystem::path& dataFolder, const std::string& uuid) {
    try {
        Database db((dataFolder / kDatabaseFile).string(), Database::Use::kLookUp);
        return Accounts::FindDevice(db, uuid).has_value();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

LocalServer::LocalServer(ServerOptions options)
    : _options(WithDefaults(std::move(options))),
      _hold(HoldFolder(_options.dataFolder)),
      _keys(ServerKeys::LoadOrCreate(_options.keyFolder)),
      _context(PrepareDatabaseFile(_options.dataFolder), _options.contentFolder, _keys.signingKey) {
    // Before the listener starts: its threads may use the services at once.
    if (_options.isDebug) _context.Service<DebugUploads>() = {.isOpen = true, .folder = _options.dataFolder};
    Resume();
    _profile.hosts = HostsAt(_options.host, _options.port);
    // There is no second server: on loopback its other name stands for one.
    _profile.alternateHosts = HostsAt(_options.host == kLoopback ? kLoopbackName : _options.host, _options.port);
    _profile.rootCertificate = _keys.root.certificate;
    _profile.publicKey = _keys.signingKey.PublicXml();
    _profile.aesKey = _options.aesKey;
    _profile.storeUrl = fmt::format("https://{}/webview/other/store.php", _profile.hosts.api);
    _profile.utcOffset = DateTime::UtcOffsetAt(_context.Now());
    _profile.Save(_options.dataFolder / "profile.json");
    try {
        _warmUp = std::jthread([this](const std::stop_token& stop) { WarmUp(stop); });
    } catch (const std::system_error& error) {
        Log::Warning("The tables are read as they are asked for: no thread to read them ahead ({})",
                     error.code().message());
    }
}

LocalServer::~LocalServer() = default;

void LocalServer::WarmUp(const std::stop_token& stop) {
    // Whatever cannot be read, even the content's folder, is reported to the request that asks for it.
    try {
        // The first check of an unknown player id would otherwise make it, and take a hash longer than any other.
        Accounts::Prepare();
        MasterData* master = nullptr;
        int64_t now = 0;
        {
            const std::scoped_lock lock(_mutex);
            master = &_context.Service<MasterData>();
            now = _context.Now();
        }
        // Beside the requests, not between them: they need not wait for a table that they do not ask for.
        for (const std::string& name : master->NamesBySize()) {
            if (stop.stop_requested()) return;
            try {
                master->Publish(name, now);
            } catch (const std::exception&) {
                // The next table may still be sound.
            }
        }
    } catch (const std::exception&) {
        // As above.
    }
}

void LocalServer::Halt() { _listener.reset(); }

void LocalServer::Resume() {
    if (_listener) return;
    const auto credentials = crypto::IssueServerCertificate(_keys.root, {_options.host, kLoopbackName});
    _listener = std::make_unique<Listener>(
        _options.address, _options.port, credentials,
        [this](const HttpRequest& request) { return _dispatcher.Handle(request); },
        [this](const HttpRequest& request, const std::shared_ptr<SocketPeer>& peer) -> std::unique_ptr<SocketHandler> {
            const SocketRoute* route = SocketRoutes::Find(request.target.substr(0, request.target.find('?')));
            if (!route) return nullptr;
            const std::scoped_lock lock(_mutex);
            std::unique_ptr<SocketHandler> handler = route->open(_context, request, peer);
            return handler ? std::make_unique<LockedHandler>(_mutex, std::move(handler)) : nullptr;
        },
        _options.threads);
    _options.port = _listener->Port();
}

std::optional<Installations::Kept> LocalServer::FindKeptAccount(const std::string& deviceId) {
    return With([&](Context& context) {
        Call call{context, context.db, context.Now(), Json::object()};
        return Installations::Find(call, deviceId);
    });
}

std::optional<Identity> LocalServer::TakeBackAccount(const std::string& deviceId) {
    return With([&](Context& context) {
        Call call{context, context.db, context.Now(), Json::object()};
        return Installations::TakeBack(call, deviceId);
    });
}

void LocalServer::KeepInstallation(const std::string& deviceId, uint32_t ownId) {
    With([&](Context& context) {
        Call call{context, context.db, context.Now(), Json::object()};
        Installations::Keep(call, deviceId, ownId);
    });
}

void LocalServer::WriteBack() {
    namespace fs = std::filesystem;
    _keys.Keep(_options.keyFolder);
    const fs::path database = _options.dataFolder / kDatabaseFile;
    if (!fs::exists(database)) {
        // From the open connection, which still reads the file that was deleted; made whole beside its place first.
        fs::create_directories(_options.dataFolder);
        const fs::path draft = fs::path(database) += ".draft";
        fs::remove(draft);
        {
            const std::scoped_lock lock(_mutex);
            _context.db.Run("VACUUM INTO ?", draft.string());
        }
        fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_write);
        fs::rename(draft, database);
    }
    _profile.Save(_options.dataFolder / "profile.json");
}

Json LocalServer::Post(const std::string& path, const Json& param) {
    const std::scoped_lock lock(_mutex);
    return _dispatcher.RunApi(path, param);
}

void LocalServer::SetNow(int64_t unixTime) {
    With([&](Context& context) { context.SetNow(unixTime); });
}

void LocalServer::AdvanceClock(int64_t seconds) {
    With([&](Context& context) { context.Advance(seconds); });
}

void LocalServer::Inject(const std::string& path, Fault fault) {
    const std::scoped_lock lock(_mutex);
    _dispatcher.Inject(path, std::move(fault));
}

std::vector<std::string> LocalServer::TakeSpoiled() {
    const std::scoped_lock lock(_mutex);
    return _dispatcher.TakeSpoiled();
}

void LocalServer::RecordRequests() {
    const std::scoped_lock lock(_mutex);
    _dispatcher.RecordRequests();
}

std::vector<RequestRecord> LocalServer::Requests() {
    const std::scoped_lock lock(_mutex);
    return _dispatcher.Requests();
}

std::string LocalServer::LastRefusal() {
    const std::scoped_lock lock(_mutex);
    return _dispatcher.LastRefusal();
}

}  // namespace veltrune::server
