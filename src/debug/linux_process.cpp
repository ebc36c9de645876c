#include "debug/linux_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "engine/base/text.h"
#include "net/file_utils.h"

extern char** environ;

namespace veltrune {
namespace {

constexpr std::string_view kAssets = "Assets/";
constexpr std::string_view kLogs = "BuildSupport/logs/";

struct Pipe {
    int read = -1;
    int write = -1;

    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(fmt::format("no pipe: {}", std::strerror(errno)));
        read = ends[0];
        write = ends[1];
    }
    ~Pipe() {
        CloseWrite();
        if (read >= 0) close(read);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    void CloseWrite() {
        if (write >= 0) close(std::exchange(write, -1));
    }
};

/// The program's standard output, read until it closes, so that a full pipe never stalls the program.
std::string ReadAll(int fd) {
    std::string output;
    char buffer[4096];
    while (true) {
        pollfd ready{.fd = fd, .events = POLLIN};
        if (poll(&ready, 1, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(fmt::format("cannot wait for the output: {}", std::strerror(errno)));
        }
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) return output;
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            throw std::runtime_error(fmt::format("cannot read the output: {}", std::strerror(errno)));
        }
        output.append(buffer, static_cast<size_t>(count));
    }
}

int WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error(fmt::format("cannot wait for it: {}", std::strerror(errno)));
    }
    return status;
}

std::string Run(const std::string& command, const std::vector<std::string>& options) {
    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(command.c_str()));
    for (const std::string& option : options) arguments.push_back(const_cast<char*>(option.c_str()));
    arguments.push_back(nullptr);

    Pipe output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    // What the program says about its work belongs with its output in the log.
    posix_spawn_file_actions_adddup2(&actions, output.write, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, command.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error(fmt::format("cannot start {}: {}", command, std::strerror(spawned)));
    output.CloseWrite();

    std::string text;
    try {
        text = ReadAll(output.read);
    } catch (...) {
        WaitFor(child);
        throw;
    }
    const int status = WaitFor(child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return text;
    if (WIFEXITED(status)) throw std::runtime_error(fmt::format("{} ended with code {}", command, WEXITSTATUS(status)));
    throw std::runtime_error(fmt::format("{} was ended by signal {}", command, WTERMSIG(status)));
}

}  // namespace

std::vector<std::string> LinuxProcess::Start(const std::string& command, const std::vector<std::string>& options) {
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    };
    const std::string arguments = fmt::format("{}", fmt::join(options, " "));
    try {
        std::string text = Run(command, options);
        CreateLog(fmt::format("Success Time: {} File: {}", elapsed(), arguments));
        return Split(text, '\n');
    } catch (const std::exception& error) {
        CreateLog(fmt::format("Failure Time: {} File: {}", elapsed(), arguments));
        Append(kFailureLog, error.what());
        return {};
    }
}

void LinuxProcess::CreateLog(const std::string& message) { Append(kCheckLog, message); }

std::string LinuxProcess::ApplicationDataPath() {
    return FileUtils::GetFilePath(std::string(kAssets), FileUtils::FileType::kData);
}

std::string LinuxProcess::LogPath(const std::string& fileName) {
    std::string folder = ApplicationDataPath();
    if (folder.ends_with(kAssets)) folder.resize(folder.size() - kAssets.size());
    return folder + std::string(kLogs) + fileName;
}

void LinuxProcess::Append(const std::string& fileName, const std::string& line) {
    const std::string path = LogPath(fileName);
    const std::string old = FileUtils::Load(path, FileUtils::FileType::kNone).value_or("");
    FileUtils::Save(path, old + line + "\n", FileUtils::FileType::kNone);
}

std::string QuotedFormValue(const std::string& text) {
    std::string quoted = "\"";
    for (const char letter : text) {
        if (letter == '"' || letter == '\\') quoted += '\\';
        quoted += letter;
    }
    return quoted + '"';
}

}  // namespace veltrune
