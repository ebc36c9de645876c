/*
 * Turns template nodes into clips and controllers, whether they come from an XML file, a packaged
 * template or a node inside another one. A controller reads each state as a clip with extra
 * attributes, then checks that every state it names exists. A clip reads its tracks first and its
 * events last, because its length may depend on both.
 */
#include "engine/anim/animator_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/parse_once.h"
#include "engine/base/text.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/scene/template.h"

namespace veltrune {
namespace {

template <class T>
std::shared_ptr<T> Decode(const ResourceFile& file) {
    return ParseOnce<T>(Template::FromXml(file.bytes, file.path)->Root(), T::Read);
}

template <class T>
std::shared_ptr<T> FindPackaged(std::string_view path) {
    const std::shared_ptr<Template> found = Template::Find(path);
    return found ? ParseOnce<T>(found->Root(), T::Read) : nullptr;
}

TimeReader SecondsUpTo(const float& length) {
    // Holds a reference, so "end" means the length at the moment of reading, and the clip has to
    // outlive the reader.
    return [&length](std::string_view text) { return text == "end" ? length : Parse<float>(text); };
}

AnimatorController::State ReadState(const TemplateNode& node) {
    AnimatorController::State state;
    state.name = node.Get("name");
    state.clip = AnimationClip::Read(node);
    node.Read("next", state.next);
    node.Read("speed", state.speedParameter);
    node.Read("blend", state.blend);
    for (const auto& [parameter, to] : ReadPairs(node, "on")) {
        // "!open" is stored as the parameter "open" with the negated flag set. The written order
        // is the order in which transitions are tried.
        const bool isNegated = parameter.starts_with('!');
        state.transitions.push_back({parameter.substr(isNegated ? 1 : 0), isNegated, to});
    }
    node.ReportUnread();
    return state;
}

}  // namespace

VELTRUNE_RESOURCE(AnimationClip, ".xml", Decode<AnimationClip>, FindPackaged<AnimationClip>);
VELTRUNE_RESOURCE(AnimatorController, ".xml", Decode<AnimatorController>, FindPackaged<AnimatorController>);

AnimationClip AnimationClip::Read(const TemplateNode& node) {
    AnimationClip clip;
    const bool hasLength = node.Read("time", clip.length);
    node.Read("loop", clip.loops);
    const Motion::Timing timing{Time::kStep, hasLength ? clip.length : 1, SecondsUpTo(clip.length)};

    std::vector<const TemplateNode*> trackNodes = node.Children("track");
    // The node itself counts as a track too, so a simple clip can carry its motion without a
    // child; nodes without channels are dropped below.
    trackNodes.push_back(&node);
    for (const TemplateNode* trackNode : trackNodes) {
        Track track{trackNode->Get("path", ""), Motion::Read(*trackNode, timing)};
        if (track.motion.Channels() != 0) clip.tracks.push_back(std::move(track));
    }
    if (!hasLength) {
        for (const Track& track : clip.tracks) clip.length = std::max(clip.length, track.motion.EndTime());
        // A first pass just to find the length. With tracks ending at 0.5 and events at "end" and
        // 0.8, "end" reads as 0.5 here, the length becomes 0.8, and the second pass puts "end" at
        // 0.8.
        for (const AnimationEvent& event : ReadEvents(node, timing.read)) {
            clip.length = std::max(clip.length, event.time);
        }
    }
    // Only now is "end" known.
    clip.events = ReadEvents(node, timing.read);
    if (!clip.events.empty() && clip.events.back().time > clip.length) node.Fail("an event lies after the end");
    // A looping clip needs a length above 0: TimeAt divides by it, and the animator's event loop
    // moves on by it.
    if (clip.loops && clip.length <= 0) clip.length = 1;
    return clip;
}

std::vector<AnimationEvent> AnimationClip::ReadEvents(const TemplateNode& node, const TimeReader& readTime) {
    std::vector<AnimationEvent> events;
    for (const auto& [time, call] : ReadPairs(node, "events")) {
        AnimationEvent event{.handler = "", .text = call};
        // "Play(a)" gives the handler "Play" and the text "a"; without brackets the handler stays
        // empty and the whole call is the text.
        if (const size_t open = call.find('('); open != call.npos && call.ends_with(')')) {
            event.handler = call.substr(0, open);
            event.text = call.substr(open + 1, call.size() - open - 2);
        }
        try {
            event.time = readTime(time);
        } catch (const FormatError& error) {
            node.Fail(fmt::format("events: {}", error.what()));
        }
        events.push_back(std::move(event));
    }
    // The animator searches and fires events in time order, and events at the same time keep the
    // order they were written in.
    std::ranges::stable_sort(events, {}, &AnimationEvent::time);
    return events;
}

float AnimationClip::TimeAt(float elapsed) const {
    // At 2.5 seconds a clip of length 2 gives 0.5 if it loops and 2 if it does not.
    return loops ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

bool AnimationClip::IsEndless() const {
    // A clip that does not loop is still endless if one of its tracks repeats.
    return loops || std::ranges::any_of(tracks, [](const Track& track) { return track.motion.Repeats(); });
}

AnimatorController AnimatorController::Read(const TemplateNode& node) {
    AnimatorController controller;
    for (const TemplateNode* state : node.Children("state")) controller.states.push_back(ReadState(*state));
    const auto require = [&](const State& from, const std::string& to) {
        if (!controller.Find(to)) node.Fail(fmt::format("\"{}\" leads to \"{}\", which is no state", from.name, to));
    };
    // Checked after all states are read, so that one may lead to a later one. The animator relies
    // on this and uses the result of Find for these names untested.
    for (const State& state : controller.states) {
        if (!state.next.empty()) require(state, state.next);
        for (const Transition& transition : state.transitions) require(state, transition.to);
    }
    return controller;
}

const AnimatorController::State* AnimatorController::Find(std::string_view name) const {
    const auto found = std::ranges::find(states, name, &State::name);
    // Points into `states`, so it is valid only as long as the controller lives and the vector is
    // unchanged. Of two states with one name, the first is found.
    return found == states.end() ? nullptr : &*found;
}

}  // namespace veltrune
