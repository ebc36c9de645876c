/*
 * Runs the shop page for prebuilt decks: a list of cells, and a detail view that takes the list's
 * place. Reload builds the cells from the open shop rows, and a tap on a cell slides the list out
 * and the detail in, while SetSelectView does the reverse. Each change locks the page and the back
 * key until its last slide ends, then points both back controls at the right target. A cell's buy
 * button opens DeckBuyPopup, whose callback closes and reopens the page so that the list is
 * rebuilt from the new purchase data.
 */
#include "scenes/shop/deck_shop_ui.h"

#include "data/master/card_master.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/deck_master.h"
#include "data/master/shop_masters.h"
#include "engine/platform/device.h"
#include "engine/ui/scroll_view.h"
#include "framework/color_utils.h"
#include "framework/framework.h"
#include "scenes/cards/card_list_cell.h"
#include "scenes/cards/detail/card_view_popup.h"
#include "scenes/deck/book/deck_card_list_popup.h"
#include "scenes/deck/book/deck_code_popups.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/shop/cosmetic_popups.h"
#include "scenes/shop/deck_buy_popups.h"
#include "scenes/shop/not_enough_money_popup.h"
#include "scenes/shop/shop_views.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

/// Yellow while the first-purchase price is in force.
Color TextColor(const DeckOffer& offer) {
    return offer.isSale ? Color{1, 0.92f, 0.016f, 1} : ColorUtils::MakeColorFromColorCode("FFF4CC");
}

}  // namespace

void DeckShopUI::Setup() {
    Reload();
    GetChildren("DeckUI").SetActive(false);
    // The resting position must be taken before the bar is moved aside; OnPageOpen slides back to
    // it and OnPageClose counts from it.
    _initialScrollBarPos = ScrollBar().GetLocalPosition();
    ScrollBar().SetLocalPositionX(_initialScrollBarPos.x + kFirstViewPosX);
    SetOnPageOpen(Bind(&DeckShopUI::OnPageOpen));
    SetOnPageClose(Bind(&DeckShopUI::OnPageClose));
    SetButtonMotionAndCallback(_descriptionButton, Bind(&DeckShopUI::OpenDescription, false));
}

void DeckShopUI::OpenDescription(bool firstTime) {
    TutorialManager& tutorial = TutorialManager::Instance();
    firstTime ? tutorial.OpenTutorialDescriptionFirstTime(TutorialDescription::kShopDeck)
              : tutorial.OpenTutorialDescription(TutorialDescription::kShopDeck);
}

// The bar was left to the side by Setup or OnPageClose and comes in by its own tween. Reload runs
// on every opening, so prices, limits and balances on the cells are those of now.
void DeckShopUI::OnPageOpen() {
    _isShown = true;
    GetChildren("DeckUI").SetActive(true);
    OpenDescription(true);
    Reload();
    TweenPosition::Begin(*ScrollBar(), kSlidePeriod, _initialScrollBarPos);
}

void DeckShopUI::OnPageClose() {
    ScrollBar().SetLocalPositionX(_initialScrollBarPos.x + kFirstViewPosX);
    // Once the decks have slid away, their list must not catch the touches meant for the page below.
    _isShown = false;
    // The wait grows with the list: four decks give one kSlidePeriod plus five kSlideDelay.
    const float slideOut = kSlidePeriod + kSlideDelay * static_cast<float>(_itemList.size() + 1);
    // `_isShown` is read when the delay ends, not now. If the page has been reopened by then, as
    // happens after a purchase, the decks stay active.
    DelayMethod(Bind([this] { GetChildren("DeckUI").SetActive(_isShown); }), slideOut);
    // A page that closes on its detail leaves no handler of its own behind.
    if (std::exchange(_mode, Mode::kSelect) == Mode::kDetail) HomeSceneManager::SetBackKeyCallback(nullptr);
}

void DeckShopUI::BindBackButton(Action action) {
    SetButtonMotionAndCallback(_backButton, std::move(action), SoundEffectDefine::kNegativeTouch);
}

