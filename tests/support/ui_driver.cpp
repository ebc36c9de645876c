/*
 * Turns the wishes of a test, such as tapping a path, into injected input and stepped frames, and
 * reads the object tree to decide when that may happen. Frames run through the one step function
 * built in the constructor, which adds the watcher and the screen pace to the caller's frame.
 * Waiting methods test a condition between steps and throw a DriveError with a description of the
 * screen once their limit is spent. Taps by path, object or caption first look for a point at
 * which real picking returns the wanted object, and only then press there. Lookups start afresh
 * from the active objects, so no list of them is kept between frames.
 */
#include "support/ui_driver.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ranges>
#include <set>
#include <thread>

#include "engine/anim/cutin_player.h"
#include "engine/base/text.h"
#include "engine/core/time.h"
#include "engine/draw/capture.h"
#include "engine/draw/renderer.h"
#include "engine/draw/scene_painter.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/collider.h"
#include "engine/scene/scenes.h"
#include "engine/ui/html_page.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_root.h"
#include "support/game_activity.h"

namespace veltrune {
namespace {

/// A button acts 0.1 s after the release, and is ready again after 0.2 s.
constexpr int kClickFrames = 8;
// WaitIdle needs more than this many quiet checks in a row, that is 13, with 12 frames stepped
// between the first and the last.
constexpr int kQuietFrames = 12;
constexpr int kTapFrameLimit = 900;

std::vector<Ref<Object>> ActiveObjects() {
    std::vector<Ref<Object>> objects;
    for (const Ref<Object>& root : Object::Roots()) std::ranges::copy(root->Subtree(), std::back_inserter(objects));
    return objects;
}

/// The latest first, as a view that was made later is usually in front.
std::vector<Ref<Object>> Matches(std::string_view path) {
    // The slash put before both sides makes the match begin at a whole name: "Popup/OkButton" fits
    // "Main/Popup/OkButton" but not "Main/BigPopup/OkButton".
    const std::string ending = "/" + std::string(path);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    std::vector<Ref<Object>> objects = ActiveObjects();
    // The name is compared first, so that the full path is built only for objects that bear it.
    std::erase_if(objects, [&](Object* one) { return one->Name() != name || !("/" + one->Path()).ends_with(ending); });
    std::ranges::reverse(objects);
    return objects;
}

// A label on the object itself decides alone, even when it is empty; only without one are the
// non-empty labels below joined with spaces.
std::string Caption(const Object& object) {
    if (const Ref<Label> own = object.GetComponent<Label>()) return own->Text();
    std::vector<std::string> texts;
    for (const Ref<Label>& label : object.GetComponentsInChildren<Label>()) {
        if (!label->Text().empty()) texts.push_back(label->Text());
    }
    return Join(texts, " ");
}

std::string OneLine(std::string_view text) { return ReplaceAll(text, "\n", "\\n"); }

// A disabled listener does not count, so a button whose component is switched off drops out of
// ListeningObjects.
bool Listens(const Object& object) {
    return std::ranges::any_of(object.GetComponents(), [](Component* component) {
        return component->IsEnabled() && dynamic_cast<UiEventListener*>(component);
    });
}

/// A point at which a touch lands on the collider: its middle, if that is free.
std::optional<Vec2> FreePoint(const BoxCollider& collider) {
    const Object& object = collider.GetObject();
    // Fractions of the collider's size, measured from its middle: the edge is at 0.5, so 0.49 is
    // just inside it. On a collider 200 wide, x = -0.49 tries 98 left of the middle. The first
    // free point wins, so the middle is preferred and the rims are the last resort when something
    // covers the rest.
    for (const float y : {0.0f, 0.2f, -0.2f, 0.45f, -0.45f, 0.245f}) {
        for (const float x : {0.0f, -0.25f, 0.25f, -0.49f, 0.49f}) {
            const auto screen = UiEvents::LocalToScreen(object, collider.Center() + collider.Size() * Vec3(x, y, 0));
            // Pick has to return this very object; a child or a popup in front of the point makes
            // the search go on.
            if (screen && UiEvents::Pick(*screen) == &object) return UiRoot::ScreenToUi(*screen);
        }
    }
    return std::nullopt;
}

std::optional<Vec2> TouchPoint(const Object& object) {
    // Objects outside the UI layers are not picked as widgets, so the test is turned round: the
    // point counts only if Pick finds nothing there. PointOf throws when no camera shows the
    // object, so that case ends in a DriveError and not in nullopt.
    if (!IsUiLayer(object.GetLayer())) {
        // The board reads the pointer by itself; all that can be checked is that no widget is in the way.
        const Vec2 point = UiDriver::PointOf(object);
        return UiEvents::Pick(UiRoot::UiToScreen(point)) ? std::nullopt : std::optional(point);
    }
    // An object with a collider of its own is judged by that one alone; colliders below it are
    // tried only when it has none.
    if (const Ref<BoxCollider> own = object.GetComponent<BoxCollider>()) return FreePoint(*own);
    for (const Ref<BoxCollider>& collider : object.GetComponentsInChildren<BoxCollider>()) {
        if (const std::optional<Vec2> point = FreePoint(*collider)) return point;
    }
    return std::nullopt;
}

std::vector<Ref<Object>> ListeningObjects() {
    std::vector<Ref<Object>> objects = ActiveObjects();
    // Keeps UI objects that have both a collider and an enabled listener on themselves. Things on
    // the board are therefore missing from Buttons and cannot be found by TapText.
    std::erase_if(objects, [](Object* one) {
        return !IsUiLayer(one->GetLayer()) || !one->GetComponent<BoxCollider>() || !Listens(*one);
    });
    return objects;
}

// Serves the error messages and also SnapIfNew, which takes two screens for the same when this
// text is equal. Whatever is added here that changes from frame to frame would make every call
// there save a picture.
std::string DescribeScreen() {
    std::string text = fmt::format("scene \"{}\"; can be touched:", Scenes::CurrentName());
    for (const UiDriver::Touchable& button : UiDriver::Buttons()) {
        text += fmt::format("\n  {}  \"{}\"", button.path, button.caption);
    }
    return text;
}

void Describe(const Object& object, int level, std::string& text) {
    if (!object.IsActiveSelf()) return;
    // An empty string padded to twice the level makes the indent: level 2 gives four spaces.
    text += fmt::format("{:{}}{} ({:g}, {:g})", "", level * 2, object.Name(), object.LocalPosition().x,
                        object.LocalPosition().y);
    if (const Ref<Widget> widget = object.GetComponent<Widget>()) {
        text += fmt::format(" {}x{}", widget->Width(), widget->Height());
    }
    if (const Ref<Label> label = object.GetComponent<Label>()) text += fmt::format(" \"{}\"", OneLine(label->Text()));
    text += '\n';
    for (const Ref<Object>& child : object.Children()) Describe(*child, level + 1, text);
}

}  // namespace

// The order within a step matters: the watcher sees the finished frame, and the sleep that keeps
// the pace comes last. The default looks up the current runtime on every frame, so it follows a
// runtime that is replaced. The watcher and the pace are read at each step too, and may change
// between frames.
UiDriver::UiDriver(Action step)
    : _step([this, frame = step ? std::move(step) : [] { Runtime::Current()->Step(); }] {
          frame();
          if (_watch) _watch();
          if (_screen) KeepScreenPace();
      }) {}

void UiDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) _step();
}

