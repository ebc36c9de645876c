#pragma once

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

// TODO: the shop's seven pages.
class HomeSceneShopUI : public HomeSceneMovementBase {
public:
    void Setup() { Init(std::vector<std::string>{"Notice"}, 1); }
    bool IsTopView() const { return true; }
    void PageOpenToCardShop(uint32_t) { PageOpen(); }
    void PageOpenToDiaShop() { PageOpen(); }
    void PageOpenToDeckShop() { PageOpen(); }
    void PageOpenToSleeveShop() { PageOpen(); }
    void PageOpenToLeaderSkinShop() { PageOpen(); }
    void PageOpenToMatShop() { PageOpen(); }
};

}  // namespace veltrune