void DeckShopUI::Reload() {
    _mode = Mode::kSelect;
    ReplaceTextString("Title/Label", "構築済みデッキ購入");
    DestroyChildren(GetChildren("DeckUI/DetailUI"));
    // Drops the handle to the detail whose object has just been destroyed.
    _detail = {};
    const SceneObject list = GetChildren("DeckUI/SelectUI/DeckScrollView");
    DestroyChildren(list);
    const auto scroll = list.GetComponent<ScrollView>();
    scroll->SetDragEnabled(true);
    _itemList.clear();
    for (const auto& row : DeckShopMaster::Instance().GetOpenItems(true)) {
        const auto cell = DeckShopCell::Create(row->_itemId, list);
        // Cells are placed by the number already in the list: the first at 0, the third at -2 *
        // kCellHeight.
        cell->SetLocalPositionY(-kCellHeight * static_cast<float>(_itemList.size()));
        cell->SetButtonCallback(Bind(&DeckShopUI::SetDetailView, row->_itemId));
        // The page comes back with the list rebuilt.
        cell->SetConfCallback(Bind([this] { PageClose(Bind([this] { PageOpen(); })); }));
        // A purchase hands this on to the end popup, which calls it when the shop has nothing left
        // to sell.
        cell->SetPageCloseCallback(Bind([this] { PageClose(_backCallback); }));
        _itemList.push_back(cell->GetSceneObject());
    }
    scroll->ResetPosition();
    // From kViewCell decks on the list can be dragged and has a bar. SetDetailView and
    // SetSelectView use the same bound to decide whether the bar slides too.
    const bool scrolls = std::ssize(_itemList) >= kViewCell;
    scroll->SetDragEnabled(scrolls);
    ScrollBar().SetActive(scrolls);
    Init(_itemList, 1);
    BindBackButton(Bind([this] { PageClose(_backCallback); }));
}

// The start is the part's position at the moment of the call, not when `delay` is over. A part
// that should come in from the side must therefore be placed there before the call.
void DeckShopUI::SlideBy(const SceneObject& part, float distance, float delay, Action onEnd) {
    const Vec3 from = part.GetLocalPosition();
    const auto slide = TweenPosition::Begin(*part, kSlidePeriod, from, from + Vec3(distance, 0, 0));
    slide->SetDelay(delay);
    if (onEnd) slide->onFinished.Set(std::move(onEnd));
}

// Works as a chain: the cells leave one after another, the last to finish starts the detail's
// slide, and the end of that unlocks the page. The mode changes at once, so a second tap during
// the slide is ignored.
void DeckShopUI::SetDetailView(uint32_t itemId) {
    if (_mode == Mode::kDetail) return;
    _mode = Mode::kDetail;
    SetIsOpened(false);
    HomeSceneManager::SetBackKeyEnable(false);
    const SceneObject container = GetChildren("DeckUI/DetailUI");
    DestroyChildren(container);
    _detail = DeckShopDetail::Create(itemId, container)->GetSceneObject();
    // Waits off to the side until `showDetail` slides it in by kSlidePosX.
    _detail.SetLocalPositionX(kFirstViewPosX);
    _detail.SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);

    const Action showDetail = Bind([this] {
        ReplaceTextString("Title/Label", "構築済みデッキ詳細");
        SlideBy(_detail, kSlidePosX, kSlideDelay, Bind([this] {
                    SetIsOpened(true);
                    HomeSceneManager::SetBackKeyEnable(true);
                    // The back key and the button on the page are separate and must be switched
                    // together, otherwise one of them would leave the page instead of returning to
                    // the list.
                    HomeSceneManager::SetBackKeyCallback(Bind(&DeckShopUI::SetSelectView));
                    BindBackButton(Bind(&DeckShopUI::SetSelectView));
                    ChangeContents({_detail}, 1);
                }));
    });
    // The bar leaves together with the last cell: with 6 decks both start after 5 * kSlideDelay.
    // The lower bound of 0 covers an empty list.
    const float lastDelay = static_cast<float>(std::max<int>(std::ssize(_itemList) - 1, 0)) * kSlideDelay;
    for (size_t i = 0; i < _itemList.size(); ++i) {
        // Only the last cell carries the callback, as it starts last and so finishes last; on an
        // earlier cell the detail would come in over a list still moving.
        SlideBy(_itemList[i], kSlidePosX, static_cast<float>(i) * kSlideDelay,
                i + 1 == _itemList.size() ? showDetail : nullptr);
    }
    if (std::ssize(_itemList) >= kViewCell) SlideBy(ScrollBar(), kSlidePosX, lastDelay);
    // With no cell to carry the callback, the detail is started from here.
    if (_itemList.empty()) showDetail();
}