// The condition is tested before the first step, so one that already holds costs no frame. With a
// limit of 3 it is tested four times, with three frames between. Conditions may step frames
// themselves, as the one in ScrollTo does; those are not counted.
void UiDriver::WaitUntil(const std::function<bool()>& condition, std::string_view what, int frameLimit) {
    for (int frame = 0; !condition(); ++frame) {
        if (frame < frameLimit) {
            _step();
            continue;
        }
        // The picture is taken before the throw, while the screen is still the one that the
        // message describes.
        Snap("timeout");
        throw DriveError(fmt::format("timed out waiting for {}; {}", what, DescribeScreen()));
    }
}

void UiDriver::WaitUntilInRealTime(const std::function<bool()>& condition, std::string_view what, float seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (!condition()) {
        // The deadline is looked at only after the condition has failed, so a condition that came
        // true during the last step still counts as met.
        if (std::chrono::steady_clock::now() > end) {
            Snap("timeout");
            throw DriveError(fmt::format("timed out waiting for {}; {}", what, DescribeScreen()));
        }
        _step();
        // With the screen pace on, the step has already slept until its frame was due; a second
        // sleep would halve the speed.
        if (!_screen) std::this_thread::sleep_for(std::chrono::duration<float>(Time::kStep));
    }
}

void UiDriver::SetScreenPace(bool isOn) {
    // Dropping the old pacer first makes a repeated call start the pace anew from now.
    _screen.reset();
    if (isOn) _screen.emplace(FramePacer::Clock::now());
    // Switching off sets the limit of a default RuntimeOptions, not whatever the runtime had
    // before switching on.
    Runtime::Current()->SetBackgroundWaitLimit(isOn ? std::chrono::milliseconds(0)
                                                    : RuntimeOptions{}.backgroundWaitLimit);
}

