/*
 * Provides the rows and switches of the options screen: a slider, its ticking knob, an ON/OFF pair
 * and a two-button toggle. The rows are built by a static Create that fills in the template and
 * wires its events; the owner adds its change callback afterwards. Setters called by code change
 * the display without reporting, while player input goes through separate handlers that do report.
 */
#include "framework/widget/setting_widgets.h"

#include "engine/base/log.h"
#include "engine/scene/collider.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/progress_bar.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/widget_utils.h"
#include "sound/sound_manager.h"

namespace veltrune {

// SettingSlider

Ref<SettingSlider> SettingSlider::Create(Ref<Object> parent, const std::string& title, float initParam) {
    const auto row = WidgetManager::CreateTemplate<SettingSlider>("UI/Scenes/HomeScene/Others/SettingSlider", parent);
    row->ReplaceTextString("Title/Label", title);
    row->_uiSlider = row->GetChildren<Slider>("Slider");
    // The owner cannot have set a change callback yet, so the starting value is not reported.
    row->SetSliderValue(initParam);
    row->_uiSlider->onDragFinished.Add(row->Bind(&SettingSlider::CallbackDragSliderFinished));
    row->_sliderDirectionColider = row->GetChildren<BoxCollider>("Slider/Direction");
    return row;
}

void SettingSlider::SetSliderValue(float param) { _uiSlider->SetValue(param); }

void SettingSlider::SetSliderEnabled(bool flg, float param) {
    // Switches the collider of "Slider/Direction" alone; the value is set in either case.
    _sliderDirectionColider->SetEnabled(flg);
    SetSliderValue(param);
}

void SettingSlider::ForceUpdateSlider() { _uiSlider->ForceUpdate(); }

void SettingSlider::CallbackDragSliderFinished() { Call(_changeCallback, _uiSlider->Value()); }

void SettingSliderKnob::OnDrag(Vec2) {
    // A drag calls this again and again. Waiting until no sound effect plays makes the ticks
    // follow one another instead of piling up, though any other effect holds them back too.
    if (!SoundManager::IsPlay(SoundKind::kSE)) SoundManager::SoundEffectPlay(SoundEffectDefine::kSliderMove);
}

// Stops the whole kind of sound, not just the tick.
void SettingSliderKnob::OnDragEnd() { SoundManager::Stop(SoundKind::kSE); }

// SettingSwitch

Ref<SettingSwitch> SettingSwitch::Create(Ref<Object> parent, const std::string& title, bool flg) {
    const auto row = WidgetManager::CreateTemplate<SettingSwitch>("UI/Scenes/HomeScene/Others/SettingSwitch", parent);
    row->ReplaceTextString("Title/Label", title);
    row->_onButton = row->WireButton("ONButton", "Button01G", row->Bind(&SettingSwitch::CallbackOnButton),
                                     SoundEffectDefine::kPositiveTouch);
    row->_offButton = row->WireButton("OFFButton", "Button01", row->Bind(&SettingSwitch::CallbackOffButton),
                                      SoundEffectDefine::kNegativeTouch);
    // Needs both buttons wired, as it enables one and disables the other.
    row->SetSwitchFlg(flg);
    return row;
}

// The chosen side is the disabled one, so it is the disabled look that has the colour.
Ref<ButtonMotion> SettingSwitch::WireButton(std::string_view path, const char* chosenSprite, Action action,
                                            SoundEffectDefine sound) {
    const Ref<ButtonMotion> button = GetChildren<ButtonMotion>(path);
    button->SetNormalSpriteName("Button01Gray");
    button->SetDisabledSpriteName(chosenSprite);
    SetButtonCallback(path, std::move(action), sound);
    return button;
}

void SettingSwitch::SetSwitchFlg(bool flg) {
    _nowFlg = flg;
    SetOnOffButton(flg);
}

void SettingSwitch::CallbackOnButton() {
    // Draws from the field rather than from true, because the callback has run by now and may have
    // called SetSwitchFlg. If it set the switch back to false, OFF is what gets drawn.
    if (SetNowFlg(true)) SetOnOffButton(_nowFlg);
}

void SettingSwitch::CallbackOffButton() {
    if (SetNowFlg(false)) SetOnOffButton(_nowFlg);
}

bool SettingSwitch::SetNowFlg(bool flg) {
    // The exchange yields the old state: ON pressed while already on compares true with true and
    // ends without a report. The new state is stored before the callback runs.
    if (std::exchange(_nowFlg, flg) == flg) return false;
    Call(_changeCallback, flg);
    return true;
}

void SettingSwitch::SetOnOffButton(bool flg) {
    // With the switch on, ON is disabled and shows its colour, while OFF is enabled, grey and
    // ready to be pressed.
    _onButton->SetEnabled(!flg);
    _offButton->SetEnabled(flg);
}

// ChoiceButton

void ChoiceButton::Read(const TemplateNode& node) { node.Read("choice", _choice); }

void ChoiceButton::OnCreate() {
    GetObject().At<ButtonMotion>("OnButton").SetOnPressCallback([this] {
        Log::Info("ON Button");
        ChangeChoice(true);
    });
    GetObject().At<ButtonMotion>("OffButton").SetOnPressCallback([this] {
        Log::Info("OFF Button");
        ChangeChoice(false);
    });
    // Brings the children in line with the authored state, so Read has to come before this.
    ChangeChoice(_choice);
}

void ChoiceButton::ChangeChoice(bool choice) {
    _choice = choice;
    // When on, the OFF pair is visible, and pressing it leads back here with false, which swaps
    // the pairs.
    for (const char* name : {"OffMask", "OffButton"}) GetObject().At(name).SetActive(choice);
    for (const char* name : {"OnMask", "OnButton"}) GetObject().At(name).SetActive(!choice);
}

VELTRUNE_COMPONENT(SettingSlider);
VELTRUNE_COMPONENT(SettingSliderKnob);
VELTRUNE_COMPONENT(SettingSwitch);
VELTRUNE_COMPONENT(ChoiceButton);

}  // namespace veltrune
