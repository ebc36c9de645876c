#include "scenes/cards/pack/card_shop_ui.h"

#include "data/data_manager.h"
#include "data/user/user_data.h"
#include "data/user/user_gacha.h"
#include "data/user/user_goods.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/now_loading.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"
#include "scenes/cards/pack/card_box_popups.h"
#include "scenes/cards/pack/card_pack_stage_scene_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/shop/not_enough_money_popup.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

constexpr float kCardBoxSelectSpace = 460;
constexpr uint32_t kTicketsShownMax = 10;
constexpr char kLeftArrow[] = "Contents/BoxSelect/ArrowL";
constexpr char kRightArrow[] = "Contents/BoxSelect/ArrowR";

void ReportEndOfSale(const std::string& message) {
    const auto popup = CommonPopup::Create(message);
    popup->SetCloseEndCallback(
        [] { HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain); });
    popup->Open();
}

}  // namespace

void CardBoxSelectUI::SetOnPushedBackButton(Action action) {
    SetButtonMotionAndCallback(_backButton, [this, action] { PageClose(action); }, SoundEffectDefine::kNegativeTouch);
}

std::string CardShopUI::GenBoxLogoAssetPath(uint32_t gachaId) {
    return fmt::format("Image/Shop/CardBox/{}/BoxLogo", gachaId);
}

GachaMasterValue::Ptr CardShopUI::ShownBox() const {
    return GachaMaster::Instance().GetValueFromPrimaryKey(_viewGachaId);
}

void CardShopUI::Setup() {
    Init(std::vector<std::string>{"Contents"}, 1);
    _cardBoxScroll = GetChildren<ScrollView>("Contents/BoxSelect/BoxList");
    _cardBoxScroll->onMomentumMove.Add(Bind(&CardShopUI::CheckArrows));
    SetButtonMotionAndCallback(kLeftArrow, [this] { _cardBoxScroll->Scroll(-3); });
    SetButtonMotionAndCallback(kRightArrow, [this] { _cardBoxScroll->Scroll(3); });

    SetButtonMotionAndCallback("Contents/RealMoneyBuyButton", [this] { BuyWithDiamonds(ShownBox()->_realMoney, 0); });
    SetButtonMotionAndCallback("Contents/RealHalfMoneyBuyButton", [this] { BuyAtHalfPrice(); });
    SetButtonMotionAndCallback("Contents/GameMoneyBuyButton", [this] { OpenBuyPopup(CardBoxBuyKind::kGame, 0); });
    SetButtonMotionAndCallback("Contents/TicketOpenButton", [this] { OpenBuyPopup(CardBoxBuyKind::kTicket, 0); });
    SetButtonMotionAndCallback("Contents/ViewPercentageButton", [this] { OpenRates(); });
    SetButtonMotionAndCallback("Contents/ViewDetailButton", [this] {
        CommonWebView::Create(
            fmt::format("/gacha/box_detail.php?id={}&uuid={}", _viewGachaId, DataManager::Instance().GetUUID()));
    });
    SetButtonMotionAndCallback(_descriptionButton, [] {
        TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kShopCardBox);
    });
    SetOnPageOpen(
        [] { TutorialManager::Instance().OpenTutorialDescriptionFirstTime(TutorialDescription::kShopCardBox); });
}

void CardShopUI::SetBackButtonCallback(Action action) {
    SetButtonMotionAndCallback(_backButton, [this, action] { PageClose(action); }, SoundEffectDefine::kNegativeTouch);
}

void CardShopUI::ViewInit(Modes mode) {
    if (std::exchange(_mode, mode) != mode) BuildStrip();
    GetChildren("Contents").SetActive(!_gachaIds.empty());
    if (_gachaIds.empty()) return;
    if (!_cardBoxList.contains(_viewGachaId)) _viewGachaId = _gachaIds.front();
    SetShopView(false);
    CenterOnShownBox();
}

