/*
 * Runs the real client and a server inside one process. Each owned server is built from the same
 * seed, clock shift, port setting and content choice, so one that replaces another takes them
 * over. `Server` builds and starts one on demand, while the client's `Start` only prepares it,
 * after taking the lock on the device's folder and choosing the client's data folder for that
 * server. Methods that change the device, server or content quit the client first, whereas the
 * restarts leave it running so that it lives through the outage. Frames advance only through
 * `Step`, on which the waiting methods are built.
 */
#include "support/local_game.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <random>
#include <stdexcept>
#include <thread>

#include "data/data_manager.h"
#include "engine/scene/scenes.h"
#include "engine/storage/server_folders.h"
#include "engine/storage/storage.h"
#include "net/http_manager.h"
#include "net/thread_manager.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "server/dice.h"
#include "server/player/starting_state.h"
#include "server/row.h"

namespace veltrune {
namespace {

uint64_t ChooseServerSeed() {
    const char* chosen = std::getenv("VELTRUNE_SERVER_SEED");
    if (!chosen || !*chosen) return (uint64_t{std::random_device()()} << 32) | std::random_device()();
    uint64_t seed = 0;
    const std::string_view text(chosen);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // `from_chars` stops without an error at the first character that is no digit: "12x" gives 12
    // with `end` at the x. Comparing `end` with the end of the text refuses that, so a mistyped
    // seed cannot quietly play another game.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error(fmt::format("VELTRUNE_SERVER_SEED is not a number: \"{}\"", text));
    }
    return seed;
}

/// Longer than any test runs, counting the moves of the clock in tests that do not set it.
constexpr int64_t kTestLength = DateTime::kSecondsPerHour;

/// A server's clock runs on the machine's unless a test sets it, and a player who logged in before the game day turns
/// at 05:00 is sent to the title at the next call after it. So a clock that would reach the turn within a test's
/// length is set back by that length, which keeps it on the same game day. `SetNow` still sets it, and `AdvanceClock`
/// moves it on from there.
int64_t ClearOfTheTurn() {
    const int64_t now = std::time(nullptr);
    // At 04:30 an hour ahead is 05:30, another game day, so the shift is -3600 and the server
    // starts at 03:30. At 05:10 both times share a day and the shift is 0.
    return server::GameDay(now + kTestLength) == server::GameDay(now) ? 0 : -kTestLength;
}

}  // namespace

LocalGame::LocalGame(std::filesystem::path folder, std::optional<ServerProfile> profile)
    : _temporary(folder.empty() ? std::make_optional<TempFolder>() : std::nullopt),
      _folder(_temporary ? _temporary->Path() : std::move(folder)),
      _profile(std::move(profile)),
      _serverSeed(ChooseServerSeed()),
      _clockShift(ClearOfTheTurn()) {
    _device = _options.dataFolder = _folder;
    _options.extraResourceFolders = {VELTRUNE_SOURCE_DIR "/tests/fixtures"};
}

server::LocalServer& LocalGame::Server() {
    if (!_server) PrepareServer();
    return _server->Start();
}

void LocalGame::PrepareServer() {
    const std::filesystem::path content = Storage::ContentPath();
    server::ServerOptions options{.dataFolder = _folder / "Server",
                                  .contentFolder = _serverContent.value_or(content / "server"),
                                  .port = _serverPort,
                                  .isDebug = _options.isDebug};
    // Making keys takes longer than most tests, so all throw-away servers of a build share one set.
    if (_temporary) options.keyFolder = content.parent_path() / "test-keys";
    // Seed and shift are captured by value. Each server built here has its dice seeded afresh, so
    // a restart begins the same sequence again instead of going on from where the last one was.
    _server.emplace(std::move(options), [seed = _serverSeed, shift = _clockShift](server::LocalServer& server) {
        server.With([seed](server::Context& context) { context.Service<server::Dice>().Seed(seed); });
        if (shift != 0) server.AdvanceClock(shift);
    });
}

void LocalGame::RestartServer(std::chrono::milliseconds downtime) {
    // The port must be read before the server is destroyed. It stays in `_serverPort`, so later
    // servers listen there too, and a running client finds them at the address it knows.
    // `Server()` also starts one if none ran yet.
    _serverPort = Server().Port();
    _server.reset();
    std::this_thread::sleep_for(downtime);
    Server();
}

