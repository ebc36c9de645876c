/*
 * Holds a ray and finds the point at a distance along it.
 */
#pragma once

#include "engine/base/math.h"

namespace veltrune {

struct Ray {
    Vec3 origin{0};
    /// Of length 1.
    Vec3 direction{0, 0, 1};

    Vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace veltrune
