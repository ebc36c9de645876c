#pragma once

#define VELTRUNE_JOIN_TOKENS(a, b) a##b
#define VELTRUNE_JOIN(a, b) VELTRUNE_JOIN_TOKENS(a, b)

/// Evaluates an expression before `main`. For a .cpp file, at namespace scope.
#define VELTRUNE_AT_LOAD(...) \
    [[maybe_unused]] static const bool VELTRUNE_JOIN(kRegistered, __COUNTER__) = ((__VA_ARGS__), true)