// Must be called only while _screen holds a pacer, which the step checks.
void UiDriver::KeepScreenPace() {
    // As the window's loop does: frames that fall behind catch up, and time lost beyond a few is given up.
    std::this_thread::sleep_until(_screen->Due());
    _screen->Start(FramePacer::Clock::now());
}

void UiDriver::WaitScene(std::string_view name) {
    WaitUntil([name] { return Scenes::CurrentName() == name && !GameActivity::IsChangingScene(); },
              fmt::format("the scene \"{}\"", name));
    SnapIfNew(name);
}

Ref<Object> UiDriver::WaitObject(std::string_view path) {
    WaitUntil([path] { return Find(path) != nullptr; }, fmt::format("\"{}\"", path));
    // No frame runs between the condition and this second lookup, so it finds what the wait found.
    return Find(path);
}

void UiDriver::WaitGone(std::string_view path) {
    WaitUntil([path] { return !Find(path); }, fmt::format("\"{}\" to go", path));
}

void UiDriver::WaitText(std::string_view words) {
    WaitUntil([words] { return IsTextShown(words); }, fmt::format("the words \"{}\"", words));
}

// Part of a label's text is enough here, whereas TapText asks for the whole caption.
bool UiDriver::IsTextShown(std::string_view words) {
    return std::ranges::any_of(ActiveObjects(), [words](Object* object) {
        const Ref<Label> label = object->GetComponent<Label>();
        return label && Contains(label->Text(), words);
    });
}

void UiDriver::WaitIdle() {
    int quietFrames = 0;
    WaitUntil(
        [&] {
            const bool isBusy =
                GameActivity::IsChangingScene() || GameActivity::IsRefusingTaps() || GameActivity::IsWaitingForServer();
            // One busy check throws away the whole count, so short pauses between a request and
            // the scene change after it do not add up to rest.
            quietFrames = isBusy ? 0 : quietFrames + 1;
            return quietFrames > kQuietFrames;
        },
        "the game to come to rest");
    SnapIfNew(Scenes::CurrentName());
}

// The candidates are asked for again at each check, so an object that is rebuilt during the wait
// is found in its new form. The first one that a touch can reach is taken, so their order sets the
// preference. It is ready when its point and scale equal those of the check before, which takes at
// least one frame, as nothing has been seen at the first check.
Vec2 UiDriver::WaitTouchable(const Candidates& candidates, std::string_view what) {
    std::optional<Vec2> point;
    Vec3 scale{0};
    int framesInReach = 0;
    const auto isReady = [&] {
        // Clearing the point here also means that a frame in which taps are refused breaks the
        // comparison: the next check has nothing to compare with and cannot count as still.
        const std::optional<Vec2> before = std::exchange(point, std::nullopt);
        if (GameActivity::IsRefusingTaps()) return false;
        for (const Ref<Object>& object : candidates()) {
            point = TouchPoint(*object);
            if (!point) continue;
            // The exchange stands left of the && so that the new scale is remembered even when the
            // point has moved. An object that is growing in place keeps its point but not its
            // scale, and is waited for.
            const bool isStill = std::exchange(scale, object->WorldScale()) == object->WorldScale() && before == point;
            // Some things never stop bobbing.
            return ++framesInReach > Time::kFrameRate || isStill;
        }
        // Reached when no candidate could be touched, so the time in reach has to build up from
        // nothing again.
        framesInReach = 0;
        return false;
    };
    WaitUntil(isReady, fmt::format("a touch to reach \"{}\"", what), kTapFrameLimit);
    SnapIfNew(what);
    // Set for certain, since isReady returns true only after finding a point.
    return *point;
}

