#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "bench.h"
#include "engine/crypto/crypto.h"
#include "engine/crypto/rsa_key.h"
#include "engine/storage/storage.h"
#include "engine/transport/https.h"
#include "engine/transport/server_profile.h"
#include "server/local_server.h"
#include "shared/php_define.h"
#include "support/spawn_program.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kClients = 32;
constexpr auto kLoadRun = 5s;
/// How long the clients' process may take beyond its run before it is killed: its start, its account, and the calls
/// still under way, each of which gives up after 10 s of silence.
constexpr auto kLoadGrace = 30s;

/// What it takes to call a server as a client does, from its profile.
struct Caller {
    explicit Caller(ServerProfile profile)
        : profile(std::move(profile)), key(crypto::RsaKey::FromPublicXml(this->profile.publicKey)) {
        https::Configure({.rootCertificate = this->profile.rootCertificate});
    }

    std::string Url(const std::string& path) const { return fmt::format("https://{}{}", profile.hosts.api, path); }

    std::string Body(const std::string& payload) const {
        const Json envelope{{"data", crypto::Base64Encode(payload)},
                            {"h", crypto::Base64Encode(key.Encrypt(crypto::Hex(crypto::Md5(payload))))}};
        return "data=" + DumpJson(envelope);
    }

    /// The text of the reply to a call with this form, if the server took it.
    std::optional<std::string> Call(const std::string& path, const std::string& form) const {
        const https::Response response = https::Send({.url = Url(path), .form = form});
        if (!response.IsOk()) return std::nullopt;
        const std::optional<Json> envelope = ParseJson(response.body);
        const bool isTaken =
            envelope && TextAt(*envelope, "c") == std::to_string(static_cast<int>(ServerReturnCode::kSuccess));
        if (!isTaken) return std::nullopt;
        return crypto::Base64Decode(TextAt(*envelope, "r"));
    }

    ServerProfile profile;
    crypto::RsaKey key;
};

/// The shared server, and what it takes to call it.
struct BenchServer {
    explicit BenchServer(unsigned threads)
        : server(
              {.dataFolder = folder.Path(), .contentFolder = Storage::ContentPath() + "/server", .threads = threads}),
          caller(server.Profile()) {}

    std::string Url(const std::string& path) const { return caller.Url(path); }

    TempFolder folder;
    server::LocalServer server;
    Caller caller;
};

/// The cores that this thread, and the threads that it starts from now on, may run on.
cpu_set_t Cores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    sched_getaffinity(0, sizeof cores, &cores);
    return cores;
}

/// False when the system does not allow it; they then run where they ran.
bool KeepTo(const cpu_set_t& cores) { return sched_setaffinity(0, sizeof cores, &cores) == 0; }

/// The first `count` of these cores (at least one), and the others; the same twice when there are too few to share out.
std::pair<cpu_set_t, cpu_set_t> Split(const cpu_set_t& cores, int count) {
    count = std::max(count, 1);
    if (CPU_COUNT(&cores) <= count) return {cores, cores};
    cpu_set_t first, rest;
    CPU_ZERO(&first);
    CPU_ZERO(&rest);
    for (int core = 0, taken = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &cores)) CPU_SET(core, taken++ < count ? &first : &rest);
    }
    return {first, rest};
}

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }
double Seconds(const rusage& usage) { return Seconds(usage.ru_utime) + Seconds(usage.ru_stime); }

double LoadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

/// Waits for the process to end, and kills it if it has not within `patience`; its status if it ended by itself.
/// `usage` gets the time that it took on the cores. It is reaped either way.
std::optional<int> AwaitEnd(pid_t process, std::chrono::seconds patience, rusage& usage) {
    const Clock::time_point deadline = Clock::now() + patience;
    for (int status = 0;; std::this_thread::sleep_for(10ms)) {
        const pid_t ended = wait4(process, &status, WNOHANG, &usage);
        if (ended == process) return status;
        if (ended < 0 && errno != EINTR) return std::nullopt;
        if (Clock::now() >= deadline) {
            kill(process, SIGKILL);
            while (wait4(process, &status, 0, &usage) < 0 && errno == EINTR) {
            }
            return std::nullopt;
        }
    }
}