// The detail leaves first, and the cells start only when it is gone. It is not destroyed here; the
// next SetDetailView or Reload clears it away.
void DeckShopUI::SetSelectView() {
    if (_mode == Mode::kSelect) return;
    _mode = Mode::kSelect;
    SetIsOpened(false);
    HomeSceneManager::SetBackKeyEnable(false);
    SlideBy(_detail, kSlidePosX, kSlideDelay, Bind([this] {
                if (_itemList.empty()) return SetIsOpened(true);
                const Action arrived = Bind([this] {
                    SetIsOpened(true);
                    ReplaceTextString("Title/Label", "構築済みデッキ購入");
                    HomeSceneManager::SetBackKeyEnable(true);
                    // The detail's handler is taken off the back key, since SetSelectView has no
                    // work in list mode.
                    HomeSceneManager::SetBackKeyCallback(nullptr);
                    BindBackButton(Bind([this] { PageClose(_backCallback); }));
                    std::vector<SceneObject> contents{ScrollBar()};
                    contents.insert(contents.end(), _itemList.begin(), _itemList.end());
                    ChangeContents(contents, 1);
                });
                for (size_t i = 0; i < _itemList.size(); ++i) {
                    // The cells were left beyond the other edge by SetDetailView, so they are put
                    // back on the entry side before SlideBy reads their position.
                    _itemList[i].SetLocalPositionX(kFirstViewPosX);
                    SlideBy(_itemList[i], kSlidePosX, static_cast<float>(i) * kSlideDelay,
                            i + 1 == _itemList.size() ? arrived : nullptr);
                }
                if (std::ssize(_itemList) >= kViewCell) {
                    // The bar still stands kSlidePosX away from its resting place, hence twice the
                    // distance to reach the entry side. If the two constants are 1500 and -1500, a
                    // bar resting at 0 goes from -1500 to 1500 and then slides back to 0.
                    ScrollBar().SetLocalPositionX(ScrollBar().GetLocalPosition().x + 2 * kFirstViewPosX);
                    SlideBy(ScrollBar(), kSlidePosX, 0);
                }
            }));
}

