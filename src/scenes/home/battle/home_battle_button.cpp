/*
 * Turns touches on a big animated button into clicks and plays the matching stretches of a single
 * animation. `CreateButton` must come first, since it sets the animation and the collider the
 * other methods use. `_isOnScene` marks the idle state: it is set when the entrance ends and
 * cleared by `SetScreenOut`, and presses outside it are ignored.
 */
#include "scenes/home/battle/home_battle_button.h"

#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"

namespace veltrune {
namespace {

constexpr char kAnimation[] = "anime_1";

}  // namespace

void HomeBattleButton::CreateButton(Kind kind) {
    Anim2DManager& cutins = Anim2DManager::Instance();
    if (kind == Kind::kMulti) {
        _buttonSS = cutins.CreateTemplate<Anim2DButtonMulti>(GetObject());
    } else {
        _buttonSS = cutins.CreateTemplate<Anim2DButtonSingle>(GetObject());
    }
    _buttonSS->SetLocalPositionY(kind == Kind::kMulti ? 288 : -224);
    _buttonSS->SetLayerAllChildren(LayerKind::kUI);
    _collider = GetComponent<BoxCollider>();
    SetOnScreen();
}

void HomeBattleButton::SetOnScreen() {
    // Also for a button that is still there, but lost its collider to a refused click.
    _collider->SetEnabled(true);
    if (_isOnScene) return;
    // Presses count only once the entrance has played to its end.
    PlayOnce("SceneStart", "Loop", [this] {
        _isOnScene = true;
        PlayIdle();
    });
}

void HomeBattleButton::SetScreenOut() {
    // A button that has already left ignores the call, so the page may send it out twice.
    if (!std::exchange(_isOnScene, false)) return;
    _collider->SetEnabled(false);
    // The push animation ends at "Hover", so the exit carries on from there. With the click
    // animation off, the button stops taking touches but stays drawn.
    if (_clickAnimation) PlayOnce("Hover", "SceneEnd");
}

void HomeBattleButton::SetEnabled(bool enabled) {
    BehaviourBase::SetEnabled(enabled);
    _collider->SetEnabled(enabled);
}

void HomeBattleButton::OnPress(bool isDown) {
    if (!_collider->IsEnabled() || !_isOnScene) return;
    const bool wasPressed = std::exchange(_touchFlg, isDown);
    if (isDown) return PlayDownAnimation();
    // A release counts as a click only if the press began here and no drag has cleared the flag
    // since.
    if (!wasPressed) return;
    if (_onClickCallback && !_onClickCallback()) return _collider->SetEnabled(false);
    PlayClickAnimation();
}

void HomeBattleButton::OnDrag(Vec2) {
    if (std::exchange(_touchFlg, false)) PlayIdle();
}

void HomeBattleButton::PlayOnce(const std::string& from, const std::string& to, Action onEnd) {
    // Set on each call, so a callback from the previous stretch is replaced, by nothing if none is
    // given.
    _buttonSS->SetPlayEndCallback(std::move(onEnd));
    _buttonSS->Play(kAnimation, from, to, Anim2DBase::kAnimationNoLoop);
}

void HomeBattleButton::PlayIdle() { _buttonSS->Play(kAnimation, "Loop", "LoopEnd"); }

void HomeBattleButton::PlayClickAnimation() {
    SoundManager::SoundEffectPlay(SoundEffectDefine::kPositiveTouch);
    SetScreenOut();
}

VELTRUNE_COMPONENT(HomeBattleButton);

}  // namespace veltrune
