#pragma once

#include <string>

#include "engine/ui/ui_events.h"
#include "framework/behaviour_base.h"
#include "framework/scene/click_process.h"
#include "sound/sound_define.h"

namespace veltrune {

class BoxCollider;
class SpriteWidget;

/// Makes an object a button of this game. It swells while pressed; on release it zooms, runs its action under the
/// click lock, sounds, dips and returns. A drag or a hold of one second gives no click.
class ButtonMotion : public BehaviourBase, public IClickProcess, public UiEventListener {
public:
    void SetOnPressCallback(Action action) { SetOnPressCallback(MyClickProcess::MakeCallback(std::move(action))); }
    void SetOnPressCallback(MyClickProcess::Callback callback) { _onPressCallback = std::move(callback); }
    void SetOnHoldCallback(Action action) { _onHoldCallback = std::move(action); }
    /// Runs when a press that became a hold ends.
    void SetOnHoldCancelCallback(Action action) { _onHoldCancelCallback = std::move(action); }
    /// Without it the button takes one click only.
    void SetAutoEnabled(bool enabled) { _autoEnabled = enabled; }
    void SetTouchEnable(bool enabled) { _touchEnable = enabled; }
    /// These matter only on a button that was authored with one of the common button sprites.
    void SetNormalSpriteName(std::string spriteName) { _normalSpriteName = std::move(spriteName); }
    void SetDisabledSpriteName(std::string spriteName) { _disabledSpriteName = std::move(spriteName); }
    void SetSoundEffectType(SoundEffectDefine type) { _soundEffectType = type; }

    /// Switches the component, its collider and its sprite.
    void SetEnabled(bool enabled);
    void SetAlpha(float alpha = 1);
    /// Ends a running click animation at once.
    void Stop();

    bool RunClickProcess() override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override { ClickProcessEnd(); }
    void OnPress(bool isDown) override;
    void OnDrag(Vec2 delta) override;

private:
    void ForgetPress();
    void CancelPress();
    void ZoomEnd();
    void ReductionEnd();
    void RunCallback();
    void ClickProcessEnd();

    Vec3 _initScale{0};
    bool _touchFlg = false;
    bool _autoEnabled = true;
    Ref<BoxCollider> _collider;
    MyClickProcess::Callback _onPressCallback;
    Action _onHoldCallback;
    Action _onHoldCancelCallback;
    Ref<SpriteWidget> _bgSprite;
    std::string _normalSpriteName;
    std::string _disabledSpriteName;
    /// A click animation is running.
    bool _isOneClick = false;
    bool _touchEnable = true;
    bool _holdFlg = false;
    float _holdTime = 0;
    SoundEffectDefine _soundEffectType = SoundEffectDefine::kPositiveTouch;
};

}  // namespace veltrune
