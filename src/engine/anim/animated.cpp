/*
 * Steps every awake animation once a frame and drops those that have nothing left to do. Wake
 * queues an entry, StepAll merges the queue, advances the entries and then asks each whether it is
 * still busy.
 */
#include "engine/anim/animated.h"

#include <algorithm>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/runtime/systems.h"

namespace veltrune {
namespace {

struct Entry {
    // Tells whether the raw pointer beside it may still be used, so it is tested first.
    Ref<Component> component;
    Animated* animated;
};

std::vector<Entry> stepping;
// Kept apart because a Wake during the loop would otherwise grow the vector being walked.
std::vector<Entry> woken;

}  // namespace

VELTRUNE_SYSTEM(Phase::kAnimation, Animated::StepAll);
VELTRUNE_SYSTEM(Phase::kShutDown, Animated::ForgetAll);

void Animated::Wake(Component& self) {
    if (!std::exchange(_isAwake, true)) woken.push_back({&self, this});
}

void Animated::StepAll() {
    if (!woken.empty()) {
        stepping.insert(stepping.end(), woken.begin(), woken.end());
        woken.clear();
        std::ranges::sort(stepping, {}, [](const Entry& entry) { return entry.component.Id(); });
    }
    const float seconds = Time::DeltaTime();
    const bool isAtRest = Input::IsAtRest();
    for (const Entry& entry : stepping) {
        const Component* component = entry.component;
        // A skipped entry stays listed while it is busy, and so resumes later.
        if (!component || component->IsDoomed() || !component->GetObject().IsActiveInHierarchy()) continue;
        const bool isEndless = entry.animated->IsEndless();
        if (isAtRest && isEndless) continue;
        // Motion with an end is the game doing something, which the endless kind rests only after.
        if (!isEndless) Input::NoteActivity();
        RunGuarded("an animation", [&] { entry.animated->Advance(seconds); });
    }
    std::erase_if(stepping, [](const Entry& entry) {
        if (!entry.component) return true;
        // Clearing the flag lets a later Wake queue it again.
        entry.animated->_isAwake = entry.animated->IsBusy();
        return !entry.animated->_isAwake;
    });
}

void Animated::ForgetAll() {
    stepping.clear();
    woken.clear();
}

}  // namespace veltrune