void UiDriver::Tap(std::string_view path) {
    TapAt(WaitTouchable([path] { return Matches(path); }, path));
}

void UiDriver::Tap(const Object& object) {
    const Ref<Object> target = const_cast<Object&>(object);
    // The vector holds one copy of the ref, or none if it is null, so a null target simply keeps
    // the wait going until it times out. The path is taken before the wait begins.
    TapAt(WaitTouchable([target] { return std::vector<Ref<Object>>(target ? 1 : 0, target); }, object.Path()));
}

void UiDriver::TapText(std::string_view caption) {
    const auto candidates = [caption] {
        std::vector<Ref<Object>> objects = ListeningObjects();
        // A scroll view is left out because the labels of its rows lie below it, and a tap on the
        // view would not be a tap on the row.
        std::erase_if(objects, [caption](Object* one) {
            return one->GetComponent<ScrollView>() ||
                   std::ranges::none_of(one->GetComponentsInChildren<Label>(),
                                        [caption](Label* label) { return label->Text() == caption; });
        });
        // Puts the latest object first, as Matches does.
        std::ranges::reverse(objects);
        return objects;
    };
    TapAt(WaitTouchable(candidates, caption));
}

// Takes ten frames: one for the press, one for the release and kClickFrames for the click to act.
// It does not check what lies at the point.
void UiDriver::TapAt(Vec2 point) {
    Press(point);
    Release();
    Frames(kClickFrames);
}

void UiDriver::Hold(std::string_view path, float seconds) {
    Press(WaitTouchable([path] { return Matches(path); }, path));
    // Rounded up, so the hold is not cut short by a part of a frame; the frame of the press comes
    // on top.
    Frames(static_cast<int>(std::ceil(seconds * Time::kFrameRate)));
    Release();
}

void UiDriver::Drag(Vec2 from, Vec2 to, int frames) {
    Press(from);
    // Starts at 1 because the press has already been at `from`, and ends exactly on `to`. From 0
    // to 100 in 8 frames the pointer moves by 12.5 each time. With no frames it is pressed and
    // released at `from`.
    for (int i = 1; i <= frames; ++i) MoveTo(Lerp(from, to, static_cast<float>(i) / frames));
    Release();
}

void UiDriver::Press(Vec2 point) {
    Input::InjectPointerDown(UiRoot::UiToScreen(_pointer = point));
    _step();
}

void UiDriver::MoveTo(Vec2 point) {
    Input::InjectPointerMove(UiRoot::UiToScreen(_pointer = point));
    _step();
}

void UiDriver::Release() {
    // Lifts where the last Press or MoveTo left the pointer, which is why both store the point.
    Input::InjectPointerUp(UiRoot::UiToScreen(_pointer));
    _step();
}

void UiDriver::Wheel(Vec2 point, float steps) {
    // The wheel event carries no place, so the pointer has to be over the target a frame earlier.
    MoveTo(point);
    Input::InjectWheel(steps);
    _step();
}

