#pragma once

#include <functional>
#include <string>

#include "engine/ui/ui_events.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

class BoxCollider;
class Slider;

/// An option row with a slider. Only the player's changes are reported, once the slider is let go.
class SettingSlider : public WidgetBase {
public:
    using OnChangeSliderDelegate = std::function<void(float value)>;

    static Ref<SettingSlider> Create(Ref<Object> parent, const std::string& title, float initParam);

    void SetChangeCallback(OnChangeSliderDelegate callback) { _changeCallback = std::move(callback); }
    void SetSliderValue(float param);
    void SetSliderEnabled(bool flg, float param);
    void ForceUpdateSlider();

private:
    void CallbackDragSliderFinished();

    Ref<Slider> _uiSlider;
    Ref<BoxCollider> _sliderDirectionColider;
    OnChangeSliderDelegate _changeCallback;
};

/// Makes a slider tick while it is dragged.
class SettingSliderKnob : public Component, public UiEventListener {
public:
    void OnDrag(Vec2 delta) override;
    void OnDragEnd() override;
};

/// An option row with an ON and an OFF button. Only the player's changes are reported.
class SettingSwitch : public WidgetBase {
public:
    using OnChangeSwitchDelegate = std::function<void(bool isOn)>;

    static Ref<SettingSwitch> Create(Ref<Object> parent, const std::string& title, bool flg);

    void SetChangeCallback(OnChangeSwitchDelegate callback) { _changeCallback = std::move(callback); }
    void SetSwitchFlg(bool flg);

private:
    Ref<ButtonMotion> WireButton(std::string_view path, const char* chosenSprite, Action action,
                                 SoundEffectDefine sound);
    void CallbackOnButton();
    void CallbackOffButton();
    bool SetNowFlg(bool flg);
    void SetOnOffButton(bool flg);

    bool _nowFlg = false;
    Ref<ButtonMotion> _onButton;
    Ref<ButtonMotion> _offButton;
    OnChangeSwitchDelegate _changeCallback;
};

/// A switch of two buttons, of which only the one that flips it is shown. `choice` is its authored state.
class ChoiceButton : public Component {
public:
    void ChangeChoice(bool choice);

    void Read(const TemplateNode& node) override;
    void OnCreate() override;

private:
    bool _choice = false;
};

}  // namespace veltrune
