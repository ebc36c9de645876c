#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "bench.h"
#include "engine/crypto/crypto.h"
#include "engine/crypto/rsa_key.h"
#include "engine/storage/storage.h"
#include "engine/transport/https.h"
#include "server/local_server.h"
#include "server/player/starting_state.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kClients = 16;
constexpr auto kRun = 3s;

/// The shared server with one player, and what it takes to call it as that player.
struct BenchServer {
    explicit BenchServer(unsigned threads)
        : server(
              {.dataFolder = folder.Path(), .contentFolder = Storage::ContentPath() + "/server", .threads = threads}),
          key(crypto::RsaKey::FromPublicXml(server.Profile().publicKey)) {
        https::Configure({.rootCertificate = server.Profile().rootCertificate});
        uuid = server.With([](server::Context& context) { return server::CreateVeteran(context); }).uuid;
        // Made once: the clients' own work is not what is measured.
        call = Body(DumpJson({{"uuid", uuid}}));
    }

    std::string Url(const std::string& path) const {
        return fmt::format("https://{}{}", server.Profile().hosts.api, path);
    }

    std::string Body(const std::string& payload) const {
        const Json envelope{{"data", crypto::Base64Encode(payload)},
                            {"h", crypto::Base64Encode(key.Encrypt(crypto::Hex(crypto::Md5(payload))))}};
        return "data=" + DumpJson(envelope);
    }

    /// One signed call that reads the player's account, as a client makes many.
    bool Call() const { return https::Send({.url = Url("/access_check/conf.php"), .form = call}).IsOk(); }

    TempFolder folder;
    server::LocalServer server;
    crypto::RsaKey key;
    std::string uuid;
    std::string call;
};

/// Calls answered a second, with many clients calling at once.
void CallsPerSecond(benchmark::State& state) {
    Log::SetForced(false);
    const BenchServer bench(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        std::atomic<int64_t> answered = 0;
        const Clock::time_point end = Clock::now() + kRun;
        {
            std::vector<std::jthread> clients;
            for (int client = 0; client < kClients; ++client) {
                clients.emplace_back([&] {
                    while (Clock::now() < end) answered += bench.Call() ? 1 : 0;
                });
            }
        }
        state.counters["calls/s"] = static_cast<double>(answered) / std::chrono::duration<double>(kRun).count();
    }
    Log::SetForced(true);
}

double ResidentMebibytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    status >> pages >> pages;
    return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

/// The longest a bystander's call took, once a second, while `attack` ran on threads of its own.
template <class Attack>
double WorstBystanderMilliseconds(const BenchServer& bench, Attack attack) {
    std::atomic<bool> isOver = false;
    std::vector<std::jthread> attackers;
    for (int attacker = 0; attacker < 2; ++attacker) {
        attackers.emplace_back([&] {
            while (!isOver) attack();
        });
    }
    Stopwatch<> bystander;
    for (int call = 0; call < 5; ++call) {
        std::this_thread::sleep_for(200ms);
        bystander.Time([&] { https::Send({.url = bench.Url("/time/get_server_time.php"), .timeout = 60s}); });
    }
    isOver = true;
    attackers.clear();
    return bystander.Percentile99();
}

/// A bystander's latency while others send one 990 KB object of 90,000 members after another.
void BystanderUnderLargeBodies(benchmark::State& state) {
    Log::SetForced(false);
    const BenchServer bench(0);
    std::string wide = "data={";
    for (int member = 0; member < 90'000; ++member) wide += fmt::format(R"("m{}":0,)", member);
    wide.back() = '}';
    for (auto _ : state) {
        state.counters["worst ms"] = WorstBystanderMilliseconds(
            bench, [&] { https::Send({.url = bench.Url("/any/path.php"), .form = wide, .timeout = 60s}); });
    }
    Log::SetForced(true);
}

/// A bystander's latency while strangers hold idle connections open, far more than the server keeps.
void BystanderUnderIdleCrowd(benchmark::State& state) {
    Log::SetForced(false);
    const BenchServer bench(0);
    const int port = bench.server.Profile().hosts.nodePort;
    for (auto _ : state) {
        std::vector<int> sockets;
        state.counters["idle MiB"] = ResidentMebibytes();
        for (int index = 0; index < 3000; ++index) {
            const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in from{.sin_family = AF_INET};
            inet_pton(AF_INET, fmt::format("127.0.1.{}", 1 + index % 200).c_str(), &from.sin_addr);
            bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from);
            sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
            inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
            if (connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) sockets.push_back(socket);
        }
        state.counters["worst ms"] = WorstBystanderMilliseconds(bench, [] { std::this_thread::sleep_for(10ms); });
        state.counters["open MiB"] = ResidentMebibytes();
        for (const int socket : sockets) close(socket);
        std::this_thread::sleep_for(2s);
        state.counters["closed MiB"] = ResidentMebibytes();
    }
    Log::SetForced(true);
}

BENCHMARK(CallsPerSecond)->Arg(1)->Arg(8)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BystanderUnderLargeBodies)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BystanderUnderIdleCrowd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrune
