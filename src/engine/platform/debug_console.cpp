/*
 * Keeps the console's entries and draws them as a panel that reads values directly but never
 * writes them while drawing. A widget that is used calls Press, Switch or Enter, which look the
 * entry up by name and queue its setter or action through Later. RunPending, registered for the
 * input phase, then runs the queue. The entries, the open flag and the queue share one state,
 * which Forget clears at shutdown.
 */
#include "engine/platform/debug_console.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/base/log.h"
#include "engine/runtime/systems.h"

namespace veltrune {
namespace {

struct ConsoleState {
    bool isEnabled = false;
    bool isOpen = false;
    std::vector<ConsoleEntry> entries;
    /// Changes made by the panel, for the start of the next frame.
    std::vector<Action> pending;
};

ConsoleState& State() {
    static ConsoleState state;
    return state;
}

// Kept apart from ConsoleState because a mutex cannot be assigned, and Forget assigns a whole new
// state.
std::mutex& PendingMutex() {
    static std::mutex mutex;
    return mutex;
}

// Returns a reference, so the default name has to be a static string and not a temporary.
const std::string& CategoryOf(const ConsoleEntry& entry) {
    static const std::string kDefault = DebugConsole::kDefaultCategory;
    return entry.category.empty() ? kDefault : entry.category;
}

void Later(Action change) {
    const std::scoped_lock lock(PendingMutex());
    State().pending.push_back(std::move(change));
}

void RunPending() {
    std::vector<Action> changes;
    {
        const std::scoped_lock lock(PendingMutex());
        // Swapping the list out lets the changes run without the lock. A change may then call
        // Later itself without deadlock, and what it adds waits for the next run.
        changes.swap(State().pending);
    }
    for (const Action& change : changes) {
        // Caught for each change, so one that throws does not keep those after it from running.
        try {
            change();
        } catch (const std::exception& error) {
            Log::Error("The debug console's change failed: {}", error.what());
        }
    }
}

// Changes still pending are dropped without being run.
void Forget() { State() = {}; }

// Steps are counted from `least`, not from zero: with least 1, step 2 and most 6, a 4 becomes 1 +
// 2 * 2 = 5. Clamping comes last because rounding can overshoot: 6 rounds to 7 and is brought back
// to 6. A step of 0 only clamps. `least` must not exceed `most`.
float Snapped(const ConsoleEntry& entry, float value) {
    if (entry.step > 0) value = entry.least + std::round((value - entry.least) / entry.step) * entry.step;
    return std::clamp(value, entry.least, entry.most);
}

void DrawEntry(const ConsoleEntry& entry) {
    // Every number entry uses the same labels for its slider and buttons; the name tells their ids
    // apart. Each case has to reach the PopID below, so leave the switch with break, not return.
    ImGui::PushID(entry.name.c_str());
    switch (entry.kind) {
        case ConsoleEntry::Kind::kText:
            ImGui::TextDisabled("%s", entry.Caption().c_str());
            ImGui::TextWrapped("%s", entry.text ? entry.text().c_str() : "");
            break;
        case ConsoleEntry::Kind::kToggle: {
            // The checkbox flips only this copy. The game's own value follows when the queued
            // change runs, and is read afresh at each draw.
            bool value = entry.flag && entry.flag();
            if (ImGui::Checkbox(entry.Caption().c_str(), &value)) DebugConsole::Switch(entry.name, value);
            break;
        }
        case ConsoleEntry::Kind::kNumber: {
            float value = entry.number ? entry.number() : 0;
            ImGui::TextUnformatted(entry.Caption().c_str());
            if (ImGui::SliderFloat("##slider", &value, entry.least, entry.most, "%.1f")) {
                DebugConsole::Enter(entry.name, value);
            }
            ImGui::SameLine();
            // May ask for a value beyond the range; Enter snaps and clamps it.
            if (ImGui::Button("-")) DebugConsole::Enter(entry.name, value - entry.step);
            ImGui::SameLine();
            if (ImGui::Button("+")) DebugConsole::Enter(entry.name, value + entry.step);
            break;
        }
        case ConsoleEntry::Kind::kAction:
            if (ImGui::Button(entry.Caption().c_str(), ImVec2(-1, 0))) DebugConsole::Press(entry.name);
            break;
    }
    ImGui::PopID();
}

}  // namespace

VELTRUNE_SYSTEM(Phase::kInput, RunPending, -100);
VELTRUNE_SYSTEM(Phase::kShutDown, Forget);

// Replaces the whole list, so pointers got earlier from Find or EntriesOf no longer hold.
void DebugConsole::Enable(std::vector<ConsoleEntry> entries) {
    State().isEnabled = true;
    State().entries = std::move(entries);
}

bool DebugConsole::IsEnabled() { return State().isEnabled; }

// Before Enable a request to open leaves the console closed, and so does Toggle.
void DebugConsole::SetOpen(bool open) { State().isOpen = open && State().isEnabled; }

bool DebugConsole::IsOpen() { return State().isOpen; }

void DebugConsole::Toggle() { SetOpen(!IsOpen()); }

std::vector<std::string> DebugConsole::Categories() {
    std::vector<std::string> categories;
    for (const ConsoleEntry& entry : State().entries) {
        if (std::ranges::find(categories, CategoryOf(entry)) == categories.end()) {
            categories.push_back(CategoryOf(entry));
        }
    }
    const auto general = std::ranges::find(categories, std::string(kDefaultCategory));
    // Moves the default category to the front and keeps the others in order: A, B, General, C
    // becomes General, A, B, C.
    if (general != categories.end()) std::rotate(categories.begin(), general, general + 1);
    return categories;
}

std::vector<const ConsoleEntry*> DebugConsole::EntriesOf(const std::string& category) {
    std::vector<const ConsoleEntry*> found;
    for (const ConsoleEntry& entry : State().entries) {
        if (CategoryOf(entry) == category) found.push_back(&entry);
    }
    // Priorities 5, none, 1 come out as 1, 5, none. Two entries without a priority compare as
    // equal whatever their `priority` field holds, and the stable sort keeps their order.
    std::ranges::stable_sort(found, [](const ConsoleEntry* a, const ConsoleEntry* b) {
        if (a->hasPriority != b->hasPriority) return a->hasPriority;
        return a->hasPriority && a->priority < b->priority;
    });
    return found;
}

const ConsoleEntry* DebugConsole::Find(const std::string& name) {
    // If names repeat, the first entry wins, and the panel's widgets reach only that one.
    const auto found = std::ranges::find(State().entries, name, &ConsoleEntry::name);
    return found == State().entries.end() ? nullptr : &*found;
}

void DebugConsole::Press(const std::string& name) {
    const ConsoleEntry* entry = Find(name);
    if (!entry || !entry->run) return Log::Error("The debug console has no action {}", name);
    Later(entry->run);
}

void DebugConsole::Switch(const std::string& name, bool value) {
    const ConsoleEntry* entry = Find(name);
    if (!entry || !entry->setFlag) return Log::Error("The debug console has no switch {}", name);
    // Captures a copy of the setter rather than the entry, which may be gone by the time the
    // change runs.
    Later([set = entry->setFlag, value] { set(value); });
}

void DebugConsole::Enter(const std::string& name, float value) {
    const ConsoleEntry* entry = Find(name);
    if (!entry || !entry->setNumber) return Log::Error("The debug console has no number {}", name);
    // The value is snapped now, against the range the entry has at this moment.
    Later([set = entry->setNumber, value = Snapped(*entry, value)] { set(value); });
}

void DebugConsole::Draw() {
    if (!IsOpen()) return;
    // Applies only on first use, so a panel that was moved or resized stays as it was left.
    ImGui::SetNextWindowPos(ImVec2(16, 16), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(440, 640), ImGuiCond_FirstUseEver);
    bool isOpen = true;
    if (ImGui::Begin(kName, &isOpen)) {
        for (const std::string& category : Categories()) {
            if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const ConsoleEntry* entry : EntriesOf(category)) DrawEntry(*entry);
        }
    }
    // Needed even when Begin returns false for a collapsed panel.
    ImGui::End();
    // Begin clears the local flag when the panel's close button is clicked.
    if (!isOpen) SetOpen(false);
}

}  // namespace veltrune
