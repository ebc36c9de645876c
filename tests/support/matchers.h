#pragma once

#include <gmock/gmock.h>

#include <ostream>

#include "engine/base/math.h"

namespace glm {

inline void PrintTo(const vec3& value, std::ostream* out) { *out << value.x << " " << value.y << " " << value.z; }

}  // namespace glm

namespace veltrune {

inline testing::Matcher<Vec3> IsNear(const Vec3& expected, float tolerance = 0.01f) {
    const auto axis = [&](int index) {
        return testing::ResultOf([index](const Vec3& value) { return value[index]; },
                                 testing::FloatNear(expected[index], tolerance));
    };
    return testing::AllOf(axis(0), axis(1), axis(2));
}

}  // namespace veltrune
