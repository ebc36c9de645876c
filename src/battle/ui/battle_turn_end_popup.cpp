/*
 * Leads each way of answering through Choose, which records the answer and closes the popup; the
 * close-end callback then runs the matching action. The actions are read only at that moment, so
 * they can be set after Create.
 */
#include "battle/ui/battle_turn_end_popup.h"

#include "framework/framework.h"

namespace veltrune {

Ref<BattleTurnEndPopup> BattleTurnEndPopup::Create() {
    return WidgetManager::CreateTemplate<BattleTurnEndPopup>("UI/Scenes/BattleScene/TurnEndPopup");
}

Ref<BattleTurnEndPopup> BattleTurnEndPopup::FindOpened() {
    return UIRootManager::Root()->Find<BattleTurnEndPopup>(kObjectName);
}

void BattleTurnEndPopup::ForceClose() {
    const Ref<BattleTurnEndPopup> popup = FindOpened();
    if (!popup) return;
    // Overrules a Yes that is still closing, which would end the next turn too.
    popup->_confirmYes = false;
    popup->Choose(false);
}

bool BattleTurnEndPopup::Init() {
    if (!PopupBase::Init()) return false;
    SetButtonMotionAndCallback("Popup/YesButton", [this] { Choose(true); });
    SetButtonMotionAndCallback("Popup/NoButton", [this] { Choose(false); });
    // The back key counts as No.
    SetBackKeyCallback(Bind(&BattleTurnEndPopup::Choose, false));
    SetCloseEndCallback([this] { Call(_confirmYes ? _yesCallback : _noCallback); });
    return true;
}

void BattleTurnEndPopup::Choose(bool isYes) {
    // Once the popup is closing, further presses are ignored and cannot change the recorded
    // answer.
    if (!IsOpen()) return;
    _confirmYes = isYes;
    Close();
}

VELTRUNE_COMPONENT(BattleTurnEndPopup);

}  // namespace veltrune
