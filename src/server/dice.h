#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace veltrune::server {

/// The server's game of chance, a `Context::Service` that tests may seed. Not for secrets.
class Dice {
public:
    void Seed(uint64_t seed) { _generator.seed(seed); }

    /// From 0 to `count` - 1.
    int64_t Roll(int64_t count) { return std::uniform_int_distribution<int64_t>(0, count - 1)(_generator); }

    /// `choices` must not be empty.
    template <class T>
    const T& Pick(const std::vector<T>& choices) {
        return choices[static_cast<size_t>(Roll(std::ssize(choices)))];
    }

private:
    std::mt19937_64 _generator{std::random_device()()};
};

}  // namespace veltrune::server