// The right button is the main one; the left appears only when the deck sells for both currencies.
// A row with a game price of 500 and no real price shows the right button alone.
Ref<DeckShopCell> DeckShopCell::Create(uint32_t itemId, Ref<Object> parent) {
    const auto cell = CreateShopView<DeckShopCell>("DeckShopCell", parent);
    const DeckOffer offer(itemId);
    const DeckShopMasterValue& row = *offer.row;
    if (row._iconCardId != 0) cell->ReplaceTexture("Icon/Card", fmt::format("Image/Card/{}/Icon", row._iconCardId));
    cell->ReplaceSprite("DeckName/ClassIcon", fmt::format("Mark{}", static_cast<int>(row._class)));
    cell->ReplaceTextString("DeckName/Label", row._name);
    cell->ReplaceTextColor("DeckName/Label", TextColor(offer));
    cell->GetChildren("Icon/Limited").SetActive(row._limited != 0);
    // Shows the limit set for the deck, not the purchases left.
    cell->ReplaceTextString("Icon/Limited/Label", row._limited);
    cell->GetChildren("Icon/Sale").SetActive(offer.isSale);
    const SceneObject left = cell->GetChildren("LeftButton");
    const SceneObject right = cell->GetChildren("RightButton");
    left.SetActive(false);
    // An unlimited deck has no value in `left` and does not match 0. The test comes before the one
    // for free decks, so that a free deck that is used up cannot be taken again.
    if (offer.left == 0) {
        cell->SetButton(right, "Button4", false);
        // SetButton clears the mask and enables the button, so both have to be set after it.
        cell->GetChildren("RightButton/Mask").SetActive(true);
        cell->SetButtonEnabled(right, false);
    } else if (offer.realMoney == 0 && offer.gameMoney == 0) {
        cell->SetButton(right, "Button3", false);
        cell->SetButtonMotionAndCallback(right, cell->Bind(&DeckShopCell::Buy, row._itemId, BuyKind::kFree));
    } else if (offer.realMoney != 0 && offer.gameMoney != 0) {
        cell->SetPriceButton(left, offer, BuyKind::kReal);
        cell->SetPriceButton(right, offer, BuyKind::kGame);
    } else {
        cell->SetPriceButton(right, offer, offer.realMoney != 0 ? BuyKind::kReal : BuyKind::kGame);
    }
    return cell;
}

void DeckShopCell::SetButton(const SceneObject& button, const std::string& picture, bool hasPrice) const {
    button.SetActive(true);
    ReplaceSprite(button, picture);
    button.GetChildren("Label").SetActive(hasPrice);
    button.GetChildren("Mask").SetActive(false);
    SetButtonEnabled(button, true);
}

void DeckShopCell::SetPriceButton(const SceneObject& button, const DeckOffer& offer, BuyKind kind) {
    SetButton(button, kind == BuyKind::kReal ? "Button1" : "Button2", true);
    const SceneObject price = button.GetChildren("Label");
    ReplaceTextString(price, Grouped(offer.Price(kind)));
    ReplaceTextColor(price, TextColor(offer));
    // Greyed when the money is short, but still touchable: the tap says so.
    button.GetChildren("Mask").SetActive(std::cmp_less(Balance(kind), offer.Price(kind)));
    // Binds Buy rather than the callbacks themselves: Reload sets those after Create has returned,
    // and Buy reads them at the tap.
    SetButtonMotionAndCallback(button, Bind(&DeckShopCell::Buy, offer.row->_itemId, kind));
}

void DeckShopCell::Buy(uint32_t itemId, BuyKind kind) {
    // The offer is worked out again at the tap instead of using the price on the cell. For kFree,
    // Price returns the game price, which was 0 when the free button was chosen.
    if (std::cmp_less(Balance(kind), DeckOffer(itemId).Price(kind))) {
        NotEnoughMoneyPopup::Create(NotEnoughMoneyPopup::Kind::kDefault, kind == BuyKind::kReal
                                                                             ? NotEnoughMoneyPopup::Currency::kDiamond
                                                                             : NotEnoughMoneyPopup::Currency::kCredit);
        return;
    }
    const auto popup = DeckBuyPopup::Create(itemId, kind);
    popup->SetConfRequestCallback(_confCallback);
    popup->SetPageCloseCallback(_pageCloseCallback);
    popup->Open();
}

