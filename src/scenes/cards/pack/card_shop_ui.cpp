/*
 * Runs the card shop page: a strip of boxes, the offer of the chosen one, and its purchase. Setup
 * must come first, as it looks up the nodes and wires the buttons; ViewInit then sets the mode and
 * rebuilds the strip when the mode changes. The chosen box is held in _viewGachaId, from which
 * SetShopView redraws prices, poster and tickets. A purchase passes a balance or ticket check,
 * then CardBoxBuyPopup, then the request, and CallbackConfRequest ends in the pack stage or the
 * end-of-sale message.
 */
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

// The count is drawn by a sprite named after the number, so 23 tickets show the sprite "10".
constexpr uint32_t kTicketsShownMax = 10;
// These buttons act on the shown box, so ShowNoBox disables them together and ViewInit enables
// them again.
constexpr std::array kBoxButtons = {"Contents/RealMoneyBuyButton", "Contents/RealHalfMoneyBuyButton",
                                    "Contents/GameMoneyBuyButton", "Contents/TicketOpenButton",
                                    "Contents/ViewDetailButton",   "Contents/ViewPercentageButton"};

void ReportEndOfSale(const std::string& message) {
    const auto popup = CommonPopup::Create(message);
    // The change of scene waits until the popup has closed, so the player can read the message
    // first.
    popup->SetCloseEndCallback(
        [] { HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain); });
    popup->Open();
}

}  // namespace

void CardBoxSelectUI::SetOnPushedBackButton(Action action) {
    SetButtonMotionAndCallback(_backButton, [this, action] { PageClose(action); }, SoundEffectDefine::kNegativeTouch);
}

void CardBoxSelect::Init(uint32_t gachaId, float defaultPosX, bool newFlg, std::function<void(uint32_t)> callback) {
    _gachaId = gachaId;
    // Must be set before SetBoxLogo, which draws on it.
    _boxButton = GetChildren("Box");
    SetBoxLogo(gachaId);
    GetChildren("New").SetActive(newFlg);
    SetLocalPositionX(defaultPosX);
    SetButtonMotionAndCallback(_boxButton, [this, callback = std::move(callback)] {
        // The tapped cell puts on its own hover logo; OnBoxSelectCallback only resets the cell
        // that was shown before.
        SetBoxLogoHover(_gachaId);
        callback(_gachaId);
    });
}

void CardBoxSelect::SetBoxLogo(uint32_t gachaId) const {
    ReplaceTexture(_boxButton, CardShopUI::GenBoxLogoAssetPath(gachaId));
}

void CardBoxSelect::SetBoxLogoHover(uint32_t gachaId) const {
    ReplaceTexture(_boxButton, CardShopUI::GenBoxLogoHoverAssetPath(gachaId));
}

std::string CardShopUI::GenBoxLogoAssetPath(uint32_t gachaId) {
    return fmt::format("Image/Shop/CardBox/{0}/BoxLogo", gachaId);
}

std::string CardShopUI::GenBoxLogoHoverAssetPath(uint32_t gachaId) {
    return fmt::format("Image/Shop/CardBox/{0}/BoxLogoHover", gachaId);
}

// Callers use the result without a null check, so _viewGachaId must name an existing box.
// ShowNoBox sets it to 0 and disables the buttons that lead here.
GachaMasterValue::Ptr CardShopUI::ShownBox() const {
    return GachaMaster::Instance().GetValueFromPrimaryKey(_viewGachaId);
}

