#pragma once

#include <array>
#include "framework/popup/popup_base.h"
#include "shared/player_camp.h"

namespace veltrune {

class SettingSlider;

/// The menu of a battle. It shows one of three panels at a time: both players, the settings, or the question whether
/// to retire.
class BattleOptionPopup : public PopupBase {
public:
    enum class State { kNone = 0, kOption = 1, kSetting = 2, kRetire = 3 };

    static Ref<BattleOptionPopup> Create(State state);

    void SetRetireCallback(Action action);
    /// Goes back to the first panel, and from there closes.
    void Close() override;
    /// Closes whatever is going on. `callback` replaces the close-end action.
    void ForceClose(Action callback);

protected:
    std::string GetPopupPanelName() const override;
    void CallbackOpen() override;
    void CallbackClose() override;

private:
    void Setup(State state);
    void SetUserData(PlayerCamp camp);
    void SetUpSettings(bool isWatcher);
    void ShowVolumes();
    void ClosePanel(State nextState);

    State _state = State::kNone;
    /// The panel that opens when the present one has closed.
    State _nextState = State::kNone;
    std::array<Ref<SettingSlider>, 3> _sliders;
    bool _panelProcessing = false;
};

}  // namespace veltrune
