#pragma once

#include <functional>

#include "online/versus_manager.h"
#include "scenes/startup/chained_popup.h"

namespace veltrune {

// The popups are opened by their caller. Each is given the action that drops the saved battle and goes on with the
// start-up; one that closes without running it leaves the question for the next time.

/// Offers to resume the battle.
class BattleRestartCheckPopup : public ChainedPopup {
public:
    static Ref<BattleRestartCheckPopup> Create(Action cancelCallback);

private:
    void SetUpForComputer();
    void SetUpForOnline();
    void OnRestartChecked(BattleRestartState state);
    void Restart(const Action& removeMark);
    void OnRoomRefused(const Action& removeMark);

    Action _cancelCallback;
};

/// Tells that an online battle can no longer be resumed, and has the server settle the defeat.
class BattleForcedDefeatPopup : public PopupBase {
public:
    static Ref<BattleForcedDefeatPopup> Create(Action cancelCallback);

private:
    void Settle();

    Action _cancelCallback;
    bool _isSettling = false;
};

/// Tells that an online battle was void.
class NogamePopup : public PopupBase {
public:
    /// With `isBackKeyTaking` the back key runs `callback` too, for a screen that cannot stay once it is closed.
    static Ref<NogamePopup> Create(Action callback, bool isBackKeyTaking = false);
};

/// Asks the server, under the loading mark, what has become of the online battle.
void CheckRestart(std::function<void(BattleRestartState)> callback);
void OpenInterruptedBattlePopup(BattleRestartState state, Action noRestart);

}  // namespace veltrune
