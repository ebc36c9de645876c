/*
 * Works out what a prebuilt deck costs this player, asks before buying it, and leads on to making
 * the deck. DeckOffer joins the shop's row with the player's purchase count, and the popups take
 * prices, texture and ids from it. The reply to a confirmed purchase updates the user data first,
 * then the shop page through a callback. Once the buying popup has closed, the end popup opens,
 * after the notice of excess rewards if there is one. From there the deck can be made from its
 * code, which ends in a popup for success or for a lack of slots.
 */
#include "scenes/shop/deck_buy_popups.h"

#include "data/master/deck_master.h"
#include "data/master/shop_masters.h"
#include "data/user/user_card.h"
#include "data/user/user_deck.h"
#include "data/user/user_goods.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "net/track_event.h"
#include "scenes/cards/reward/items_excess_popup.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

namespace {

// The first-purchase price stands out in yellow.
std::string MoneyText(const DeckOffer& offer, BuyKind kind, std::string_view pattern) {
    // An unset `left` compares less than any number, so a deck without a limit gets no line here,
    // and neither does one with 0 left.
    const std::string limit = offer.left > 0 ? fmt::format("あと{}回購入できます。\n", *offer.left) : "";
    const std::string initial = offer.isSale ? "[c][ffff00]初回購入特価[-][/c]\n" : "";
    // The free text is complete in itself and ignores `pattern`.
    if (kind == BuyKind::kFree) return limit + initial + (offer.isSale ? "\n[c][ffff00]無料[-][/c]" : "\n無料");
    const std::string price = std::to_string(offer.Price(kind));
    return FillMoneyText(ReplaceAll(ReplaceAll(pattern, "<##LIMITED##>", limit), "<##INITIAL_PRICE##>", initial), kind,
                         offer.isSale ? "[c][ffff00]" + price + "[-][/c]" : price);
}

void ShowDeck(const PopupBase& popup, const DeckOffer& offer) {
    popup.ReplaceTextPlaceholder("Popup/MessageLabel", "<##ITEM_NAME##>", offer.row->_name);
    popup.ReplaceTexture("Popup/Deck", offer.Texture());
}

void OpenSlotEmptyNotice(const std::string& code) {
    CommonPopup::Create(
        "デッキの空き枠がない為\n作成できませんでした。\n\n\n空き枠を作成した後以下のコードを\n使用してデッキ作成してく"
        "ださい。\n\n[" +
        code + "]")
        ->Open();
}

}  // namespace

DeckOffer::DeckOffer(uint32_t itemId) : row(DeckShopMaster::Instance().GetValueFromPrimaryKey(itemId)) {
    const auto bought = UserDeckShop::Instance().TryGetValue(itemId);
    const int count = bought ? static_cast<int>(bought->_count) : 0;
    const auto initial = InitialPriceMaster::Instance().TryGetValue(row->_priceId);
    // Needs no earlier purchase, a price id in the row and a master row for that id. A single
    // purchase is enough to bring the normal prices back.
    isSale = count == 0 && row->_priceId != 0 && initial;
    realMoney = isSale ? initial->_realMoney : row->_realMoney;
    gameMoney = isSale ? initial->_gameMoney : row->_gameMoney;
    // Unset means unlimited, 0 means sold out. A limit of 3 with 1 bought leaves 2; a limit of 3
    // with 5 bought gives 0 rather than -2.
    if (row->_limited != 0) left = std::max(static_cast<int>(row->_limited) - count, 0);
}

std::string DeckOffer::Texture() const { return fmt::format("Image/Shop/Deck/{}", row->_deckId); }

Ref<DeckBuyPopup> DeckBuyPopup::Create(uint32_t itemId, BuyKind kind) {
    const auto popup = CreateShopView<DeckBuyPopup>("DeckBuyPopup");
    const DeckOffer offer(itemId);
    ShowDeck(*popup, offer);
    const auto money = popup->GetChildren<Label>("Popup/MoneyViewLabel");
    // The label's own text is the pattern with the placeholders, so it has to be read before it is
    // overwritten.
    money->SetText(MoneyText(offer, kind, money->Text()));
    popup->SetButtonMotionAndCallback("Popup/BuyButton", popup->Bind(&DeckBuyPopup::ConfRequest, itemId, kind));
    popup->SetCloseButton();
    return popup;
}

void DeckBuyPopup::ConfRequest(uint32_t itemId, BuyKind kind) {
    // The open check comes first, so that a tap on a popup that is not open does not use up the
    // one request `_isSent` allows. A second tap finds the flag set and sends nothing.
    if (!IsOpen() || std::exchange(_isSent, true)) return;
    PostPurchase("/shop/deck/conf.php", {{"item_id", itemId}, {"kind", static_cast<int>(kind)}},
                 [self = Ref<DeckBuyPopup>(this), itemId, kind](const Json& reply) {
                     if (self) self->Receive(itemId, kind, reply);
                 });
}

