/*
 * Builds the tracks of one object's motion and lays them over a pose. `Read` takes the node's own
 * tracks first, then appends the stock motions named in `do`, and collects the channels once all
 * tracks are there. `AddTo` turns the given time into each track's key time, samples the keys and
 * combines the value with what the pose already holds.
 */
#include "engine/anim/motion.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/text.h"
#include "engine/resources/resources.h"
#include "engine/scene/template.h"
#include "engine/scene/template_node.h"

namespace veltrune {
namespace {

constexpr std::string_view kStockMotions = "Effect/Motions";

struct TrackName {
    std::string_view attribute;
    Pose::Channel channel;
    /// -1 for all of them.
    int axis = -1;
};

constexpr TrackName kTrackNames[] = {
    {"move", Pose::kMove}, {"moveX", Pose::kMove, 0}, {"moveY", Pose::kMove, 1}, {"moveZ", Pose::kMove, 2},
    {"turn", Pose::kTurn}, {"turnX", Pose::kTurn, 0}, {"turnY", Pose::kTurn, 1}, {"turnZ", Pose::kTurn, 2},
    {"grow", Pose::kGrow}, {"growX", Pose::kGrow, 0}, {"growY", Pose::kGrow, 1}, {"growZ", Pose::kGrow, 2},
    {"tint", Pose::kTint}, {"fade", Pose::kFade},     {"show", Pose::kShow},
};

// Picks the axes when the attribute names none: one number turns about z alone but moves or grows
// all three axes, and two numbers leave z out, which would otherwise take the first number.
Vec3 AxesOf(const TrackName& name, const Keys& keys) {
    if (name.axis >= 0) return Vec3(name.axis == 0, name.axis == 1, name.axis == 2);
    if (keys.Width() == 2) return {1, 1, 0};
    return keys.Width() == 1 && name.channel == Pose::kTurn ? Vec3(0, 0, 1) : Vec3(1);
}

/// Takes `mark` and what follows it off the word, and gives the latter.
std::string_view CutAt(std::string_view& word, char mark, std::string_view whenAbsent) {
    const size_t at = word.find(mark);
    if (at == word.npos) return whenAbsent;
    return std::exchange(word, word.substr(0, at)).substr(at + 1);
}

}  // namespace

Motion Motion::Read(const TemplateNode& node, const Timing& timing) {
    Motion motion;
    motion.ReadTracks(node, timing);
    for (const std::string& word : node.Get<std::vector<std::string>>("do", {})) {
        try {
            motion.AddStock(node, word, timing);
        } catch (const FormatError& error) {
            node.Fail(fmt::format("do: {}", error.what()));
        }
    }
    for (const Track& track : motion._tracks) motion._channels |= track.channel;
    return motion;
}

void Motion::ReadTracks(const TemplateNode& node, const Timing& timing) {
    const float period = node.Get("every", 0.0f);
    // Keys without times are spread over `over`, else over one period, else over the span of the
    // surrounding format.
    const float span = node.Get("over", period > 0 ? period : timing.span);
    for (const TrackName& name : kTrackNames) {
        Keys keys = Keys::Read(node, name.attribute, span, timing.read);
        if (keys.IsEmpty()) continue;
        const Vec3 axes = AxesOf(name, keys);
        _tracks.push_back({.channel = name.channel, .axes = axes, .keys = std::move(keys), .period = period});
    }
}

void Motion::AddStock(const TemplateNode& user, std::string_view word, const Timing& timing) {
    // The stretch stands last and is cut first: "pop@3*2" gives "2", then "3", and leaves "pop" as
    // the name.
    const float stretch = Parse<float>(CutAt(word, '*', "1"));
    // The reader is called even for the default "0", so a node with `do` needs a `Timing` whose
    // `read` is set.
    const float start = timing.read(CutAt(word, '@', "0"));
    const std::shared_ptr<Template> stock = Resources::Load<Template>(kStockMotions);
    if (!stock) user.Fail(fmt::format("do: {} is missing", kStockMotions));

    const size_t first = _tracks.size();
    for (const TemplateNode* node : stock->Root().Children("motion")) {
        // Read with a default `Timing`: the key times stay plain numbers in frames, and the loop
        // below maps them to the user's time. Several motions of the same name all add their
        // tracks.
        if (node->Get("name") == word) ReadTracks(*node, {});
    }
    if (_tracks.size() == first) user.Fail(fmt::format("do: no motion \"{}\" in {}", word, kStockMotions));
    for (Track& track : std::span(_tracks).subspan(first)) {
        track.start = start;
        // With a frame of 0.1 and a stretch of 2 the rate is 5, so a key at frame 10 is reached 2
        // after the start.
        track.rate = 1 / (timing.frame * stretch);
    }
}

float Motion::EndTime() const {
    float end = 0;
    for (const Track& track : _tracks) {
        // Repeating tracks have no end and are left out, so a motion made of them alone ends at 0.
        if (track.period == 0) end = std::max(end, track.start + track.keys.EndTime() / track.rate);
    }
    return end;
}

bool Motion::Repeats() const {
    return std::ranges::any_of(_tracks, [](const Track& track) { return track.period > 0; });
}

void Motion::AddTo(Pose& pose, float time, float clock) const {
    for (const Track& track : _tracks) {
        float keyTime = ((track.period > 0 ? clock : time) - track.start) * track.rate;
        // The floor keeps key time within the period even before the start: -1 with a period of 4
        // becomes 3.
        if (track.period > 0) keyTime -= std::floor(keyTime / track.period) * track.period;
        const Vec4 value = track.keys.At(keyTime);
        switch (track.channel) {
            case Pose::kMove: pose.move += Vec3(value) * track.axes; break;
            case Pose::kTurn: pose.turn += Vec3(value) * track.axes; break;
            // Growth multiplies, so an axis that is not driven must get 1; the zeros in `axes`
            // would flatten it.
            case Pose::kGrow: pose.grow *= glm::mix(Vec3(1), Vec3(value), track.axes); break;
            case Pose::kTint: pose.tint = pose.tint * Color{value.r, value.g, value.b, value.a}; break;
            case Pose::kFade: pose.fade *= value.x; break;
            case Pose::kShow: pose.show = pose.show && value.x >= 0.5f; break;
        }
    }
}

}  // namespace veltrune