void UiDriver::ScrollTo(std::string_view path) {
    const Ref<Object> target = WaitObject(path);
    const Ref<ScrollView> view = target->GetComponentInParent<ScrollView>();
    if (!view) throw DriveError(fmt::format("\"{}\" is in no scroll view", path));
    const bool isVertical = view->GetMovement() == ScrollView::Movement::kVertical;
    // Turns the wheel as a side effect of being asked. While the view moves it only waits, because
    // a further turn would be reckoned from a place that is about to change. It is done when the
    // view rests and the target's origin is in the clip window; the target's edges are not looked
    // at.
    const auto isInWindow = [&] {
        const Vec2 place = view->GetObject().InverseTransformPoint(target->Position());
        const Rect window = view->GetPanel().ClipRect();
        if (view->IsMoving() || window.Contains(place)) return !view->IsMoving();
        const Vec2 way = place - window.Center();
        const auto middle = UiEvents::LocalToScreen(view->GetObject(), {window.Center(), 0});
        // The distance from the window's middle is turned into wheel steps. With a WheelStep of
        // 100, a target at y = -300 from the middle asks for -3 steps; in a horizontal view x =
        // 300 asks for -3 as well, as the sign is turned.
        Wheel(UiRoot::ScreenToUi(middle.value()), (isVertical ? way.y : -way.x) / view->WheelStep());
        return false;
    };
    WaitUntil(isInWindow, fmt::format("\"{}\" to scroll into view", path), kTapFrameLimit);
}

void UiDriver::Type(std::string_view text) {
    if (!Input::IsTextEntryActive()) throw DriveError("no text field has the keyboard");
    Input::InjectText({TextEvent::Kind::kInsert, std::string(text)});
    _step();
}

void UiDriver::Fill(std::string_view path, std::string_view text) {
    Tap(path);
    const Ref<InputField> field = InputField::Selected();
    if (!field) throw DriveError(fmt::format("\"{}\" did not take the keyboard", path));
    // No frame may be stepped in this loop: the size is read anew each time round, and would
    // shrink while i grows. The backspaces thus wait in front of the text that Type injects before
    // its own step.
    for (std::size_t i = 0; i < field->Value().size(); ++i) Input::InjectText({TextEvent::Kind::kBackspace});
    Type(text);
    Enter();
}

void UiDriver::Enter() {
    Input::InjectText({TextEvent::Kind::kSubmit});
    _step();
}

void UiDriver::Back() {
    Input::InjectBackKey();
    Frames(kClickFrames);
}

Ref<Object> UiDriver::Find(std::string_view path) {
    const std::vector<Ref<Object>> matches = Matches(path);
    return matches.empty() ? nullptr : matches.front();
}

// Looks at this moment only: it neither waits nor asks whether the game is refusing taps.
bool UiDriver::CanTap(std::string_view path) {
    return std::ranges::any_of(Matches(path), [](Object* object) { return TouchPoint(*object).has_value(); });
}

Vec2 UiDriver::PointOf(const Object& object) {
    const std::optional<Vec2> screen = UiEvents::LocalToScreen(object, Vec3(0));
    if (!screen) throw DriveError(fmt::format("no camera shows \"{}\"", object.Path()));
    return UiRoot::ScreenToUi(*screen);
}

std::string UiDriver::Text(std::string_view path) {
    const Ref<Object> object = Find(path);
    if (!object) throw DriveError(fmt::format("there is no \"{}\"; {}", path, DescribeScreen()));
    return Caption(*object);
}

std::vector<UiDriver::Touchable> UiDriver::Buttons() {
    std::vector<Touchable> buttons;
    for (const Ref<Object>& object : ListeningObjects()) {
        const std::optional<Vec2> point = TouchPoint(*object);
        if (!point) continue;
        // A scroll view gets no caption, since Caption would string together the labels of all its
        // rows.
        buttons.push_back(
            {object->Path(), object->GetComponent<ScrollView>() ? "" : OneLine(Caption(*object)), *point});
    }
    return buttons;
}

float UiDriver::DrawnAlpha(const Object& object) {
    DrawState state;
    std::vector<const Object*> path;
    // Gathered from the object upwards but applied from the root down, because each Drawable
    // changes the state that it inherits from above.
    for (const Object* above = &object; above; above = above->Parent().Get()) path.push_back(above);
    for (const Object* step : path | std::views::reverse) {
        if (!step->IsActiveSelf()) return 0;
        for (const std::unique_ptr<Component>& component : step->ComponentList())
            if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) drawable->Inherit(state);
    }
    return state.alpha;
}

