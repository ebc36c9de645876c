#pragma once

#include <cstdint>

namespace veltrune {

struct RandomState {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const RandomState&) const = default;
};

/// A seeded generator (xorshift128) whose draws are the same on every machine.
class Random {
public:
    explicit Random(std::int32_t seed = 0) { Seed(seed); }

    /// The generator of the rules, which both sides of a battle keep in step. Nothing cosmetic may draw from it.
    static Random& Shared();
    /// For particles, shakes, voices and whatever else does not decide a game.
    static Random& Cosmetic();

    void Seed(std::int32_t seed);
    const RandomState& State() const { return _state; }
    void SetState(const RandomState& state);

    std::uint32_t Next();
    /// In [min, max); `min` when the range is empty. Always one draw.
    int Range(int min, int max);
    /// In [min, max).
    float RangeFloat(float min, float max);
    /// In [0, 1).
    float Value();

private:
    RandomState _state;
};

}  // namespace veltrune
