#include "scenes/shop/cosmetic_buy_popups.h"

#include "data/master/cosmetic_masters.h"
#include "data/user/user_card.h"
#include "data/user/user_class.h"
#include "data/user/user_goods.h"
#include "framework/framework.h"
#include "net/track_event.h"
#include "scenes/shop/cosmetic_popups.h"
#include "scenes/shop/item_set_confirm_popup.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

namespace {

using enum RewardCategory;

/// The key of a kind of goods in replies and events.
std::string WireName(RewardCategory category) {
    if (category == kCard) return "card";
    return category == kSkin ? "skin" : ToLower(CosmeticWord(category));
}

BaseData& OwnedTable(RewardCategory category) {
    if (category == kCard) return UserCard::Instance();
    if (category == kSleeve) return UserSleeve::Instance();
    if (category == kMat) return UserMat::Instance();
    return UserLeaderSkin::Instance();
}

void AddLog(ItemList& list, RewardCategory category, const Json& log) {
    for (const auto& [id, count] : log.items()) list[category][Parse<uint32_t>(id)] = ReplyNumber(count);
}

void ShowItem(const PopupBase& popup, const CosmeticItem& item) {
    popup.ReplaceTextPlaceholder("Popup/MessageLabel", "<##ITEM_NAME##>", item.name);
    const bool isPortrait = item.category == kSkin && !item.isSet;
    popup.GetChildren("Popup/Goods/Portrait").SetActive(isPortrait);
    popup.GetChildren("Popup/Goods/Picture").SetActive(!isPortrait);
    if (isPortrait) return ShowCutOut(popup, "Popup/Goods/Portrait", kSkin, item.ids.front(), "SelectButton");
    popup.ReplaceTexture("Popup/Goods/Picture",
                         item.category == kSkin ? item.SetTexture("Button") : item.LargeTexture());
}

/// Lists what came, if it was more than the item itself, and leaves a shop that is now empty.
void FinishPurchase(const CosmeticPurchase& purchase) {
    const Action leave = [purchase] {
        if (CosmeticItem::OpenItemIds(purchase.item.category).empty()) Call(purchase.pageCloseCallback);
    };
    if (purchase.received.empty()) return leave();
    const auto list = ItemSetConfirmPopup::Create(purchase.received);
    list->SetCloseEndCallback(leave);
    list->Open();
}

}  // namespace

Ref<CosmeticBuyPopup> CosmeticBuyPopup::Create(const CosmeticPurchase& purchase) {
    const CosmeticItem& item = purchase.item;
    const auto popup = CreateShopView<CosmeticBuyPopup>(CosmeticWord(item.category) + "BuyPopup");
    popup->_purchase = purchase;
    ShowItem(*popup, item);
    const auto money = popup->GetChildren<Label>("Popup/MoneyViewLabel");
    money->SetText(purchase.kind == BuyKind::kFree
                       ? "\n無料"
                       : FillMoneyText(money->Text(), purchase.kind, Grouped(item.Price(purchase.kind))));
    popup->GetChildren("Popup/SetCheckButton")
        .SetActive(item.isSet || (item.category == kSkin && !item.Contents().empty()));
    popup->SetButtonMotionAndCallback("Popup/SetCheckButton", popup->Bind(&CosmeticBuyPopup::CheckContents));
    popup->SetButtonMotionAndCallback("Popup/BuyButton", popup->Bind(&CosmeticBuyPopup::ConfRequest));
    popup->SetCloseButton();
    return popup;
}

void CosmeticBuyPopup::CheckContents() {
    SetCloseEndCallback([purchase = _purchase] {
        const auto contents = ItemSetConfirmPopup::CreateForCheck(purchase.item.Contents());
        contents->SetCloseEndCallback([purchase] { Create(purchase)->Open(); });
        contents->Open();
    });
    Close();
}

void CosmeticBuyPopup::ConfRequest() {
    if (!IsOpen() || std::exchange(_isSent, true)) return;
    const RewardCategory category = _purchase.item.category;
    PostPurchase(fmt::format("/shop/{}/conf.php", category == kSkin ? "leader_skin" : WireName(category)),
                 {{"item_id", _purchase.item.itemId}, {"kind", static_cast<int>(_purchase.kind)}},
                 [self = Ref<CosmeticBuyPopup>(this)](const Json& reply) {
                     if (self) self->Receive(reply);
                 });
}

void CosmeticBuyPopup::Receive(const Json& reply) {
    const CosmeticItem& item = _purchase.item;
    const Json& goods = reply.at("buy_data");
    if (item.category == kSkin) {
        for (const RewardCategory category : {kSkin, kCard, kSleeve}) {
            const std::string key = WireName(category);
            if (category != kSkin && !goods.contains(key)) continue;
            OwnedTable(category).SetValue(goods.at(key));
            if (category != kSkin || item.isSet) AddLog(_purchase.received, category, reply.at("buy_log").at(key));
        }
    } else {
        OwnedTable(item.category).SetValue(goods);
        if (item.isSet) AddLog(_purchase.received, item.category, reply.at("buy_log"));
    }
    ApplyPayment(_purchase.kind, reply);
    TrackEvent::TrackEventSend(fmt::format("shop_{}_id{}", WireName(item.category), item.itemId), 1);
    Call(_purchase.confRequestCallback);
    SetCloseEndCallback([purchase = _purchase] { CosmeticBuyEndPopup::Create(purchase)->Open(); });
    Close();
}

Ref<CosmeticBuyEndPopup> CosmeticBuyEndPopup::Create(const CosmeticPurchase& purchase) {
    const CosmeticItem& item = purchase.item;
    const auto popup = CreateShopView<CosmeticBuyEndPopup>(CosmeticWord(item.category) + "BuyEndPopup");
    ShowItem(*popup, item);
    popup->SetCloseEndCallback([purchase] { FinishPurchase(purchase); });
    popup->SetCloseButton();
    if (item.category == kSkin && !item.isSet) {
        popup->GetChildren("Popup/CloseButton").SetLocalPositionX(-260);
        popup->GetChildren("Popup/ChangeButton").SetActive(true);
        popup->SetButtonMotionAndCallback("Popup/ChangeButton",
                                          popup->Bind(&CosmeticBuyEndPopup::SetSkinRequest, item.ids.front()), false);
    }
    return popup;
}

void CosmeticBuyEndPopup::SetSkinRequest(uint32_t skinId) {
    const CardClass leaderClass = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId)->_class;
    SceneBase::GetInstance()->SetIsTouchActive(true, false);
    UserClass::Instance()
        .GetValueFromPrimaryKey(static_cast<uint32_t>(leaderClass))
        ->SetSkinRequest(skinId, Bind([this, skinId] {
                             SceneBase::GetInstance()->SetIsTouchActive(true);
                             SetCloseEndCallback([skinId, finish = _closeEndCallback] {
                                 const auto notice = LeaderSkinSetPopup::Create(skinId);
                                 notice->SetCloseEndCallback(finish);
                                 notice->Open();
                             });
                             Close();
                         }));
}

VELTRUNE_COMPONENT(CosmeticBuyPopup);
VELTRUNE_COMPONENT(CosmeticBuyEndPopup);

}  // namespace veltrune