void CardShopUI::Setup() {
    Init(std::vector<std::string>{"Contents"}, 1);
    _cardBoxScroll = GetChildren<ScrollView>("Contents/BoxSelect/BoxList");
    _cardBoxScroll->onMomentumMove.Add(Bind(&CardShopUI::CheckArrows));
    _leftSelectArrow = GetChildren("Contents/BoxSelect/ChangeArrow/ArrowL/Arrow");
    _rightSelectArrow = GetChildren("Contents/BoxSelect/ChangeArrow/ArrowR/Arrow");
    _nextCardBoxImage = GetChildren("Contents/NextCardBoxImage");
    _nextCardBoxImage.SetActive(false);
    SetButtonMotionAndCallback(_leftSelectArrow, [this] { _cardBoxScroll->Scroll(-3); });
    SetButtonMotionAndCallback(_rightSelectArrow, [this] { _cardBoxScroll->Scroll(3); });

    // The handlers look up the shown box at the tap, not now, so wiring them once serves whichever
    // box is chosen later. A campaign id of 0 stands for the full price.
    SetButtonMotionAndCallback("Contents/RealMoneyBuyButton", [this] { BuyWithDiamonds(ShownBox()->_realMoney, 0); });
    SetButtonMotionAndCallback("Contents/RealHalfMoneyBuyButton", [this] { BuyAtHalfPrice(); });
    SetButtonMotionAndCallback("Contents/GameMoneyBuyButton", [this] { BuyWithCredits(); });
    SetButtonMotionAndCallback("Contents/TicketOpenButton", [this] { OpenWithTicket(); });
    SetButtonMotionAndCallback("Contents/ViewPercentageButton", [this] { OpenRates(); });
    // The address signs the device in: it goes to the browser and nowhere else.
    SetButtonMotionAndCallback("Contents/ViewDetailButton", [this] {
        CommonWebView::Create(
            fmt::format("/gacha/box_detail.php?id={0}&uuid={1}", _viewGachaId, DataManager::Instance().GetUUID()));
    });
    SetButtonMotionAndCallback(_descriptionButton, [] {
        TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kShopCardBox);
    });
    // The strip is switched on and off together with the page.
    SetOnPageOpen(Bind([this] {
        SceneObject(_cardBoxScroll->GetObject()).SetActive(true);
        TutorialManager::Instance().OpenTutorialDescriptionFirstTime(TutorialDescription::kShopCardBox);
    }));
    SetOnPageClose(Bind([this] { SceneObject(_cardBoxScroll->GetObject()).SetActive(false); }));
}

void CardShopUI::SetBackButtonCallback(Action action) {
    // The page comes back with the shown box in the middle, however far the strip was dragged.
    SetButtonMotionAndCallback(
        _backButton,
        [this, action] {
            // In an empty shop _viewGachaId is 0 and has no cell, and at() in CenterOnShownBox
            // would throw.
            if (_cardBoxList.contains(_viewGachaId)) CenterOnShownBox();
            PageClose(action);
        },
        SoundEffectDefine::kNegativeTouch);
}

void CardShopUI::ViewInit(Modes mode) {
    // The new mode is stored before the comparison, because BuildStrip reads _mode. With the same
    // mode the existing cells are kept.
    if (std::exchange(_mode, mode) != mode) BuildStrip();
    if (_gachaIds.empty()) return ShowNoBox();
    // An id that is not on the strip, such as one from the other mode or the 0 left by ShowNoBox,
    // gives way to the first box on sale.
    if (!_cardBoxList.contains(_viewGachaId)) _viewGachaId = _gachaIds.front();
    for (const char* button : kBoxButtons) SetButtonEnabled(button, true);
    SetShopView(false);
    CenterOnShownBox();
    // Resets the whole strip, so that just the shown box wears the hover logo.
    for (const auto& [id, cell] : _cardBoxList) id == _viewGachaId ? cell->SetBoxLogoHover(id) : cell->SetBoxLogo(id);
}

void CardShopUI::ShowNoBox() {
    _viewGachaId = 0;
    for (const char* button : kBoxButtons) SetButtonEnabled(button, false);
    GetChildren("Contents/RainbowCountFrame").SetActive(false);
    GetChildren("Contents/CardBoxImage/Poster")->DestroyChildren();
    // The poster was among the children just destroyed, so the reference goes too; ShowPoster
    // would otherwise try to fade it out.
    _poster = nullptr;
    _leftSelectArrow.SetActive(false);
    _rightSelectArrow.SetActive(false);
}

