/*
 * Turns injected events into a state that stays fixed for one frame. The Inject functions only
 * append to a shared queue; BeginFrame clears the last frame's happenings and applies events in
 * order until one of them closes the frame. The rest wait for later frames, and the readers return
 * what was applied. Pointer position, the held flag, the text entry flag and the time of the last
 * activity carry over between frames.
 */
#include "engine/input/input.h"

#include <deque>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/runtime/background_work.h"

namespace veltrune {
namespace {

struct Event {
    enum class Kind { kDown, kMove, kUp, kWheel, kBackKey, kText };
    Kind kind;
    Vec2 position{0};
    float wheel = 0;
    TextEvent text = {};
};

/// What lasts one frame.
struct Happenings {
    Vec2 delta{0};
    bool isPressed = false;
    bool isReleased = false;
    bool isBackKeyPressed = false;
    float wheel = 0;
    std::vector<TextEvent> text;
};

struct State {
    std::deque<Event> queue;
    Happenings frame;
    Vec2 position{0};
    bool isHeld = false;
    bool isTextEntryActive = false;
    double lastActivity = 0;
};

State state;

void MovePointer(const Vec2& position) {
    // Moves within a frame add up: from x 10 to 14 and then to 11 gives 4 - 3 = 1.
    state.frame.delta += position - state.position;
    state.position = position;
}

/// False when the frame can take nothing more.
bool Apply(Event& event) {
    switch (event.kind) {
        case Event::Kind::kDown:
            state.position = event.position;
            // Drops the jump to the place of the press and any moves applied earlier in this
            // frame, so a drag starts from zero.
            state.frame.delta = Vec2(0);
            // A second down without an up between them is no new press, though it still ends the
            // frame.
            state.frame.isPressed = !std::exchange(state.isHeld, true);
            return false;
        case Event::Kind::kUp:
            MovePointer(event.position);
            // An up with no press before it reports no release.
            state.frame.isReleased = std::exchange(state.isHeld, false);
            return false;
        case Event::Kind::kBackKey: state.frame.isBackKeyPressed = true; return false;
        case Event::Kind::kMove: MovePointer(event.position); break;
        case Event::Kind::kWheel: state.frame.wheel += event.wheel; break;
        case Event::Kind::kText: state.frame.text.push_back(std::move(event.text)); break;
    }
    return true;
}

}  // namespace

Vec2 Input::PointerPosition() { return state.position; }
Vec2 Input::PointerDelta() { return state.frame.delta; }
bool Input::IsPointerPressed() { return state.frame.isPressed; }
bool Input::IsPointerHeld() { return state.isHeld; }
bool Input::IsPointerReleased() { return state.frame.isReleased; }
float Input::WheelDelta() { return state.frame.wheel; }
bool Input::IsBackKeyPressed() { return state.frame.isBackKeyPressed; }
// The span views the frame's own vector, so it must not be kept past the next BeginFrame or Reset.
std::span<const TextEvent> Input::TextEvents() { return state.frame.text; }

void Input::SetTextEntryActive(bool active) { state.isTextEntryActive = active; }
bool Input::IsTextEntryActive() { return state.isTextEntryActive; }

void Input::InjectPointerDown(const Vec2& position) { state.queue.push_back({Event::Kind::kDown, position}); }
void Input::InjectPointerMove(const Vec2& position) { state.queue.push_back({Event::Kind::kMove, position}); }
void Input::InjectPointerUp(const Vec2& position) { state.queue.push_back({Event::Kind::kUp, position}); }
void Input::InjectWheel(float steps) { state.queue.push_back({.kind = Event::Kind::kWheel, .wheel = steps}); }
void Input::InjectBackKey() { state.queue.push_back({Event::Kind::kBackKey}); }
void Input::InjectText(TextEvent event) {
    state.queue.push_back({.kind = Event::Kind::kText, .text = std::move(event)});
}
bool Input::HasPendingEvents() { return !state.queue.empty(); }

void Input::BeginFrame() {
    state.frame = {};
    // Waiting for a server or a worker is not resting either: a loading mark turns on meanwhile.
    if (!state.queue.empty() || BackgroundWork::IsAnyOutstanding()) NoteActivity();
    // The event that closes the frame is still popped, as the step runs before the condition is
    // checked; the early return skips the pop and leaves the up queued. Down, move, up thus take
    // three frames: the press, the movement, the release.
    for (bool hasRoom = true; hasRoom && !state.queue.empty(); state.queue.pop_front()) {
        // A drag that ends gets a frame of its own to move in, or a quick flick would be taken for a click.
        if (state.queue.front().kind == Event::Kind::kUp && state.frame.delta != Vec2(0)) return;
        hasRoom = Apply(state.queue.front());
    }
}

// Also drops queued events and sets the last activity back to 0.
void Input::Reset() { state = {}; }

void Input::NoteActivity() { state.lastActivity = Time::UnscaledNow(); }

// With activity noted at second 10 and a limit of 4, rest begins at second 14.
bool Input::IsAtRest() { return Time::UnscaledNow() - state.lastActivity >= kRestAfterSeconds; }

}  // namespace veltrune
