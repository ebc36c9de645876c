#pragma once

#include <map>
#include <vector>
#include "data/master/gacha_master.h"
#include "scenes/cards/pack/card_box_popups.h"
#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

class Anim2DPoster;
class NowLoading;
class ScrollView;

/// One box in the strip of a card-box page: its logo, lit while it is the box shown.
class CardBoxSelect : public WidgetBase {
public:
    void Init(uint32_t gachaId, float defaultPosX, bool newFlg, std::function<void(uint32_t)> callback);
    void SetBoxLogo(uint32_t gachaId) const;
    void SetBoxLogoHover(uint32_t gachaId) const;

private:
    uint32_t _gachaId = 0;
    SceneObject _boxButton;
};

/// The shop page that chooses between standard and special boxes. Each action runs once the page has closed.
class CardBoxSelectUI : public HomeSceneMovementBase {
public:
    void Setup() { Init(std::vector<std::string>{"CardBoxButton", "SpCardBoxButton"}, 1); }
    void SetOnPushedBackButton(Action action);
    void SetOnPushedCardBoxButton(Action action) { SetUIChangeButtonCallback(0, std::move(action), true); }
    void SetOnPushedSpCardBoxButton(Action action) { SetUIChangeButtonCallback(1, std::move(action), true); }
};

/// The shop page that sells the packs of one kind of box.
class CardShopUI : public HomeSceneMovementBase {
public:
    enum class Modes { kNone, kStandard, kSpecial };

    static std::string GenBoxLogoAssetPath(uint32_t gachaId);
    static std::string GenBoxLogoHoverAssetPath(uint32_t gachaId);

    void Setup();
    void SetBackButtonCallback(Action action);
    /// The box that the next `ViewInit` shows.
    void SetViewGachaID(uint32_t gachaId) { _viewGachaId = gachaId; }
    void ViewInit(Modes mode);

    /// The end of a purchase that the server took: on to the opening stage, or, past the box's sale, home.
    bool CallbackConfRequest(uint32_t gachaId, const GachaMasterValue::ConfResponse& response);

private:
    static constexpr float kCardBoxSelectSpace = 460;

    void BuildStrip();
    void CheckArrows();
    void CenterOnShownBox();
    void OnBoxSelectCallback(uint32_t gachaId);
    void SetShopView(bool animate);
    /// With no box on sale the page stays, empty, with nothing to press.
    void ShowNoBox();
    void ShowPrices(const GachaMasterValue& box);
    void ShowPoster(const GachaMasterValue& box, bool animate);
    void BuyAtHalfPrice();
    void BuyWithDiamonds(uint32_t price, uint32_t campaignId);
    // Each opens the purchase, or says what is short.
    void BuyWithCredits();
    void OpenWithTicket();
    void OpenBuyPopup(CardBoxBuyPopup::Kind kind, uint32_t campaignId);
    void OpenRates();
    GachaMasterValue::Ptr ShownBox() const;

    uint32_t _viewGachaId = 0;
    std::vector<uint32_t> _gachaIds;
    std::map<uint32_t, Ref<CardBoxSelect>> _cardBoxList;
    Ref<Anim2DPoster> _poster;
    Ref<Anim2DPoster> _nextPoster;
    Ref<ScrollView> _cardBoxScroll;
    SceneObject _leftSelectArrow;
    SceneObject _rightSelectArrow;
    SceneObject _nextCardBoxImage;
    Modes _mode = Modes::kNone;
    Ref<NowLoading> _nowLoading;
};

}  // namespace veltrune
