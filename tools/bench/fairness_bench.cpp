#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "bench.h"
#include "engine/base/text.h"
#include "engine/crypto/crypto.h"
#include "engine/transport/https.h"
#include "support/address_caller.h"
#include "support/api_peer.h"
#include "support/costly_calls.h"
#include "support/known_crowd.h"
#include "support/presence_peer.h"
#include "support/pressing_crowd.h"
#include "support/relay_peer.h"
#include "support/server_process.h"
#include "support/spawn_program.h"
#include "support/temp_folder.h"
#include "support/uneven_line.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Each figure is measured on the shared server of this build, and with the argument "before:1" on another build's
// `veltrune-server`, named by VELTRUNE_BENCH_BEFORE, under the same load in the same run; where a row takes
// "before:2", also on a third, named by VELTRUNE_BENCH_MAIN.

/// The program to measure, or nothing when there is no other build to compare with.
std::optional<std::filesystem::path> ServerProgram(const benchmark::State& state) {
    if (state.range(0) == 0) return ThisProgram().parent_path() / "veltrune-server";
    const char* before = std::getenv(state.range(0) == 1 ? "VELTRUNE_BENCH_BEFORE" : "VELTRUNE_BENCH_MAIN");
    if (!before) return std::nullopt;
    return before;
}

/// That program, started in a folder of its own and trusted; nothing when it is not there or would not start.
/// `prepare` is given the folder first.
struct SharedServer {
    explicit SharedServer(const std::filesystem::path& program,
                          const std::function<void(const std::filesystem::path&)>& prepare = {}, int descriptors = 0,
                          std::vector<std::string> arguments = {})
        : process(Prepared(folder, prepare),
                  {.program = program, .descriptors = descriptors, .arguments = std::move(arguments)}) {
        if (!process.AwaitListening()) return;
        host = process.Trust();
        port = process.Port();
    }

    static std::filesystem::path Prepared(const TempFolder& folder,
                                          const std::function<void(const std::filesystem::path&)>& prepare) {
        if (prepare) prepare(folder.Path());
        return folder.Path();
    }

    TempFolder folder;
    ServerProcess process;
    std::string host;
    int port = 0;
};

/// Runs `measure` once on the shared server that the row names, started afresh in a folder that `prepare` was given
/// first, with the server's log quiet; `descriptors`, when given, is the most files it may open, and `arguments` are
/// its options.
void OnSharedServer(benchmark::State& state, const auto& measure,
                    const std::function<void(const std::filesystem::path&)>& prepare = {}, int descriptors = 0,
                    const std::vector<std::string>& arguments = {}) {
    const auto program = ServerProgram(state);
    if (!program) return state.SkipWithError("no VELTRUNE_BENCH_BEFORE or VELTRUNE_BENCH_MAIN to compare with");
    Log::SetForced(false);
    for (auto _ : state) {
        SharedServer server(*program, prepare, descriptors, arguments);
        if (server.host.empty()) {
            state.SkipWithError("the server did not start");
            break;
        }
        measure(server);
    }
    Log::SetForced(true);
}

double Median(std::vector<double> milliseconds) {
    if (milliseconds.empty()) return 0;
    std::ranges::sort(milliseconds);
    return milliseconds[milliseconds.size() / 2];
}

double Worst(const std::vector<double>& milliseconds) {
    return milliseconds.empty() ? 0 : std::ranges::max(milliseconds);
}

/// How long each of `calls` calls of an honest player took, one each half second; failed calls are not timed.
struct Bystander {
    explicit Bystander(const std::string& host, int calls)
        : Bystander(calls, [&] {
              const https::Response response =
                  https::Send({.url = fmt::format("https://{}/time/get_server_time.php", host), .timeout = 10s});
              return response.IsOk() ? std::string() : fmt::format("{} {}", response.status, response.error);
          }) {}

    /// Each call made by `call`, which says why it failed, or nothing.
    Bystander(int calls, const std::function<std::string()>& call) {
        for (int each = 0; each < calls; ++each) {
            const Clock::time_point start = Clock::now();
            const std::string failure = call();
            if (failure.empty()) {
                milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            } else {
                ++failures[failure];
            }
            std::this_thread::sleep_for(500ms);
        }
        asked = calls;
    }

