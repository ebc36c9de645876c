/*
 * Makes pseudo-random numbers by xorshift over four signed 64-bit words; seeding mixes into the
 * present state, so a sequence depends on the earlier draws as well as on the seed.
 */
#include "battle/ai/random_manager.h"

#include <algorithm>
#include <limits>

namespace veltrune {

RandomManager::RandomManager() {
    Init();
    WarmUp();
}

void RandomManager::Init() {
    _x = kInitX;
    _y = kInitY;
    _z = kInitZ;
    _w = kInitW;
}

void RandomManager::WarmUp() {
    for (int i = 0; i < 5; ++i) GetRand();
}

void RandomManager::SetSeed(int64_t seed) {
    _x ^= seed;
    _y ^= (seed << 2) | (seed >> 30);
    _z ^= (seed << 16) | (seed >> 16);
    _w ^= (seed << 28) | (seed >> 4);
    // One zero word is enough to discard the whole mix and return to the constants.
    if (_x == 0 || _y == 0 || _z == 0 || _w == 0) Init();
    WarmUp();
}

int64_t RandomManager::GetRand() {
    int64_t t = std::exchange(_x, std::exchange(_y, std::exchange(_z, _w)));
    t ^= t << 11;
    _w ^= (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

int64_t RandomManager::GetRange(int64_t min, int64_t max) {
    int64_t draw = GetRand();
    // Equal bounds must return here, since the remainder below would divide by zero.
    if (min == max) return min;
    const auto [low, high] = std::minmax(min, max);
    if (draw < 0 && low >= 0) draw = draw == std::numeric_limits<int64_t>::min() ? 0 : -draw;
    return low + draw % (high - low);
}

}  // namespace veltrune
