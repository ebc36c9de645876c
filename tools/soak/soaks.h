#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace veltrune {

/// Plays one game. It throws when the game is stuck, and logs an error for any other fault.
using Soak = std::function<void(int32_t seed)>;

/// By the name that the command line gives.
const std::map<std::string, Soak>& Soaks();

}  // namespace veltrune
