/*
 * Builds a scrolling options page in code and ties its controls to the option store. Setup creates
 * the rows, copies the stored values into them and wires the back button. From then on a changed
 * control writes straight to the store, and the back button saves it. The sound switch also
 * governs the three volume sliders, which are handed 0 while it is off. A reset goes through the
 * store first and then refills the same controls.
 */
#include "scenes/home/others/environment_setting_ui.h"

#include "data/option_data.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "framework/widget/setting_widgets.h"

namespace veltrune {
namespace {

constexpr float kRowHeight = 96;
constexpr float kRowX = -20;

OptionData& Options() { return OptionData::Instance(); }

}  // namespace

void EnvironmentSettingUI::Setup(Action onBack) {
    Init(std::vector<std::string>{"Base"}, 1);
    _scrollView = GetChildren<ScrollView>("Base/ScrollView");
    // The controls must exist before SetSettingContents, which dereferences them. The scroll
    // position is reset last, once the list has its content.
    CreateRows();
    SetSettingContents();
    _scrollView->ResetPosition();

    const Action leave = Bind([this, onBack] {
        // Saving comes before PageClose, so the options are written before onBack can run.
        Options().SaveOptionAndSetting();
        PageClose(onBack);
    });
    SetButtonMotionAndCallback(_backButton, leave, SoundEffectDefine::kNegativeTouch);
}

void EnvironmentSettingUI::CreateRows() {
    const SceneObject list = _scrollView->GetObject();
    // The lower edge of the part placed last. It falls below zero as the list grows downwards.
    float y = 0;
    // Rows stand a little left of the separators, clear of the scroll bar.
    const auto place = [&](SceneObject part, float height, float gap, float x) {
        // Parts are placed by their centre. The first row has no gap and a height of 96, so it
        // sits at -48 and leaves y at -96. The next, with a gap of 80, sits at -96 - 80 - 48 =
        // -224 and leaves y at -272.
        part.SetLocalPosition(x, y - gap - height / 2);
        y -= gap + height;
    };
    const auto separator = [&](const char* name) {
        const SceneObject line = list.GetChildren(name);
        place(line, line.GetHeight(), kSmallSpace, 0);
    };
    // Takes and returns the control by its own type, so one helper serves both switches, whose
    // callbacks take a bool, and sliders, whose callbacks take a float.
    const auto row = [&](auto control, const char* name, float gap, auto onChange) {
        control->GetObject().SetName(name);
        control->SetChangeCallback(Bind(onChange));
        place(control->GetObject(), kRowHeight, gap, kRowX);
        return control;
    };

    _soundSwitch = row(SettingSwitch::Create(list, "サウンド設定", true), "IsSound", 0,
                       &EnvironmentSettingUI::CallbackSetSoundFlg);
    _bgmSlider = row(SettingSlider::Create(list, "BGM", 0), "BGMSlider", kUsualSpace,
                     &EnvironmentSettingUI::CallbackSetBGMVolume);
    _seSlider =
        row(SettingSlider::Create(list, "SE", 0), "SESlider", kUsualSpace, &EnvironmentSettingUI::CallbackSetSEVolume);
    _voiceSlider = row(SettingSlider::Create(list, "ボイス", 0), "VoiceSlider", kUsualSpace,
                       &EnvironmentSettingUI::CallbackSetVoiceVolume);
    separator("Line1");
    _emotionSwitch = row(SettingSwitch::Create(list, "対戦相手からの\nエモーション", true), "EnemyEmotion", kSmallSpace,
                         &EnvironmentSettingUI::CallbackSetEnemyEmotion);
    _turnEndSwitch = row(SettingSwitch::Create(list, "ターン終了確認", true), "TurnEnd", kUsualSpace,
                         &EnvironmentSettingUI::CallbackSetTurnEnd);
    separator("Line2");
    _pushSwitch = row(SettingSwitch::Create(list, "プッシュ通知", true), "Push", kSmallSpace,
                      &EnvironmentSettingUI::CallbackSetPush);
    separator("Line4");
    _resetButton = list.GetChildren("ResetButton");
    place(_resetButton, kRowHeight, kUsualSpace, kRowX);
    SetButtonMotionAndCallback(_resetButton, Bind(&EnvironmentSettingUI::CallbackReset));
}

void EnvironmentSettingUI::SetSettingContents() {
    _soundSwitch->SetSwitchFlg(Options().IsSound());
    // Also loads the three volumes, so the sliders need no lines of their own here.
    SetEnabledSoundSliders(Options().IsSound());
    _emotionSwitch->SetSwitchFlg(Options().IsEnemyEmotion());
    _turnEndSwitch->SetSwitchFlg(Options().IsTurnEnd());
    _pushSwitch->SetSwitchFlg(Options().IsPush());
}

void EnvironmentSettingUI::SetEnabledSoundSliders(bool flg) {
    // The 0 goes to the slider alone. The stored volume is not written here and is read again when
    // sound is switched back on.
    _bgmSlider->SetSliderEnabled(flg, flg ? Options().GetBGMVolume() : 0);
    _seSlider->SetSliderEnabled(flg, flg ? Options().GetSEVolume() : 0);
    _voiceSlider->SetSliderEnabled(flg, flg ? Options().GetVoiceVolume() : 0);
}

void EnvironmentSettingUI::CallbackSetSoundFlg(bool flg) {
    Options().SetSound(flg);
    SetEnabledSoundSliders(flg);
}

void EnvironmentSettingUI::CallbackSetBGMVolume(float volume) { Options().SetBGMVolume(volume); }

void EnvironmentSettingUI::CallbackSetSEVolume(float volume) {
    Options().SetSEVolume(volume);
    // The new volume is in the store before this sample starts, which lets the player judge the
    // setting by ear.
    SoundManager::SoundEffectPlay(SoundEffectDefine::kTurnEndTouch, false);
}

void EnvironmentSettingUI::CallbackSetVoiceVolume(float volume) {
    Options().SetVoiceVolume(volume);
    SoundManager::VoicePlay("title", "10001", false);
}

void EnvironmentSettingUI::CallbackSetEnemyEmotion(bool flg) { Options().SetEnemyEmotion(flg); }

void EnvironmentSettingUI::CallbackSetTurnEnd(bool flg) { Options().SetTurnEnd(flg); }

void EnvironmentSettingUI::CallbackSetPush(bool flg) { Options().SetPush(flg); }

void EnvironmentSettingUI::CallbackReset() {
    Options().CreateDefaultOptionData(true);
    // The controls are filled from the store, so this must follow the reset of the data.
    SetSettingContents();
    _scrollView->ResetPosition();
}

VELTRUNE_COMPONENT(EnvironmentSettingUI);

}  // namespace veltrune