    int Served() const { return static_cast<int>(milliseconds.size()); }

    /// Where the others failed, as the client saw it, and how often.
    std::string Failures() const {
        std::string text;
        for (const auto& [why, count] : failures) text += fmt::format("{} x {}; ", count, why);
        return text;
    }

    int asked = 0;
    std::vector<double> milliseconds;
    std::map<std::string, int> failures;
};

/// An honest player on 127.0.0.1 beside 256 idle connections from the same address ("crowd:0"), 300 slow request
/// bodies ("crowd:1"), 600 connections that send a byte and stop ("crowd:2"), 600 idle ones ("crowd:3") or 600 that
/// send a whole ready-made hello and stop ("crowd:4"), each opened again as soon as the server lets it go. The player
/// calls as the game does ("line:0"), with its hello in two pieces 30 ms apart ("line:1"), or 50 or 300 ms after its
/// connection is made ("line:2", "line:3"). The figures: the share of its calls answered in 40, the worst of them, how
/// often the crowd came back and the server's processor time meanwhile; the label says how the others failed.
void PlayerBesideCrowdOfItsAddress(benchmark::State& state) {
    using Kind = PressingCrowd::Kind;
    constexpr std::array<std::pair<Kind, int>, 5> kCrowds = {
        {{Kind::kIdle, 256}, {Kind::kSlowBody, 300}, {Kind::kOneByte, 600}, {Kind::kIdle, 600}, {Kind::kHello, 600}}};
    constexpr std::array<UnevenLine, 4> kLines = {{{}, {.helloGap = 30ms}, {.silence = 50ms}, {.silence = 300ms}}};
    const auto [kind, count] = kCrowds.at(static_cast<size_t>(state.range(1)));
    const UnevenLine line = kLines.at(static_cast<size_t>(state.range(2)));
    OnSharedServer(state, [&](SharedServer& server) {
        const PressingCrowd crowd(kind, "127.0.0.1", server.port, count);
        std::this_thread::sleep_for(3s);
        const int openedBefore = crowd.Opened();
        const double processorBefore = server.process.ProcessorSeconds();
        const Clock::time_point start = Clock::now();
        const Bystander player = state.range(2) == 0
                                     ? Bystander(server.host, 40)
                                     : Bystander(40, [&] { return CallOverUnevenLine(server.port, line); });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["served %"] = 100.0 * player.Served() / player.asked;
        state.counters["worst ms"] = Worst(player.milliseconds);
        state.counters["crowd opened/s"] = (crowd.Opened() - openedBefore) / seconds;
        state.counters["server cpu %"] = 100.0 * (server.process.ProcessorSeconds() - processorBefore) / seconds;
        state.SetLabel(player.Failures());
    });
}