std::string TextOf(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

/// Calls answered a second by the server of this process, on as many threads and cores as the argument gives,
/// while a process of its own runs the clients on the machine's other cores: so that the clients' handshakes and
/// envelopes take nothing from the server.
void CallsPerSecond(benchmark::State& state) {
    static double oneThread = 0;
    Log::SetForced(false);
    const unsigned threads = static_cast<unsigned>(state.range(0));
    const cpu_set_t all = Cores();
    const auto [serverCores, clientCores] = Split(all, threads > 0 ? static_cast<int>(threads) : CPU_COUNT(&all) / 2);
    bool isKept = KeepTo(serverCores);
    std::optional<BenchServer> bench(std::in_place, threads);
    isKept = isKept && KeepTo(clientCores);
    if (!isKept) KeepTo(all);
    const std::string profile = (bench->folder.Path() / "profile.json").string();
    const std::string output = (bench->folder.Path() / "load.txt").string();
    for (auto _ : state) {
        rusage before{}, after{}, clients{};
        getrusage(RUSAGE_SELF, &before);
        const Clock::time_point start = Clock::now();
        const pid_t load = SpawnProgram({ThisProgram(), "--load", profile, std::to_string(kClients),
                                         std::to_string(std::chrono::seconds(kLoadRun).count())},
                                        {}, output);
        const std::optional<int> status = AwaitEnd(load, kLoadRun + kLoadGrace, clients);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        getrusage(RUSAGE_SELF, &after);
        double calls = 0;
        std::ifstream(output) >> calls;
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || calls == 0) {
            state.SkipWithError(("the clients failed: " + TextOf(output)).c_str());
        }
        state.counters["calls/s"] = calls;
        // All of them, shared with the clients, when the system would not keep each to its own.
        state.counters["server cores"] = CPU_COUNT(isKept ? &serverCores : &all);
        state.counters["server busy"] = (Seconds(after) - Seconds(before)) / wall;
        state.counters["clients busy"] = Seconds(clients) / wall;
        state.counters["load"] = LoadAverage();
        if (threads == 1) oneThread = calls;
        if (threads != 1 && oneThread > 0) state.counters["x 1 thread"] = calls / oneThread;
    }
    bench.reset();
    KeepTo(all);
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

BENCHMARK(CallsPerSecond)->Arg(1)->Arg(8)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BystanderUnderLargeBodies)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BystanderUnderIdleCrowd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrune

namespace veltrune {

double CallsPerSecondOf(const std::string& profilePath, int clients, std::chrono::seconds run) {
    const Caller caller(ServerProfile::Load(profilePath));
    const std::optional<std::string> identity = caller.Call("/user/regist_conf.php", caller.Body(R"({"uuid":""})"));
    const std::optional<Json> account = identity ? ParseJson(*identity) : std::nullopt;
    if (!account || !HasMember(*account, "uuid")) {
        throw std::runtime_error(
            "the server made no account: it is not reached, or has made all that it makes for one address for now");
    }
    // Made once: the clients' own envelopes are not what is measured.
    const std::string call = caller.Body(DumpJson({{"uuid", TextAt(*account, "uuid")}}));
    std::atomic<int64_t> answered = 0;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + run;
    {
        std::vector<std::jthread> threads;
        for (int client = 0; client < clients; ++client) {
            threads.emplace_back([&] {
                while (Clock::now() < end) answered += caller.Call("/access_check/conf.php", call) ? 1 : 0;
            });
        }
    }
    // Until the last call under way at the end has been answered, since it is counted.
    return static_cast<double>(answered) / std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace veltrune
