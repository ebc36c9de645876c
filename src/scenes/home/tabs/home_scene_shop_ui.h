#pragma once

#include <array>
#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

/// The shop tab: leads between its top page and the shops.
class HomeSceneShopUI : public WidgetBase, public HomeSceneUIBase {
public:
    enum class ShopKind { kTop, kCardShop, kDeckShop, kSleeveShop, kLeaderSkinShop, kMatShop, kCardBoxSelect };

    void Setup();
    void PageOpen() override;
    void PageClose(Action callback) override;
    bool IsOpened() const override { return Page().IsOpened(); }
    bool IsTopView() const { return _shopKind == ShopKind::kTop; }

    // Direct ways in, for when no page is open.
    void PageOpenToCardShop(uint32_t gachaId);
    void PageOpenToDiaShop() { Enter(ShopKind::kTop); }
    void PageOpenToDeckShop() { Enter(ShopKind::kDeckShop); }
    void PageOpenToSleeveShop() { Enter(ShopKind::kSleeveShop); }
    void PageOpenToLeaderSkinShop() { Enter(ShopKind::kLeaderSkinShop); }
    void PageOpenToMatShop() { Enter(ShopKind::kMatShop); }

private:
    HomeSceneMovementBase& Page() const { return *_pageLayoutList.at(static_cast<size_t>(_shopKind)); }
    template <class View>
    Ref<View> AddPage(ShopKind kind, const char* name);
    void Show(ShopKind kind);
    /// Shows a page from which the back key leads one step back.
    void Enter(ShopKind kind);
    void PushBackStep();
    void EnterCardShop(bool isSp);

    // The ways from the top page and the card-box choice, and the one back.
    void CardBoxButtonCallback() { Enter(ShopKind::kCardBoxSelect); }
    void DeckButtonCallback() { Enter(ShopKind::kDeckShop); }
    void SleeveButtonCallback() { Enter(ShopKind::kSleeveShop); }
    void LeaderSkinButtonCallback() { Enter(ShopKind::kLeaderSkinShop); }
    void MatButtonCallback() { Enter(ShopKind::kMatShop); }
    void OnPushedCardBoxSelectCardBoxButton() { EnterCardShop(false); }
    void OnPushedCardBoxSelectSpCardBoxButton() { EnterCardShop(true); }
    void BackButtonCallback();

    ShopKind _shopKind = ShopKind::kTop;
    std::array<Ref<HomeSceneMovementBase>, 7> _pageLayoutList;
};

}  // namespace veltrune
