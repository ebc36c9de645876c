/*
 * Runs the confirmation shared by creating and selling a card. Setup fills in the labels and opens
 * the popup; the consent button locks it and calls the subclass's SendRequest; the reply comes
 * back through CardCreate or CardSell and ends in OnTraded. The flag _connected spans the time
 * from request to reply, and while it is set neither a second press nor Close has any effect.
 */
#include "scenes/cards/detail/card_trade_popups.h"

#include "data/master/card_master.h"
#include "data/user/user_card.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

CardMasterValue::Ptr CardRow(uint32_t cardId) { return CardMaster::Instance().GetValueFromPrimaryKey(cardId); }

}  // namespace

void CardTradePopup::Setup(uint32_t cardId, const std::string& consentButton, const std::string& amount) {
    _cardId = cardId;
    ReplaceTextString("Popup/NameLabel", "【" + CardRow(cardId)->_name + "】");
    ReplaceTextString("Popup/EtherFrame/NumLabel", amount);
    SetButtonMotionAndCallback("Popup/CancelButton", [this] { Close(); });
    SetButtonMotionAndCallback(consentButton, [this, consentButton] {
        if (!IsOpen() || _connected) return;
        _connected = true;
        SetButtonEnabled(consentButton, false);
        SceneBase::GetInstance()->SetIsTouchActive(true, false);
        SendRequest();
    });
    Open();
}

void CardTradePopup::Close() {
    if (_connected) return;
    SceneBase::GetInstance()->SetIsTouchActive(true);
    PopupBase::Close();
}

void CardTradePopup::OnTraded() {
    // The callback has to be in place and the flag cleared before Close(), which returns at once
    // while _connected is set.
    SetCloseEndCallback(_tradedCallback);
    _connected = false;
    Close();
}

Ref<CardCreatePopup> CardCreatePopup::Create(uint32_t cardId) {
    const auto popup =
        WidgetManager::CreateTemplate<CardCreatePopup>("UI/Scenes/CardListScene/CardDetail/CardCreatePopup");
    popup->Setup(cardId, "Popup/CreateButton", "-" + Grouped(CardRow(cardId)->_createPoint));
    return popup;
}

void CardCreatePopup::SendRequest() {
    // The reply tests its Ref to the popup before using it.
    CardRow(_cardId)->CreateConfRequest([self = Ref<CardCreatePopup>(this)](uint32_t cardId) {
        if (self) self->CardCreate(cardId);
        return true;
    });
}

bool CardCreatePopup::CardCreate(uint32_t) {
    OnTraded();
    return true;
}

Ref<CardSellPopup> CardSellPopup::Create(uint32_t cardId) {
    const auto popup = WidgetManager::CreateTemplate<CardSellPopup>("UI/Scenes/CardListScene/CardDetail/CardSellPopup");
    popup->Setup(cardId, "Popup/SellButton", "+" + Grouped(CardRow(cardId)->_sellPoint));
    return popup;
}

void CardSellPopup::SendRequest() {
    // Selling goes through the player's own row of the card, while creating goes through the
    // master row.
    UserCard::Instance().GetValueFromPrimaryKey(_cardId)->SellConfRequest(
        Bind([this](uint32_t cardId) { CardSell(cardId); }));
}

bool CardSellPopup::CardSell(uint32_t) {
    OnTraded();
    return true;
}

VELTRUNE_COMPONENT(CardCreatePopup);
VELTRUNE_COMPONENT(CardSellPopup);

}  // namespace veltrune