/// An honest player beside a crowd over other addresses that holds the room, on a server with room for 1,024
/// connections (the most before its room followed its descriptors): 512 accounts over 4 addresses, each holding a
/// relay and a presence socket ("crowd:0"); 1,300 connections over 5 addresses that send a byte and stop ("crowd:2"),
/// 1,265 idle ones over 253 addresses ("crowd:3") or as many that send a whole ready-made hello and stop ("crowd:4"),
/// opened again as soon as the server lets them go. With "crowd:1", 128 accounts on one address hold its share, and
/// the player calls from that address. The player is on 127.0.0.1 otherwise. The figures: the share of its 20 calls
/// answered, their median and worst, and the server's processor time meanwhile.
void PlayerBesideCrowdOfOtherAddresses(benchmark::State& state) {
    using Kind = PressingCrowd::Kind;
    const int64_t kind = state.range(1);
    OnSharedServer(
        state,
        [&](SharedServer& server) {
            std::vector<std::unique_ptr<KnownCrowd>> known;
            std::vector<std::unique_ptr<PressingCrowd>> pressing;
            if (kind <= 1) {
                const int addresses = kind == 0 ? 4 : 1;
                const std::vector<server::Identity> accounts = NewAccounts(server.port, addresses * 128);
                state.counters["accounts"] = static_cast<double>(accounts.size());
                for (int index = 0; const std::string& address : CrowdAddresses(addresses)) {
                    known.push_back(std::make_unique<KnownCrowd>(
                        address, server.port,
                        std::vector(accounts.begin() + std::min<size_t>(accounts.size(), index * 128),
                                    accounts.begin() + std::min<size_t>(accounts.size(), (index + 1) * 128))));
                    ++index;
                }
            } else {
                const auto [crowdKind, addresses, each] = std::array<std::tuple<Kind, int, int>, 3>{
                    {{Kind::kOneByte, 5, 260},
                     {Kind::kIdle, 253, 5},
                     {Kind::kHello, 253, 5}}}.at(static_cast<size_t>(kind - 2));
                for (const std::string& address : CrowdAddresses(addresses)) {
                    pressing.push_back(std::make_unique<PressingCrowd>(crowdKind, address, server.port, each));
                }
            }
            std::this_thread::sleep_for(3s);
            if (!known.empty()) {
                int open = 0;
                for (const std::unique_ptr<KnownCrowd>& each : known) open += each->Open();
                state.counters["crowd sockets"] = open;
            }
            const double processorBefore = server.process.ProcessorSeconds();
            const Clock::time_point start = Clock::now();
            const AddressCaller caller(kind == 1 ? "127.0.1.1" : "127.0.0.1", server.port);
            const Bystander player(20, [&] {
                const std::optional<std::string> time = caller.Get("/time/get_server_time.php");
                if (!time) return std::string("reset");
                return !time->empty() && std::ranges::all_of(*time, ::isdigit) ? std::string() : *time;
            });
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.counters["served %"] = 100.0 * player.Served() / player.asked;
            state.counters["median ms"] = Median(player.milliseconds);
            state.counters["worst ms"] = Worst(player.milliseconds);
            state.counters["server cpu %"] = 100.0 * (server.process.ProcessorSeconds() - processorBefore) / seconds;
            state.SetLabel(player.Failures());
        },
        {}, 1088);
}

