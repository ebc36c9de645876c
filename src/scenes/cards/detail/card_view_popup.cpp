#include "scenes/cards/detail/card_view_popup.h"

#include "framework/framework.h"

namespace veltrune {

Ref<CardViewPopup> CardViewPopup::Create(uint32_t cardID) {
    const auto popup = WidgetManager::CreateTemplate<CardViewPopup>("UI/Scenes/HomeScene/Shop/CardViewPopup");
    popup->ShowCard(CardMaster::Instance().GetValueFromPrimaryKey(cardID), {0, 80, -240}, 120);
    popup->SetCloseButton();
    return popup;
}

VELTRUNE_COMPONENT(CardViewPopup);

}  // namespace veltrune