void CardShopUI::BuildStrip() {
    const bool isSp = _mode == Modes::kSpecial;
    _gachaIds = GachaMaster::Instance().GetOnSaleGachaIds(isSp);
    ReplaceTextString("Title/Label", isSp ? "SPカードボックス購入" : "カードボックス購入");
    _descriptionButton.SetActive(!isSp);

    Object& strip = _cardBoxScroll->GetObject();
    strip.DestroyChildren();
    _cardBoxList.clear();
    const auto startOf = [](uint32_t id) { return GachaMaster::Instance().GetValueFromPrimaryKey(id)->_startDate; };
    bool isNew = true;
    for (const uint32_t id : _gachaIds) {
        isNew = isNew && startOf(id) == startOf(_gachaIds.front());
        const SceneObject cell =
            WidgetManager::CreateTemplate("UI/Scenes/HomeScene/Shop/CardBoxSelect", Ref<Object>(strip));
        cell.SetLocalPositionX(static_cast<float>(_cardBoxList.size()) * kCardBoxSelectSpace);
        cell.GetChildren("New").SetActive(isNew);
        SetButtonMotionAndCallback(cell.GetChildren("Box"), Bind(&CardShopUI::OnBoxSelectCallback, id));
        _cardBoxList[id] = cell;
    }
    _cardBoxScroll->SetDragEnabled(_gachaIds.size() > 1);
}

void CardShopUI::CenterOnShownBox() {
    const float x = _cardBoxList.at(_viewGachaId).GetLocalPosition().x;
    SceneObject(_cardBoxScroll->GetObject()).SetLocalPositionX(-x);
    _cardBoxScroll->GetPanel().SetClipOffset({x, 0});
    CheckArrows();
}

void CardShopUI::CheckArrows() {
    const bool canScroll = _cardBoxScroll->CanScroll();
    GetChildren(kLeftArrow).SetActive(canScroll && _cardBoxScroll->ScrollAmount() > 0.01f);
    GetChildren(kRightArrow).SetActive(canScroll && _cardBoxScroll->ScrollAmount() < 0.99f);
}

void CardShopUI::OnBoxSelectCallback(uint32_t gachaId) {
    if (std::exchange(_viewGachaId, gachaId) != gachaId) SetShopView(true);
}

void CardShopUI::SetShopView(bool animate) {
    for (const auto& [id, cell] : _cardBoxList) {
        ReplaceTexture(cell.GetChildren("Box"),
                       id == _viewGachaId ? GenBoxLogoHoverAssetPath(id) : GenBoxLogoAssetPath(id));
    }
    const auto box = ShownBox();
    ShowPrices(*box);
    ShowPoster(*box, animate);

    const auto tickets = UserItem::Instance().TryGetValue(box->_ticket);
    const uint32_t ticketCount = tickets ? tickets->_num : 0;
    SetButtonEnabled("Contents/TicketOpenButton", ticketCount > 0);
    ReplaceTextString("Contents/TicketOpenButton/PriceLabel", std::min(ticketCount, kTicketsShownMax));

    const auto history = UserGacha::Instance().TryGetValue(_viewGachaId);
    GetChildren("Contents/RainbowCountFrame").SetActive(box->_highestRareCnt != 0);
    ReplaceTextString("Contents/RainbowCountFrame/CountLabel",
                      int64_t{box->_highestRareCnt} - (history ? history->_probabilityCnt : 0));
}

