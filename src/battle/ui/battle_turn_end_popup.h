#pragma once

#include "framework/popup/popup_base.h"

namespace veltrune {

/// Asks before a turn is ended with cards that could still be played.
class BattleTurnEndPopup : public PopupBase {
public:
    static constexpr char kObjectName[] = "TurnEndPopup";

    static Ref<BattleTurnEndPopup> Create();
    static bool IsOpened() { return FindOpened(); }
    /// Answers an open popup with No.
    static void ForceClose();

    /// These run once the popup has closed.
    void SetYesCallback(Action action) { _yesCallback = std::move(action); }
    void SetNoCallback(Action action) { _noCallback = std::move(action); }

protected:
    bool Init() override;

private:
    static Ref<BattleTurnEndPopup> FindOpened();
    void Choose(bool isYes);

    bool _confirmYes = false;
    Action _yesCallback;
    Action _noCallback;
};

}  // namespace veltrune
