#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "bench.h"
#include "engine/transport/https.h"
#include "engine/transport/server_profile.h"
#include "net/common_define.h"
#include "net/user_agent.h"
#include "server/database.h"
#include "support/api_peer.h"
#include "support/spawn_program.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kFlood = 5s;
/// Rooms of other hosts beside the honest ones, two for each host, as many as about six hours of a flood once left.
constexpr int kRows = 1'000'000;
constexpr int kHonestCalls = 10;

/// `veltrune-server` in a process of its own, on a data folder that outlives it, as players share it.
class ServerRun {
public:
    ServerRun(const std::string& program, const std::filesystem::path& data) : _data(data) {
        const std::filesystem::path output = data / "output.txt";
        std::filesystem::remove(output);
        _pid = SpawnProgram({program, "--data", data.string(), "--port", "0"}, {}, output);
        for (const auto deadline = Clock::now() + 600s; Clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
            std::ifstream file(output);
            const std::string text{std::istreambuf_iterator<char>(file), {}};
            if (text.find("Listening on") == std::string::npos) continue;
            const ServerProfile profile = ServerProfile::Load(data / "profile.json");
            https::Configure({.rootCertificate = profile.rootCertificate});
            CommonDefine::Configure(profile, false);
            return;
        }
        throw std::runtime_error("the server did not start: " + program);
    }
    ~ServerRun() {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

private:
    std::filesystem::path _data;
    pid_t _pid = 0;
};

struct Account {
    std::string uuid;
    int64_t ownId = 0;
};

Account Register() {
    const Json reply = ApiPeer().Post("/user/regist_conf.php");
    if (reply.is_null()) throw std::runtime_error("no account");
    return {TextAt(reply, "uuid"), std::stoll(TextAt(reply, "own_id"))};
}

/// A server of its own, with an account that floods it and two honest players.
struct Flooded {
    explicit Flooded(const std::string& program) : run(std::in_place, program, folder.Path()) {}

