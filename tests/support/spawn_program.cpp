/*
 * Starts a program with `posix_spawn`, after building its argument list, its merged environment
 * and the file actions that set up its descriptors. The caller gets the process id and has to reap
 * the child with `waitpid`.
 */
#include "support/spawn_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace veltrune {

std::filesystem::path ThisProgram() { return std::filesystem::read_symlink("/proc/self/exe"); }

pid_t SpawnProgram(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                   const std::filesystem::path& output) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        // With `TZ` in `environment`, an inherited "TZ=CET" is dropped here, so the name does not
        // appear twice.
        if (!environment.contains(std::string(text.substr(0, text.find('='))))) variables.emplace_back(text);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);

    // These arrays only point into `arguments` and `variables`, so `variables` must be complete by
    // now: growing it later could move the strings.
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Actions run in the order added: standard error copies the descriptor just opened, so
        // both streams share one file position and do not overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // Sockets are opened without close-on-exec: a listening server's or a connection's would stay open in the program.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = -1;
    // The error is the return value, not `errno`, and `argv[0]` is taken as a path, without a
    // search of `PATH`.
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("could not start " + arguments[0] + ": " + std::strerror(failed));
    return child;
}

}  // namespace veltrune