Ref<DeckShopDetail> DeckShopDetail::Create(uint32_t itemId, Ref<Object> parent) {
    const auto detail = CreateShopView<DeckShopDetail>("DeckShopDetail", parent);
    const DeckOffer offer(itemId);
    const auto deck = DeckMaster::Instance().GetValueFromPrimaryKey(offer.row->_deckId);
    detail->ReplaceTextString(
        "DetailFrame/ClassName",
        ClassMaster::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(offer.row->_class))->_fullName);
    detail->ReplaceTextString("DetailFrame/DeckName", offer.row->_name);
    // Line breaks are written as `#n` in the master text.
    detail->ReplaceTextString("DetailFrame/SetDetail", ReplaceAll(offer.row->_detail, "#n", "\n"));
    detail->ReplaceTexture("Deck", offer.Texture());
    detail->ReplaceTextString("DeckCode/Label", "デッキコード:" + deck->_deckCode);
    // The button handlers hold copies of the id and the code, so they do not depend on the master
    // row.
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
    // One line per different card, while `total` counts copies: three of one card and two of
    // another make two lines and a total of 5.
    for (const auto& [id, count] : ParseCardCounts(cardIds)) {
        const auto line = CardListCell::Create(
            fmt::format("{}×{}", CardMaster::Instance().GetValueFromPrimaryKey(id)->_name, count), list);
        line->SetLocalScale(0.8f);
        // `exchange` yields the old `y` for this line and moves `y` down for the next, so the
        // first line sits at 0.
        line->SetLocalPositionY(std::exchange(y, y - kCellHeight));
        total += count;
    }
    list.GetComponent<ScrollView>()->ResetPosition();
    ReplaceTextPlaceholder("DetailFrame/Decoration/Label", "#NUM#", std::to_string(total));
}

void DeckShopDetail::SetCardView(uint32_t cardId) { CardViewPopup::Create(cardId)->Open(); }

void DeckShopDetail::SetSleeveView(uint32_t sleeveId) { SleeveViewPopup::Create(sleeveId)->Open(); }

void DeckShopDetail::SetMatView(uint32_t matId) { MatViewPopup::Create(matId)->Open(); }

void DeckShopDetail::SetItems(const DeckOffer& offer) {
    using enum SetItemKind;
    // All frames are hidden first, since only those that get an item are switched on below.
    for (int n = 1; n <= kViewMax; ++n) GetChildren(fmt::format("SetFrame/SetItem{}", n)).SetActive(false);
    // The highlighted cards, then the sleeves and mats that come with the deck.
    const std::vector<std::string> groups =
        Split(offer.row->_viewCardIds + "," + offer.row->_sleeveIds + "," + offer.row->_matIds, ',');
    int slot = 0;
    for (size_t group = 0; group < groups.size() && group < 3; ++group) {
        // The kinds follow the order of the fields, counted from 1: group 0 becomes 1, group 1
        // becomes 2.
        const auto kind = static_cast<SetItemKind>(group + 1);
        for (const uint32_t id : ParseIds(groups[group])) {
            // A 0 takes no frame: ids 11, 0 and 12 fill frames 1 and 2.
            if (id == 0) continue;
            // Frames are shared by all groups, so many cards can leave no room for sleeves or
            // mats; what goes beyond kViewMax is not shown.
            if (++slot > kViewMax) return;
            const SceneObject item = GetChildren(fmt::format("SetFrame/SetItem{}", slot));
            item.SetActive(true);
            const SceneObject texture = item.GetChildren("Frame/Texture");
            if (kind == kCard) {
                ReplaceTexture(texture, fmt::format("Image/Card/{}/Icon", id));
                texture.GetComponent<Widget>()->SetWidth(160);
                SetButtonMotionAndCallback(item, Action([id] { SetCardView(id); }));
            } else if (kind == kSleeve) {
                ReplaceTexture(texture, SleeveMaster::GetUITextureName(id));
                // Sleeves are set narrower than the card and mat pictures, which get 160.
                texture.GetComponent<Widget>()->SetWidth(120);
                SetButtonMotionAndCallback(item, Action([id] { SetSleeveView(id); }));
            } else {
                ReplaceTexture(texture, MatMaster::GetIconTexturePath(id));
                texture.GetComponent<Widget>()->SetWidth(160);
                SetButtonMotionAndCallback(item, Action([id] { SetMatView(id); }));
            }
        }
    }
}

VELTRUNE_COMPONENT(DeckShopUI);
VELTRUNE_COMPONENT(DeckShopCell);
VELTRUNE_COMPONENT(DeckShopDetail);

}  // namespace veltrune
