/*
 * Keeps a sorted list of functions for each phase and runs that list, one guarded call after
 * another, whenever the phase is asked for.
 */
#include "engine/runtime/systems.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/guard.h"

namespace veltrune {
namespace {

struct System {
    int order;
    void (*run)();
};

std::vector<System>& SystemsOf(Phase phase) {
    static std::map<Phase, std::vector<System>> systems;
    return systems[phase];
}

}  // namespace

void Systems::Add(Phase phase, void (*run)(), int order) {
    std::vector<System>& systems = SystemsOf(phase);
    // upper_bound keeps equal orders in the sequence they were added.
    systems.insert(std::ranges::upper_bound(systems, order, {}, &System::order), {order, run});
}

void Systems::Run(Phase phase) {
    for (const System& system : SystemsOf(phase)) RunGuarded("An engine system", system.run);
}

}  // namespace veltrune
