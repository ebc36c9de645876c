/*
 * Builds a popup with two ways on, each of which closes it before running the caller's action,
 * while the plain close button runs neither.
 */
#include "scenes/startup/unknown_device_popup.h"

#include "framework/framework.h"

namespace veltrune {

Ref<UnknownDevicePopup> UnknownDevicePopup::Create(Action startAnew, Action transfer) {
    const auto popup = WidgetManager::CreateTemplate<UnknownDevicePopup>("UI/Scenes/TitleScene/UnknownDevicePopup");
    popup->SetButtonMotionAndCallback("Popup/NewButton", [popup, startAnew] { popup->CloseThen(startAnew); });
    popup->SetButtonMotionAndCallback("Popup/TransferButton", [popup, transfer] { popup->CloseThen(transfer); });
    popup->SetCloseButton();
    return popup;
}

VELTRUNE_COMPONENT(UnknownDevicePopup);

}  // namespace veltrune
