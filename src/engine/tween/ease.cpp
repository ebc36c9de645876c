#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/math.h"

namespace veltrune {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// Of the elastic and punch swings, as a share of the duration.
constexpr float kPeriod = 0.3f;

// A family is given by its ease-in curve; ease-out and ease-in-out are mirrored from it.
using Shape = float (*)(float);

float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return Quad(Quad(t)); }
float Quint(float t) { return Quart(t) * t; }
float Sine(float t) { return 1 - std::cos(t * kPi / 2); }
float Expo(float t) { return std::exp2(10 * (t - 1)); }
float Circ(float t) { return 1 - std::sqrt(1 - t * t); }
float Elastic(float t) { return Expo(t) * std::cos((t - 1) * 2 * kPi / kPeriod); }

float Back(float t) {
    constexpr float kOvershoot = 1.70158f;
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

/// Four parabolas, each a quarter as high as the next.
float Bounce(float t) {
    const float x = (1 - t) * 2.75f;
    if (x < 1) return 1 - Quad(x);
    if (x < 2) return 0.25f - Quad(x - 1.5f);
    if (x < 2.5f) return 0.0625f - Quad(x - 2.25f);
    return 0.015625f - Quad(x - 2.625f);
}

/// Swings past the target ever faster and ever less.
float Spring(float t) {
    const float swing = std::sin(t * kPi * (0.2f + 2.5f * Cubic(t))) * std::pow(1 - t, 2.2f);
    return (swing + t) * (1 + 1.2f * (1 - t));
}

float Punch(float t) { return std::exp2(-10 * t) * std::sin(t * 2 * kPi / kPeriod); }

constexpr std::array<Shape, 10> kFamilies = {Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Bounce, Back, Elastic};

// clang-format off
constexpr std::array<std::string_view, 33> kNames = {
    "inQuad", "outQuad", "inOutQuad", "inCubic", "outCubic", "inOutCubic", "inQuart", "outQuart", "inOutQuart",
    "inQuint", "outQuint", "inOutQuint", "inSine", "outSine", "inOutSine", "inExpo", "outExpo", "inOutExpo",
    "inCirc", "outCirc", "inOutCirc", "linear", "spring", "inBounce", "outBounce", "inOutBounce",
    "inBack", "outBack", "inOutBack", "inElastic", "outElastic", "inOutElastic", "punch"};
// clang-format on

}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return ease == Ease::kPunch ? 0 : 1;
    if (ease == Ease::kLinear) return t;
    if (ease == Ease::kSpring) return Spring(t);
    if (ease == Ease::kPunch) return Punch(t);

    // Linear and spring interrupt the run of threes.
    const int index = static_cast<int>(ease) - (ease > Ease::kSpring ? 2 : 0);
    const Shape shape = kFamilies.at(index / 3);
    switch (index % 3) {
        case 0: return shape(t);
        case 1: return 1 - shape(1 - t);
        default: return t < 0.5f ? shape(2 * t) / 2 : 1 - shape(2 - 2 * t) / 2;
    }
}

std::span<const std::string_view> EaseNames() { return kNames; }

}  // namespace veltrune