void CardShopUI::BuildStrip() {
    const bool isSp = _mode == Modes::kSpecial;
    _gachaIds = GachaMaster::Instance().GetOnSaleGachaIds(isSp);
    ReplaceTextString("Title/Label", isSp ? "SPカードボックス購入" : "カードボックス購入");
    _descriptionButton.SetActive(!isSp);

    Object& strip = _cardBoxScroll->GetObject();
    // The cells and the map are emptied together, so the map holds no cell that is gone.
    strip.DestroyChildren();
    _cardBoxList.clear();
    const auto startOf = [](uint32_t id) { return GachaMaster::Instance().GetValueFromPrimaryKey(id)->_startDate; };
    bool isNew = true;
    for (const uint32_t id : _gachaIds) {
        // Marks the leading boxes that share the first one's start date. Once a date differs, the
        // flag stays false: with dates A, A, B, A only the first two are new.
        isNew = isNew && startOf(id) == startOf(_gachaIds.front());
        const auto cell =
            WidgetManager::CreateTemplate<CardBoxSelect>("UI/Scenes/HomeScene/Shop/CardBoxSelect", Ref<Object>(strip));
        // The map's size is read before the cell is added, which puts the cells at 0, 1, 2 and so
        // on times kCardBoxSelectSpace.
        cell->Init(id, static_cast<float>(_cardBoxList.size()) * kCardBoxSelectSpace, isNew,
                   Bind(&CardShopUI::OnBoxSelectCallback));
        _cardBoxList[id] = cell;
    }
    // With fewer than two boxes there is nowhere to scroll. The arrows hidden here stay hidden,
    // since CheckArrows returns early in that case.
    const bool canDrag = _gachaIds.size() > 1;
    _cardBoxScroll->SetDragEnabled(canDrag);
    _leftSelectArrow.SetActive(canDrag);
    _rightSelectArrow.SetActive(canDrag);
    if (canDrag) CheckArrows();
}

// The shown box must be on the strip, as at() throws otherwise.
void CardShopUI::CenterOnShownBox() {
    const float x = _cardBoxList.at(_viewGachaId)->GetLocalPosition().x;
    // A drag or an arrow's scroll still under way would carry the strip off again.
    _cardBoxScroll->StopMoving();
    // The strip moves against the cell's offset: for the third cell, at two spaces, it goes to
    // minus two. The clip offset moves the other way by the same amount, so the visible window
    // stays in place.
    SceneObject(_cardBoxScroll->GetObject()).SetLocalPositionX(-x);
    _cardBoxScroll->GetPanel().SetClipOffset({x, 0});
    CheckArrows();
}

void CardShopUI::CheckArrows() {
    if (_gachaIds.size() < 2) return;
    const float x = SceneObject(_cardBoxScroll->GetObject()).GetLocalPosition().x;
    // The strip's x is 0 with the first box in the middle and falls by one space per box, so with
    // four boxes the last stands at minus three spaces. Each arrow shows while there is still
    // something on its side.
    const float last = static_cast<float>(std::ssize(_gachaIds) - 1) * -kCardBoxSelectSpace;
    _leftSelectArrow.SetActive(x < 0);
    _rightSelectArrow.SetActive(x > last);
}

void CardShopUI::OnBoxSelectCallback(uint32_t gachaId) {
    // A tap on the box already shown must not start the poster's fade again.
    if (gachaId == _viewGachaId) return;
    if (const auto shown = _cardBoxList.find(_viewGachaId); shown != _cardBoxList.end()) {
        shown->second->SetBoxLogo(_viewGachaId);
    }
    _viewGachaId = gachaId;
    // Needs the new _viewGachaId, since SetShopView takes everything from it.
    SetShopView(true);
}

void CardShopUI::SetShopView(bool animate) {
    const auto box = ShownBox();
    ShowPrices(*box);
    ShowPoster(*box, animate);

    const auto tickets = UserItem::Instance().TryGetValue(box->_ticket);
    const uint32_t ticketCount = tickets ? tickets->_num : 0;
    // Greyed without a ticket, but still touchable: the tap says that there is none.
    ReplaceSprite("Contents/TicketOpenButton/NumSprite", std::to_string(std::min(ticketCount, kTicketsShownMax)));
    // The same test as in OpenWithTicket, so the grey look and the message on a tap agree.
    GetChildren("Contents/TicketOpenButton/BlackMaskSprite").SetActive(tickets == nullptr);

    const auto history = UserGacha::Instance().TryGetValue(_viewGachaId);
    // A box with a count of 0 shows no countdown.
    GetChildren("Contents/RainbowCountFrame").SetActive(box->_highestRareCnt != 0);
    // A limit of 100 with 30 in the history shows 70; without a history the full 100 remains. The
    // signed 64-bit type keeps the subtraction from wrapping around.
    ReplaceTextString("Contents/RainbowCountFrame/CountLabel",
                      int64_t{box->_highestRareCnt} - (history ? history->_probabilityCnt : 0));
}

