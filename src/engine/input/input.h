#pragma once

#include <span>
#include <string>

#include "engine/base/math.h"

namespace veltrune {

/// What the keyboard did to the text being entered.
struct TextEvent {
    enum class Kind {
        kInsert,   ///< `text` was typed, pasted or confirmed in the input method.
        kCompose,  ///< `text` is the input method's unconfirmed text; empty when there is none any more.
        kBackspace,
        kDelete,
        kLeft,
        kRight,
        kHome,
        kEnd,
        kSubmit,
    };
    Kind kind = Kind::kInsert;
    std::string text = {};
};

/// One pointer, the back key and text entry. The state is fixed for the length of a frame and reading does not
/// consume it. The window and the tests feed it alike, through the Inject functions.
class Input {
public:
    /// In Screen pixels; the last known place while the pointer is up.
    static Vec2 PointerPosition();
    /// Since the previous frame; nothing in the frame of a press.
    static Vec2 PointerDelta();
    /// Went down in this frame.
    static bool IsPointerPressed();
    /// Is down, the frame of the press included.
    static bool IsPointerHeld();
    /// Came up in this frame.
    static bool IsPointerReleased();
    /// Wheel steps in this frame; positive is away from the player.
    static float WheelDelta();
    static bool IsBackKeyPressed();
    static std::span<const TextEvent> TextEvents();

    /// Set by a text field while it has the focus, so that the window turns the input method on.
    static void SetTextEntryActive(bool active);
    static bool IsTextEntryActive();

    // Injected events show from the next frame on. A frame takes one press, release or back key at most, so even the
    // quickest click is seen as a press and then a release.
    static void InjectPointerDown(const Vec2& position);
    static void InjectPointerMove(const Vec2& position);
    static void InjectPointerUp(const Vec2& position);
    static void InjectWheel(float steps);
    static void InjectBackKey();
    static void InjectText(TextEvent event);
    static bool HasPendingEvents();

    /// Motion that runs for as long as a screen shows, such as a glow that turns or pulses, comes to rest once the
    /// player has done nothing for this long and nothing else has moved or been waited for, so that a screen left
    /// alone stays still and is not drawn again. The next event, or a new scene, sets it going again.
    static constexpr double kRestAfterSeconds = 4;
    /// Counts as the player's doing something.
    static void NoteActivity();
    static bool IsAtRest();

private:
    friend class Runtime;
    static void BeginFrame();
    static void Reset();
};

}  // namespace veltrune
