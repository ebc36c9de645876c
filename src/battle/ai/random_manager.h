#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace veltrune {

/// The computer opponent's own generator, so that its choices never move the generator of the rules.
class RandomManager {
public:
    RandomManager();

    /// Mixes the seed into the present state.
    void SetSeed(int64_t seed);
    int64_t GetRand();
    /// From the lower bound up to, but not including, the higher one. Always one draw.
    int64_t GetRange(int64_t min, int64_t max);

    template <class T>
    void Shuffle(std::vector<T>& list) {
        for (size_t i = 0; i < list.size(); ++i) std::swap(list[i], list[GetRange(0, std::ssize(list))]);
    }

private:
    static constexpr int64_t kInitX = 123456789;
    static constexpr int64_t kInitY = 135792468;
    static constexpr int64_t kInitZ = 125693467;
    static constexpr int64_t kInitW = 987654321;

    void Init();
    void WarmUp();

    int64_t _x, _y, _z, _w;
};

}  // namespace veltrune
