#include "scenes/home/others/environment_setting_ui.h"

#include "data/option_data.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "framework/widget/setting_widgets.h"

namespace veltrune {
namespace {

constexpr float kRowHeight = 96;

OptionData& Options() { return OptionData::Instance(); }

}  // namespace

void EnvironmentSettingUI::Setup(Action onBack) {
    Init(std::vector<std::string>{"Base"}, 1);
    _scrollView = GetChildren<ScrollView>("Base/ScrollView");
    CreateRows();
    SetSettingContents();
    _scrollView->ResetPosition();

    SetButtonMotionAndCallback("Base/ScrollView/ResetButton", Bind(&EnvironmentSettingUI::CallbackReset));
    const Action leave = Bind([this, onBack] {
        Options().SaveOptionAndSetting();
        PageClose(onBack);
    });
    SetButtonMotionAndCallback(_backButton, leave, SoundEffectDefine::kNegativeTouch);
}

void EnvironmentSettingUI::CreateRows() {
    const SceneObject list = _scrollView->GetObject();
    float y = 0;
    const auto place = [&](SceneObject part, float height, float gap) {
        part.SetLocalPosition(0, y - gap - height / 2);
        y -= gap + height;
    };
    const auto separator = [&](const char* name) {
        const SceneObject line = list.GetChildren(name);
        place(line, line.GetHeight(), kSmallSpace);
    };
    const auto row = [&](auto control, const char* name, float gap, auto onChange) {
        control->GetObject().SetName(name);
        control->SetChangeCallback(onChange);
        place(control->GetObject(), kRowHeight, gap);
        return control;
    };

    _soundSwitch = row(SettingSwitch::Create(list, "サウンド設定", true), "IsSound", 0, Bind([this](bool flg) {
                           Options().SetSound(flg);
                           SetEnabledSoundSliders(flg);
                       }));
    _bgmSlider = row(SettingSlider::Create(list, "BGM", 0), "BGMSlider", kUsualSpace,
                     [](float volume) { Options().SetBGMVolume(volume); });
    _seSlider = row(SettingSlider::Create(list, "SE", 0), "SESlider", kUsualSpace, [](float volume) {
        Options().SetSEVolume(volume);
        SoundManager::SoundEffectPlay(SoundEffectDefine::kTurnEndTouch);
    });
    _voiceSlider = row(SettingSlider::Create(list, "ボイス", 0), "VoiceSlider", kUsualSpace, [](float volume) {
        Options().SetVoiceVolume(volume);
        SoundManager::VoicePlay("title", "10001");
    });
    separator("Line1");
    _emotionSwitch = row(SettingSwitch::Create(list, "対戦相手からの\nエモーション", true), "EnemyEmotion", kSmallSpace,
                         [](bool flg) { Options().SetEnemyEmotion(flg); });
    _turnEndSwitch = row(SettingSwitch::Create(list, "ターン終了確認", true), "TurnEnd", kUsualSpace,
                         [](bool flg) { Options().SetTurnEnd(flg); });
    separator("Line2");
    _pushSwitch = row(SettingSwitch::Create(list, "プッシュ通知", true), "Push", kSmallSpace,
                      [](bool flg) { Options().SetPush(flg); });
    separator("Line4");
    place(list.GetChildren("ResetButton"), kRowHeight, kUsualSpace);
}

void EnvironmentSettingUI::SetSettingContents() {
    _soundSwitch->SetSwitchFlg(Options().IsSound());
    SetEnabledSoundSliders(Options().IsSound());
    _emotionSwitch->SetSwitchFlg(Options().IsEnemyEmotion());
    _turnEndSwitch->SetSwitchFlg(Options().IsTurnEnd());
    _pushSwitch->SetSwitchFlg(Options().IsPush());
}

void EnvironmentSettingUI::SetEnabledSoundSliders(bool flg) {
    _bgmSlider->SetSliderEnabled(flg, flg ? Options().GetBGMVolume() : 0);
    _seSlider->SetSliderEnabled(flg, flg ? Options().GetSEVolume() : 0);
    _voiceSlider->SetSliderEnabled(flg, flg ? Options().GetVoiceVolume() : 0);
}

void EnvironmentSettingUI::CallbackReset() {
    Options().CreateDefaultOptionData(true);
    SetSettingContents();
    _scrollView->ResetPosition();
}

VELTRUNE_COMPONENT(EnvironmentSettingUI);

}  // namespace veltrune
