#include "scenes/home/tabs/home_scene_shop_ui.h"

#include "framework/framework.h"
#include "scenes/cards/pack/card_shop_ui.h"

namespace veltrune {

void HomeSceneShopUI::Setup() {
    _page = _cardBoxSelectUI = GetChildren<CardBoxSelectUI>("CardBoxSelectUI");
    _cardBoxSelectUI->Setup();
    _cardBoxSelectUI->GetChildren("BackButton").SetActive(false);
    _cardBoxSelectUI->SetOnPushedCardBoxButton([this] { OpenCardShop(false); });
    _cardBoxSelectUI->SetOnPushedSpCardBoxButton([this] { OpenCardShop(true); });
    _cardShopUI = GetChildren<CardShopUI>("CardShopUI");
    _cardShopUI->Setup();
    _cardShopUI->SetBackButtonCallback([this] { PageOpen(); });
}

void HomeSceneShopUI::PageOpen() {
    _page = _cardBoxSelectUI;
    _page->PageOpen();
}

void HomeSceneShopUI::PageClose(Action callback) { _page->PageClose(std::move(callback)); }

bool HomeSceneShopUI::IsTopView() const { return _page.Get() == _cardBoxSelectUI.Get(); }

void HomeSceneShopUI::PageOpenToCardShop(uint32_t gachaId) {
    const auto box = GachaMaster::Instance().TryGetValue(gachaId);
    _cardShopUI->SetViewGachaID(gachaId);
    OpenCardShop(box && box->_isSp);
}

void HomeSceneShopUI::OpenCardShop(bool isSp) {
    _cardShopUI->ViewInit(isSp ? CardShopUI::Modes::kSpecial : CardShopUI::Modes::kStandard);
    _page = _cardShopUI;
    _page->PageOpen();
}

VELTRUNE_COMPONENT(HomeSceneShopUI);

}  // namespace veltrune
