/*
 * Turns one line of script text into calls on a UiDriver. RunCommand() looks the line up in the
 * kCommands table, cuts off the command's words and passes the trimmed rest to the handler as a
 * single string, which the handler parses itself. Handlers report bad input by throwing, which
 * leaves it to the caller to stop the script. CommandHelp() prints the same table, so a new entry
 * there is both runnable and documented.
 */
#include "script.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/base/text.h"
#include "engine/runtime/census.h"
#include "engine/scene/template.h"
#include "engine/ui/ui_root.h"
#include "support/battle_driver.h"
#include "support/play_round.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

using Argument = const std::string&;

/// Nothing unless the text is exactly that many numbers.
std::optional<std::vector<float>> TryNumbers(std::string_view text, std::size_t count) {
    std::vector<float> numbers;
    for (const std::string& word : Split(text, ' ')) {
        // Empty words, as between two spaces in a row, are passed over and do not count towards
        // `count`.
        if (word.empty()) continue;
        const std::optional<float> number = TryParse<float>(word);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers.size() == count ? std::optional(numbers) : std::nullopt;
}

// The strict form of TryNumbers(), for commands that accept nothing but numbers: a wrong count or
// a word that is no number ends the command with a DriveError.
std::vector<float> Numbers(std::string_view text, std::size_t count) {
    if (const auto numbers = TryNumbers(text, count)) return *numbers;
    throw DriveError(fmt::format("expected {} numbers", count));
}

Vec2 Point(std::string_view text) {
    const std::vector<float> numbers = Numbers(text, 2);
    return {numbers[0], numbers[1]};
}

// Tries the three forms in turn: `100 200` is a point, `"OK"` in quotes is a caption, and anything
// else is an object's path. Two bare numbers are therefore never taken for a path.
void Tap(UiDriver& driver, Argument target) {
    if (TryNumbers(target, 2)) return driver.TapAt(Point(target));
    // The length test matters for a lone quotation mark, which both starts and ends with one:
    // without it, size() - 2 would wrap around and the caption would come out empty.
    if (target.size() < 2 || !target.starts_with('"') || !target.ends_with('"')) return driver.Tap(target);
    driver.TapText(target.substr(1, target.size() - 2));
}

void Drag(UiDriver& driver, Argument text) {
    const std::vector<float> numbers = Numbers(text, 4);
    driver.Drag({numbers[0], numbers[1]}, {numbers[2], numbers[3]});
}

void Wheel(UiDriver& driver, Argument text) {
    const std::vector<float> numbers = Numbers(text, 3);
    driver.Wheel({numbers[0], numbers[1]}, numbers[2]);
}

void PrintButtons(UiDriver&, Argument) {
    for (const UiDriver::Touchable& button : UiDriver::Buttons()) {
        fmt::print("{}  \"{}\"  ({:.0f}, {:.0f})\n", button.path, button.caption, button.point.x, button.point.y);
    }
}

void Show(UiDriver& driver, Argument path) {
    // Static, so that the template shown by one command is still known to the next `show`, which
    // destroys it before putting up its own.
    static Ref<Object> shown;
    if (shown) shown->Destroy();
    // Makes a UI root when no scene has brought one. The next line dereferences Current(), so this
    // template has to have registered itself by then.
    if (!UiRoot::Current()) Instantiate("Prefabs/Template/UI Root");
    shown = Instantiate(path, UiRoot::Current()->GetObject());
    // Two frames pass before the next command of the script, such as `shot`, can look at the
    // result.
    driver.Frames(2);
}

/// Every picture, held asset, object and cue alive, with how many of each name; two of these around a screen show
/// what it left behind.
void PrintCensus(UiDriver&, Argument) {
    const Census census = Census::Take();
    fmt::print("{}\n", census.Totals());
    // Puts kind, name and count on one line for each entry, so that the output of two censuses can
    // be compared line by line.
    const auto print = [](std::string_view kind, const Census::Counts& counts) {
        for (const auto& [name, count] : counts) fmt::print("{} {} {}\n", kind, name, count);
    };
    print("texture", census.textures);
    print("asset", census.assets);
    print("object", census.objects);
    print("cue", census.cues);
    print("upload", census.uploads);
}

/// One round of an hour's activities, seeded by its number; says each time home is back and what was left.
void PlayARound(UiDriver& driver, Argument number) {
    BattleDriver battle(driver);
    PlayRound round(battle, driver, [](std::string_view left) {
        fmt::print("home after the {}\n", left);
        // The caller flushes only once a command has returned, and a round reports several times
        // while it is still running.
        std::fflush(stdout);
    });
    round.Play(Parse(number));
}

// One row of the command table. `words` is matched against the start of a line, while `argument`
// is just the text shown in the help and is not checked against the input.
struct Command {
    std::string_view words;
    std::string_view argument;
    // A plain function pointer, so the lambdas in the table cannot capture anything; what they
    // need has to come through the two parameters.
    void (*run)(UiDriver&, Argument);
};

// The first row that matches at a word boundary wins. No row's words are now the beginning of
// another's; a bare `wait`, if added, would have to stand below the `wait ...` rows or it would
// swallow them.
constexpr Command kCommands[] = {
    {"wait scene", "NAME", [](UiDriver& driver, Argument name) { driver.WaitScene(name); }},
    {"wait object", "PATH", [](UiDriver& driver, Argument path) { driver.WaitObject(path); }},
    {"wait gone", "PATH", [](UiDriver& driver, Argument path) { driver.WaitGone(path); }},
    {"wait text", "WORDS", [](UiDriver& driver, Argument words) { driver.WaitText(words); }},
    // For a script that waits on another program, which makes the file when the script may go on.
    {"wait file", "PATH",
     [](UiDriver& driver, Argument path) {
         driver.WaitUntilInRealTime([&] { return std::filesystem::exists(path); }, "the file " + path);
     }},
    {"wait idle", "", [](UiDriver& driver, Argument) { driver.WaitIdle(); }},
    {"tap", "PATH | \"CAPTION\" | X Y", Tap},
    {"hold", "PATH", [](UiDriver& driver, Argument path) { driver.Hold(path, 1.2f); }},
    {"drag", "X1 Y1 X2 Y2", Drag},
    {"press", "X Y", [](UiDriver& driver, Argument point) { driver.Press(Point(point)); }},
    {"move", "X Y", [](UiDriver& driver, Argument point) { driver.MoveTo(Point(point)); }},
    {"release", "", [](UiDriver& driver, Argument) { driver.Release(); }},
    {"wheel", "X Y STEPS", Wheel},
    {"scroll", "PATH", [](UiDriver& driver, Argument path) { driver.ScrollTo(path); }},
    {"type", "TEXT", [](UiDriver& driver, Argument text) { driver.Type(text); }},
    {"enter", "", [](UiDriver& driver, Argument) { driver.Enter(); }},
    {"back", "", [](UiDriver& driver, Argument) { driver.Back(); }},
    {"frames", "N", [](UiDriver& driver, Argument count) { driver.Frames(Parse(count)); }},
    {"buttons", "", PrintButtons},
    {"census", "", PrintCensus},
    {"round", "N", PlayARound},
    {"tree", "[PATH]", [](UiDriver&, Argument path) { fmt::print("{}", UiDriver::Tree(path)); }},
    {"show", "TEMPLATE", Show},
    {"shot", "FILE.png", [](UiDriver&, Argument file) { UiDriver::Shot(file); }},
};

}  // namespace

void RunCommand(UiDriver& driver, std::string_view line) {
    // Trimming comes first, so an indented `#` line is still a comment and an indented command
    // still matches.
    line = Trim(line);
    if (line.empty() || line.starts_with('#')) return;
    for (const Command& command : kCommands) {
        if (!line.starts_with(command.words)) continue;
        const std::string_view rest = line.substr(command.words.size());
        // What follows must be nothing or a space, so `tapping` does not run `tap` but goes on
        // through the table and ends at the throw. For `frames 10` the rest is " 10" and the
        // handler receives "10". The temporary string lives until the handler returns.
        if (rest.empty() || rest.starts_with(' ')) return command.run(driver, std::string(Trim(rest)));
    }
    throw DriveError("unknown command; see --help");
}

std::string CommandHelp() {
    std::string help = "Commands (points are UI units):\n";
    for (const Command& command : kCommands) help += fmt::format("  {} {}\n", command.words, command.argument);
    return help;
}

}  // namespace veltrune
