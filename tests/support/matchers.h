#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>
#include <span>
#include <string_view>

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
    // The label keeps its size as a whole number, and the layout holds it as it draws it.
    const int shownSize = static_cast<int>(label.Layout().FontSize());
    if (label.Layout().LineCount() != std::ssize(lines) || shownSize != label.FontSize()) {
        *result_listener << "a line does not fit: " << lines.size() << " lines written, " << label.Layout().LineCount()
                         << " shown at size " << label.Layout().FontSize();
        return false;
    }
    static constexpr std::string_view kEnds[] = {"。", "！", "？"};
    // What closes a quotation, or marks its end again, may follow an end.
    static constexpr std::string_view kFollowers[] = {"。", "！", "？", "」", "）", "』"};
    const auto startsWithAny = [](std::string_view text, std::span<const std::string_view> marks) -> size_t {
        for (const std::string_view mark : marks) {
            if (text.starts_with(mark)) return mark.size();
        }
        return 0;
    };
    for (const std::string& line : lines) {
        std::string_view rest = line;
        size_t end = std::string_view::npos;
        for (size_t at = 0; at < rest.size() && end == std::string_view::npos; ++at) {
            if (startsWithAny(rest.substr(at), kEnds) != 0) end = at;
        }
        if (end == std::string_view::npos) continue;
        rest.remove_prefix(end);
        while (const size_t mark = startsWithAny(rest, kFollowers)) rest.remove_prefix(mark);
        if (!rest.empty()) {
            *result_listener << "a sentence goes on after its end in \"" << line << "\"";
            return false;
        }
    }
    return true;
}

}  // namespace veltrune