// `deck_shop` must be in the reply, while cards, sleeves and mats are optional. All of it is
// stored before `_confRequestCallback` runs, because the shop page then rebuilds its cells and
// every DeckOffer reads the purchase count anew.
void DeckBuyPopup::Receive(uint32_t itemId, BuyKind kind, const Json& reply) {
    const Json& goods = reply.at("buy_data");
    UserDeckShop::Instance().SetValue(goods.at("deck_shop"));
    if (goods.contains("card")) UserCard::Instance().SetValue(goods.at("card"));
    if (goods.contains("sleeve")) UserSleeve::Instance().SetValue(goods.at("sleeve"));
    if (goods.contains("mat")) UserMat::Instance().SetValue(goods.at("mat"));
    TrackEvent::TrackEventSend(fmt::format("shop_deck_id{}", itemId), 1);
    ApplyPayment(kind, reply);
    Call(_confRequestCallback);
    // Runs once this popup has closed, so it holds copies of what it needs instead of the popup.
    // Without `reward_over` in the reply the value is null and the end popup opens directly.
    SetCloseEndCallback([itemId, itemExceed = reply.value("reward_over", Json()), leave = _pageCloseCallback] {
        const Action showEnd = [itemId, leave] {
            const auto end = DeckBuyEndPopup::Create(itemId);
            end->SetCloseCallback(leave);
            end->Open();
        };
        if (itemExceed.is_null()) return showEnd();
        ItemsExcessPopup::Create(itemExceed, showEnd, false);
    });
    Close();
}

Ref<DeckBuyEndPopup> DeckBuyEndPopup::Create(uint32_t itemId) {
    const auto popup = CreateShopView<DeckBuyEndPopup>("DeckBuyEndPopup");
    const DeckOffer offer(itemId);
    ShowDeck(*popup, offer);
    popup->_hasSetItems = !ParseIds(offer.row->_sleeveIds).empty() || !ParseIds(offer.row->_matIds).empty();
    const std::string code = DeckMaster::Instance().GetValueFromPrimaryKey(offer.row->_deckId)->_deckCode;
    popup->SetButtonMotionAndCallback("Popup/CreateButton", popup->Bind(&DeckBuyEndPopup::ConfRequest, code), false);
    // Button, back key and mask share one handler, so none of them gets past the checks in
    // PopupClose.
    const Action close = popup->Bind(&DeckBuyEndPopup::PopupClose);
    popup->SetButtonMotionAndCallback("Popup/CloseButton", close, SoundEffectDefine::kNegativeTouch);
    popup->SetBackKeyCallback(close);
    popup->SetOnClickMaskCallback(close);
    return popup;
}

void DeckBuyEndPopup::PopupClose() {
    // While the request to make the deck is under way, the popup stays until the reply closes it.
    if (_isSent || !IsOpen()) return;
    if (!_hasSetItems && !DeckShopMaster::Instance().IsShopOpen()) Call(_closeCallback);
    Close();
}

void DeckBuyEndPopup::ConfRequest(const std::string& code) {
    if (_isSent || !IsOpen()) return;
    if (std::cmp_greater_equal(UserDeck::Instance().GetDeckNumber(), SettingMax::kUserDeck)) {
        // Has to come before `_isSent` is set, or PopupClose would return at once and this popup
        // would stay open under the notice.
        PopupClose();
        return OpenSlotEmptyNotice(code);
    }
    _isSent = true;
    PostPurchase("/deck/create_from_code.php", {{"code", code}},
                 [self = Ref<DeckBuyEndPopup>(this), code](const Json& reply) {
                     // Deck number 0 means that no deck was made; `user_deck` is read only for
                     // another number.
                     const bool isMade = ReplyNumber(reply.at("deck_no")) != 0;
                     if (isMade) UserDeck::Instance().SetValue(reply.at("user_deck"));
                     if (isMade) {
                         DeckCreateEndPopup::Create()->Open();
                     } else {
                         DeckSlotEmptyPopup::Create(code)->Open();
                     }
                     // Close is called directly, since PopupClose does nothing while `_isSent` is
                     // true.
                     if (self) self->Close();
                 });
}

Ref<DeckCreateEndPopup> DeckCreateEndPopup::Create() {
    const auto popup = CreateShopView<DeckCreateEndPopup>("DeckCreateEndPopup");
    popup->SetCloseButton();
    popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return popup;
}

Ref<DeckSlotEmptyPopup> DeckSlotEmptyPopup::Create(const std::string& code) {
    const auto popup = CreateShopView<DeckSlotEmptyPopup>("DeckSlotEmptyPopup");
    popup->ReplaceTextPlaceholder("Popup/Label", "#CODE#", code);
    popup->SetCloseButton();
    popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return popup;
}

VELTRUNE_COMPONENT(DeckBuyPopup);
VELTRUNE_COMPONENT(DeckBuyEndPopup);
VELTRUNE_COMPONENT(DeckCreateEndPopup);
VELTRUNE_COMPONENT(DeckSlotEmptyPopup);

}  // namespace veltrune
