#pragma once

#include <string>

#include "framework/widget/widget_base.h"
#include "shared/php_define.h"

namespace veltrune {

class Label;
class SpriteWidget;
class TextureWidget;

/// The navigator of the tutorial: a portrait with a message box that slides in, types its message, waits for a tap
/// and slides out. It knows nothing of scripts; `NavigationEvent` drives it through the actions stored here.
/// Buttons that a script points at are moved into its pickup panel, so that they show above its dimming.
class Navigation : public WidgetBase {
public:
    /// The height of the window; `kNone` keeps the present one.
    enum class NaviPos { kNone = 0, kTop = 1, kUp = 2, kCenter = 3, kDown = 4, kBottom = 5 };
    /// The portrait; `kNone` keeps the present one.
    enum class NaviFace { kNone = 0, kNormal = 1, kSmile = 2, kSurprise = 3, kProud = 4, kWorry = 5 };
    enum class NaviVoice {
        kNone = 0,
        kOK = 1,
        kWorry = 2,
        kAttention = 3,
        kPrompt = 4,
        kDecision = 5,
        kSurprise1 = 6,
        kSurprise2 = 7,
        kSuccess1 = 8,
        kSuccess2 = 9,
        kFailure = 10,
    };

    /// The resting height of the "next" marker within the message box.
    static constexpr float kTextStopPosY = -95;
    static constexpr char kTextStopAction[] = "MoveTextStop";

    /// Hidden until `InWindow`.
    static Ref<Navigation> Create(NaviFace face, NaviPos pos);
    void Init(NaviFace face, NaviPos pos);

    SceneObject GetPickupPanel() const { return _pickupPanel; }
    void SetOnInWindow(Action action) { _onInWindow = std::move(action); }
    void SetOnOutWindow(Action action) { _onOutWindow = std::move(action); }
    void SetOnEffectInWindow(Action action) { _onEffectInWindow = std::move(action); }
    void SetOnEffectOutWindow(Action action) { _onEffectOutWindow = std::move(action); }
    void SetOnTouch(Action action) { _onTouch = std::move(action); }

    /// Both are ignored while a message is being typed.
    void SetNextMessage(const std::string& message);
    void StartMessage(Action callback);
    bool IsTyping() const { return _messageEnumerator.IsRunning(); }

    /// Runs `callback` at once when the window is there already.
    void SetNavigationPosition(NaviPos pos, bool animation, Action callback);
    void SetNavigationFace(NaviFace face);
    NaviPos GetNavigationPosition() const { return _naviPos; }
    NaviFace GetNavigationFace() const { return _naviFace; }
    /// Whether the screen behind takes no taps even while the mask has faded away.
    void HoldTaps(bool held) { GetChildren("TapGuard").SetActive(held); }

    /// An "effect" slide hides or shows the window within a sequence; a plain slide-out ends it.
    void InWindow(bool effect, float startDelay);
    void OutWindow(bool effect);
    void OnTouch();

    static void PlayNavigationVoice(NaviVoice voice);
    /// For a card turned over in a pack.
    static void PlayNavigationGachaVoice(CardRare rarity, bool spFlg);
    static float GetNavigationHeight(NaviPos pos);

private:
    using WidgetBase::Init;

    Routine TypeMessage();
    void FinishMessage();
    void ShowTextStop();
    void HideTextStop();
    void SetTextStopValue(float offset);
    void BobTextStop(float from, float to);
    void SetNavigatorAlpha(float alpha);
    void SetMaskAlpha(float alpha);
    void FadeNavigator(float to, float delay);
    void MoveNavigator(float offset, float delay);
    void ScaleMessageWindow(float to, float delay, Action onEnd);
    void InWindowEnd(bool effect);
    void OutWindowEnd(bool effect);

    NaviPos _naviPos = NaviPos::kCenter;
    NaviFace _naviFace = NaviFace::kNormal;
    SceneObject _pickupPanel;
    SceneObject _navigationWindow;
    Ref<TextureWidget> _navigator;
    SceneObject _messageWindow;
    Ref<Label> _messageText;
    Ref<SpriteWidget> _textStop;
    Ref<SpriteWidget> _mask;
    std::string _messageString;
    RoutineHandle _messageEnumerator;
    Action _onInWindow;
    Action _onOutWindow;
    Action _onMoveWindow;
    Action _onTouch;
    Action _onEffectInWindow;
    Action _onEffectOutWindow;
    bool _touchEnable = false;
    Action _messageEndCallback;
    /// Where the portrait rests while the window is in.
    float _navigatorRestX = 0;
};

}  // namespace veltrune
