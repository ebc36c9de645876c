#pragma once

#include "battle/ui/battle_emotion.h"
#include "framework/widget/widget_base.h"
#include "shared/player_camp.h"

namespace veltrune {

class OptionData;

/// The flat overlay of the battle: emote buttons, counters, the option and log buttons, and the mask behind a choice of
/// target. It decides nothing about the battle.
class Battle2DUI : public WidgetBase {
public:
    static Ref<Battle2DUI> Create();

    void SetOptionButtonCallback(Action action) { _optionButtonCallback = std::move(action); }
    void SetBattleLogButtonCallback(Action action) { _battleLogButtonCallback = std::move(action); }
    /// Whether those two buttons react.
    bool ButtonEnabled() const { return _buttonEnabled; }
    void SetButtonEnabled(bool enabled) { _buttonEnabled = enabled; }

    // The fan of emote buttons, which only the local side has
    void SetTalkButtonCallback(std::function<void(EmotionKind)> action) { _talkButtonCallback = std::move(action); }
    void SetEnableTalk(bool enable) { _canPressTalk = enable; }
    /// `closeCallback` also runs, a moment later, when the fan may not open.
    void OpenTalk(PlayerCamp camp, Action closeCallback);
    void CloseTalk(PlayerCamp camp);
    /// The switch that mutes the opponent's emotes.
    void ShowOpponentTalkConfigView(OptionData& options, Action onHide);

    void SetDeckNumber(PlayerCamp camp);
    /// Shows for a while how many cards a deck has left.
    void OpenDeckNumber(PlayerCamp camp);
    void UpdatePlacedTrapCount(int16_t count);
    /// `prompt`: what the player is to choose while the mask is up; none when empty.
    void MaskEnabled(bool enable, const std::string& prompt = {});

protected:
    bool Init() override;

private:
    void PressTalk(EmotionKind kind);
    void PressMenu(const Action& action) const;
    SceneObject DeckCounter(PlayerCamp camp) const;
    Routine ShowDeckCounter(SceneObject counter);

    Action _talkCloseCallback;
    std::function<void(EmotionKind)> _talkButtonCallback;
    Action _optionButtonCallback;
    Action _battleLogButtonCallback;
    bool _canPressTalk = true;
    bool _isTalkOpen = false;
    bool _buttonEnabled = true;
};

}  // namespace veltrune