void LocalGame::RestartServer(const std::function<bool()>& isTimeToReturn, std::chrono::milliseconds longest) {
    _serverPort = Server().Port();
    _server.reset();
    const auto until = std::chrono::steady_clock::now() + longest;
    // The condition is asked before the first sleep, so one that already holds costs no wait. It
    // runs on this thread, and the client gets no frames meanwhile unless the condition steps it.
    while (!isTimeToReturn() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Server();
}

void LocalGame::LoseServerData() {
    _serverPort = Server().Port();
    _server.reset();
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(_folder / "Server")) {
        // Only a game with a folder of its own choosing has its keys looked for here;
        // `PrepareServer` points a temporary one at a shared key folder outside.
        if (entry.path().filename() != "keys.json") std::filesystem::remove_all(entry.path());
    }
    Server();
}

std::string LocalGame::ServerSeedNote() const {
    return fmt::format("VELTRUNE_SERVER_SEED={} plays this run's server again", _serverSeed);
}

std::filesystem::path LocalGame::CopyServerContent(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    const fs::path own = _folder / "ServerContent";
    // Links left by an earlier call are removed as links; the shared content they point to stays.
    fs::remove_all(own);
    fs::create_directories(own);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(Storage::ContentPath()) / "server")) {
        const fs::path name = entry.path().filename();
        if (std::ranges::find(folders, name.string()) == folders.end()) {
            // Folders not named are only linked, so a change made through them would reach the
            // content that other tests read.
            fs::create_directory_symlink(entry.path(), own / name);
        } else {
            fs::copy(entry.path(), own / name, fs::copy_options::recursive);
        }
    }
    _serverContent = own;
    // The client goes before its server. The new one is not made here but at the next `Server` or
    // `Start`, which reads `_serverContent`.
    if (_server) {
        Quit();
        _server.reset();
    }
    return own;
}

void LocalGame::Start(const std::string& scene) {
    Quit();
    _options.scene = scene;
    // A folder made again after it went is another, as it is to a game that starts anew.
    if (!_hold || _heldFolder != _device || _hold->IsGone()) {
        // The old lock is let go before the new one is asked for; a plain assignment would still
        // hold it during the call.
        _hold.reset();
        _hold = HoldDataFolder(_device, _options);
        _heldFolder = _device;
    }
    _options.hold = _hold ? &*_hold : nullptr;
    if (!_hold) {
        _options.dataFolder = _device;
        _client.emplace(_options);
        return;
    }
    // An empty key stands for the game's own server. The choice begins from `_device`, not from
    // the last `dataFolder`, which an earlier `Start` may have moved.
    _options.dataFolder = ServerFolders::Choose(_device, _folder / "Server", _profile ? _profile->publicKey : "",
                                                &EmbeddedServer::KeepsAccount);
    if (_profile) {
        _options.profile = *_profile;
    } else {
        if (!_server) PrepareServer();
        _server->Prepare(_options);
    }
    _client.emplace(_options);
}

void LocalGame::InstallVeteran() {
    if (_profile) throw std::runtime_error("a veteran can only be made on the embedded server");
    Start("");
    // A device that already has an account is left as it is, so a second call only starts and
    // quits.
    if (DataManager::Instance().IsNewBie()) {
        const server::Identity player = Server().With([](server::Context& context) { return CreateVeteran(context); });
        DataManager::Instance().UpdateIdentity({{"uuid", player.uuid},
                                                {"player_id", player.playerId},
                                                {"support_id", player.supportId},
                                                {"password", player.password}});
        TutorialManager& tutorial = TutorialManager::Instance();
        tutorial.SetNowProgress(TutorialProgress::kAllClear);
        for (int help = 0; help <= static_cast<int>(TutorialDescription::kShopLeaderSkin); ++help) {
            tutorial.SetDescFlg(TutorialDescription{help});
        }
    }
    Quit();
}

void LocalGame::UseDevice(const std::string& name) {
    Quit();
    _device = _options.dataFolder = name.empty() ? _folder : _folder / "Devices" / name;
}

void LocalGame::UseServer(std::optional<ServerProfile> profile) {
    Quit();
    _profile = std::move(profile);
}

void LocalGame::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        // `value()` throws when no client runs.
        _client.value().GetRuntime().Step();
        if (!Scenes::CurrentName().empty()) continue;
        // The pumps that a scene would run.
        HttpManager::Instance().Update();
        ThreadManager::Instance().Update();
    }
}

bool LocalGame::StepUntil(const std::function<bool()>& condition, int frameLimit) {
    for (int frame = 0; frame < frameLimit; ++frame) {
        if (condition()) return true;
        Step();
    }
    // Looks once more after the last step: a limit of 3 gives three steps and up to four looks,
    // and a limit of 0 still looks once.
    return condition();
}

bool LocalGame::FinishRequests() {
    return StepUntil([] { return !HttpManager::Instance().IsProc(); }) && HttpManager::Instance().IsWait();
}

}  // namespace veltrune
