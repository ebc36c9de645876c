/*
 * Holds the popup that picks how many packs to buy and the two that show a box's chances. The
 * buying popup sends nothing itself: it keeps the count within balance and limit, then hands count
 * and campaign id to the caller's callback. The other two ask the same server path for the chances
 * and fill in their labels when the reply arrives, by which time the popup may be gone.
 */
#include "scenes/cards/pack/card_box_popups.h"

#include "data/master/gacha_master.h"
#include "data/user/user_data.h"
#include "data/user/user_goods.h"
#include "engine/ui/label.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "framework/widget/now_loading.h"
#include "net/http_manager.h"
#include "scenes/cards/pack/card_shop_ui.h"

namespace veltrune {

namespace {

constexpr char kRatesPath[] = "/gacha/get_percentage_data.php";
// SpPercentagePopup writes its lines in this order, so it decides what the player reads from top
// to bottom.
constexpr CardRare kRarestFirst[] = {CardRare::kR, CardRare::kG, CardRare::kS, CardRare::kB};

// The reply is keyed by the rarity's enum number written as text, and each entry holds the rates
// by name.
std::string RateOf(const Json& reply, CardRare rarity, const char* key) {
    return TextAt(reply.at(std::to_string(static_cast<int>(rarity))), key);
}

}  // namespace

Ref<CardBoxBuyPopup> CardBoxBuyPopup::Create(uint32_t gachaId, Kind kind, uint32_t campainId) {
    const auto popup = WidgetManager::CreateTemplate<CardBoxBuyPopup>("UI/Scenes/HomeScene/Shop/CardBoxBuyPopup");
    // Set before Setup, which looks up the campaign by this id.
    popup->_campaignId = campainId;
    popup->Setup(gachaId, kind);
    popup->Open();
    return popup;
}

CardBoxBuyKind CardBoxBuyPopup::ToBuyKind(Kind kind) {
    switch (kind) {
        case Kind::kRealMoney: return CardBoxBuyKind::kReal;
        case Kind::kGameMoney: return CardBoxBuyKind::kGame;
        case Kind::kTicket: return CardBoxBuyKind::kTicket;
    }
    // Reached only by a value outside the enum, as the switch returns for each of its members.
    return CardBoxBuyKind::kReal;
}

void CardBoxBuyPopup::Setup(uint32_t gachaId, Kind kind) {
    const auto box = GachaMaster::Instance().GetValueFromPrimaryKey(gachaId);
    ReplaceTexture("Popup/Logo", CardShopUI::GenBoxLogoAssetPath(gachaId));
    if (kind == Kind::kTicket) {
        // A player without a row for this ticket has a balance of zero. The price is not set in
        // this branch and keeps its initial value of one ticket per pack.
        const auto tickets = UserItem::Instance().TryGetValue(box->_ticket);
        _balance = tickets ? tickets->_num : 0;
        GetChildren("Popup/MoneyView/CurrencyIcon").SetActive(false);
        ReplaceTexture("Popup/MoneyView/CurrencyIconTex", fmt::format("Image/Shop/CardBox/{}/Icon", gachaId));
    } else {
        const bool isReal = kind == Kind::kRealMoney;
        _balance = isReal ? UserData::Instance().GetRealMoneyPoint() : UserData::Instance().GetGameMoneyPoint();
        _useMoney = isReal ? box->_realMoney : box->_gameMoney;
        ReplaceSprite("Popup/MoneyView/CurrencyIcon", isReal ? "Dia" : "Credit");
    }

    std::string prefix;
    // Without a campaign row the price stays whole, the limit stays at its initial 10 and no name
    // is put in front.
    if (const auto campaign = GachaCampaignMaster::Instance().TryGetValue(_campaignId)) {
        prefix = campaign->_name + "\n";
        // Whole-number division rounds down, so a price of 75 becomes 37.
        if (campaign->_kind == GachaCampaignKind::kPriceHalf) _useMoney /= 2;
        _lotteryMax = campaign->_buyLimit;
    }
    const char* verb = kind == Kind::kTicket ? "開封" : "購入";
    ReplaceTextString("Popup/BuyButton/Label", verb);
    ReplaceTextPlaceholder("Popup/BoxNameLabel", "<##BOX_NAME##>", box->_name);
    ReplaceTextPlaceholder("Popup/BoxNameLabel", "<##KIND_BUF##>", verb);
    // The campaign's name stands on a line of its own above the whole text.
    if (const auto label = GetChildren<Label>("Popup/BoxNameLabel"); label && !prefix.empty()) {
        // Reads the label back, so the placeholders must have been replaced before this.
        ReplaceTextString(label->GetObject(), prefix + label->Text());
    }
    ReplaceTextString("Popup/MoneyView/HaveMoneyLabel", Grouped(_balance));
    SetBuyNum(1);

    SetCloseButton("Popup/CancelButton");
    // The max button's step is the limit itself, so this table must come after the campaign has
    // set it. The step may overshoot, because SetBuyNum cuts the sum down.
    const std::pair<const char*, int64_t> steps[] = {
        {"Popup/MinusButton", -1}, {"Popup/PlusButton", 1}, {"Popup/MaxButton", _lotteryMax}};
    for (const auto& [button, step] : steps) {
        SetButtonMotionAndCallback(button, [this, by = step] { SetBuyNum(_buyNum + by); });
        // With a limit of one there is nothing to choose, so all three buttons are disabled.
        SetButtonEnabled(button, _lotteryMax > 1);
    }
}

void CardBoxBuyPopup::SetBuyNum(int64_t count) {
    // At a price of 100, a balance of 750 and a limit of 10, pressing max at 3 asks for 13; the
    // balance cuts that to 7, the limit leaves it, and 50 remains. A price of zero skips this
    // step, which would otherwise divide by zero.
    if (_useMoney > 0) count = std::min(count, _balance / _useMoney);
    count = std::min(count, _lotteryMax);
    // A count below one, as from the minus button at 1, leaves the number and the labels as they
    // were.
    if (count < 1) return;
    _buyNum = count;
    ReplaceTextString("Popup/BuyNumber/Value", _buyNum);
    ReplaceTextString("Popup/MoneyView/AfterMoneyLabel", Grouped(_balance - _useMoney * _buyNum));
}

void CardBoxBuyPopup::SetBuyButtonCallback(std::function<void(uint32_t, uint32_t)> callback) {
    // The count is read at the press, not when the callback is set, so it is the one chosen last.
    SetButtonMotionAndCallback(
        "Popup/BuyButton", [this, callback] { callback(static_cast<uint32_t>(_buyNum), _campaignId); }, false);
}

Ref<PercentagePopup> PercentagePopup::Create(uint32_t gachaId) {
    const auto popup = WidgetManager::CreateTemplate<PercentagePopup>("UI/Scenes/HomeScene/Shop/PercentagePopup");
    HttpManager::Instance().PostWithLoading(kRatesPath, {{"gacha_id", gachaId}}, [popup](const Json& reply) {
        if (!popup) return true;
        for (const CardRare rarity : kRarestFirst) {
            const std::string label = "Percentage/" + EnumExtensions::ToNameString(rarity);
            popup->ReplaceTextString("Popup/NormalPercentage/" + label, RateOf(reply, rarity, "rate"));
            // For bronze only the normal rate is read and shown.
            if (rarity == CardRare::kB) continue;
            popup->ReplaceTextString("Popup/ConfirmPercentage/" + label, RateOf(reply, rarity, "confirm_rate"));
        }
        return true;
    });
    popup->ReplaceTexture("Popup/Logo", CardShopUI::GenBoxLogoAssetPath(gachaId));
    popup->SetCloseButton("Popup/BackButton");
    popup->Open();
    return popup;
}

Ref<SpPercentagePopup> SpPercentagePopup::Create() {
    return WidgetManager::CreateTemplate<SpPercentagePopup>("UI/Scenes/HomeScene/Shop/SpPercentagePopup");
}

void SpPercentagePopup::Setup(uint32_t gachaId) {
    ReplaceTexture("Popup/Frame/Logo", CardShopUI::GenBoxLogoAssetPath(gachaId));
    SetCloseButton("Popup/BackButton");
    // The loading display appears only if the reply takes longer than half a second. A reply after
    // 0.2 seconds stops the delay, and nothing flashes up.
    _loadingDelay = Delay(0.5f, [this] { _nowLoading = NowLoading::Show(); });
    HttpManager::Instance().Post(kRatesPath, {{"gacha_id", gachaId}},
                                 [self = Ref<SpPercentagePopup>(this)](const Json& reply) {
                                     if (!self) return true;
                                     std::vector<std::string> lines;
                                     for (const CardRare rarity : kRarestFirst)
                                         lines.push_back(RateOf(reply, rarity, "rate") + "%");
                                     self->ReplaceTextString("Popup/Frame/RarityPercent", Join(lines, "\n"));
                                     self->EndWait();
                                     return true;
                                 });
}

void SpPercentagePopup::EndWait() {
    // Covers both stages of the wait: a delay that has not fired is stopped, and a display already
    // shown is removed.
    _loadingDelay.Stop();
    if (_nowLoading) _nowLoading->DestroySceneObject();
}

void SpPercentagePopup::OnDestroy() {
    // Needed when the popup goes before the reply: the reply handler then returns early and would
    // not end the wait.
    EndWait();
    PopupBase::OnDestroy();
}

VELTRUNE_COMPONENT(CardBoxBuyPopup);
VELTRUNE_COMPONENT(PercentagePopup);
VELTRUNE_COMPONENT(SpPercentagePopup);

}  // namespace veltrune
