#pragma once

#include "engine/base/math.h"

/// Rotations in the engine's space: left-handed, y up, Euler degrees applied z, then x, then y.
namespace veltrune::Rotation {

Quat FromEuler(const Vec3& degrees);
/// Each angle in [0, 360).
Vec3 ToEuler(const Quat& rotation);
/// Turns +z to `forward`.
Quat Look(const Vec3& forward, const Vec3& up = {0, 1, 0});
/// The shortest turn from one direction to another.
Quat FromTo(const Vec3& from, const Vec3& to);
/// Each angle brought into [0, 360).
Vec3 Wrap(const Vec3& degrees);
/// The shortest signed turn from one angle to another, in (-180, 180].
float Delta(float fromDegrees, float toDegrees);

}  // namespace veltrune::Rotation
