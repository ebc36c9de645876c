#pragma once

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

/// The way into the five shops.
class ShopTopUI : public HomeSceneMovementBase {
public:
    void Setup();
    /// Greys the shops that have nothing to sell.
    void CheckShopOpen();
};

}  // namespace veltrune
