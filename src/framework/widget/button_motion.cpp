/*
 * Turns press, drag and release events into a click, a hold or a cancelled press. _touchFlg marks
 * a press in progress and _isOneClick a click animation in progress. A click runs as a chain of
 * tweens, from OnPress through ZoomEnd and ReductionEnd to RunCallback, which makes the button
 * ready again.
 */
#include "framework/widget/button_motion.h"

#include "engine/core/time.h"
#include "engine/scene/collider.h"
#include "engine/scene/template_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/image_widgets.h"
#include "framework/scene/scene_base.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

const Vec3 kPressScale(1.04f, 1.04f, 1);
const Vec3 kZoomScale(1.1f, 1.1f, 1);
const Vec3 kReductionScale(0.86f, 0.86f, 1);
constexpr float kSwellTime = 0.1f;
constexpr float kPressScaleTime = 0.05f;
constexpr float kHoldTime = 1;

/// Empty for a sprite that has no grey twin.
std::string GraySpriteName(const std::string& name) {
    if (name == "Button01" || name == "Button01G" || name == "Button01P") return "Button01Gray";
    if (name == "Button03G") return "Button03Gray";
    if (name == "Button04Y") return "Button04Gray";
    return "";
}

}  // namespace

void ButtonMotion::OnCreate() {
    // Updates are needed only to time a hold, so OnPress turns them on and ForgetPress turns them
    // off.
    SetUpdating(false);
    _collider = GetComponent<BoxCollider>();
    if (!_collider) {
        Log::Error("{} has no box collider for its ButtonMotion", GetObject().Path());
        _collider = FitCollider(GetObject());
    }

    const Ref<SpriteWidget> sprite = GetComponent<SpriteWidget>();
    if (!sprite) return;
    _disabledSpriteName = GraySpriteName(sprite->SpriteName());
    // _bgSprite stays null here, and SetEnabled then leaves the sprite alone.
    if (_disabledSpriteName.empty()) return;
    _bgSprite = sprite;
    _normalSpriteName = sprite->SpriteName();
}

// Every animation scales relative to this value, so a button authored at 2 swells to 2.08 and
// zooms to 2.2.
void ButtonMotion::OnStart() { _initScale = GetLocalScale(); }

void ButtonMotion::OnUpdate() {
    if (!_touchEnable || !_touchFlg || _holdFlg) return;
    _holdTime += Time::DeltaTime();
    if (_holdTime < kHoldTime) return;
    // Set before the callback, so that one press reports one hold.
    _holdFlg = true;
    Call(_onHoldCallback);
}

void ButtonMotion::OnDisable() {
    // The release will not come here, and the next press must not be taken for the same one.
    if (_touchFlg) {
        ForgetPress();
        Tween::Stop(GetObject(), Tween::Kind::kScale);
        SetLocalScale(_initScale);
    }
    ClickProcessEnd();
}

void ButtonMotion::SetEnabled(bool enabled) {
    Component::SetEnabled(enabled);
    _collider->SetEnabled(enabled);
    if (_bgSprite) _bgSprite->SetSpriteName(enabled ? _normalSpriteName : _disabledSpriteName);
}

void ButtonMotion::SetAlpha(float alpha) { GetComponent<Widget>()->SetAlpha(alpha); }

void ButtonMotion::Stop() {
    if (!_isOneClick || !Tween::IsRunning(GetObject())) return;
    Tween::Stop(GetObject());
    SetLocalScale(_initScale);
    // Does what the end of the last tween would have done. If the zoom was still running, the
    // button's action is not run.
    RunCallback();
}

void ButtonMotion::OnPress(bool isDown) {
    // The comparison also drops the release that follows a cancelled press: CancelPress has
    // cleared _touchFlg, so the release matches it and makes no click.
    if (!_touchEnable || isDown == _touchFlg) return;
    if (isDown) {
        if (_isOneClick) return;
        _touchFlg = true;
        SetUpdating(true);
        ScaleTo(kPressScale * _initScale, kSwellTime, Ease::kInCubic);
    } else if (_holdFlg) {
        CancelPress();
    } else {
        ForgetPress();
        _isOneClick = true;
        ScaleTo(kZoomScale * _initScale, kSwellTime, Ease::kInCubic, Bind(&ButtonMotion::ZoomEnd));
    }
}

void ButtonMotion::OnDrag(Vec2) {
    if (_touchFlg) CancelPress();
}

void ButtonMotion::ForgetPress() {
    _touchFlg = _holdFlg = false;
    _holdTime = 0;
    SetUpdating(false);
}

void ButtonMotion::CancelPress() {
    // Must come before ForgetPress, which clears _holdFlg.
    if (_holdFlg) Call(_onHoldCancelCallback);
    ForgetPress();
    SetLocalScale(_initScale);
    Tween::Stop(GetObject());
}

void ButtonMotion::ZoomEnd() {
    // The dip starts first, so that the button recovers even from an action that fails.
    ScaleTo(kReductionScale * _initScale, kPressScaleTime, Bind(&ButtonMotion::ReductionEnd));
    SceneBase::TryClickProcess(*this);
    if (_soundEffectType != SoundEffectDefine::kNone) SoundManager::SoundEffectPlay(_soundEffectType);
}

void ButtonMotion::ReductionEnd() { ScaleTo(_initScale, kPressScaleTime, Bind(&ButtonMotion::RunCallback)); }

void ButtonMotion::RunCallback() {
    // With _autoEnabled off, _isOneClick stays set and OnPress refuses all later presses.
    if (!_autoEnabled) return;
    // The action may have disabled the button, and its collider must then stay off.
    if (IsEnabled()) _collider->SetEnabled(true);
    _isOneClick = false;
}

bool ButtonMotion::RunClickProcess() {
    // False tells the caller that no action was started, so no end callback will follow.
    if (!_onPressCallback) return false;
    Call(_onPressCallback, Bind(&ButtonMotion::ClickProcessEnd));
    return true;
}

void ButtonMotion::ClickProcessEnd() { SceneBase::EndClickProcess(*this); }

VELTRUNE_COMPONENT(ButtonMotion);

}  // namespace veltrune
