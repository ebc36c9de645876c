#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/action.h"

namespace veltrune {

/// One line of the debug console: a text to read, a switch, a number with a range, or a button.
struct ConsoleEntry {
    enum class Kind { kText, kToggle, kNumber, kAction };

    Kind kind = Kind::kText;
    /// The member's own name; it is also shown when there is no label.
    std::string name;
    /// Empty puts the entry in the console's default group.
    std::string category;
    std::string label;
    /// Lower comes first within a category; entries without one follow in their order.
    int priority = 0;
    bool hasPriority = false;

    std::function<std::string()> text;
    std::function<bool()> flag;
    std::function<void(bool)> setFlag;
    std::function<float()> number;
    std::function<void(float)> setNumber;
    float least = 0;
    float most = 1;
    float step = 0.1f;
    Action run;

    const std::string& Caption() const { return label.empty() ? name : label; }
};

/// The developers' console: a panel over the game that lists the entries of one options object, by category.
/// It exists only once `Enable` has been called; F1 opens and closes it. What it changes takes effect at the start of
/// the next frame, in the game's own loop.
class DebugConsole {
public:
    static constexpr char kName[] = "DebugConsole";
    static constexpr char kDefaultCategory[] = "General";

    /// Off by default. Takes the entries to show.
    static void Enable(std::vector<ConsoleEntry> entries);
    static bool IsEnabled();
    static void SetOpen(bool open);
    static bool IsOpen();
    static void Toggle();

    /// Categories in the order of their first entry, the default one first.
    static std::vector<std::string> Categories();
    /// A category's entries in the order in which they are shown.
    static std::vector<const ConsoleEntry*> EntriesOf(const std::string& category);
    static const ConsoleEntry* Find(const std::string& name);

    // What the panel does when it is used; the change waits for the next frame.
    static void Press(const std::string& name);
    static void Switch(const std::string& name, bool value);
    static void Enter(const std::string& name, float value);

    /// The panel, with the window's immediate-mode GUI, inside its frame.
    static void Draw();
};

}  // namespace veltrune