/// An honest player's calls alone, ten of them, then beside `callers` callers that repeat `call`, from a second after
/// they start for as long as it makes `calls` calls: their median and worst, and the share served, go to `state`.
/// The seconds the crowd called.
double BesideCrowd(benchmark::State& state, const std::string& host, int callers, int calls,
                   const std::function<void()>& call) {
    const Bystander alone(host, 10);
    std::atomic<bool> isOver = false;
    const Clock::time_point start = Clock::now();
    std::optional<Bystander> beside;
    {
        std::vector<std::jthread> crowd;
        for (int caller = 0; caller < callers; ++caller) {
            crowd.emplace_back([&] {
                while (!isOver) call();
            });
        }
        std::this_thread::sleep_for(1s);
        beside.emplace(host, calls);
        isOver = true;
    }
    state.counters["alone median ms"] = Median(alone.milliseconds);
    state.counters["alone worst ms"] = Worst(alone.milliseconds);
    state.counters["median ms"] = Median(beside->milliseconds);
    state.counters["worst ms"] = Worst(beside->milliseconds);
    state.counters["served %"] = 100.0 * beside->Served() / beside->asked;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// An honest player beside 32 callers that make accounts from ever new addresses, ten from each, for as long as it
/// makes 40 calls. The figures: its calls' median and worst, alone and beside them, and the accounts made.
void BystanderBesideRegistrations(benchmark::State& state) {
    OnSharedServer(state, [&](SharedServer& server) {
        std::atomic<int> asked = 0;
        std::atomic<int> made = 0;
        const double seconds = BesideCrowd(state, server.host, 32, 40, [&] {
            const int address = asked++ / 10;
            const AddressCaller from(fmt::format("127.1.{}.{}", address / 250, 1 + address % 250), server.port);
            made += from.Call("/user/regist_conf.php", Json::object()) == ServerReturnCode::kSuccess;
        });
        state.counters["accounts"] = made.load();
        state.counters["accounts/s"] = made / seconds;
    });
}

/// An honest player beside 64 callers that repeat one call whose work grows with what they send, or with what a
/// crowd left behind (`MakeCostlyCall`, the label), on a server that holds a crowd's searches of ten minutes, for as
/// long as it makes 20 calls. The figures: its calls' median and worst, alone and beside them, and the crowd's calls
/// that the server answered or refused a second.
void BystanderBesideCostlyCalls(benchmark::State& state) {
    const auto leaveSearches = [](const std::filesystem::path& folder) { LeaveSearches(folder, 300'000); };
    OnSharedServer(
        state,
        [&](SharedServer& server) {
            const Json account = ApiPeer().Post("/user/regist_conf.php");
            if (!account.is_object()) return state.SkipWithError("the server made no account");
            const CostlyCall costly =
                MakeCostlyCall(static_cast<Costly>(state.range(1)), server.host, TextAt(account, "uuid"));
            std::atomic<int> answered = 0;
            const double seconds = BesideCrowd(state, server.host, 64, 20,
                                               [&] { answered += https::Send(costly.request).IsOk() ? 1 : 0; });
            state.counters["crowd calls/s"] = answered / seconds;
            state.SetLabel(costly.name);
        },
        leaveSearches);
}

/// One player sends 20,000 joins to a room it was never let into, with a name that holds a line break and terminal
/// escapes. The figures: what the server's log grew by, in lines and bytes, and in bytes a second.
void LogBesideRefusedJoins(benchmark::State& state) {
    OnSharedServer(state, [&](SharedServer& server) {
        const Json account = ApiPeer().Post("/user/regist_conf.php");
        const server::Identity identity{.ownId = Parse<uint32_t>(TextAt(account, "own_id")),
                                        .uuid = TextAt(account, "uuid")};
        RelayPeer relay(identity);
        relay.Await("lobby");
        const size_t before = server.process.Output().size();
        const Clock::time_point start = Clock::now();
        for (int join = 0; join < 20'000; ++join) {
            relay.Send({{"op", "join"}, {"room", "x\nerror: forged\x1b[2J"}});
            if (join % 1000 == 999) {
                relay.Send({{"op", "sync"}});
                relay.Await("synced");
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const std::string grown = server.process.Output().substr(before);
        state.counters["log lines"] = static_cast<double>(std::ranges::count(grown, '\n'));
        state.counters["log kB"] = static_cast<double>(grown.size()) / 1000;
        state.counters["log kB/s"] = static_cast<double>(grown.size()) / 1000 / seconds;
        state.counters["escapes"] = static_cast<double>(std::ranges::count(grown, '\x1b'));
    });
}

/// One address sprays a common password at 300 player ids, once each, as fast as its calls go; every other account has
/// that password. The figures: the accounts it opened, of the 150 it could, and how fast it sprayed.
void SprayAcrossAccounts(benchmark::State& state) {
    OnSharedServer(state, [&](SharedServer& server) {
        const std::vector<server::Identity> targets = NewAccounts(server.port, 300, "123456", 2);
        const AddressCaller sprayer("127.0.0.9", server.port);
        int opened = 0;
        const Clock::time_point start = Clock::now();
        for (const server::Identity& target : targets) {
            const auto reply =
                sprayer.Ask("/transfer/check.php", {{"player_id", target.playerId}, {"password", "123456"}});
            opened += reply && TextAt(reply->payload, "match") == "1" ? 1 : 0;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["targets"] = static_cast<double>(targets.size());
        state.counters["opened"] = opened;
        state.counters["sprayed/s"] = static_cast<double>(targets.size()) / seconds;
    });
}

/// A guest who knows a room's password asks to be let in once each half second, 20 times, while a stranger on its own
/// address guesses at that password as fast as it may. The figures: the share of the guest's tries let in, and the
/// stranger's guesses heard in those eleven seconds.
void GuestBesideStrangerOfItsAddress(benchmark::State& state) {
    OnSharedServer(state, [&](SharedServer& server) {
        const std::vector<server::Identity> players = NewAccounts(server.port, 3, "", 1);
        if (players.size() < 3) return state.SkipWithError("no accounts");
        const std::string roomId =
            TextAt(ApiPeer(players[0]).Post("/battle/private/create_room.php", {{"password", "4321"}}), "room_id");
        const auto check = [&](const server::Identity& player, const std::string& password) {
            const Json reply = ApiPeer(player).Post("/battle/private/check_password.php",
                                                    {{"room_id", roomId}, {"password", password}});
            return reply.is_object() ? TextAt(reply, "error_message") : "no reply";
        };
        std::atomic<bool> isOver = false;
        std::atomic<int> heard = 0;
        const Clock::time_point start = Clock::now();
        int letIn = 0;
        {
            const std::jthread stranger([&] {
                for (int guess = 0; !isOver; ++guess) {
                    heard += check(players[2], fmt::format("{:04}", guess % 4321)) == "パスワードが違います。";
                }
            });
            std::this_thread::sleep_for(1s);
            for (int ask = 0; ask < 20; ++ask) {
                letIn += check(players[1], "4321").empty() ? 1 : 0;
                std::this_thread::sleep_for(500ms);
            }
            isOver = true;
        }
        state.counters["guest let in %"] = 100.0 * letIn / 20;
        state.counters["stranger heard"] = heard.load();
        state.counters["seconds"] = std::chrono::duration<double>(Clock::now() - start).count();
    });
}

/// Eight players each name their presence connection, then send pings and read none of the replies, for 40 s, as
/// fast as the server takes them. The figures: the server's resident memory at the start and at most, its bound for
/// eight sockets (8 MiB each and 100 MiB), and the players still online at the end.
void PingsNobodyReads(benchmark::State& state) {
    OnSharedServer(state, [&](SharedServer& server) {
        const std::vector<server::Identity> players = NewAccounts(server.port, 8, "", 1);
        std::vector<std::unique_ptr<websocket::Client>> deaf;
        for (const server::Identity& player : players) {
            std::string sid;
            deaf.push_back(OpenPresence(&sid, {.isReading = false}));
            deaf.back()->Send(SignedPresenceEvent("online", player.uuid, {{"socket_id", sid}}));
        }
        const double start = server.process.ResidentBytes();
        double most = start;
        std::atomic<bool> isOver = false;
        {
            std::vector<std::jthread> pingers;
            for (auto& socket : deaf) {
                pingers.emplace_back([&isOver, &socket] {
                    // In batches, so that the client's own queue stays small.
                    while (!isOver) {
                        for (int ping = 0; ping < 200; ++ping) socket->Send("2");
                        std::this_thread::sleep_for(1ms);
                    }
                });
            }
            for (int second = 0; second < 40; ++second) {
                std::this_thread::sleep_for(1s);
                most = std::max(most, server.process.ResidentBytes());
            }
            isOver = true;
        }
        const std::string log = server.process.Output();
        state.counters["start MiB"] = start / (1 << 20);
        state.counters["most MiB"] = most / (1 << 20);
        state.counters["bound MiB"] = 8.0 * 8 + 100;
        int cut = 0;
        for (size_t at = log.find("read nothing of its last"); at != std::string::npos;
             at = log.find("read nothing", at + 1)) {
            ++cut;
        }
        state.counters["cut off"] = cut;
    });
}

/// A presence event for `sid` under a made-up signature: random bytes below any key's modulus, so that only the
/// private-key operation tells it from a true one.
std::string FalselySignedEvent(const std::string& uuid, const std::string& sid) {
    std::string bytes = crypto::RandomBytes(256);
    bytes[0] = static_cast<char>(bytes[0] & 0x3f);
    const std::string text = DumpJson(Json{{"uuid", uuid}, {"socket_id", sid}});
    return "42" + DumpJson(Json::array({"online", text, crypto::Base64Encode(bytes)}));
}

/// An honest player on another address calls alone, then beside 200 connections that send presence events with
/// made-up signatures, one each 50 ms (as many as four threads check), 60 on each connection unless the server closes
/// it first, then a new one, on a server of four threads. The figures: the player's median and worst, alone and beside
/// them, and the server's processor time meanwhile.
void BesideFalseSignatures(benchmark::State& state) {
    OnSharedServer(state,
                   [&](SharedServer& server) {
                       const std::vector<server::Identity> players = NewAccounts(server.port, 1, "", 1);
                       if (players.empty()) return state.SkipWithError("no account");
                       const AddressCaller honest("127.0.0.2", server.port);
                       const auto call = [&] {
                           return honest.Get("/time/get_server_time.php") ? std::string() : std::string("no reply");
                       };
                       const Bystander alone(10, call);
                       std::atomic<bool> isOver = false;
                       double processor = 0;
                       double seconds = 0;
                       std::optional<Bystander> beside;
                       {
                           std::vector<std::jthread> crowd;
                           for (int socket = 0; socket < 200; ++socket) {
                               crowd.emplace_back([&] {
                                   while (!isOver) {
                                       std::string sid;
                                       const std::unique_ptr<websocket::Client> peer = OpenPresence(&sid);
                                       const std::string event = FalselySignedEvent(players[0].uuid, sid);
                                       for (int sent = 0; sent < 60 && !isOver && !peer->IsClosed(); ++sent) {
                                           peer->Send(event);
                                           std::this_thread::sleep_for(50ms);
                                       }
                                   }
                               });
                           }
                           std::this_thread::sleep_for(3s);
                           const double processorBefore = server.process.ProcessorSeconds();
                           const Clock::time_point start = Clock::now();
                           beside.emplace(20, call);
                           seconds = std::chrono::duration<double>(Clock::now() - start).count();
                           processor = server.process.ProcessorSeconds() - processorBefore;
                           isOver = true;
                       }
                       state.counters["alone median ms"] = Median(alone.milliseconds);
                       state.counters["median ms"] = Median(beside->milliseconds);
                       state.counters["worst ms"] = Worst(beside->milliseconds);
                       state.counters["served %"] = 100.0 * beside->Served() / beside->asked;
                       state.counters["server cpu %"] = 100.0 * processor / seconds;
                   },
                   {}, 0, {"--threads", "4"});
}

/// One client sends 2,000 presence events with made-up signatures, one each 2 ms, opening a new connection whenever the
/// server closes one. The figures: the server's processor time for each event, and the connections it took.
void CostOfFalseSignatures(benchmark::State& state) {
    OnSharedServer(state, [&](SharedServer& server) {
        const std::vector<server::Identity> players = NewAccounts(server.port, 1, "", 1);
        if (players.empty()) return state.SkipWithError("no account");
        std::this_thread::sleep_for(2s);
        const double processorBefore = server.process.ProcessorSeconds();
        int connections = 0;
        for (int sent = 0; sent < 2'000; ++connections) {
            std::string sid;
            const std::unique_ptr<websocket::Client> peer = OpenPresence(&sid);
            const std::string event = FalselySignedEvent(players[0].uuid, sid);
            for (; sent < 2'000 && !peer->IsClosed(); ++sent) {
                peer->Send(event);
                std::this_thread::sleep_for(2ms);
            }
        }
        state.counters["server cpu ms/event"] = 1000 * (server.process.ProcessorSeconds() - processorBefore) / 2'000;
        state.counters["connections"] = connections;
    });
}

/// One player sends 400,000 joins to its private room's relay room before making it, then makes it. The figures: the
/// server's resident memory before and after the joins, how long the create took to be answered to the end (its
/// "sync" after it), and the worst of a bystander's calls meanwhile.
void CreateAfterAFloodOfJoins(benchmark::State& state) {
    OnSharedServer(state, [&](SharedServer& server) {
        const std::vector<server::Identity> players = NewAccounts(server.port, 1, "", 1);
        if (players.empty()) return state.SkipWithError("no account");
        const std::string roomId =
            TextAt(ApiPeer(players[0]).Post("/battle/private/create_room.php", {{"password", ""}}), "room_id");
        RelayPeer host(players[0]);
        host.Await("lobby");
        const double before = server.process.ResidentBytes();
        for (int join = 0; join < 400'000; ++join) {
            host.Send({{"op", "join"}, {"room", roomId}});
            if (join % 10'000 == 9'999) {
                host.Send({{"op", "sync"}});
                host.Await("synced", 60s);
            }
        }
        const double after = server.process.ResidentBytes();
        std::atomic<bool> isOver = false;
        double worst = 0;
        std::jthread bystander([&] {
            while (!isOver) {
                const Clock::time_point start = Clock::now();
                https::Send({.url = fmt::format("https://{}/time/get_server_time.php", server.host), .timeout = 10s});
                worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                std::this_thread::sleep_for(5ms);
            }
        });
        std::this_thread::sleep_for(500ms);
        const Clock::time_point start = Clock::now();
        host.Send({{"op", "create"}, {"room", roomId}});
        host.Send({{"op", "sync"}});
        host.Await("synced", 120s);
        const double createMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::this_thread::sleep_for(500ms);
        isOver = true;
        bystander.join();
        state.counters["before joins MiB"] = before / (1 << 20);
        state.counters["after joins MiB"] = after / (1 << 20);
        state.counters["create ms"] = createMs;
        state.counters["bystander worst ms"] = worst;
    });
}

/// Transfer checks with a wrong password, alternately at a player id that is taken and at one that nobody holds, 40 of
/// each, each from an address of its own. The figures: the median of each, their difference, and the first check of
/// an id that nobody holds.
void TransferCheckOfUnknownIds(benchmark::State& state) {
    OnSharedServer(state, [&](SharedServer& server) {
        const std::vector<server::Identity> players = NewAccounts(server.port, 1, "", 1);
        if (players.empty()) return state.SkipWithError("no account");
        std::vector<double> known;
        std::vector<double> unknown;
        for (int check = 0; check < 80; ++check) {
            const AddressCaller guesser(fmt::format("127.3.{}.{}", check / 250, 1 + check % 250), server.port);
            const std::string playerId = check % 2 == 0 ? players[0].playerId : fmt::format("9{:011}", 27'182 + check);
            const Clock::time_point start = Clock::now();
            guesser.Ask("/transfer/check.php", {{"player_id", playerId}, {"password", "wrongpass123"}});
            (check % 2 == 0 ? known : unknown)
                .push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        state.counters["known median ms"] = Median(known);
        state.counters["unknown median ms"] = Median(unknown);
        state.counters["difference ms"] = Median(known) - Median(unknown);
        // The first of them may have the hash of nobody's password to make, and, made under the lock, stall others.
        state.counters["first unknown ms"] = unknown.front();
    });
}

/// Strangers guess wrong at one account's transfer password once each from 60 addresses, then from 50 more; after
/// each crowd its owner tries the right one from its own address and from a new one. The figures: 1 where the owner's
/// right password was taken.
void OwnerBesideACrowdOfGuesses(benchmark::State& state) {
    OnSharedServer(state, [&](SharedServer& server) {
        const std::vector<server::Identity> players = NewAccounts(server.port, 1, "123456", 1);
        if (players.empty()) return state.SkipWithError("no account");
        const auto check = [&](const std::string& address, const std::string& password) {
            const auto reply =
                AddressCaller(address, server.port)
                    .Ask("/transfer/check.php", {{"player_id", players[0].playerId}, {"password", password}});
            return reply && reply->code == ServerReturnCode::kSuccess && TextAt(reply->payload, "match") == "1";
        };
        int address = 0;
        for (const auto& [crowd, name] : {std::pair{60, "60"}, std::pair{50, "110"}}) {
            for (int guess = 0; guess < crowd; ++guess, ++address) {
                check(fmt::format("127.4.{}.{}", address / 250, 1 + address % 250), fmt::format("{:06}", address));
            }
            state.counters[fmt::format("owner after {}", name)] = check("127.0.0.1", "123456") ? 1 : 0;
            state.counters[fmt::format("owner anew after {}", name)] = check("127.5.0.1", "123456") ? 1 : 0;
        }
    });
}

BENCHMARK(PlayerBesideCrowdOfItsAddress)
    ->ArgNames({"before", "crowd", "line"})
    ->ArgsProduct({{1, 0}, {0, 1}, {0}})
    ->ArgsProduct({{1, 0}, {2}, {0, 1, 3}})
    ->ArgsProduct({{1, 0}, {3}, {0, 2, 3}})
    ->ArgsProduct({{1, 0}, {4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlayerBesideCrowdOfOtherAddresses)
    ->ArgNames({"before", "crowd"})
    ->ArgsProduct({{1, 0}, {0, 1, 2, 3, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BystanderBesideRegistrations)
    ->ArgName("before")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SprayAcrossAccounts)->ArgName("before")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GuestBesideStrangerOfItsAddress)
    ->ArgName("before")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BystanderBesideCostlyCalls)
    ->ArgNames({"before", "call"})
    ->ArgsProduct({{1, 2, 0}, {0, 1, 2, 3, 4, 5, 6, 7}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LogBesideRefusedJoins)->ArgName("before")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PingsNobodyReads)->ArgName("before")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CostOfFalseSignatures)->ArgName("before")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BesideFalseSignatures)->ArgName("before")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CreateAfterAFloodOfJoins)->ArgName("before")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TransferCheckOfUnknownIds)->ArgName("before")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OwnerBesideACrowdOfGuesses)->ArgName("before")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrune
