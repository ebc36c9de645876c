/*
 * Runs the server from the command line until SIGINT or SIGTERM arrives. Defaults go into one
 * options struct, parsing writes over them, and the server is built from the result. An error on
 * the way is printed by `main`, which then returns 1.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "engine/base/log.h"
#include "engine/base/open_files.h"
#include "engine/storage/storage.h"
#include "server/local_server.h"

namespace {

using namespace veltrune;

constexpr int kDefaultPort = 3000;

// CLI11 keeps references into `options`, and `capture_default_str` takes the value held at this
// moment: the help shows port 3000 only because `main` has already set it.
void DescribeOptions(CLI::App& app, server::ServerOptions& options) {
    app.add_option("--data", options.dataFolder, "Folder of the accounts, the keys and profile.json")
        ->type_name("DIR")
        ->required();
    app.add_option("--port", options.port, "Port to listen on; 0 takes a free one")
        ->check(CLI::Range(0, 65535).description(""))
        ->capture_default_str();
    app.add_option("--listen", options.address, "IPv4 address to listen on")
        ->type_name("ADDRESS")
        ->capture_default_str();
    app.add_option("--host", options.host, "Name by which players reach this machine (default: the address)")
        ->type_name("NAME");
    app.add_option("--threads", options.threads, "Threads that serve the calls; 0 is one for each core")
        ->check(CLI::Range(0, 256).description(""))
        ->capture_default_str();
    app.add_flag("--debug", options.isDebug, "Accept the debug tools' uploads");
    app.add_flag_callback("--log", [] { Log::SetForced(true); }, "Print the log (on by default)");
}

void ServeUntilSignalled(const server::ServerOptions& options) {
    // Blocked before any thread starts, so that only this one takes them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const server::LocalServer server(options);
    // Each player needs a folder of its own: two sharing the default one on a machine would share one account.
    fmt::print("Listening on {}. Players join with: ./play --server {} --data PLAYER_DIR (a folder for each player)\n",
               server.Profile().hosts.api, (options.dataFolder / "profile.json").string());
    // A piped stdout is buffered, and the wait below would hold the line back while the server
    // runs.
    std::fflush(stdout);
    int received = 0;
    // Returning from here runs the server's destructor, which a signal's default action would
    // skip.
    sigwait(&signals, &received);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Veltrune's server, for several players.", "veltrune-server");
    server::ServerOptions options{.contentFolder = Storage::ContentPath() + "/server", .port = kDefaultPort};
    // Whoever runs a shared server needs to see what it refused, what failed and who pressed on it.
    Log::SetEnabled(true);
    DescribeOptions(app, options);
    try {
        app.parse(argc, argv);
        // An empty host falls back to the address, so the profile would send clients to a
        // wildcard.
        if (options.address == "0.0.0.0" && options.host.empty())
            throw std::runtime_error("--listen 0.0.0.0 needs --host");
        RaiseOpenFileLimit();
        ServeUntilSignalled(options);
        return 0;
    } catch (const CLI::Success& help) {
        // A call for help is thrown as a `Success`, itself a `std::exception`, so this catch must
        // come first.
        return app.exit(help);
    } catch (const std::exception& error) {
        fmt::print(stderr, "veltrune-server: {}\n", error.what());
        return 1;
    }
}
