#pragma once

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

class CardBoxSelectUI;
class CardShopUI;

// TODO: the top page, and the shops other than the card boxes.
class HomeSceneShopUI : public WidgetBase, public HomeSceneUIBase {
public:
    void Setup();
    void PageOpen() override;
    void PageClose(Action callback) override;
    bool IsOpened() const override { return _page->IsOpened(); }
    bool IsTopView() const;
    void PageOpenToCardShop(uint32_t gachaId);
    void PageOpenToDiaShop() { PageOpen(); }
    void PageOpenToDeckShop() { PageOpen(); }
    void PageOpenToSleeveShop() { PageOpen(); }
    void PageOpenToLeaderSkinShop() { PageOpen(); }
    void PageOpenToMatShop() { PageOpen(); }

private:
    void OpenCardShop(bool isSp);

    Ref<CardBoxSelectUI> _cardBoxSelectUI;
    Ref<CardShopUI> _cardShopUI;
    Ref<HomeSceneMovementBase> _page;
};

}  // namespace veltrune
