#include "scenes/shop/deck_shop_ui.h"

#include "data/master/card_master.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/deck_master.h"
#include "data/master/shop_masters.h"
#include "engine/platform/device.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "scenes/cards/card_list_cell.h"
#include "scenes/deck/book/deck_card_list_popup.h"
#include "scenes/deck/book/deck_code_popups.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/shop/cosmetic_popups.h"
#include "scenes/shop/deck_buy_popups.h"
#include "scenes/shop/shop_views.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

constexpr float kCellHeight = 304;
constexpr float kCardLineHeight = 38;
constexpr int kViewMax = 5;
constexpr float kSlidePeriod = 0.1f;
constexpr float kSlideDelay = 0.03f;

Color TextColor(const DeckOffer& offer) { return Color::Hex(offer.isSale ? 0xffeb04 : 0xfff4cc); }

}  // namespace

void DeckShopUI::Setup() {
    Init(std::vector<std::string>{"DeckUI"}, 1);
    SetOnPageOpen([this] {
        TutorialManager::Instance().OpenTutorialDescriptionFirstTime(TutorialDescription::kShopDeck);
        Reload();
    });
    SetOnPageClose([this] {
        if (std::exchange(_mode, Mode::kSelect) == Mode::kDetail) HomeSceneManager::SetBackKeyCallback(nullptr);
    });
    SetButtonMotionAndCallback(_descriptionButton, Action([] {
                                   TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kShopDeck);
                               }));
    SetButtonMotionAndCallback(_backButton,
                               Bind([this] { _mode == Mode::kDetail ? SetSelectView() : PageClose(_backCallback); }),
                               SoundEffectDefine::kNegativeTouch);
}

void DeckShopUI::Reload() {
    ShowTitle();
    DestroyChildren(GetChildren("DeckUI/DetailUI"));
    const SceneObject select = GetChildren("DeckUI/SelectUI");
    select.SetActive(true);
    select.SetLocalPositionX(0);
    const SceneObject list = select.GetChildren("DeckScrollView");
    DestroyChildren(list);
    float y = 0;
    for (const auto& row : DeckShopMaster::Instance().GetOpenItems(true)) {
        const auto cell = DeckShopCell::Create(row->_itemId, list);
        cell->SetLocalPositionY(std::exchange(y, y - kCellHeight));
        cell->SetButtonCallback(Bind(&DeckShopUI::SetDetailView, row->_itemId));
        cell->SetConfCallback(Bind([this] { PageClose(Bind([this] { PageOpen(); })); }));
        cell->SetPageCloseCallback(Bind([this] { PageClose(_backCallback); }));
    }
    list.GetComponent<ScrollView>()->ResetPosition();
}

void DeckShopUI::SetDetailView(uint32_t itemId) {
    if (_mode == Mode::kDetail) return;
    const SceneObject container = GetChildren("DeckUI/DetailUI");
    container.SetActive(true);
    DestroyChildren(container);
    DeckShopDetail::Create(itemId, container);
    HomeSceneManager::SetBackKeyCallback(Bind(&DeckShopUI::SetSelectView));
    SwitchTo(Mode::kDetail);
}

void DeckShopUI::SetSelectView() {
    if (_mode == Mode::kSelect) return;
    HomeSceneManager::SetBackKeyCallback(nullptr);
    SwitchTo(Mode::kSelect);
}

void DeckShopUI::SwitchTo(Mode mode) {
    _mode = mode;
    SceneObject shown = GetChildren("DeckUI/SelectUI");
    SceneObject next = GetChildren("DeckUI/DetailUI");
    if (mode == Mode::kSelect) std::swap(shown, next);
    HomeSceneManager::SetBackKeyEnable(false);
    next.SetActive(true);
    SlideToX(shown, 0, -kOffScreenX, kSlidePeriod, 0, [shown] { shown.SetActive(false); });
    SlideToX(next, kOffScreenX, 0, kSlidePeriod, kSlidePeriod + kSlideDelay, Bind([this] {
                 ShowTitle();
                 HomeSceneManager::SetBackKeyEnable(true);
             }));
}

void DeckShopUI::ShowTitle() {
    ReplaceTextString("Title/Label", _mode == Mode::kSelect ? "構築済みデッキ購入" : "構築済みデッキ詳細");
}

Ref<DeckShopCell> DeckShopCell::Create(uint32_t itemId, Ref<Object> parent) {
    const auto cell = CreateShopView<DeckShopCell>("DeckShopCell", parent);
    const DeckOffer offer(itemId);
    const DeckShopMasterValue& row = *offer.row;
    if (row._iconCardId != 0) cell->ReplaceTexture("Icon/Card", fmt::format("Image/Card/{}/Icon", row._iconCardId));
    cell->ReplaceSprite("DeckName/ClassIcon", fmt::format("Mark{}", static_cast<int>(row._class)));
    cell->ReplaceTextString("DeckName/Label", row._name);
    cell->ReplaceTextColor("DeckName/Label", TextColor(offer));
    cell->GetChildren("Icon/Limited").SetActive(row._limited != 0);
    cell->ReplaceTextString("Icon/Limited/Label", row._limited);
    cell->GetChildren("Icon/Sale").SetActive(offer.isSale);
    const bool isSoldOut = offer.left == 0;
    cell->GetChildren("SoldOut").SetActive(isSoldOut);
    cell->SetBuyButton("RealMoneyBuyButton", offer, BuyKind::kReal, !isSoldOut && offer.realMoney != 0);
    cell->SetBuyButton("GameMoneyBuyButton", offer, BuyKind::kGame, !isSoldOut && offer.gameMoney != 0);
    cell->SetBuyButton("FreeButton", offer, BuyKind::kFree, !isSoldOut && offer.realMoney == 0 && offer.gameMoney == 0);
    if (offer.gameMoney == 0)
        cell->GetChildren("RealMoneyBuyButton")
            .SetLocalPosition(cell->GetChildren("GameMoneyBuyButton").GetLocalPosition());
    return cell;
}

