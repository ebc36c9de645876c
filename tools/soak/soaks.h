#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace veltrune {

/// Plays one game. It throws when the game is stuck, and logs an error for any other fault.
using Soak = std::function<void(int32_t seed)>;

/// What the command line sets for the soaks that read it.
struct SoakOptions {
    /// The strength soak plays only this one, and consecutive seeds go through the classes.
    std::optional<uint32_t> strength;
    /// The strength soak's opponent plays whatever it can before it ends its turn, in place of a random move at each
    /// decision.
    bool greedy = false;
    /// The battle soaks print which kinds of rule event each battle started, to be counted by `sort | uniq -c`.
    bool events = false;
    /// How many frames a monkey run plays.
    int frames = 20'000;
};
SoakOptions& Options();

void PlayMonkey(int32_t seed);

/// By the name that the command line gives.
const std::map<std::string, Soak>& Soaks();

}  // namespace veltrune
