#pragma once

#include <map>
#include <string>

#include "framework/widget/widget_base.h"

namespace veltrune {

class SceneBase;

/// The base of every popup. Its child "Popup" comes and goes with a motion over its dimming child "Mask".
/// While open it is in front of earlier popups and answers the back key; when it has closed it destroys itself.
class PopupBase : public WidgetBase {
public:
    enum class MotionKind { kPopup, kSlideUnder };

    static constexpr float kMaskFadeMax = 0.7f;
    static constexpr float kOpenDuration = 0.3f;
    static constexpr float kCloseDuration = 0.2f;

    void Open();
    virtual void Close();
    bool IsOpen() const { return _isOpen; }
    /// Whether the open motion has ended.
    bool IsOpenEnd() const { return _isOpenEnd; }

    void SetOpenEndCallback(Action action) { _openEndCallback = std::move(action); }
    void SetCloseEndCallback(Action action) { _closeEndCallback = std::move(action); }
    /// Runs instead of `Close` when the mask is tapped.
    void SetOnClickMaskCallback(Action action) { _onClickMaskCallback = std::move(action); }

    /// An override must call this one.
    void OnDestroy() override { Unregister(); }

protected:
    void OpenPanel(const std::string& name);
    void ClosePanel(const std::string& name);
    /// Wires a button to `Close`, with the negative sound.
    void SetCloseButton(ViewPart button = "Popup/CloseButton");
    /// Replaces what the back key does while this popup is in front.
    void SetBackKeyCallback(Action action);

    virtual std::string GetPopupPanelName() const { return "Popup"; }
    virtual std::string GetMaskName() const { return "Mask"; }
    /// The open motion has ended.
    virtual void CallbackOpen();
    /// The close motion has ended.
    virtual void CallbackClose();
    virtual void CallbackOnClickMask();

    MotionKind _motionKind = MotionKind::kPopup;
    /// Keeps the popup after it has closed, to be opened again.
    bool _dontDestroy = false;
    bool _isOpen = false;
    bool _isOpenEnd = false;
    Action _openEndCallback;
    Action _closeEndCallback;
    Action _onClickMaskCallback;

private:
    void Unregister();

    /// The scene it is registered with.
    Ref<SceneBase> _scene;
    /// Where each sliding panel was before it first left.
    std::map<std::string, Vec3> _restingPositions;
};

/// A tab of a popup, which stands raised unless it is the selected one.
class PopupButton : public BehaviourBase {
public:
    /// Raises it at once.
    void StartPos();
    void ButtonUp() { Move(true); }
    void ButtonDown() { Move(false); }

    void OnCreate() override;

private:
    void Move(bool isUp);

    Ref<Component> _button;
    bool _upFlg = false;
};

}  // namespace veltrune
