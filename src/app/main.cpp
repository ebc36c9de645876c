/*
 * Reads the command line, settles the folder and the server, and runs one client until it quits.
 * Play works on its own copy of the options, which the steps fill in turn: the profile, the
 * folder, and at last the host, the hold and the seed. Faults of the folder or of the built-in
 * server are shown in the window, while bad arguments and other exceptions end in main with a line
 * on stderr and exit code 1.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <random>

#include "app/client.h"
#include "app/embedded_server.h"
#include "engine/audio/audio_device.h"
#include "engine/base/log.h"
#include "engine/base/open_files.h"
#include "engine/base/text.h"
#include "engine/platform/window.h"
#include "engine/storage/server_folders.h"
#include "engine/storage/storage.h"

namespace {

using namespace veltrune;

constexpr int kMinWindowSide = 120;
constexpr int kMaxWindowSide = 16384;

struct Arguments {
    ClientOptions client;
    std::string profileFile;
    std::string size;
};

void DescribeOptions(CLI::App& app, Arguments& arguments) {
    app.add_option("--data", arguments.client.dataFolder, "The player's folder (default: under $XDG_DATA_HOME)")
        ->type_name("DIR");
    app.add_option("--server", arguments.profileFile, "Join the server of this profile.json, not the embedded one")
        ->type_name("PROFILE");
    app.add_option("--size", arguments.size, "The window's size, such as 720x960")->type_name("WxH");
    app.add_option("--scene", arguments.client.scene, "Start in this scene")->type_name("NAME");
    app.add_flag("--debug", arguments.client.isDebug, "Offer the debug tools");
    app.add_flag_callback("--log", [] { Log::SetForced(true); }, "Print the log");
}

std::optional<PixelSize> ParseSize(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const std::vector<std::string> sides = Split(text, 'x');
    // 720x960 gives 720 and 960. A side that is no number becomes 0 and fails the minimum. A lone
    // 720 is read as both sides, which is why the number of pieces is checked as well.
    const PixelSize size{TryParse(sides.front()).value_or(0), TryParse(sides.back()).value_or(0)};
    const auto [shorter, longer] = std::minmax(size.width, size.height);
    if (sides.size() != 2 || shorter < kMinWindowSide || longer > kMaxWindowSide) {
        throw std::runtime_error("--size takes a width and a height, such as 720x960");
    }
    return size;
}

void Play(const Arguments& arguments) {
    ClientOptions options = arguments.client;
    const std::optional<PixelSize> size = ParseSize(arguments.size);
    const bool isEmbedded = arguments.profileFile.empty();
    if (!isEmbedded) options.profile = ServerProfile::Load(arguments.profileFile);
    ChooseDataFolder(options);
    // A copy, because `options.dataFolder` is replaced below by the folder chosen for the server.
    const std::string folder = options.dataFolder;
    const std::string ownServer = folder + "/Server";
    // Declared before the window, the server and the client, so the lock is released after they
    // are gone.
    const std::optional<FolderLock> hold = HoldDataFolder(folder, options);
    // Each server's account is kept apart, so the same folder may join any.
    // Before the built-in server runs, which would keep its records from being read.
    options.dataFolder =
        hold ? ServerFolders::Choose(folder, ownServer, options.profile.publicKey, &EmbeddedServer::KeepsAccount)
             : std::filesystem::path(folder);

    Window window("ヴェルトルーン", size);
    const AudioDevice audio;
    // Whatever keeps it from starting is told in the window, which offers what can be done.
    EmbeddedServer embedded(server::ServerOptions{
        .dataFolder = ownServer, .contentFolder = Storage::ContentPath() + "/server", .isDebug = options.isDebug});
    // Without the hold, HoldDataFolder has already set the fault scene, and the server must not
    // start on a folder that is not held.
    if (isEmbedded && hold) embedded.Prepare(options);
    options.host = &window;
    options.hold = hold ? &*hold : nullptr;
    options.seed = static_cast<int32_t>(std::random_device()());
    // The client is a temporary that ends with this statement, before the server, the audio device
    // and the window.
    Client(options).GetRuntime().Run();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Veltrune, a collectible card game.", "./play");
    Arguments arguments;
    DescribeOptions(app, arguments);
    try {
        app.parse(argc, argv);
        RaiseOpenFileLimit();
        Play(arguments);
        return 0;
    } catch (const CLI::Success& help) {
        // The library reports --help by throwing. This clause must stand before the general one,
        // which would treat the help as a failure.
        return app.exit(help);
    } catch (const std::exception& error) {
        fmt::print(stderr, "veltrune: {}\n", error.what());
        return 1;
    }
}
