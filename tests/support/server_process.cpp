/*
 * Runs the server as a child process and watches it from outside, through two files in its data
 * folder and its process id. The output file tells when it listens, and the profile gives its
 * address and certificate, so wait for `AwaitListening` before `Trust` or `Port`. `HasEnded` and
 * `Stop` share `_pid` and `_status`: once the child is reaped, `_pid` is 0 and `_status` stays as
 * the answer.
 */
#include "support/server_process.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/base/text.h"
#include "engine/transport/https.h"
#include "engine/transport/server_profile.h"
#include "net/common_define.h"
#include "support/spawn_program.h"

namespace veltrune {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartTime = 60s;
constexpr auto kStopTime = 20s;

}  // namespace

ServerProcess::ServerProcess(const std::filesystem::path& data) : ServerProcess(data, Options{}) {}

ServerProcess::ServerProcess(const std::filesystem::path& data, const Options& options)
    : _output(data / "output.txt"), _profile(data / "profile.json") {
    const std::filesystem::path program =
        options.program.empty() ? ThisProgram().parent_path() / "veltrune-server" : options.program;
    // `exec` puts the server in the shell's place, so `_pid` is the server's own and signals and
    // `/proc` readings reach it, not a shell.
    std::string command = fmt::format("exec '{}' --data '{}' --port 0", program.string(), data.string());
    for (const std::string& argument : options.arguments) command += fmt::format(" '{}'", argument);
    if (options.descriptors > 0) command = fmt::format("ulimit -n {} && {}", options.descriptors, command);
    // `ulimit -v` counts in KiB: 512 MiB becomes 524288. The limits are set in the shell before
    // `exec`, which keeps them, and `&&` means that a refused limit starts no server.
    if (options.addressSpaceMiB > 0) {
        command = fmt::format("ulimit -v {} && {}", options.addressSpaceMiB * 1024, command);
    }
    _pid = SpawnProgram({"/bin/sh", "-c", command}, options.environment, _output);
}

ServerProcess::~ServerProcess() { Stop(); }

bool ServerProcess::AwaitListening() {
    for (const auto deadline = std::chrono::steady_clock::now() + kStartTime;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
        if (Output().find("Listening on") != std::string::npos) return true;
        if (HasEnded()) return false;
    }
    return false;
}

int ServerProcess::Stop() {
    // A second call, such as the destructor's, just returns the stored status. It is in
    // `waitpid`'s raw form: exit code 3 reads as 768, death by SIGKILL as 9.
    if (HasEnded()) return _status;
    kill(_pid, SIGTERM);
    for (const auto deadline = std::chrono::steady_clock::now() + kStopTime;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
        if (HasEnded()) return _status;
    }
    // One that hangs must not hang the test too.
    kill(_pid, SIGKILL);
    waitpid(_pid, &_status, 0);
    _pid = 0;
    return _status;
}

std::string ServerProcess::Output() const {
    std::ifstream file(_output);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::string ServerProcess::Trust() const {
    const ServerProfile profile = ServerProfile::Load(_profile);
    https::Configure({.rootCertificate = profile.rootCertificate});
    CommonDefine::Configure(profile, false);
    return profile.hosts.api;
}

int ServerProcess::Port() const {
    const std::string host = ServerProfile::Load(_profile).hosts.api;
    return Parse<int>(host.substr(host.rfind(':') + 1));
}

double ServerProcess::ProcessorSeconds() const {
    std::ifstream stat(fmt::format("/proc/{}/stat", _pid));
    std::string line;
    std::getline(stat, line);
    // After the name, which may hold spaces, in brackets: user time is the 12th field, system time the 13th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    // With 150 ticks of user time, 50 of system time and 100 ticks a second, the result is 2.0.
    for (int index = 1; index <= 13 && fields >> field; ++index) {
        if (index >= 12) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool ServerProcess::HasEnded() {
    if (_pid == 0) return true;
    // 0 means still running. A child can be reaped only once, so `_pid` is cleared and no later
    // signal can hit a process that was given the same id.
    if (waitpid(_pid, &_status, WNOHANG) == 0) return false;
    _pid = 0;
    return true;
}

}  // namespace veltrune
