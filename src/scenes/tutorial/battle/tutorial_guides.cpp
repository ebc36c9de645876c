/*
 * Animates two pointers built from UI templates. The slide guide loops by itself: StartMove slides
 * the finger, the end of the slide starts EndMove, and the end of its fade starts StartMove again.
 * The mark guide is a state machine: Open and Close start a scale tween, and CallbackValueToEnd
 * settles the state at its end. Its one Callback slot holds either the caller's callback or a
 * request that came during a motion and must wait. Both are made through Create, whose Setup finds
 * the widgets that the other methods use.
 */
#include "scenes/tutorial/battle/tutorial_guides.h"

#include <cmath>
#include <numbers>

#include "engine/tween/tween.h"
#include "engine/ui/image_widgets.h"
#include "framework/framework.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/widget/widget_utils.h"
#include "sound/sound_manager.h"

namespace veltrune {

VELTRUNE_COMPONENT(SlideGuide);
VELTRUNE_COMPONENT(MarkGuide);

namespace {

constexpr char kSlideGuideTemplate[] = "UI/Common/SlideGuide";
constexpr char kMarkGuideTemplate[] = "UI/Common/MarkGuide";
constexpr char kMarkSpriteName[] = "Panel/Sprite";

// Share of the way at which the finger stops: with a length of 200 it ends at 160, short of the
// target.
constexpr float kStopAt = 0.8f;
constexpr float kFadeOutDuration = 0.5f;
constexpr float kFingerTurn = 90;
// Order and depth are both above those of the mark, so the finger is drawn over a frame on the
// same layer.
constexpr int kSlideSortingOrder = 20;
constexpr int kSlideDepth = 2;
constexpr int kMarkSortingOrder = 10;
constexpr int kMarkDepth = 1;

LayerKind GuideLayer(bool isNavigation) { return isNavigation ? LayerKind::kUI2 : LayerKind::kUI; }

void SetWidgetAlpha(const Ref<SpriteWidget>& sprite, float alpha) {
    if (sprite) sprite->SetAlpha(alpha);
}

}  // namespace

// Slide guide

Ref<SlideGuide> SlideGuide::Create(Vec3 from, Vec3 to, bool isNavigation) {
    const auto guide = WidgetManager::CreateTemplate<SlideGuide>(kSlideGuideTemplate);
    if (guide) guide->Setup(from, to, isNavigation);
    return guide;
}

// Borrows the finger of a slide guide as a ready sprite widget: a temporary guide is created, its
// finger copied, and the guide destroyed again.
Ref<SpriteWidget> SlideGuide::CreateOr() {
    const SceneObject guide = WidgetManager::CreateTemplate(kSlideGuideTemplate);
    if (!guide) return nullptr;
    // The copy hangs under the UI root and not under the guide, so it survives the guide's
    // destruction below.
    const Ref<Object> copy = guide.GetChildren(kFingerName)->Clone(UIRootManager::Root());
    copy->SetName("OrSprite");
    copy->SetLocalPosition(Vec3(0));
    copy->SetLocalEulerAngles(Vec3(0));
    const Ref<SpriteWidget> sprite = copy->GetComponent<SpriteWidget>();
    sprite->SetSpriteName("OR");
    sprite->SetAlpha(1);
    // Must follow the change of sprite, since the size is taken from the sprite that is set.
    sprite->MakePixelPerfect();
    guide.DestroySceneObject();
    return sprite;
}

void SlideGuide::Setup(Vec3 from, Vec3 to, bool isNavigation) {
    _from = from;
    _arrow = GetChildren<SpriteWidget>(kArrowName);
    _finger = GetChildren<SpriteWidget>(kFingerName);
    _arrowVisible = true;
    const Vec3 direction = to - from;
    // Angle that turns the up axis towards the target: straight up gives 0, right (1, 0) gives -90
    // and left (-1, 0) gives 90. Points that coincide have no direction and use 0.
    _rotation = direction.x == 0 && direction.y == 0
                    ? 0
                    : static_cast<float>(std::atan2(-direction.x, direction.y) * 180 / std::numbers::pi);
    SetRotate(0, 0, _rotation);
    SetPosition(_from);
    // The arrow lies still over the way, from the card to its target, and the finger slides along it: an arrow
    // carried ahead of the finger would point past a near target.
    const Ref<Object> way = _finger ? _finger->GetObject().Parent() : nullptr;
    // Measured in the units of the finger's parent, because the local positions below are set in
    // them. Under a parent scaled to 0.01, a world distance of 2 becomes 200.
    _length = way ? glm::length(way->InverseTransformPoint(to) - way->InverseTransformPoint(from)) : 0;
    if (_arrow) _arrow->GetObject().SetLocalPosition({0, _length / 2, 0});
    SetLayerAllChildren(GuideLayer(isNavigation));
    SetSortingOrderAllChildren(kSlideSortingOrder);
    SetDepth(kSlideDepth);
    StartMove();
}

// One round takes 0.15 s of pause, 1 s of slide and 0.5 s of fade. Position, turn and alpha are
// all reset here, since the round before left them at their end values.
void SlideGuide::StartMove() {
    SetAlpha(1);
    if (_finger) {
        Object& finger = _finger->GetObject();
        finger.SetLocalPosition(Vec3(0));
        Tween::LocalMoveTo(
            finger, {0, kStopAt * _length, 0},
            {.time = kDuration, .ease = Ease::kOutCirc, .delay = kDelay, .onComplete = Bind(&SlideGuide::EndMove)});
        finger.SetLocalEulerAngles({0, 0, kFingerTurn});
        Tween::LocalRotateTo(finger, Vec3(0), {.time = kDuration, .ease = Ease::kOutCirc, .delay = kDelay});
    }
    SetWidgetAlpha(_arrow, 0);
    if (_arrow) {
        // Fades the arrow in during the first quarter of the slide, after the same pause as the
        // finger.
        Tween::ValueTo(_arrow->GetObject(), 0, 1, Bind(&SlideGuide::SetArrowAlpha),
                       {.time = kDuration / 4, .ease = Ease::kInOutCubic, .delay = kDelay});
    }
}

void SlideGuide::EndMove() {
    Tween::ValueTo(GetObject(), 1, 0, Bind(&SlideGuide::SetAlpha),
                   {.time = kFadeOutDuration, .ease = Ease::kInOutCubic, .onComplete = Bind(&SlideGuide::StartMove)});
}

// Hiding works at once. Showing only lifts the block: the arrow appears with the next alpha that
// is set.
void SlideGuide::SetArrowVisible(bool visible) {
    _arrowVisible = visible;
    if (!visible) SetWidgetAlpha(_arrow, 0);
}

void SlideGuide::SetAlpha(float alpha) {
    SetWidgetAlpha(_finger, alpha);
    SetArrowAlpha(alpha);
}

void SlideGuide::SetArrowAlpha(float alpha) {
    // Zero passes even for a hidden arrow, so it can always be blanked, while the running tweens
    // cannot bring it back.
    if (alpha == 0 || _arrowVisible) SetWidgetAlpha(_arrow, alpha);
}

// Mark guide

Ref<MarkGuide> MarkGuide::Create(Ref<Object> parent, bool isNavigation) {
    const auto guide = parent ? WidgetManager::CreateTemplate<MarkGuide>(kMarkGuideTemplate, parent)
                              : WidgetManager::CreateTemplate<MarkGuide>(kMarkGuideTemplate);
    if (guide) guide->Setup(isNavigation);
    return guide;
}

void MarkGuide::Setup(bool isNavigation) {
    _sprite = GetChildren<SpriteWidget>(kMarkSpriteName);
    _nowState = State::kNone;
    Callback = nullptr;
    AutoDestroy = true;
    SetLayerAllChildren(GuideLayer(isNavigation));
    SetSortingOrderAllChildren(kMarkSortingOrder);
    SetDepth(kMarkDepth);
    // Keeps the new frame unseen until Open scales it up.
    if (_sprite) _sprite->GetObject().SetLocalScale(Vec3(0));
}

void MarkGuide::Open(Vec2 pos, Vec2 size, Action callback) {
    switch (_nowState) {
        case State::kClosing:
            // The running close must not destroy the guide, because the queued Open needs it.
            // CallbackValueToEnd runs that Open once the state is back to kNone.
            AutoDestroy = false;
            Callback = Bind([this, pos, size, callback] { Open(pos, size, callback); });
            return;
        // A frame already opening or open ignores the request, callback included. To move a frame,
        // close it first, as NavigationMark does.
        case State::kOpening:
        case State::kOpen: return;
        case State::kNone: break;
    }
    _nowState = State::kOpening;
    Callback = std::move(callback);
    if (_sprite) {
        Object& frame = _sprite->GetObject();
        frame.SetLocalScale(Vec3(0));
        frame.SetLocalPosition({pos.x, pos.y, frame.LocalPosition().z});
        // Whole units only: 190.7 becomes 190.
        _sprite->SetSize({std::trunc(size.x), std::trunc(size.y)});
    }
    StartValueTo(0, 1, kDuration);
}

void MarkGuide::Close(Action callback) {
    switch (_nowState) {
        // Waits for the opening to end and then closes, so the scale never jumps from a half-open
        // frame.
        case State::kOpening: Callback = Bind([this, callback] { Close(callback); }); return;
        case State::kNone:
        // Nothing is left to close, and the callback is not run. NavigationRemoveMark tests for
        // these two states itself for that reason.
        case State::kClosing: return;
        case State::kOpen: break;
    }
    _nowState = State::kClosing;
    Callback = std::move(callback);
    StartValueTo(1, 0, kDuration);
}

void MarkGuide::StartValueTo(float from, float to, float duration) {
    const bool opens = to > 0;
    if (opens) SoundManager::SoundEffectPlay(SoundEffectDefine::kGuideMark);
    // The easing overshoots: an opening frame grows a little past its size before it settles, and
    // a closing one swells before it shrinks.
    Tween::ValueTo(GetObject(), from, to, Bind(&MarkGuide::SetValueToScale),
                   {.time = duration,
                    .ease = opens ? Ease::kOutBack : Ease::kInBack,
                    .onComplete = Bind(&MarkGuide::CallbackValueToEnd)});
}

void MarkGuide::SetValueToScale(float value) {
    // Values count only during a motion, so the scale of a settled frame cannot be changed from
    // here.
    if (_nowState != State::kOpening && _nowState != State::kClosing) return;
    if (_sprite) _sprite->GetObject().SetLocalScale(Vec3(value));
}

// Settles the state before the callback runs, so an Open or Close made from the callback is
// accepted as a new motion.
void MarkGuide::CallbackValueToEnd() {
    bool destroy = false;
    if (_nowState == State::kOpening) {
        _nowState = State::kOpen;
    } else if (_nowState == State::kClosing) {
        _nowState = State::kNone;
        // Decided before the callback runs, from the close that has just ended; a queued Open has
        // turned AutoDestroy off by then.
        destroy = AutoDestroy;
    }
    // The callback may queue the next motion, which sets a callback of its own.
    const Action callback = std::exchange(Callback, nullptr);
    Call(callback);
    if (destroy) DestroySceneObject();
}

}  // namespace veltrune
