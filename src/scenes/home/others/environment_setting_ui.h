#pragma once

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

class ScrollView;
class SettingSlider;
class SettingSwitch;

/// The options. A change takes effect at once, and is written when the page is left.
class EnvironmentSettingUI : public HomeSceneMovementBase {
public:
    /// The gaps above a row, and on both sides of a separator.
    static constexpr float kUsualSpace = 80;
    static constexpr float kSmallSpace = 50;

    void Setup(Action onBack);

private:
    void CreateRows();
    void SetSettingContents();
    void SetEnabledSoundSliders(bool flg);

    void CallbackSetSoundFlg(bool flg);
    void CallbackSetBGMVolume(float volume);
    void CallbackSetSEVolume(float volume);
    void CallbackSetVoiceVolume(float volume);
    void CallbackSetEnemyEmotion(bool flg);
    void CallbackSetTurnEnd(bool flg);
    void CallbackSetPush(bool flg);
    void CallbackReset();

    Ref<ScrollView> _scrollView;
    Ref<SettingSwitch> _soundSwitch;
    Ref<SettingSlider> _bgmSlider;
    Ref<SettingSlider> _seSlider;
    Ref<SettingSlider> _voiceSlider;
    Ref<SettingSwitch> _emotionSwitch;
    Ref<SettingSwitch> _turnEndSwitch;
    Ref<SettingSwitch> _pushSwitch;
    SceneObject _resetButton;
};

}  // namespace veltrune
