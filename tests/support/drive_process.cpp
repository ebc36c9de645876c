#include "support/drive_process.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "support/spawn_program.h"

namespace veltrune {

DriveProcess::DriveProcess(const std::filesystem::path& dataFolder, const std::filesystem::path& profile,
                           const std::string& script, const std::filesystem::path& workFolder, int descriptors,
                           const std::map<std::string, std::string>& environment)
    : _folder(workFolder.empty() ? dataFolder : workFolder) {
    const std::filesystem::path scriptFile = _folder / "script.txt";
    std::filesystem::create_directories(_folder);
    std::ofstream(scriptFile) << script;
    const std::string program = ThisProgram().parent_path() / "veltrune-drive";
    std::vector<std::string> arguments = {program, "--data", dataFolder.string(), "--realtime", "--log"};
    if (!profile.empty()) arguments.insert(arguments.end(), {"--server", profile.string()});
    arguments.push_back(scriptFile.string());
    if (descriptors > 0) {
        // The shell's ulimit sets the hard limit with the soft one: the program cannot raise it again.
        std::string command = "ulimit -n " + std::to_string(descriptors) + " && exec";
        for (const std::string& argument : arguments) command += " '" + argument + "'";
        arguments = {"/bin/sh", "-c", command};
    }
    _pid = SpawnProgram(arguments, environment, _folder / "drive.log");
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

int DriveProcess::OpenDescriptors() const {
    std::error_code error;
    const auto entries = std::filesystem::directory_iterator("/proc/" + std::to_string(_pid) + "/fd", error);
    return error ? 0 : static_cast<int>(std::distance(entries, std::filesystem::directory_iterator()));
}

}  // namespace veltrune