    const TempFolder folder;
    const std::filesystem::path data = folder.Path();
    std::optional<ServerRun> run;
    const Account flooder = Register();
    const Account host = Register();
    const Account guest = Register();
};

/// The room's id; empty when it was refused.
std::string MakeRoom(const Account& host) {
    const Json reply = ApiPeer(host.uuid).Post("/battle/private/create_room.php", {{"password", ""}});
    return reply.is_null() || reply.contains("error_message") ? "" : TextAt(reply, "room_id");
}

/// Other hosts' rooms that are over, each with its host as member, written while the server is stopped.
void AddOtherRooms(const std::filesystem::path& data) {
    server::Database db((data / "server.db").string(), server::Database::Use::kLookUp);
    server::Database::Transaction transaction(db);
    for (int row = 0; row < kRows; ++row) {
        const int64_t host = 10'000'000 + row / 2;
        const std::string roomId = fmt::format("private_other{}", row);
        db.Run(
            "INSERT INTO private_room (room_id, search_id, host_own_id, state, is_watch, made) "
            "VALUES (?, ?, ?, 4, 0, ?)",
            roomId, fmt::format("{}", 90'000'000 + row), host, row);
        db.Run("INSERT INTO private_room_member (room_id, own_id) VALUES (?, ?)", roomId, host);
    }
    transaction.Commit();
}

int64_t CountOf(const std::filesystem::path& data, const std::string& sql) {
    server::Database db((data / "server.db").string(), server::Database::Use::kLookUp);
    return db.Value<int64_t>(sql).value_or(-1);
}

/// The mean time of the honest host's and guest's calls: the guest finds the host's room, the host reads it (as the
/// interrupted-battle check, the presence invitation and a friend battle's win find a player's room) and makes it
/// again.
void TimeHonestCalls(benchmark::State& state, const Account& host, const Account& guest, const std::string& scale) {
    Stopwatch<> search, read, create;
    for (int call = 0; call < kHonestCalls; ++call) {
        search.Time(
            [&] { ApiPeer(guest.uuid).Post("/battle/private/search_re_entry.php", {{"host_own_id", host.ownId}}); });
        read.Time([&] { ApiPeer(host.uuid).Post("/battle/private/get_room_data.php"); });
        create.Time([&] { MakeRoom(host); });
    }
    state.counters["search_re_entry ms" + scale] = search.Mean();
    state.counters["get_room_data ms" + scale] = read.Mean();
    state.counters["create_room ms" + scale] = create.Mean();
}

/// One account makes rooms as fast as it can for `kFlood`; then, among a million rows of other hosts' rooms, an honest
/// host and guest make, find and read theirs. Run against the server that `VELTRUNE_BENCH_BEFORE` names as well, the
/// figures of both stand side by side.
void RoomFlood(benchmark::State& state, std::string program) {
    Log::SetForced(false);
    for (auto _ : state) {
        Flooded flooded(program);
        auto& [folder, data, run, flooder, host, guest] = flooded;
        int sent = 0;
        int made = 0;
        for (const Clock::time_point start = Clock::now(); Clock::now() - start < kFlood; ++sent) {
            made += MakeRoom(flooder).empty() ? 0 : 1;
        }
        state.counters["flood rooms made"] = made;
        state.counters["flood calls"] = sent;

        // A room played in once, then made again as after its battle.
        const std::string played = MakeRoom(host);
        ApiPeer(guest.uuid).Post("/battle/private/join.php", {{"room_id", played}, {"is_watcher", false}});
        MakeRoom(host);
        TimeHonestCalls(state, host, guest, " (few rows)");
        run.reset();
        state.counters["flood rows"] = static_cast<double>(
            CountOf(data, fmt::format("SELECT COUNT(*) FROM private_room WHERE host_own_id = {}", flooder.ownId)));
        state.counters["flood member rows"] = static_cast<double>(
            CountOf(data, fmt::format("SELECT COUNT(*) FROM private_room_member WHERE own_id = {}", flooder.ownId)));

        AddOtherRooms(data);
        run.emplace(program, data);
        TimeHonestCalls(state, host, guest, "");
        run.reset();
        state.counters["rows"] = static_cast<double>(CountOf(data, "SELECT COUNT(*) FROM private_room"));
    }
    Log::SetForced(true);
}

/// A casual search's reply, null when it was refused.
Json Search(const Account& player) {
    return ApiPeer(player.uuid)
        .Post("/battle/matching.php",
              {{"kind", 1}, {"deck_no", 1}, {"version", QvrPlayerSettings::GetApplicationVersion()}});
}

/// The mean time of an honest pair's search and match, each given up after.
void TimeHonestSearches(benchmark::State& state, const Account& host, const Account& guest, const std::string& scale) {
    Stopwatch<> search, match;
    for (int call = 0; call < kHonestCalls; ++call) {
        search.Time([&] { Search(host); });
        match.Time([&] { Search(guest); });
        for (const Account* player : {&host, &guest}) ApiPeer(player->uuid).Post("/battle/cancel.php");
    }
    state.counters["search ms" + scale] = search.Mean();
    state.counters["match ms" + scale] = match.Mean();
}

/// One account searches as fast as it can for `kFlood`; then an honest pair searches and is matched, beside what the
/// flood left, and beside as many of the flooder's given-up searches as ten minutes of it at that pace would leave.
void SearchFlood(benchmark::State& state, std::string program) {
    Log::SetForced(false);
    for (auto _ : state) {
        Flooded flooded(program);
        auto& [folder, data, run, flooder, host, guest] = flooded;
        int sent = 0;
        for (const Clock::time_point start = Clock::now(); Clock::now() - start < kFlood; ++sent) Search(flooder);
        ApiPeer(flooder.uuid).Post("/battle/cancel.php");
        state.counters["flood searches"] = sent;
        TimeHonestSearches(state, host, guest, " (after the flood)");
        run.reset();
        const std::string flooderRows =
            fmt::format("SELECT COUNT(*) FROM versus_battle WHERE host_own_id = {}", flooder.ownId);
        state.counters["flood rows"] = static_cast<double>(CountOf(data, flooderRows));

        {
            server::Database db((data / "server.db").string(), server::Database::Use::kLookUp);
            server::Database::Transaction transaction(db);
            const int64_t rows = sent * (600 / std::chrono::duration_cast<std::chrono::seconds>(kFlood).count());
            for (int64_t row = 0; row < rows; ++row) {
                db.Run("INSERT INTO versus_battle VALUES (?, 1, 0, '', ?, 0, '', '', 5, 0, 0, 0, 0, 0, 0, ?)",
                       fmt::format("given_up{}", row), flooder.ownId, static_cast<int64_t>(std::time(nullptr)));
            }
            transaction.Commit();
        }
        run.emplace(program, data);
        Search(flooder);
        ApiPeer(flooder.uuid).Post("/battle/cancel.php");
        TimeHonestSearches(state, host, guest, "");
        run.reset();
        state.counters["rows"] = static_cast<double>(CountOf(data, "SELECT COUNT(*) FROM versus_battle"));
    }
    Log::SetForced(true);
}

const bool kRegistered = [] {
    const std::string own = (ThisProgram().parent_path() / "veltrune-server").string();
    const char* before = std::getenv("VELTRUNE_BENCH_BEFORE");
    using Row = void (*)(benchmark::State&, std::string);
    for (const auto& [name, run] :
         {std::pair<std::string, Row>{"RoomFlood", RoomFlood}, {"SearchFlood", SearchFlood}}) {
        const auto add = [&](const std::string& row, const std::string& program) {
            benchmark::RegisterBenchmark(row.c_str(), run, program)->Iterations(1)->Unit(benchmark::kMillisecond);
        };
        if (before) add(name + "/before", before);
        add(name, own);
    }
    return true;
}();

}  // namespace
}  // namespace veltrune
