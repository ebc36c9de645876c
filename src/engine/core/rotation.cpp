/*
 * Converts between Euler angles, directions and unit quaternions. ToEuler passes its angles
 * through Wrap, and Look falls back on FromTo where the up vector gives no sideways axis.
 */
#include "engine/core/rotation.h"

#include <cmath>

namespace veltrune::Rotation {
namespace {

constexpr float kTiny = 1e-6f;

float WrapAngle(float degrees) {
    // The floor lifts negative angles too: -90 becomes -90 + 360 = 270.
    const float wrapped = degrees - 360 * std::floor(degrees / 360);
    // Rounding must not turn an angle a hair below 0 into a full turn.
    return wrapped > 359.999f ? 0 : wrapped;
}

Vec3 AnyPerpendicular(const Vec3& direction) {
    // Parallel vectors have no cross product to normalize, so a steep direction is crossed with z
    // instead of y.
    return glm::normalize(glm::cross(std::abs(direction.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1), direction));
}

}  // namespace

Quat FromEuler(const Vec3& degrees) {
    const Vec3 radians = glm::radians(degrees);
    return glm::angleAxis(radians.y, Vec3(0, 1, 0)) * glm::angleAxis(radians.x, Vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(const Quat& rotation) {
    const glm::mat3 axes = glm::mat3_cast(glm::normalize(rotation));
    const Vec3 &right = axes[0], &up = axes[1], &forward = axes[2];
    const float level = std::hypot(forward.x, forward.z);
    // `level` is never negative, so the pitch lies within -90 to 90 before wrapping.
    const float pitch = std::atan2(-forward.y, level);
    // Looking straight up or down, yaw and roll turn about the same axis; all of it is given as yaw.
    if (level < 1e-4f) return Wrap(glm::degrees(Vec3(pitch, std::atan2(-right.z, right.x), 0)));
    return Wrap(glm::degrees(Vec3(pitch, std::atan2(forward.x, forward.z), std::atan2(right.y, up.y))));
}

Quat Look(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < kTiny) return Quat(1, 0, 0, 0);
    const Vec3 z = glm::normalize(forward);
    const Vec3 side = glm::cross(up, z);
    if (glm::length(side) < kTiny) return FromTo({0, 0, 1}, z);
    const Vec3 x = glm::normalize(side);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Quat FromTo(const Vec3& from, const Vec3& to) {
    if (glm::length(from) < kTiny || glm::length(to) < kTiny) return Quat(1, 0, 0, 0);
    const Vec3 start = glm::normalize(from);
    const Vec3 end = glm::normalize(to);
    const float cosine = glm::dot(start, end);
    // Opposite directions make the cross product vanish and leave the axis open; w = 0 is a half
    // turn about the chosen perpendicular.
    if (cosine < kTiny - 1) return Quat(0, AnyPerpendicular(start));
    // Normalizing yields the half angle: at 90 degrees, w and the axis part both have length 1,
    // which scale to the cosine and sine of 45.
    return glm::normalize(Quat(1 + cosine, glm::cross(start, end)));
}

Vec3 Wrap(const Vec3& degrees) { return {WrapAngle(degrees.x), WrapAngle(degrees.y), WrapAngle(degrees.z)}; }

float Delta(float fromDegrees, float toDegrees) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    const float turn = WrapAngle(toDegrees - fromDegrees);
    return turn > 180 ? turn - 360 : turn;
}

}  // namespace veltrune::Rotation
