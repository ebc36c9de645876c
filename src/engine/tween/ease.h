#pragma once

#include <span>
#include <string_view>

namespace veltrune {

// clang-format off
enum class Ease {
    kInQuad, kOutQuad, kInOutQuad,
    kInCubic, kOutCubic, kInOutCubic,
    kInQuart, kOutQuart, kInOutQuart,
    kInQuint, kOutQuint, kInOutQuint,
    kInSine, kOutSine, kInOutSine,
    kInExpo, kOutExpo, kInOutExpo,
    kInCirc, kOutCirc, kInOutCirc,
    kLinear, kSpring,
    kInBounce, kOutBounce, kInOutBounce,
    kInBack, kOutBack, kInOutBack,
    kInElastic, kOutElastic, kInOutElastic,
    kPunch,
};
// clang-format on

/// The curve at `t`, which is clamped to 0..1. It runs from 0 to 1, but for kPunch, which swings and returns to 0.
float Evaluate(Ease ease, float t);

/// "linear", "inQuad", "outBack", "inOutCubic" and so on, by value; for `TemplateNode::ReadEnum`.
std::span<const std::string_view> EaseNames();

}  // namespace veltrune
