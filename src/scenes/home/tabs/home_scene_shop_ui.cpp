/*
 * Moves the shop tab between seven pages. The pages sit in one array indexed by ShopKind, and the
 * current kind alone decides which page is opened, closed or asked whether it is open. Setup must
 * run before anything else, since it fills that array and wires the buttons. Going forward sets
 * the kind, opens the page and installs a back-key step; going back clears that step and shows the
 * parent page.
 */
#include "scenes/home/tabs/home_scene_shop_ui.h"

#include "framework/framework.h"
#include "scenes/cards/pack/card_shop_ui.h"
#include "scenes/home/home_scene_main_ui_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/shop/cosmetic_shop_ui.h"
#include "scenes/shop/deck_shop_ui.h"
#include "scenes/shop/shop_top_ui.h"

namespace veltrune {

template <class View>
Ref<View> HomeSceneShopUI::AddPage(ShopKind kind, const char* name) {
    const Ref<View> page = GetChildren<View>(name);
    page->Setup();
    // The slot is the enum's number, so kCardShop goes to slot 1; at throws if a new kind outgrows
    // the array.
    _pageLayoutList.at(static_cast<size_t>(kind)) = page;
    return page;
}

void HomeSceneShopUI::Setup() {
    using enum ShopKind;
    const auto top = AddPage<ShopTopUI>(kTop, "ShopTopUI");
    top->SetUIChangeButtonCallback("CardBoxButton", Bind(&HomeSceneShopUI::CardBoxButtonCallback), true);
    // A shop with nothing on sale stays touchable under its mask, so that a tap can say so.
    const auto shop = [this, top](int index, Action enter) {
        // Whether the shop is open is asked at the tap, so a shop that closes after Setup needs no
        // rewiring. The next page is entered through the top page's closing callback.
        top->SetUIChangeButtonCallback(index, Bind([top, index, enter] {
                                           if (!top->IsShopOpen(index)) return top->TellShopClosed(index);
                                           top->PageClose(enter);
                                       }),
                                       false);
    };
    shop(top->kDeck, Bind(&HomeSceneShopUI::DeckButtonCallback));
    shop(top->kSleeve, Bind(&HomeSceneShopUI::SleeveButtonCallback));
    shop(top->kLeaderSkin, Bind(&HomeSceneShopUI::LeaderSkinButtonCallback));
    shop(top->kPlayMat, Bind(&HomeSceneShopUI::MatButtonCallback));
    const Action back = Bind(&HomeSceneShopUI::BackButtonCallback);
    AddPage<CardShopUI>(kCardShop, "CardShopUI")->SetBackButtonCallback(back);
    AddPage<DeckShopUI>(kDeckShop, "DeckShopUI")->SetBackButtonCallback(back);
    AddPage<SleeveShopUI>(kSleeveShop, "SleeveShopUI")->SetBackButtonCallback(back);
    AddPage<LeaderSkinShopUI>(kLeaderSkinShop, "LeaderSkinShopUI")->SetBackButtonCallback(back);
    AddPage<MatShopUI>(kMatShop, "MatShopUI")->SetBackButtonCallback(back);
    const auto boxes = AddPage<CardBoxSelectUI>(kCardBoxSelect, "CardBoxSelectUI");
    boxes->SetOnPushedBackButton(back);
    boxes->SetOnPushedCardBoxButton(Bind(&HomeSceneShopUI::OnPushedCardBoxSelectCardBoxButton));
    boxes->SetOnPushedSpCardBoxButton(Bind(&HomeSceneShopUI::OnPushedCardBoxSelectSpCardBoxButton));
}

void HomeSceneShopUI::PageOpen() {
    if (IsTopView()) {
        HomeSceneMainUIManager::ShopButtonHide();
        GetChildren<ShopTopUI>("ShopTopUI")->CheckShopOpen();
    } else {
        HomeSceneMainUIManager::ShopButtonView();
    }
    // Another shop's gifts may have changed what this one offers.
    if (auto* cosmetics = dynamic_cast<CosmeticShopUI*>(&Page())) cosmetics->ViewInit();
    Page().PageOpen();
}

void HomeSceneShopUI::PageClose(Action callback) {
    if (!IsOpened()) return;
    // Page() depends on the kind, so the reset to kTop must come after this call, or the wrong
    // page would be closed.
    Page().PageClose(std::move(callback));
    _shopKind = ShopKind::kTop;
}

void HomeSceneShopUI::PageOpenToCardShop(uint32_t gachaId) {
    const auto box = GachaMaster::Instance().TryGetValue(gachaId);
    GetChildren<CardShopUI>("CardShopUI")->SetViewGachaID(gachaId);
    PushBackStep();
    // An id that finds no row counts as a standard pack.
    EnterCardShop(box && box->_isSp);
}

void HomeSceneShopUI::Show(ShopKind kind) {
    _shopKind = kind;
    PageOpen();
}

void HomeSceneShopUI::Enter(ShopKind kind) {
    Show(kind);
    PushBackStep();
}

void HomeSceneShopUI::PushBackStep() {
    // Page() is resolved when the key is pressed, so the step closes whichever page is current by
    // then.
    HomeSceneManager::SetBackKeyCallback(
        Bind([this] { Page().PageClose(Bind(&HomeSceneShopUI::BackButtonCallback)); }));
}

void HomeSceneShopUI::EnterCardShop(bool isSp) {
    GetChildren<CardShopUI>("CardShopUI")->ViewInit(isSp ? CardShopUI::Modes::kSpecial : CardShopUI::Modes::kStandard);
    Enter(ShopKind::kCardShop);
}

void HomeSceneShopUI::BackButtonCallback() {
    HomeSceneManager::SetBackKeyCallback(nullptr);
    // The card shop leads back to the box choice; that choice and the other shops lead back to the
    // top page.
    Show(_shopKind == ShopKind::kCardShop ? ShopKind::kCardBoxSelect : ShopKind::kTop);
}

VELTRUNE_COMPONENT(HomeSceneShopUI);

}  // namespace veltrune
