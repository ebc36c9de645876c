#pragma once

#include "framework/popup/popup_base.h"

namespace veltrune {

class SeasonRewardPopup;

/// The player's name, id, record, rank and class levels, opened from the header.
class ProfilePopup : public PopupBase {
public:
    /// The caller opens it.
    static Ref<ProfilePopup> Create();

    void SetNameChangeCallback(Action callback) { _nameChangeCallback = std::move(callback); }
    /// Closes the profile, or the season rewards that it has made way for.
    void AllClose(Action callback);

protected:
    bool Init() override;

private:
    void SetRankView();
    void SetClassProficiencyView();
    void OpenNameInput();
    void CopyPlayerId();
    void OpenSeasonRewards();
    void Reopen();

    Action _nameChangeCallback;
    Ref<SeasonRewardPopup> _seasonRewardPopup;
    /// False until what a button has started is over.
    bool _canTouch = true;
};

}  // namespace veltrune