void CardShopUI::ShowPrices(const GachaMasterValue& box) {
    const auto campaign = GachaCampaignMaster::Instance().GetGachaCampaignData(box._gachaId);
    const bool isStandard = _mode == Modes::kStandard;
    // A campaign id of 0 means that no campaign applies, here as in BuyAtHalfPrice.
    const bool isHalf = campaign->_gachaCampaignId != 0 && campaign->_kind == GachaCampaignKind::kPriceHalf;
    // In standard mode the full-price and half-price buttons take turns. In special mode both the
    // full-price and the credit button are hidden, and the half-price one shows only during a
    // campaign.
    GetChildren("Contents/RealMoneyBuyButton").SetActive(isStandard && !isHalf);
    GetChildren("Contents/RealHalfMoneyBuyButton").SetActive(isHalf);
    GetChildren("Contents/GameMoneyBuyButton").SetActive(isStandard);
    // Greyed when the money is short, but still touchable: the tap says so.
    GetChildren("Contents/GameMoneyBuyButton/BlackMaskSprite")
        .SetActive(UserData::Instance().GetGameMoneyPoint() < int64_t{box._gameMoney});
    const int64_t diamonds = UserData::Instance().GetRealMoneyPoint();
    GetChildren("Contents/RealMoneyBuyButton/BlackMaskSprite").SetActive(diamonds < int64_t{box._realMoney});
    // Whole-number division, so 125 becomes 62. The mask, the label and BuyAtHalfPrice use the
    // same expression and must change together, or the price shown would differ from the one
    // checked.
    GetChildren("Contents/RealHalfMoneyBuyButton/BlackMaskSprite").SetActive(diamonds < int64_t{box._realMoney / 2});

    ReplaceTextString("Contents/RealMoneyBuyButton/PriceLabel", Grouped(box._realMoney));
    ReplaceTextString("Contents/GameMoneyBuyButton/PriceLabel", Grouped(box._gameMoney));
    // The half-price button carries both prices, the full one here and the halved one in the next
    // label.
    ReplaceTextString("Contents/RealHalfMoneyBuyButton/PriceLabel", Grouped(box._realMoney));
    ReplaceTextString("Contents/RealHalfMoneyBuyButton/PriceLabelHalf", Grouped(box._realMoney / 2));
    const SceneObject limit = GetChildren("Contents/RealHalfMoneyBuyButton/LimitLabel");
    // A start date in 1970 or earlier is taken as not set, and the label with the end date stays
    // hidden.
    limit.SetActive(campaign->_startDate.Year() > 1970);
    ReplaceTextString(limit, ReplaceAll(campaign->_endDate.ToString(), "-", "/") + " 迄");
}

void CardShopUI::ShowPoster(const GachaMasterValue& box, bool animate) {
    const std::string bonusPoster = GachaBenefitsScheduleMaster::Instance().FindPosterAssetName(box._gachaId);
    // A scheduled bonus poster takes precedence over the box's own.
    const std::string name = Anim2DPoster::GetTemplateName(bonusPoster.empty() ? box._ssName : bonusPoster);
    const SceneObject shownStand = GetChildren("Contents/CardBoxImage/Poster");
    // The immediate way refills the shown stand and hides the second one, which serves only for
    // the fade.
    if (!animate) {
        shownStand->DestroyChildren();
        _nextCardBoxImage.SetActive(false);
        _poster = Anim2DManager::Instance().CreateTemplate<Anim2DPoster>(name, shownStand);
        if (_poster) _poster->Play("", "LoopStart", "LoopEnd");
        return;
    }
    // A change during a fade-in starts over with the box chosen last.
    const SceneObject nextStand = _nextCardBoxImage.GetChildren("Poster");
    nextStand->DestroyChildren();
    _nextCardBoxImage.SetActive(true);
    _nextPoster = Anim2DManager::Instance().CreateTemplate<Anim2DPoster>(name, nextStand);
    // The old poster fades out on its own stand while the new one fades in on the other.
    if (_poster) _poster->RoutineFadeOut(nullptr);
    if (!_nextPoster) return;
    _nextPoster->RoutineFadeIn(Bind([this, shownStand] {
        shownStand->DestroyChildren();
        // The finished poster moves to the shown stand after the old children are destroyed, since
        // it would otherwise go with them. The second stand is hidden last, once the poster no
        // longer hangs below it.
        _poster = std::exchange(_nextPoster, nullptr);
        if (!_poster) return;
        _poster->SetParent(shownStand);
        _poster->Play("", "LoopStart", "LoopEnd");
        _nextCardBoxImage.SetActive(false);
    }));
}

