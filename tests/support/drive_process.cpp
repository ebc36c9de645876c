#include "support/drive_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace veltrune {

DriveProcess::DriveProcess(const std::filesystem::path& dataFolder, const std::filesystem::path& profile,
                           const std::string& script)
    : _folder(dataFolder) {
    const std::filesystem::path scriptFile = _folder / "script.txt";
    std::filesystem::create_directories(_folder);
    std::ofstream(scriptFile) << script;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "veltrune-drive";
    const std::string output = _folder / "drive.log";

    std::vector<std::string> arguments = {program,      "--data", dataFolder.string(), "--server", profile.string(),
                                          "--realtime", "--log",  scriptFile.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const int failed = posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("could not start " + program);
}

DriveProcess::~DriveProcess() {
    if (!IsRunning()) return;
    kill(_pid, SIGKILL);
    waitpid(_pid, &_status, 0);
}

bool DriveProcess::IsRunning() {
    if (_pid < 0 || _status >= 0) return false;
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) != _pid) return true;
    _status = status;
    return false;
}

bool DriveProcess::Succeeded() { return !IsRunning() && WIFEXITED(_status) && WEXITSTATUS(_status) == 0; }

std::string DriveProcess::Output() const {
    std::ifstream file(_folder / "drive.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace veltrune
