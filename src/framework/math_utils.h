/*
 * Converts between angles in degrees, points on a circle and distances, with the vector and plain
 * float forms sharing one calculation.
 */
#pragma once

#include <cmath>

#include "engine/base/math.h"

/// Plane geometry, with angles in degrees. Vectors multiply and divide axis by axis with `*` and `/`.
namespace veltrune::MathUtils {

inline float DegreeToRadian(float degree) { return degree * 3.1415927f / 180; }

// Angle 0 points along positive x and grows towards positive y: radius 2 gives (2, 0) at 0 degrees
// and about (0, 2) at 90.
inline Vec2 MakeCirclePos(float radius, float degree) {
    const float angle = DegreeToRadian(degree);
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}
inline Vec2 MakeCirclePos(Vec2 basePos, float radius, float degree) { return basePos + MakeCirclePos(radius, degree); }

/// In -180..180.
inline float MakeAngle(float x1, float y1, float x2, float y2) { return std::atan2(y2 - y1, x2 - x1) * 57.29578f; }
// Measured from `start` to `end`: (0, 0) to (0, 5) gives 90, the reverse -90.
inline float MakeAngleFromVector(Vec2 start, Vec2 end) { return MakeAngle(start.x, start.y, end.x, end.y); }

inline float MakeDistanceFromVector(Vec2 start, Vec2 end) { return glm::distance(start, end); }
inline float MakeDistance(float x1, float y1, float x2, float y2) { return MakeDistanceFromVector({x1, y1}, {x2, y2}); }

}  // namespace veltrune::MathUtils