void DeckShopCell::SetBuyButton(const std::string& button, const DeckOffer& offer, BuyKind kind, bool isOffered) {
    GetChildren(button).SetActive(isOffered);
    SetButtonMotionAndCallback(button, Bind([this, itemId = offer.row->_itemId, kind] {
                                   const auto popup = DeckBuyPopup::Create(itemId, kind);
                                   popup->SetConfRequestCallback(_confCallback);
                                   popup->SetPageCloseCallback(_pageCloseCallback);
                                   popup->Open();
                               }));
    if (kind == BuyKind::kFree) return;
    const bool canAfford = std::cmp_greater_equal(Balance(kind), offer.Price(kind));
    ReplaceTextString(button + "/PriceLabel", Grouped(offer.Price(kind)));
    ReplaceTextColor(button + "/PriceLabel", TextColor(offer));
    GetChildren(button + "/BlackMaskSprite").SetActive(!canAfford);
    SetButtonEnabled(button, canAfford);
}

Ref<DeckShopDetail> DeckShopDetail::Create(uint32_t itemId, Ref<Object> parent) {
    const auto detail = CreateShopView<DeckShopDetail>("DeckShopDetail", parent);
    const DeckOffer offer(itemId);
    const auto deck = DeckMaster::Instance().GetValueFromPrimaryKey(offer.row->_deckId);
    detail->ReplaceTextString(
        "DetailFrame/ClassName",
        ClassMaster::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(offer.row->_class))->_fullName);
    detail->ReplaceTextString("DetailFrame/DeckName", offer.row->_name);
    detail->ReplaceTextString("DetailFrame/SetDetail", ReplaceAll(offer.row->_detail, "#n", "\n"));
    detail->ReplaceTexture("Deck", offer.Texture());
    detail->ReplaceTextString("DeckCode/Label", "デッキコード:" + deck->_deckCode);
    detail->SetButtonMotionAndCallback("DeckViewButton", Action([deckId = deck->_deckId] {
                                           DeckCardListPopup::Create(0, deckId, false,
                                                                     DeckCardListPopup::DeckCardSceneType::kDeckShop);
                                       }));
    detail->SetButtonMotionAndCallback("CodeCopyButton", Action([code = deck->_deckCode] {
                                           Device::SetClipboard(code);
                                           DeckCodeCopiedPopup::Create(code)->Open();
                                       }));
    detail->SetCardList(deck->_cardIds);
    detail->SetItems(offer);
    return detail;
}

void DeckShopDetail::SetCardList(const std::string& cardIds) {
    const SceneObject list = GetChildren("DetailFrame/CardDetail");
    int total = 0;
    float y = 0;
    for (const auto& [id, count] : ParseCardCounts(cardIds)) {
        const auto line = CardListCell::Create(
            fmt::format("{}×{}", CardMaster::Instance().GetValueFromPrimaryKey(id)->_name, count), list);
        line->SetLocalScale(0.8f);
        line->SetLocalPositionY(std::exchange(y, y - kCardLineHeight));
        total += count;
    }
    list.GetComponent<ScrollView>()->ResetPosition();
    ReplaceTextPlaceholder("DetailFrame/Decoration/Label", "#NUM#", std::to_string(total));
}

void DeckShopDetail::SetItems(const DeckOffer& offer) {
    int slot = 0;
    const auto show = [&](RewardCategory category, const std::string& ids, auto textureOf) {
        for (const uint32_t id : ParseIds(ids)) {
            if (++slot > kViewMax) return;
            const SceneObject item = GetChildren(fmt::format("SetFrame/SetItem{}", slot));
            item.SetActive(true);
            ReplaceTexture(item.GetChildren("Frame/Texture"), textureOf(id));
            SetButtonMotionAndCallback(item, ItemViewAction(category, id));
        }
    };
    show(RewardCategory::kCard, offer.row->_viewCardIds,
         [](uint32_t id) { return fmt::format("Image/Card/{}/Icon", id); });
    show(RewardCategory::kSleeve, offer.row->_sleeveIds, SleeveMaster::GetUITextureName);
    show(RewardCategory::kMat, offer.row->_matIds, MatMaster::GetIconTexturePath);
}

VELTRUNE_COMPONENT(DeckShopUI);
VELTRUNE_COMPONENT(DeckShopCell);
VELTRUNE_COMPONENT(DeckShopDetail);

}  // namespace veltrune
