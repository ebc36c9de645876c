#pragma once

#include <vector>

#include "battle/ui/log/battle_log_value.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widget.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

class CardMasterValue;

/// A logged card as a flat face, or as its back when the player may not see it.
class BattleLogCard : public WidgetBase, public UiEventListener {
public:
    /// Null for an unknown card. With `noneIcon`, the change of soul is left out.
    static Ref<BattleLogCard> Create(Ref<Object> parent, const BattleLogTargetValue& card, bool noneIcon);

    void SetCallbackTouch(Action action) { _callbackTouch = std::move(action); }
    void OnClick() override { Call(_callbackTouch); }
    /// The mark of a changed soul fades out and back, over and over.
    void StartBlink();
    void StopBlink();

private:
    void ShowFace(const CardMasterValue& row);
    void ShowSoul(int loggedSoul, int baseSoul);
    void ShowChange(const BattleLogTargetValue& card);

    Action _callbackTouch;
    std::vector<Ref<Widget>> _blinkSprites;
    RoutineHandle _blinkEnumerator;
};

/// One logged card, enlarged. A touch closes it.
class BattleLogCardFocus : public PopupBase {
public:
    /// The caller opens it.
    static Ref<BattleLogCardFocus> Create(Ref<Object> parent, const BattleLogTargetValue& card);

protected:
    std::string GetPopupPanelName() const override { return "Card"; }
};

}  // namespace veltrune
