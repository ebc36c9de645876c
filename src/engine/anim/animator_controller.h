#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/motion.h"

namespace veltrune {

struct AnimationEvent {
    /// Whether it names a receiver's usual handler, or none.
    bool IsFor(std::string_view usualHandler) const { return handler.empty() || handler == usualHandler; }

    float time = 0;
    std::string handler;
    std::string text;
};

/// Tracks and events over a length of time, in seconds. As a resource, a file whose root is a `<state>`.
struct AnimationClip {
    struct Track {
        /// From the animator's object; empty is that object itself.
        std::string path;
        Motion motion;
    };

    static AnimationClip Read(const TemplateNode& node);
    /// The events of a node's `events` attribute, in order of time.
    static std::vector<AnimationEvent> ReadEvents(const TemplateNode& node, const TimeReader& readTime);

    /// Where the clip is after playing for `elapsed` seconds.
    float TimeAt(float elapsed) const;
    /// Whether it still moves after its length.
    bool IsEndless() const;

    float length = 0;
    bool loops = false;
    std::vector<Track> tracks;
    std::vector<AnimationEvent> events;
};

/// The states of an animator. As a resource, a file whose root is an `<animator>`.
struct AnimatorController {
    struct Transition {
        /// A trigger or a bool.
        std::string parameter;
        bool isNegated = false;
        std::string to;
    };

    struct State {
        std::string name;
        AnimationClip clip;
        /// The state that follows when the clip is over; without one, the last pose is held.
        std::string next;
        std::vector<Transition> transitions;
        /// The float parameter that multiplies the speed, if any.
        std::string speedParameter;
        /// Seconds of cross-fade from the state before.
        float blend = 0;
    };

    static AnimatorController Read(const TemplateNode& node);
    /// Null when there is none of that name.
    const State* Find(std::string_view name) const;

    /// An animator begins in the first.
    std::vector<State> states;
};

}  // namespace veltrune
