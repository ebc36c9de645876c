/*
 * Builds a one-off banner from a template, fills in its label and slides it in and out again. The
 * tweens and the destruction are all scheduled up front from the same two durations, so no later
 * call is needed to end it.
 */
#include "framework/widget/game_notification.h"

#include "engine/scene/template_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {

Ref<GameNotification> GameNotification::Instantiate() {
    return WidgetManager::CreateTemplate<GameNotification>("UI/GameNotification");
}

void GameNotification::NotifyForNotImplemented() {
    const Ref<GameNotification> banner = Instantiate();
    banner->SetText("この機能は実装されていません。");
    banner->PlayAnimation();
}

void GameNotification::SetText(const std::string& text) { GetChildren<Label>("Label")->SetText(text); }

void GameNotification::PlayAnimation() {
    const Vec3 hidden(0, UIRootManager::CalculateHeight() / 2, 0);
    SetLocalPosition(hidden);
    Tween::LocalMoveTo(GetObject(), hidden - Vec3(0, 200, 0), {.time = _moveDuration, .ease = _easeType});
    // Both moves are queued at once. With a move of 1 and a wait of 5, this one starts at 6 and
    // ends at 7, which is also when the object is destroyed.
    Tween::LocalMoveTo(GetObject(), hidden,
                       {.time = _moveDuration, .ease = _easeType, .delay = _moveDuration + _waitDuration});
    DelayMethod([this] { DestroySceneObject(); }, _moveDuration * 2 + _waitDuration);
}

VELTRUNE_COMPONENT(GameNotification);

}  // namespace veltrune
