#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/action.h"
#include "engine/core/object.h"
#include "engine/draw/texture.h"
#include "engine/runtime/frame_pacer.h"

namespace veltrune {

/// Something that a player could not have done, or a wait that ran out. It tells what was on the screen.
struct DriveError : std::runtime_error {
    using runtime_error::runtime_error;
};

/// Plays the running game as a person would: through injected touches and keys, and real picking.
///
/// A path is the end of an object's path ("Popup/OkButton"). Points are UI units. With VELTRUNE_SHOTS=DIR in the
/// environment, each screen that is passed is saved there; VELTRUNE_SHOT_WINDOW=WIDTHxHEIGHT saves it as a window of
/// that size shows it.
class UiDriver {
public:
    static constexpr int kDefaultFrameLimit = 1800;

    struct Touchable {
        std::string path;
        std::string caption;
        Vec2 point{0};
    };

    /// `step` runs one frame; by default, of the current runtime.
    explicit UiDriver(Action step = nullptr);
    /// Its frame step refers to the driver itself.
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    void Frames(int count);
    /// Runs after every frame that the driver steps from now on; null stops it.
    void Watch(Action eachFrame) { _watch = std::move(eachFrame); }
    void WaitUntil(const std::function<bool()>& condition, std::string_view what, int frameLimit = kDefaultFrameLimit);
    /// For what another thread or process does, such as the server: frames go at the pace of real time, so that a
    /// busy machine does not run the game's own timers out first.
    void WaitUntilInRealTime(const std::function<bool()>& condition, std::string_view what, float seconds = 30);
    /// While a server holds its reply, play as on a screen: frames wait for no call or worker that is out, and each
    /// takes a frame's time, so the game's clock, its effects and its loading marks go on meanwhile. Off by default:
    /// a frame that waits for what is out makes a run repeat exactly, but shows a held call's end at once.
    void SetScreenPace(bool isOn);
    /// Until that scene is laid out and its curtain is open.
    void WaitScene(std::string_view name);
    /// Until it is active.
    Ref<Object> WaitObject(std::string_view path);
    void WaitGone(std::string_view path);
    /// Until some shown label holds the words.
    void WaitText(std::string_view words);
    /// Until no scene change, request or click has been under way for long enough for a popup to have opened.
    void WaitIdle();

    /// Waits until the object stands still and a touch would reach it, taps it, and lets the click run.
    void Tap(std::string_view path);
    void Tap(const Object& object);
    /// The same for whatever can be touched and bears that caption.
    void TapText(std::string_view caption);
    void TapAt(Vec2 point);
    void Hold(std::string_view path, float seconds);
    void Drag(Vec2 from, Vec2 to, int frames = 8);
    void Wheel(Vec2 point, float steps);
    /// Turns the wheel over the object's scroll view until the object is in the window.
    void ScrollTo(std::string_view path);
    /// Into the field that has the keyboard.
    void Type(std::string_view text);
    /// Taps a field, replaces its text and presses Enter.
    void Fill(std::string_view path, std::string_view text);
    void Enter();
    void Back();

    // The parts of a gesture; each takes a frame.
    void Press(Vec2 point);
    void MoveTo(Vec2 point);
    void Release();

    /// The last active object with that path, or null.
    static Ref<Object> Find(std::string_view path);
    static bool CanTap(std::string_view path);
    /// Where an object of any layer shows.
    static Vec2 PointOf(const Object& object);
    /// The text of the object's label, or those of the labels below it.
    static std::string Text(std::string_view path);
    /// Whether some shown label holds the words.
    static bool IsTextShown(std::string_view words);
    /// What reacts to a touch right now.
    static std::vector<Touchable> Buttons();
    /// The active objects, one to a line; from the roots unless a path is given.
    static std::string Tree(std::string_view path = {});
    /// How opaque `object` is drawn, from what it and the objects above it pass down; 0 when it is not drawn.
    static float DrawnAlpha(const Object& object);
    /// The objects at or under `root` that put a picture, a text or a page on the screen now.
    static std::vector<const Object*> DrawnParts(const Object& root);

    static void Shot(const std::filesystem::path& file);
    /// The pictures that the screen draws now, each once, held weakly.
    static std::vector<std::weak_ptr<const Texture>> PicturesShown();
    /// Saves a picture under VELTRUNE_SHOTS, if that is set.
    void Snap(std::string_view name);

private:
    using Candidates = std::function<std::vector<Ref<Object>>()>;

    Vec2 WaitTouchable(const Candidates& candidates, std::string_view what);
    void KeepScreenPace();
    void SnapIfNew(std::string_view name);

    Action _watch;
    Action _step;
    /// While frames keep a screen's pace.
    std::optional<FramePacer> _screen;
    Vec2 _pointer{0};
    int _shotCount = 0;
    std::string _lastScreen;
};

}  // namespace veltrune
