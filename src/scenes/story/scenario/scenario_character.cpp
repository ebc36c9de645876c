/*
 * Moves and lights a story character and plays emotion icons beside it. `PlayMotion` gets a
 * `Motion` from `Begin`: a routine that plays the effect, and a settle step that sets its end
 * state at once. An effect-only command holds `onFinish` back until the routine ends. Other
 * commands call it right away and leave a callback, with which `ExecuteMessageEndCallbacks` stops
 * the routine and settles it. Emotions work in the same two ways, with the removal of the icon in
 * place of settling.
 */
#include "scenes/story/scenario/scenario_character.h"

#include <array>
#include <map>

#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"

namespace veltrune {
namespace {

using namespace ScenarioEffect;

// A named place on the stage, with the depth a character has there while silent.
struct Area {
    float x;
    int depth;
};
const std::map<std::string, Area> kCharacterArea{
    {"A", {-360, 1}}, {"B", {-180, 3}}, {"C", {0, 5}}, {"D", {180, 4}}, {"E", {360, 2}}};
// One above the highest depth of an area, which is 5, so a speaker outranks the silent characters.
constexpr int kSpeakingDepth = 6;

constexpr Vec2 kOffStage{1500, 1600};
constexpr float kInvertTime = 0.5f;
constexpr float kCrouchY = -20;
constexpr float kCrouchTime = 0.1f;
constexpr float kSunkY = -1300;

struct EmotionLook {
    const char* label;
    const char* endLabel;
    bool isPlus;
    /// It is mirrored for a character who faces right.
    bool turns;
};
/// In the order of `EmotionKind`.
constexpr std::array<EmotionLook, 12> kEmotionLooks{{
    {"Joy", "JoyEnd", true, false},
    {"Anger", "AngerEnd", false, true},
    {"Troubled", "TroubledEnd", false, true},
    {"Surprised", "SurprisedEnd", true, false},
    {"Question", "QuestionEnd", false, false},
    {"Inspiration", "InspirationEnd", true, true},
    {"Impatience", "ImpatienceEnd", false, true},
    {"Heart", "HeartEnd", true, true},
    {"Moyamoya", "MoyamoyaEnd", false, true},
    {"Silence", "SilenceEnd", false, false},
    {"Waiwai", "WaiwaiEnd", true, true},
    {"Drop", "DropEnd", false, true},
}};

// An unknown area gives no place, which slides in and moves treat as no motion at all.
std::optional<Vec3> PlaceOf(const std::string& area) {
    if (!kCharacterArea.contains(area)) return std::nullopt;
    return Vec3(kCharacterArea.at(area).x, 0, 0);
}

// Leaves along one axis and keeps the other: from (-180, 0), "left" gives (-1500, 0) and "up"
// gives (-180, 1600). An unknown direction gives the origin.
Vec3 OffStage(const Vec3& place, const std::string& direction) {
    if (direction == "up") return {place.x, kOffStage.y, 0};
    if (direction == "down") return {place.x, -kOffStage.y, 0};
    if (direction == "right") return {kOffStage.x, place.y, 0};
    if (direction == "left") return {-kOffStage.x, place.y, 0};
    return Vec3(0);
}

/// Shows the share of `time` that has passed, frame by frame, ending with exactly 1.
Routine Progress(float time, std::function<void(float)> show, float (*frameTime)() = Time::UnscaledDeltaTime) {
    // With a `time` of 0.5 and frames of 0.2 the shares are 0, 0.4, 0.8 and then 1. A `time` of 0
    // skips the loop, and with it the division.
    for (float elapsed = 0; elapsed < time; elapsed += frameTime()) {
        show(elapsed / time);
        co_await NextFrame();
    }
    show(1);
}

Routine PlayThen(std::function<Routine()> play, Action onFinish) {
    co_await play();
    Call(onFinish);
}

}  // namespace

// Swings to alternate sides of the rest position, with the last swing leading back to it. A
// distance of 10 and 4 swings give +10, -10, +10 and rest. A single swing goes out to +10 and ends
// there.
Routine ShakeAnim(SceneObject object, Shake shake) {
    const int axis = shake._direction == "vertical" ? 1 : 0;
    const float rest = object.GetLocalPosition()[axis];
    float from = rest;
    for (int swing = 0; swing < shake._num; ++swing) {
        const bool returns = swing > 0 && swing == shake._num - 1;
        const float to = returns ? rest : rest + (swing % 2 == 0 ? shake._distance : -shake._distance);
        const auto show = [=](float share) {
            // The position is read anew and only the shaken axis is replaced, so movement along
            // the other axis is kept.
            Vec3 position = object.GetLocalPosition();
            position[axis] = Lerp(from, to, share);
            object.SetLocalPosition(position);
        };
        // The swings share the time equally, and run on the scaled frame time instead of the
        // unscaled default.
        co_await Progress(shake._time / static_cast<float>(shake._num), show, Time::DeltaTime);
        from = to;
    }
}

Ref<Widget> ScenarioCharacter::Picture() const { return GetChildren<TextureWidget>("CharacterTexture"); }

void ScenarioCharacter::SetTexture() {
    ReplaceTexture("CharacterTexture", "Image/Skin/" + _skinID + "/Scenario" + _expression);
}

// The picture faces left at scale 1 and is mirrored to face right. Other words leave the facing as
// it is.
void ScenarioCharacter::SetDirection(const std::string& direction) {
    if (direction == "right") SetLocalScaleX(-1);
    if (direction == "left") SetLocalScaleX(1);
}

void ScenarioCharacter::SetArea(const std::string& area) {
    if (!kCharacterArea.contains(area)) return;
    // Remembered so that `SetSpeaking` can restore the area's depth after the character has
    // spoken.
    _nowArea = area;
    SetLocalPosition(kCharacterArea.at(area).x, 0);
    SetCharacterDepth(kCharacterArea.at(area).depth);
}

void ScenarioCharacter::SetSpeaking(bool speaking) {
    ChangeLight(speaking);
    const int silentDepth = kCharacterArea.contains(_nowArea) ? kCharacterArea.at(_nowArea).depth : 0;
    SetCharacterDepth(speaking ? kSpeakingDepth : silentDepth);
}

void ScenarioCharacter::SetCharacterDepth(int depth) { Picture()->SetDepth(depth); }

void ScenarioCharacter::ChangeLight(bool light) {
    Picture()->SetShader(light ? "Unlit/Transparent Colored" : "Quorvant/Scenario/Dim");
}

void ScenarioCharacter::PlayMotion(const CharacterMotion& command, Action onFinish) {
    const auto motion = Begin(command._motionEffect);
    // There is nothing to wait for when the area is unknown or the effect, such as a change of
    // light, is already done. The script goes on at once.
    if (!motion) return Call(onFinish);
    if (command._effectOnlyFlg) {
        // No callback is stored here, so the end of a message does not cut this motion short.
        StartRoutine(PlayThen(motion->play, std::move(onFinish)));
        return;
    }
    _waitMessageEndCallbacks.push_back([running = StartRoutine(motion->play()), settle = motion->settle] {
        // Stopping comes first, or a later frame of the routine could overwrite the settled state.
        running.Stop();
        settle();
    });
    Call(onFinish);
}

void ScenarioCharacter::PlayEmotion(const CharacterEmotion& emotion, Action onFinish) {
    const auto icon = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DEmotion>();
    if (!icon) return Call(onFinish);
    const EmotionLook& look = kEmotionLooks.at(static_cast<size_t>(emotion._kind));
    // The icon hangs from the UI root and not from the character, so it has to be given the
    // character's x.
    icon->SetLocalPositionX(GetLocalPosition().x);
    if (look.turns && GetLocalScale().x < 0) icon->SetRotate(0, 180, 0);

    const bool holds = emotion._effectOnlyFlg;
    // The end of the animation and the end of the message can both call this, so the icon may
    // already be gone.
    const Action remove = [icon] {
        if (icon) icon->DestroySceneObject();
    };
    // A count of 0 never ends, which an emotion that holds the script must.
    const int loop = std::max(emotion._loop, holds ? 1 : 0);
    icon->PlayEmotion(look.label, look.endLabel, loop, [=] {
        remove();
        if (holds) Call(onFinish);
    });
    SoundManager::SoundEffectPlay(look.isPlus ? SoundEffectDefine::kPlusEmotion : SoundEffectDefine::kMinusEmotion);
    if (holds) return;
    _waitMessageEndCallbacks.push_back(remove);
    Call(onFinish);
}

void ScenarioCharacter::ExecuteMessageEndCallbacks() {
    // The list is emptied before the callbacks run. One that is added meanwhile waits for the next
    // call and does not disturb this loop.
    for (const Action& callback : std::exchange(_waitMessageEndCallbacks, {})) callback();
}

// Settling shows the share 1, the same value a full run ends with, so stopping early leads to the
// same state.
auto ScenarioCharacter::Linear(float time, std::function<void(float)> show) -> Motion {
    return {[=] { return Progress(time, show); }, [=] { show(1); }};
}

auto ScenarioCharacter::Travel(Vec3 from, Vec3 to, float time) -> Motion {
    return Linear(time, [=, this](float share) { SetLocalPosition(Lerp(from, to, share)); });
}

auto ScenarioCharacter::Fade(float from, float to, float time) -> Motion {
    return Linear(time, [=, this](float share) { Picture()->SetAlpha(Lerp(from, to, share)); });
}

auto ScenarioCharacter::Begin(const CharacterMotionEffect& effect) -> std::optional<Motion> {
    return std::visit(
        Dispatch{
            [this](const CharacterShake& shake) { return Shake(shake); },
            [this](const CharacterFadeIn& fade) -> std::optional<Motion> { return Fade(0, 1, fade._time); },
            [this](const CharacterFadeOut& fade) -> std::optional<Motion> {
                // Starts from the current alpha, so a character who is already half faded does not
                // flash up first.
                return Fade(Picture()->Alpha(), 0, fade._time);
            },
            [this](const CharacterSlideIn& slide) { return SlideIn(slide); },
            [this](const CharacterSlideOut& slide) { return SlideOut(slide); },
            [this](const CharacterMove& move) { return Move(move); },
            [this](const CharacterInvert& invert) { return Invert(invert); },
            [this](const CharacterLight& light) -> std::optional<Motion> {
                ChangeLight(light._lightFlg);
                return std::nullopt;
            },
            [this](const CharacterJump& jump) { return Jump(jump); },
            [this](const CharacterSinkDown& sink) { return SinkDown(sink); },
        },
        effect);
}

auto ScenarioCharacter::Shake(const CharacterShake& shake) -> std::optional<Motion> {
    // `start` is taken when the motion is made, before the first swing, so settling undoes the
    // shake wherever it was stopped.
    return Motion{[this, shake] { return ShakeAnim(GetSceneObject(), shake); },
                  [this, start = GetLocalPosition()] { SetLocalPosition(start); }};
}

auto ScenarioCharacter::SlideIn(const CharacterSlideIn& slide) -> std::optional<Motion> {
    const auto place = PlaceOf(slide._area);
    if (!place) return std::nullopt;
    return Travel(OffStage(*place, slide._direction), *place, slide._time);
}

auto ScenarioCharacter::SlideOut(const CharacterSlideOut& slide) -> std::optional<Motion> {
    return Travel(GetLocalPosition(), OffStage(GetLocalPosition(), slide._direction), slide._time);
}

auto ScenarioCharacter::Move(const CharacterMove& move) -> std::optional<Motion> {
    const auto place = PlaceOf(move._area);
    if (!place) return std::nullopt;
    return Travel(GetLocalPosition(), *place, move._time);
}

auto ScenarioCharacter::Invert(const CharacterInvert& invert) -> std::optional<Motion> {
    // Naming the current area, or an unknown one, turns the character on the spot. A different
    // known area makes it travel while turning.
    const auto place = invert._area == _nowArea ? std::nullopt : PlaceOf(invert._area);
    // Changed at once and not on arrival, so `SetSpeaking` uses the new area's depth even during
    // the turn.
    if (place) _nowArea = invert._area;
    return Linear(kInvertTime, [this, place, start = GetLocalPosition(), facing = GetLocalScale().x](float share) {
        if (place) SetLocalPosition(Lerp(start, *place, share));
        // Going from 1 to -1, the scale is 0 halfway: the picture narrows to nothing and widens
        // again mirrored.
        SetLocalScaleX(Lerp(facing, facing == 1 ? -1.0f : 1.0f, share));
    });
}

auto ScenarioCharacter::Jump(const CharacterJump& jump) -> std::optional<Motion> {
    return Motion{[this, jump] { return JumpAnim(jump); }, [this] { SetLocalPositionY(0); }};
}

auto ScenarioCharacter::SinkDown(const CharacterSinkDown& sink) -> std::optional<Motion> {
    // Only y is settled, so x stays where the sway had brought it.
    return Motion{[this, sink] { return SinkDownAnim(sink); }, [this] { SetLocalPositionY(kSunkY); }};
}

// Crouches, leaps, lands in a crouch and stands up. A `_distance` of 100 and a `_time` of 0.6 give
// -20 in 0.1, 100 in 0.3, -20 in 0.3 and 0 in 0.1, which is 0.8 in all.
Routine ScenarioCharacter::JumpAnim(CharacterJump jump) {
    const auto reach = [this](float y, float time) {
        // `from` is read when `reach` is called, so each stage has to be awaited before the next
        // is made.
        return Progress(
            time, [this, y, from = GetLocalPosition().y](float share) { SetLocalPositionY(Lerp(from, y, share)); });
    };
    co_await reach(kCrouchY, kCrouchTime);
    co_await reach(jump._distance, jump._time / 2);
    co_await reach(kCrouchY, jump._time / 2);
    co_await reach(0, kCrouchTime);
}

// Sinks to `kSunkY` while swaying sideways. `sink` is a copy of its own, whose `_sideSpeed`
// changes sign during the run.
Routine ScenarioCharacter::SinkDownAnim(CharacterSinkDown sink) {
    const Vec3 start = GetLocalPosition();
    // The frame's time counts before the frame is drawn, so that the sinking keeps step with the sway.
    for (float elapsed = 0; elapsed <= sink._downTime;) {
        const float frameTime = Time::DeltaTime();
        elapsed += frameTime;
        const float x = GetLocalPosition().x + sink._sideSpeed * frameTime;
        // With a `_downTime` of 2, half a second gives 0.25, or y = -325 from a start at 0. The
        // cap lets the last frame land exactly on `kSunkY`, and a `_downTime` of 0 gets there in
        // its first frame.
        const float share = sink._downTime > 0 ? std::min(elapsed / sink._downTime, 1.0F) : 1.0F;
        SetLocalPosition(x, Lerp(start.y, kSunkY, share));
        // The sway turns round once it is `_sideDistance` or more from the start, on either side.
        if (std::abs(x - start.x) >= sink._sideDistance) sink._sideSpeed = -sink._sideSpeed;
        co_await NextFrame();
    }
}

VELTRUNE_COMPONENT(ScenarioCharacter);

}  // namespace veltrune
