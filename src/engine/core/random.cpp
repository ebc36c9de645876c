/*
 * Next steps a state of four 32-bit words, and the other draws scale its result. The shared and
 * cosmetic generators hold separate states, so draws from one do not shift the other.
 */
#include "engine/core/random.h"

namespace veltrune {

Random& Random::Shared() {
    static Random generator;
    return generator;
}

Random& Random::Cosmetic() {
    static Random generator;
    return generator;
}

void Random::Seed(std::int32_t seed) {
    // SplitMix32, so that neighbouring seeds give unrelated sequences from the first draw on.
    auto next = [counter = static_cast<std::uint32_t>(seed)]() mutable {
        std::uint32_t word = counter += 0x9e3779b9u;
        word = (word ^ word >> 16) * 0x85ebca6bu;
        word = (word ^ word >> 13) * 0xc2b2ae35u;
        return word ^ word >> 16;
    };
    _state = {next(), next(), next(), next()};
}

void Random::SetState(const RandomState& state) {
    _state = state;
    // Four zeros would give zeros for ever.
    if (state == RandomState{}) Seed(0);
}

std::uint32_t Random::Next() {
    const std::uint32_t mixed = _state.s0 ^ _state.s0 << 11;
    _state = {_state.s1, _state.s2, _state.s3, _state.s3 ^ _state.s3 >> 19 ^ mixed ^ mixed >> 8};
    return _state.s3;
}

int Random::Range(int min, int max) {
    // Drawn before the empty check, so that an empty range moves the state on as well.
    const std::uint64_t draw = Next();
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(std::int64_t{max} - min);
    // Takes the high half of a 64-bit product: for Range(1, 7), a draw of 0x80000000 gives 1 + 3 =
    // 4.
    return static_cast<int>(min + static_cast<std::int64_t>(draw * span >> 32));
}

float Random::RangeFloat(float min, float max) { return min + (max - min) * Value(); }

// 24 bits fit a float exactly, so the largest result stays below 1.
float Random::Value() { return static_cast<float>(Next() >> 8) / (1 << 24); }

}  // namespace veltrune