std::vector<const Object*> UiDriver::DrawnParts(const Object& root) {
    std::vector<const Object*> parts;
    const auto draws = [](const Object& object) {
        return std::ranges::any_of(object.ComponentList(), [](const std::unique_ptr<Component>& component) {
            const Component* part = component.get();
            return dynamic_cast<const Renderer*>(part) || dynamic_cast<const Label*>(part) ||
                   dynamic_cast<const ImageWidget*>(part) || dynamic_cast<const HtmlPage*>(part) ||
                   dynamic_cast<const CutinPlayer*>(part);
        });
    };
    // A std::function and not a plain lambda, since it has to call itself by name.
    const std::function<void(const Object&)> visit = [&](const Object& object) {
        if (!object.IsActiveSelf()) return;
        // DrawnAlpha starts at the top of the tree, so a faded parent above `root` counts too. A
        // transparent object is left out, but its children are still visited.
        if (draws(object) && DrawnAlpha(object) > 0) parts.push_back(&object);
        for (const std::unique_ptr<Object>& child : object.ChildList()) visit(*child);
    };
    visit(root);
    return parts;
}

std::string UiDriver::Tree(std::string_view path) {
    std::string text;
    // A path that fits several objects prints each of them, the latest first; one that fits none
    // gives an empty string.
    for (const Ref<Object>& root : path.empty() ? Object::Roots() : Matches(path)) Describe(*root, 0, text);
    return text;
}

void UiDriver::Shot(const std::filesystem::path& file) {
    // VELTRUNE_SHOT_WINDOW=540x960 saves what a window of that size shows of the screen, without its bands.
    PixelSize window{0, 0};
    const char* wanted = std::getenv("VELTRUNE_SHOT_WINDOW");
    // Both numbers must be read and be positive; otherwise the picture is saved in its usual size.
    if (!wanted || std::sscanf(wanted, "%dx%d", &window.width, &window.height) != 2 || window.width <= 0 ||
        window.height <= 0) {
        SaveScreenshot(file);
        return;
    }
    const PixelRect view = Letterbox(window);
    SaveScreenshot(file, {view.width, view.height});
}

void UiDriver::Snap(std::string_view name) {
    const char* folder = std::getenv("VELTRUNE_SHOTS");
    if (!folder) return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner = test ? fmt::format("{}.{}", test->test_suite_name(), test->name()) : "drive";
    // The count is raised only when a picture is really saved, and keeps the files in order. The
    // first shot of test Shop.Buys named "Popup/OkButton" becomes
    // "Shop.Buys-01-Popup_OkButton.png"; with its slash it would point into a subfolder.
    const std::string file = fmt::format("{}-{:02}-{}.png", owner, ++_shotCount, name);
    Shot(std::filesystem::path(folder) / ReplaceAll(file, "/", "_"));
}

void UiDriver::SnapIfNew(std::string_view name) {
    // Asked before DescribeScreen, which probes every listening object for a free point and would
    // be wasted without a folder.
    if (!std::getenv("VELTRUNE_SHOTS")) return;
    std::string screen = DescribeScreen();
    if (screen == _lastScreen) return;
    _lastScreen = std::move(screen);
    Snap(name);
}

}  // namespace veltrune

namespace veltrune {

std::vector<std::weak_ptr<const Texture>> UiDriver::PicturesShown() {
    std::vector<std::weak_ptr<const Texture>> pictures;
    std::set<const Texture*> seen;
    ScenePainter painter;
    for (const DrawList::Batch& batch : painter.PaintScreen(kScreenshotSize).Batches()) {
        // The insert comes last, so it runs only for a real texture, and its result tells whether
        // this is the first batch to use it.
        if (batch.texture && batch.texture != Texture::White() && seen.insert(batch.texture.get()).second)
            pictures.push_back(batch.texture);
    }
    return pictures;
}

}  // namespace veltrune
