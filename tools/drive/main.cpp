/*
 * Plays a script of commands, from a file or standard input, against a local game that it advances
 * frame by frame. The command line fills one Arguments value, from which Drive() sets up the game,
 * an optional window and the UiDriver whose callback steps the game; Play() then hands that driver
 * one line after another. Failure travels in two ways: an exception ends the script, while logged
 * errors gather in Log until ReportErrors() takes and prints them. The process returns 0 when
 * neither kind occurred.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/open_files.h"
#include "engine/core/time.h"
#include "engine/platform/window.h"
#include "script.h"
#include "support/battle_driver.h"
#include "support/local_game.h"
#include "support/ui_driver.h"

namespace {

using namespace veltrune;

struct Arguments {
    std::string dataFolder;
    std::string profileFile;
    std::string player = "new";
    std::string scene = ClientOptions::kStartScene;
    std::string scriptFile;
    int32_t seed = 1;
    bool isDebug = false;
    bool isRealtime = false;
    std::string windowSize;
};

// Binds each option to a field of `arguments`, which CLI11 writes during the parse, so `arguments`
// must outlive it. A field whose option is absent keeps its default.
void DescribeOptions(CLI::App& app, Arguments& arguments) {
    app.add_option("SCRIPT", arguments.scriptFile, "A command a line (default: standard input)")
        ->check(CLI::ExistingFile);
    app.add_option("--data", arguments.dataFolder, "The player's folder (default: a temporary one)")->type_name("DIR");
    app.add_option("--server", arguments.profileFile, "Join the server of this profile.json")->type_name("PROFILE");
    app.add_option("--player", arguments.player, "Who plays if the folder holds no account")
        ->check(CLI::IsMember({"new", "veteran"}));
    app.add_option("--scene", arguments.scene, "Start in this scene; \"\" is none")->type_name("NAME");
    app.add_option("--seed", arguments.seed, "Seeds the generators");
    app.add_flag("--debug", arguments.isDebug, "Offer the debug tools");
    app.add_option("--window", arguments.windowSize, "Show the game in a window of this size, such as 720x960")
        ->type_name("WxH");
    app.add_flag("--realtime", arguments.isRealtime, "Take a frame's time for each frame, as beside another player");
    app.add_flag_callback("--log", [] { Log::SetForced(true); }, "Print the log");
    app.footer(CommandHelp());
}

/// False if there were any.
bool ReportErrors() {
    const std::vector<std::string> errors = Log::TakeErrors();
    for (const std::string& error : errors) fmt::print(stderr, "logged error: {}\n", error);
    return errors.empty();
}

/// Stops at the first command that fails; goes on after a logged error, so that a picture can still be taken.
bool Play(UiDriver& driver, std::istream& script) {
    bool isClean = true;
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        try {
            RunCommand(driver, line);
        } catch (const std::exception& error) {
            fmt::print(stderr, "line {}: {}: {}\n", number, line, error.what());
            // Errors logged by the failed command are not lost by this early return: the
            // ReportErrors() in main() still prints them.
            return false;
        }
        std::fflush(stdout);
        // `&=` does not short-circuit, so errors are still printed after an earlier line has made
        // isClean false.
        isClean &= ReportErrors();
    }
    return isClean;
}

bool Drive(const Arguments& arguments) {
    std::optional<ServerProfile> profile;
    if (!arguments.profileFile.empty()) profile = ServerProfile::Load(arguments.profileFile);
    LocalGame game(arguments.dataFolder, profile);
    std::optional<Window> window;
    if (!arguments.windowSize.empty()) {
        PixelSize size{0, 0};
        // Both numbers must be read and be positive: "720x" yields one number and "0x960" a width
        // of 0, and both are refused.
        if (std::sscanf(arguments.windowSize.c_str(), "%dx%d", &size.width, &size.height) != 2 || size.width <= 0 ||
            size.height <= 0) {
            throw DriveError(fmt::format("--window takes a size such as 720x960, not \"{}\"", arguments.windowSize));
        }
        window.emplace("Veltrune", size);
        game.Options().host = &*window;
    }
    game.Options().seed = arguments.seed;
    game.Options().isDebug = arguments.isDebug;
    if (arguments.player == "veteran" && !arguments.scene.empty() && arguments.scene != ClientOptions::kStartScene) {
        // A screen past the title needs what the title's login brings: the player's tables and the master data.
        BattleDriver::LogIn(game, arguments.scene);
    } else {
        // Reached with the start scene or with none, where no login is made on the player's
        // behalf.
        if (arguments.player == "veteran") game.InstallVeteran();
        game.Start(arguments.scene);
    }

    // Beside another client the waits must be ones of time: the other side does not keep to our frames.
    auto next = std::chrono::steady_clock::now();
    UiDriver driver([&] {
        game.Step();
        if (!arguments.isRealtime) return;
        // The deadline moves on from the previous deadline, not from the present moment. After a
        // slow frame sleep_until() returns at once for a time already past, so the following
        // frames catch up and the average rate holds.
        next +=
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(Time::kStep));
        std::this_thread::sleep_until(next);
    });
    // Without a script this stream fails to open, which does no harm because std::cin is chosen
    // below.
    std::ifstream file(arguments.scriptFile);
    return Play(driver, arguments.scriptFile.empty() ? std::cin : file);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Plays Veltrune without a window. Exits non-zero on a time-out or a logged error.", "veltrune-drive");
    Arguments arguments;
    DescribeOptions(app, arguments);
    CLI11_PARSE(app, argc, argv);
    RaiseOpenFileLimit();
    bool isClean = false;
    try {
        isClean = Drive(arguments);
    } catch (const std::exception& error) {
        fmt::print(stderr, "veltrune-drive: {}\n", error.what());
    }
    // ReportErrors() stands first so that it runs even when isClean is false. By now the objects
    // of Drive() are destroyed, so errors logged during their destruction count too.
    return ReportErrors() && isClean ? 0 : 1;
}
