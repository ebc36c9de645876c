#pragma once

#include <array>

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

/// The way into the five shops.
class ShopTopUI : public HomeSceneMovementBase {
public:
    // The places of the shop buttons among the page's contents; the card boxes are never greyed.
    const int kDeck = 1;
    const int kSleeve = 2;
    const int kLeaderSkin = 3;
    const int kPlayMat = 4;

    void Setup();
    /// Greys the shops that have nothing to sell.
    void CheckShopOpen();
    /// A closed shop's button shows its grey "Mask"; a tap on it says why it does not open.
    void SetButtonEnabled(int index, bool enabled);
    bool IsShopOpen(int index) const { return _isOpen.at(static_cast<size_t>(index)); }
    /// Why the shop at `index` does not open: nothing is on sale, or the player owns all of it.
    void TellShopClosed(int index) const;
    void OpenDescription(bool firstTime);

private:
    void OnPageOpen() { OpenDescription(true); }

    std::array<bool, 5> _isOpen{true, true, true, true, true};
};

/// A shop page with a background title and a return button of its own.
class ShopUIBase : public WidgetBase {
public:
    void SetBackgroundTitle(const std::string& title) { ReplaceTextString("BG/Title", title); }
    void SetBackButtonCallback(Action callback);
};

}  // namespace veltrune
