#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>

#include "engine/base/math.h"
#include "engine/base/text.h"
#include "engine/ui/label.h"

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

inline void PrintTo(const Label& label, std::ostream* out) { *out << "the label \"" << label.Text() << "\""; }

/// A message of a `Label` broken as the game breaks its texts: each sentence starts a line of its own, and every line
/// fits the label at the label's own size, so that none is broken where the words do not allow it or made smaller.
MATCHER(IsBrokenAsWritten, "") {
    const Label& label = arg;
    const std::vector<std::string> lines = Split(label.Text(), '\n');
    if (label.Layout().LineCount() != std::ssize(lines) || label.Layout().FontSize() != label.FontSize()) {
        *result_listener << "a line does not fit: " << lines.size() << " lines written, " << label.Layout().LineCount()
                         << " shown at size " << label.Layout().FontSize();
        return false;
    }
    for (const std::string& line : lines) {
        // What closes a quotation may follow its end.
        std::string rest = line;
        for (const char* closing : {"。」", "。）", "。』"}) rest = ReplaceAll(rest, closing, "。");
        const size_t end = rest.find("。");
        if (end != std::string::npos && end + std::string_view("。").size() < rest.size()) {
            *result_listener << "a sentence goes on after its end in \"" << line << "\"";
            return false;
        }
    }
    return true;
}

}  // namespace veltrune
