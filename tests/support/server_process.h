#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veltrune {

/// `veltrune-server` in a process of its own, as players share it.
class ServerProcess {
public:
    struct Options {
        /// This build's own when empty.
        std::filesystem::path program = {};
        /// The most files it may hold open; 0 leaves the caller's limit.
        int descriptors = 0;
        /// The most memory it may map, in MiB; 0 leaves the caller's limit.
        int addressSpaceMiB = 0;
        std::vector<std::string> arguments = {};
        /// Set over the caller's.
        std::map<std::string, std::string> environment = {};
    };

    explicit ServerProcess(const std::filesystem::path& data);
    ServerProcess(const std::filesystem::path& data, const Options& options);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// Whether it listens; false once it has ended instead.
    bool AwaitListening();
    /// Its status; stops it first if it still runs, and kills it if it does not stop.
    int Stop();
    /// All it has written, its log included.
    std::string Output() const;
    /// Trusts it and takes its key for envelopes, and returns where it listens.
    std::string Trust() const;
    /// The port of `Trust`'s host.
    int Port() const;
    /// Seconds of processor time it has used so far, its threads together.
    double ProcessorSeconds() const;

private:
    bool HasEnded();

    std::filesystem::path _output;
    std::filesystem::path _profile;
    pid_t _pid = 0;
    int _status = 0;
};

}  // namespace veltrune