void CardShopUI::ShowPrices(const GachaMasterValue& box) {
    const auto campaign = GachaCampaignMaster::Instance().GetGachaCampaignData(box._gachaId);
    const bool isStandard = _mode == Modes::kStandard;
    const bool isHalf = campaign->_gachaCampaignId != 0 && campaign->_kind == GachaCampaignKind::kPriceHalf;
    GetChildren("Contents/RealMoneyBuyButton").SetActive(isStandard && !isHalf);
    GetChildren("Contents/RealHalfMoneyBuyButton").SetActive(isHalf);
    GetChildren("Contents/GameMoneyBuyButton").SetActive(isStandard);
    SetButtonEnabled("Contents/GameMoneyBuyButton",
                     UserData::Instance().GetGameMoneyPoint() >= int64_t{box._gameMoney});

    ReplaceTextString("Contents/RealMoneyBuyButton/PriceLabel", Grouped(box._realMoney));
    ReplaceTextString("Contents/GameMoneyBuyButton/PriceLabel", Grouped(box._gameMoney));
    ReplaceTextString("Contents/RealHalfMoneyBuyButton/PriceLabel", Grouped(box._realMoney));
    ReplaceTextString("Contents/RealHalfMoneyBuyButton/PriceLabelHalf", Grouped(box._realMoney / 2));
    const SceneObject limit = GetChildren("Contents/RealHalfMoneyBuyButton/LimitLabel");
    limit.SetActive(campaign->_startDate.Year() > 1970);
    ReplaceTextString(limit, ReplaceAll(campaign->_endDate.ToString(), "-", "/") + " 迄");
}

void CardShopUI::ShowPoster(const GachaMasterValue& box, bool animate) {
    if (_leavingPoster) _leavingPoster->DestroySceneObject();
    _leavingPoster = _poster;
    if (_leavingPoster) animate ? _leavingPoster->RoutineFadeOut(nullptr) : _leavingPoster->DestroySceneObject();

    const std::string bonusPoster = GachaBenefitsScheduleMaster::Instance().FindPosterAssetName(box._gachaId);
    _poster = Anim2DManager::Instance().CreateTemplate<Anim2DPoster>(
        Anim2DPoster::GetTemplateName(bonusPoster.empty() ? box._ssName : bonusPoster),
        GetChildren("Contents/CardBoxImage/Poster"));
    if (!_poster) return;
    const auto loop = [this] {
        if (_leavingPoster) _leavingPoster->DestroySceneObject();
        _poster->Play("", "LoopStart", "LoopEnd");
    };
    animate ? _poster->RoutineFadeIn(loop) : loop();
}

void CardShopUI::BuyAtHalfPrice() {
    const uint32_t campaignId = GachaCampaignMaster::Instance().GetGachaCampaignData(_viewGachaId)->_gachaCampaignId;
    if (campaignId == 0) return ReportEndOfSale("開催期間が終了しているため\n購入することが出来ません");
    BuyWithDiamonds(ShownBox()->_realMoney / 2, campaignId);
}

void CardShopUI::BuyWithDiamonds(uint32_t price, uint32_t campaignId) {
    if (UserData::Instance().GetRealMoneyPoint() < int64_t{price}) {
        NotEnoughMoneyPopup::Create(NotEnoughMoneyPopup::Kind::kDefault);
        return;
    }
    OpenBuyPopup(CardBoxBuyKind::kReal, campaignId);
}

void CardShopUI::OpenBuyPopup(CardBoxBuyKind kind, uint32_t campaignId) {
    const auto popup = CardBoxBuyPopup::Create(_viewGachaId, kind, campaignId);
    popup->SetBuyButtonCallback([popup, kind, box = ShownBox()](uint32_t buyNum, uint32_t campaign) {
        const auto loading = NowLoading::Show();
        box->ConfRequest(kind, buyNum, campaign,
                         [popup, loading](uint32_t gachaId, const GachaMasterValue::ConfResponse& response) {
                             if (loading) loading->DestroySceneObject();
                             if (response.IsLimitOver()) {
                                 if (popup) popup->DestroySceneObject();
                                 ReportEndOfSale("販売期間が終了しているため\n購入することができません。");
                             } else {
                                 CardPackStageSceneManager::ReplaceScene(gachaId, response);
                             }
                             return true;
                         });
    });
}

void CardShopUI::OpenRates() {
    if (_mode == Modes::kStandard) {
        PercentagePopup::Create(_viewGachaId);
        return;
    }
    const auto popup = SpPercentagePopup::Create();
    popup->Setup(_viewGachaId);
    popup->Open();
}

VELTRUNE_COMPONENT(CardBoxSelectUI);
VELTRUNE_COMPONENT(CardShopUI);

}  // namespace veltrune