void CardShopUI::BuyAtHalfPrice() {
    // Looked up again at the tap, because the campaign may have ended while the page stood open.
    const uint32_t campaignId = GachaCampaignMaster::Instance().GetGachaCampaignData(_viewGachaId)->_gachaCampaignId;
    if (campaignId == 0) return ReportEndOfSale("開催期間が終了しているため\n購入することが出来ません");
    BuyWithDiamonds(ShownBox()->_realMoney / 2, campaignId);
}

void CardShopUI::BuyWithDiamonds(uint32_t price, uint32_t campaignId) {
    // The price serves only for this check; the popup receives the kind and the campaign id. A
    // balance equal to the price is enough.
    if (UserData::Instance().GetRealMoneyPoint() < int64_t{price}) {
        NotEnoughMoneyPopup::Create(NotEnoughMoneyPopup::Kind::kDefault);
        return;
    }
    OpenBuyPopup(CardBoxBuyPopup::Kind::kRealMoney, campaignId);
}

void CardShopUI::BuyWithCredits() {
    if (UserData::Instance().GetGameMoneyPoint() < int64_t{ShownBox()->_gameMoney}) {
        NotEnoughMoneyPopup::Create(NotEnoughMoneyPopup::Kind::kDefault, NotEnoughMoneyPopup::Currency::kCredit);
        return;
    }
    OpenBuyPopup(CardBoxBuyPopup::Kind::kGameMoney, 0);
}

void CardShopUI::OpenWithTicket() {
    if (!UserItem::Instance().TryGetValue(ShownBox()->_ticket)) {
        NotEnoughMoneyPopup::Create(NotEnoughMoneyPopup::Kind::kDefault, NotEnoughMoneyPopup::Currency::kTicket);
        return;
    }
    OpenBuyPopup(CardBoxBuyPopup::Kind::kTicket, 0);
}

void CardShopUI::OpenBuyPopup(CardBoxBuyPopup::Kind kind, uint32_t campaignId) {
    const auto popup = CardBoxBuyPopup::Create(_viewGachaId, kind, campaignId);
    // The box is captured when the popup opens, so the request goes to the box the popup was made
    // for.
    popup->SetBuyButtonCallback([this, kind, box = ShownBox()](uint32_t buyNum, uint32_t campaign) {
        // Put up before the request is sent, so that CallbackConfRequest finds it and can take it
        // down.
        _nowLoading = NowLoading::Show();
        box->ConfRequest(CardBoxBuyPopup::ToBuyKind(kind), buyNum, campaign, Bind(&CardShopUI::CallbackConfRequest));
    });
}

bool CardShopUI::CallbackConfRequest(uint32_t gachaId, const GachaMasterValue::ConfResponse& response) {
    // Comes before the result is looked at, so the loading display goes away in either case.
    if (_nowLoading) _nowLoading->DestroySceneObject();
    _nowLoading = nullptr;
    if (!response.IsLimitOver()) {
        CardPackStageSceneManager::ReplaceScene(gachaId, response);
        return true;
    }
    // The back key may have closed it already.
    if (const auto popup = UIRootManager::Root()->Find<CardBoxBuyPopup>("CardBoxBuyPopup")) popup->Close();
    ReportEndOfSale("販売期間が終了しているため\n購入することができません。");
    return true;
}

void CardShopUI::OpenRates() {
    if (_mode == Modes::kStandard) {
        PercentagePopup::Create(_viewGachaId);
        return;
    }
    // Unlike the standard popup, this one has to be given its box and then opened by the caller.
    const auto popup = SpPercentagePopup::Create();
    popup->Setup(_viewGachaId);
    popup->Open();
}

VELTRUNE_COMPONENT(CardBoxSelect);
VELTRUNE_COMPONENT(CardBoxSelectUI);
VELTRUNE_COMPONENT(CardShopUI);

}  // namespace veltrune
