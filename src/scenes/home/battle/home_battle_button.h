#pragma once

#include <functional>

#include "engine/ui/ui_events.h"
#include "framework/behaviour_base.h"

namespace veltrune {

class Anim2DBase;
class BoxCollider;

/// One of the two big animated buttons of the battle tab. It takes touches only while it idles on the screen.
class HomeBattleButton : public BehaviourBase, public UiEventListener {
public:
    enum class Kind { kSingle, kMulti };
    /// Returns whether the click is accepted.
    using ClickDelegate = std::function<bool()>;

    void CreateButton(Kind kind);
    void SetOnScreen();
    void SetScreenOut();
    void SetOnClickCallback(ClickDelegate callback) { _onClickCallback = std::move(callback); }
    /// Whether it plays its leaving animation.
    void SetClickAnimation(bool enabled) { _clickAnimation = enabled; }
    void SetEnabled(bool enabled);
    void TouchReset() { _touchFlg = false; }

    void OnPress(bool isDown) override;
    void OnDrag(Vec2 delta) override;

private:
    void PlayOnce(const std::string& from, const std::string& to, Action onEnd = nullptr);
    void PlayIdle();
    void PlayDownAnimation() { PlayOnce("ButtonPush", "Hover"); }
    void PlayClickAnimation();

    Ref<Anim2DBase> _buttonSS;
    Ref<BoxCollider> _collider;
    ClickDelegate _onClickCallback;
    bool _touchFlg = false;
    bool _clickAnimation = true;
    bool _isOnScene = false;
};

}  // namespace veltrune
