#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace veltrune {

class TemplateNode;

/// The frames of a cut-in: its labels and its named animations.
struct CutinTimeline {
    using Labels = std::map<std::string, int, std::less<>>;

    /// A stretch of the time line with a "_start", an "_end" and perhaps labels of its own.
    struct Animation {
        std::string name;
        Labels labels;
    };

    static constexpr std::string_view kStartLabel = "_start";
    static constexpr std::string_view kEndLabel = "_end";

    static CutinTimeline Read(const TemplateNode& node);

    /// "Loop" and "Loop+5" are absolute; a plain number counts from `origin`. Throws FormatError.
    float FrameOf(std::string_view text, float origin = 0) const;

    /// The first is the whole time line.
    std::vector<Animation> animations;
};

}  // namespace veltrune
