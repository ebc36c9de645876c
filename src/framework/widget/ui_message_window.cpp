/*
 * Shows a text in a window that unfolds, waits and folds up again. Create leads through Open to
 * OpenEnd or, for a window that closes by itself, to AutoClose, which also starts the timer in
 * _closing. Timed and requested closing both go through Close and then End. _state only moves
 * towards kClosing, and late tween or timer calls test it before they act.
 */
#include "framework/widget/ui_message_window.h"

#include "engine/scene/template_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "framework/widget/widget_utils.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

constexpr float kCloseDelay = 1;
constexpr float kOpenCloseDuration = 0.15f;
constexpr float kBlinkDuration = 1;

}  // namespace

Ref<UIMessageWindow> UIMessageWindow::Create(const std::string& text, bool autoClose, bool blinkText) {
    const auto window = WidgetManager::CreateTemplate<UIMessageWindow>("UI/Scenes/BattleScene/TextArea");
    window->Open(text, autoClose, blinkText);
    return window;
}

void UIMessageWindow::Open(const std::string& text, bool autoClose, bool blinkText) {
    _label = GetChildren<Label>("Background/Text");
    SetMessage(text);
    _state = State::kOpening;
    _isAutoClose = autoClose;

    _background = GetChildren("Background");
    // Read before the next line flattens the window; read later, it would give the tween a height
    // of 0 to grow to.
    const Vec3 fullScale = _background.GetLocalScale();
    _background.SetLocalScaleY(0);
    _background.ScaleTo(fullScale, kOpenCloseDuration, Ease::kInOutCubic,
                        Bind(autoClose ? &UIMessageWindow::AutoClose : &UIMessageWindow::OpenEnd));
    if (blinkText) TextFadeOut();
    SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
}

void UIMessageWindow::SetMessage(const std::string& text) { _label->SetText(text); }

void UIMessageWindow::OpenEnd() {
    if (_state != State::kOpening) return;
    _state = State::kWait;
    SoundManager::SoundEffectPlay(SoundEffectDefine::kSystemWindowOpen);
}

void UIMessageWindow::AutoClose() {
    OpenEnd();
    // Set even if Close came during the opening; the second Close then finds kClosing and returns
    // at once.
    _closing = DelayMethod([this] { Close(); }, kCloseDelay);
}

bool UIMessageWindow::Prolong() {
    if (_state == State::kClosing) return false;
    // Still opening: the second starts once it is open.
    if (!_isAutoClose || _state != State::kWait) return true;
    // The old timer must go first: started 0.7 seconds ago, it would still close the window in 0.3
    // seconds.
    _closing.Stop();
    _closing = DelayMethod([this] { Close(); }, kCloseDelay);
    return true;
}

void UIMessageWindow::Close() {
    // Marks and tests in one step, so that repeated calls start a single folding tween and lead to
    // a single End.
    if (std::exchange(_state, State::kClosing) == State::kClosing) return;
    _background.ScaleTo(_background.GetLocalScale() * Vec3(1, 0, 1), kOpenCloseDuration, Ease::kInOutCubic,
                        Bind(&UIMessageWindow::End));
}

void UIMessageWindow::End() {
    DestroySceneObject();
    Call(_callback);
}

// Each fade starts the other when it completes, so the blinking has no end of its own; one cycle
// takes 2 seconds.
void UIMessageWindow::TextFadeOut() { FadeText(1, 0, Bind(&UIMessageWindow::TextFadeIn)); }

void UIMessageWindow::TextFadeIn() { FadeText(0, 1, Bind(&UIMessageWindow::TextFadeOut)); }

void UIMessageWindow::FadeText(float from, float to, Action onEnd) {
    Tween::ValueTo(GetObject(), from, to, Bind(&UIMessageWindow::SetTextAlpha),
                   {.time = kBlinkDuration, .ease = Ease::kInOutCubic, .onComplete = std::move(onEnd)});
}

void UIMessageWindow::SetTextAlpha(float alpha) { _label->SetAlpha(alpha); }

VELTRUNE_COMPONENT(UIMessageWindow);

}  // namespace veltrune
