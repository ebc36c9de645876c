/*
 * Reads the labels of a time line and of its named animations as absolute frames, and resolves the
 * times written on parts and lines against the first animation's labels.
 */
#include "engine/anim/cutin_timeline.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/keys.h"
#include "engine/base/text.h"
#include "engine/scene/template_node.h"

namespace veltrune {
namespace {

constexpr const char* kUsualAnimation = "anime_1";

CutinTimeline::Animation ReadAnimation(const TemplateNode& node, std::string name, int first) {
    CutinTimeline::Animation animation{std::move(name), {}};
    std::vector<WordPair> labels = ReadPairs(node, "labels");
    for (const TemplateNode* mark : node.Children("mark"))
        std::ranges::move(ReadPairs(*mark, "labels"), std::back_inserter(labels));

    int frame = first;
    int last = first;
    for (const auto& [label, text] : labels) {
        const std::optional<int> number = TryParse(text);
        if (!number) node.Fail(fmt::format("labels: \"{}\" is not a frame", text));
        // A leading plus counts from the label before: with a first frame of 100, 10 and then +20
        // give 110 and 130.
        frame = (text.starts_with('+') ? frame : first) + *number;
        last = std::max(last, frame);
        animation.labels[label] = frame;
    }
    // `emplace` keeps labels of these two names that were written out. Without `frames`, the end
    // is the latest label.
    animation.labels.emplace(CutinTimeline::kStartLabel, first);
    animation.labels.emplace(CutinTimeline::kEndLabel, first + node.Get("frames", last - first));
    return animation;
}

}  // namespace

CutinTimeline CutinTimeline::Read(const TemplateNode& node) {
    CutinTimeline timeline;
    timeline.animations.push_back(ReadAnimation(node, node.Get("animation", kUsualAnimation), 0));
    for (const TemplateNode* child : node.Children("animation")) {
        timeline.animations.push_back(ReadAnimation(*child, child->Get("name"), child->Get("start", 0)));
    }
    return timeline;
}

// A number is tried first, so -5 counts from `origin`; with Loop at 30, Loop+5 is 35 whatever the
// origin. A label with a plus or minus in its name cannot be found here.
float CutinTimeline::FrameOf(std::string_view text, float origin) const {
    if (const std::optional<float> number = TryParse<float>(text)) return origin + *number;
    const size_t sign = text.find_first_of("+-");
    const Labels& labels = animations.front().labels;
    const auto label = labels.find(text.substr(0, sign));
    if (label == labels.end()) throw FormatError(fmt::format("no label \"{}\"", text.substr(0, sign)));
    return static_cast<float>(label->second) + (sign == text.npos ? 0 : Parse<float>(text.substr(sign)));
}

}  // namespace veltrune
