#pragma once

#include <string>

#include "framework/widget/widget_base.h"

namespace veltrune {

class Label;

/// The narrow window of system messages.
class UIMessageWindow : public WidgetBase {
public:
    /// It opens at once. With `autoClose` it closes after a second.
    static Ref<UIMessageWindow> Create(const std::string& text, bool autoClose, bool blinkText);

    /// Runs when the window has closed.
    void SetCallback(Action callback) { _callback = std::move(callback); }
    void SetMessage(const std::string& text);
    void Close();
    /// A window that closes by itself stays for another full second from now, so that what the player has just let go
    /// of is still explained. False when it is already closing.
    bool Prolong();

private:
    enum class State { kNone, kOpening, kWait, kClosing };

    void Open(const std::string& text, bool autoClose, bool blinkText);
    void OpenEnd();
    void AutoClose();
    void End();
    void TextFadeOut();
    void TextFadeIn();
    void FadeText(float from, float to, Action onEnd);
    void SetTextAlpha(float alpha);

    Action _callback;
    SceneObject _background;
    Ref<Label> _label;
    State _state = State::kNone;
    bool _isAutoClose = false;
    RoutineHandle _closing;
};

}  // namespace veltrune
