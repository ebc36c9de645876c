/*
 * Names the glm types that the engine uses and adds small value types for colours and rectangles,
 * with clamping and blending. Nothing here checks its input: channels may leave 0 to 1, and a
 * rectangle's width and height are taken as given.
 */
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace veltrune {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour with straight alpha; each channel runs from 0 to 1. White unless told otherwise.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color Bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb) { return Bytes(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff); }
    static constexpr Color White() { return {}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Tints channel by channel, alpha included: white changes nothing, and gray times gray gives
    // 0.25 with alpha 1.
    constexpr Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    constexpr bool operator==(const Color&) const = default;
};

/// An upright rectangle; x and y are its lower left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float Right() const { return x + width; }
    constexpr float Top() const { return y + height; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // All four edges count as inside, so a point on the edge that two adjoining rectangles share
    // is in both.
    bool Contains(Vec2 point) const { return point.x >= x && point.x <= Right() && point.y >= y && point.y <= Top(); }
    constexpr bool operator==(const Rect&) const = default;
};

// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float value) { return value < 0 ? 0 : value > 1 ? 1 : value; }

/// Not clamped, and exact at both ends.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    // The shorter `from + (to - from) * t` could miss `to` by a rounding error at `t` = 1. Lerp(2,
    // 6, 0.25) is 1.5 + 1.5 = 3.
    return from * (1 - t) + to * t;
}

// The template can't serve here, since `Color` has neither a sum nor a product with a number.
constexpr Color Lerp(const Color& from, const Color& to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

}  // namespace veltrune
