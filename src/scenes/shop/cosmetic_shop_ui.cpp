/*
 * Runs one page of the cosmetic shop: a strip of cells for the items on sale, the chosen item's
 * detail with its buy buttons, and its preview pages. Choosing a cell leads to SetItemView, which
 * fills whichever of two display slots is idle and animates from the old slot to the new one. The
 * mode and page index decide whether the detail or a preview is on show, and Exchange slides
 * between them. Closing the page empties it through Release, and the next opening rebuilds it
 * through Reload. A purchase checks the current sale list before its popup opens.
 */
#include "scenes/shop/cosmetic_shop_ui.h"

#include "engine/scene/scenes.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/shop/cosmetic_buy_popups.h"
#include "scenes/shop/cosmetic_popups.h"
#include "scenes/shop/not_enough_money_popup.h"
#include "scenes/shop/shop_preview.h"
#include "scenes/shop/shop_views.h"
#include "scenes/story/class_select_ui_base.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

using enum RewardCategory;

// The first cell's centre; cell i stands i cell widths to the right of it.
constexpr float kFirstCellX = -433;
// Distance from the middle when both currencies are offered: diamonds go to -240 and credits to
// 240. A lone button stands at 0.
constexpr float kBuyButtonX = 240;
/// A set's poster and a single sleeve's card back.
constexpr Vec2 kSleeveSetPlace{302, 240};
constexpr Vec2 kSleeveSetSize{466, 690};
constexpr Vec2 kSleeveSinglePlace{299, 240};
constexpr Vec2 kSleeveSingleSize{442, 556};
// The place of a single skin's cut-out. Its x is also handed to the cross-fade through PictureX,
// so both uses have to agree.
constexpr Vec2 kSkinPlace{-28, -84};

}  // namespace

// The frame has to exist before Reload, which moves it onto the first cell. The description button
// is wired for the skin page alone, and only if the layout has one.
void CosmeticShopUI::Setup() {
    _root = GetChildren(_parts.root);
    _selectedFrame = CreateClassSelectedFrame(GetObject());
    _selectedFrame.SetLocalScale(0.971f);
    Reload();
    _mode = Mode::kDetail;
    _index = 0;
    SetPageHooks();
    Init(std::vector{_root}, 1);
    if (_category != kSkin || !_descriptionButton) return;
    SetButtonMotionAndCallback(
        _descriptionButton,
        Action([] { TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kShopLeaderSkin); }));
}

// Starts the page over in detail mode with a fresh list, reusing the root and the selection frame
// that Setup made.
void CosmeticShopUI::ViewInit() {
    Reload();
    _mode = Mode::kDetail;
    _index = 0;
    SetPageHooks();
}

void CosmeticShopUI::SetPageHooks() {
    SetOnPageOpen([this] {
        // Setup and ViewInit have already filled the page, so a rebuild is due only when a close
        // has emptied it since.
        if (_isReleased) Reload();
        _selectView->SetDragEnabled(_listMax > kViewCell);
        if (_listMax > kViewCell) Part("SelectUI/SelectArrow/RightArrow").SetActive(true);
        _selectView->ResetPosition();
        if (_category == kSkin)
            TutorialManager::Instance().OpenTutorialDescriptionFirstTime(TutorialDescription::kShopLeaderSkin);
    });
    SetOnPageClose([this] {
        // Closing from a preview would otherwise leave the detail hidden and the back key bound to
        // this page's previews.
        if (_mode == Mode::kPreview) LeavePreviewMode();
        // Entering a preview slides the detail off to the side. A slide from 0 to 0 with no
        // duration puts it back in place for the next opening.
        SlideToX(Part("DetailUI"), 0, 0, 0, 0);
        _selectView->SetDragEnabled(false);
    });
    SetOnPageClosed(Bind(&CosmeticShopUI::Release));
}

// Empties the page once it has closed: cells, previews and the pictures of both slots. The page
// object itself stays, and the flag set here makes the next opening call Reload.
void CosmeticShopUI::Release() {
    // The frame is a child of the selected cell. It has to move back to the page before the
    // strip's children are destroyed, or it would go with them.
    _selectedFrame.SetParent(GetSceneObject());
    _selectedFrame.SetActive(false);
    DestroyChildren(_selectView->GetObject());
    for (const int slot : {1, 2}) {
        DestroyChildren(SlotPart("PreviewUI", slot));
        // Each slot has a set picture and a single one, and either may have been filled since the
        // page opened, so both are cleared.
        for (const bool isSet : {false, true}) {
            const SceneObject picture = Picture(slot, isSet);
            // Which widget a picture carries depends on the page and form, so each kind is looked
            // up and cleared where present.
            if (const Ref<TextureWidget> texture = picture.GetComponent<TextureWidget>())
                texture->SetMainTexture(nullptr);
            if (const Ref<SpriteWidget> sprite = picture.GetComponent<SpriteWidget>()) {
                sprite->SetAtlas(nullptr);
                sprite->SetSpriteName("");
            }
        }
    }
    // These handles point at the preview pages just destroyed, so they are dropped along with
    // them.
    _preview.clear();
    _isReleased = true;
    // The pictures are let go at the end of this frame, and what they held goes back to the system once they have.
    DelayMethod(
        [] {
            Resources::UnloadUnused();
            Scenes::NoteScreenLeft();
        },
        0);
}

// The callback is kept in the page because a page with nothing left to sell, or a buy popup,
// closes it the same way as the button does.
void CosmeticShopUI::SetBackButtonCallback(Action callback) {
    _backCallback = std::move(callback);
    SetButtonMotionAndCallback(_backButton, Bind([this] { PageClose(_backCallback); }),
                               SoundEffectDefine::kNegativeTouch);
}

// Shows an arrow for each direction that still has cells to scroll to. The margins of 0.01 absorb
// small offsets at the ends: at 0.005 the left arrow is hidden, at 0.995 the right one. A list
// that fits the strip is skipped, and Reload has already hidden both of its arrows.
void CosmeticShopUI::OnUpdate() {
    if (!IsOpened() || _listMax <= kViewCell) return;
    Part("SelectUI/SelectArrow/LeftArrow").SetActive(_selectView->ScrollAmount() > 0.01f);
    Part("SelectUI/SelectArrow/RightArrow").SetActive(_selectView->ScrollAmount() < 0.99f);
}

// Slots are numbered from 1, and the number ends the object's name: "PreviewUI" with slot 2 gives
// "PreviewUI2".
SceneObject CosmeticShopUI::SlotPart(std::string_view path, int slot) const {
    return Part(fmt::format("{}{}", path, slot));
}

SceneObject CosmeticShopUI::Picture(int slot, bool isSet) const {
    return GetChildren(fmt::format("{}{}", isSet ? _parts.setPicture : _parts.singlePicture, slot));
}

// The x at which a picture comes to rest after its fade: 302 or 299 for a sleeve set or single,
// -28 for a single skin, and 0 for skin sets and mats.
float CosmeticShopUI::PictureX(bool isSet) const {
    if (_category == kSleeve) return isSet ? kSleeveSetPlace.x : kSleeveSinglePlace.x;
    return _category == kSkin && !isSet ? kSkinPlace.x : 0;
}

std::vector<SceneObject> CosmeticShopUI::PreviewButtons() const {
    std::vector<SceneObject> buttons;
    for (const char* button : _parts.previewButtons) buttons.push_back(GetChildren(button));
    return buttons;
}

// Rebuilds the strip from the items on sale now and selects the first. It also serves after a sale
// has ended, so it must cope with cells, a frame and previews left from the last run. With nothing
// on sale the frame is hidden and no item is selected.
void CosmeticShopUI::Reload() {
    _isReleased = false;
    // As in Release, the frame must leave its cell before the strip is cleared.
    _selectedFrame.SetParent(GetSceneObject());
    _selectView = Part("SelectUI/SelectScroll").GetComponent<ScrollView>();
    const SceneObject strip = _selectView->GetObject();
    DestroyChildren(strip);
    for (const int slot : {1, 2}) DestroyChildren(SlotPart("PreviewUI", slot));
    _preview.clear();
    for (const char* arrow : {"LeftArrow", "RightArrow"})
        Part(fmt::format("SelectUI/SelectArrow/{}", arrow)).SetActive(false);
    const std::vector<uint32_t> itemIds = CosmeticItem::OpenItemIds(_category);
    _selectedFrame.SetActive(!itemIds.empty());
    for (int i = 0; i < std::ssize(itemIds); ++i) {
        const CosmeticItem item = CosmeticItem::Find(_category, itemIds[i]);
        // A further category would need a branch here, in SetPreview and in OpenBuyPopup, because
        // each of them uses the created object straight away.
        Ref<CosmeticCell> cell;
        if (_category == kSleeve) cell = SleeveCell::Create(item.itemId, strip);
        if (_category == kMat) cell = MatCell::Create(item.itemId, strip);
        if (_category == kSkin) cell = LeaderSkinCell::Create(item.itemId, strip);
        cell->SetLocalPositionX(kFirstCellX + kCellWidth * i);
        // Serves both as the cell's tap handler and, for the first cell, as the initial selection,
        // so the frame and the detail cannot name different items.
        const Action select = Bind([this, item, cell] {
            SetItemView(item);
            _selectedFrame.SetParent(cell->GetSceneObject());
        });
        cell->SetCellCallback(select);
        if (i == 0) select();
    }
    for (const SceneObject& button : PreviewButtons()) {
        SetButtonMotionAndCallback(button,
                                   MyClickProcess::Callback([this](Action end) { SetPreviewButtonCallback(end); }));
    }
    // IsStillOnSale reads this count right after a reload to decide whether the page should close.
    _listMax = static_cast<int>(itemIds.size());
    _selectView->ResetPosition();
    _selectView->SetDragEnabled(_listMax > kViewCell);
    if (_listMax > kViewCell) Part("SelectUI/SelectArrow/RightArrow").SetActive(true);
}

// Shows an item in the idle slot and animates the change. The slot index must flip first, since
// the steps below write to the new slot. The set flag is updated last, because DetailAnimation
// still needs the form of the item that leaves.
void CosmeticShopUI::SetItemView(const CosmeticItem& item) {
    // The index alternates between 1 and 2: from 1, 1 % 2 + 1 gives 2, and from 2 it gives 1.
    // `before` keeps the slot now on show.
    const int before = std::exchange(_detailViewIndex, _detailViewIndex % 2 + 1);
    ReplaceTextString(GetChildren(fmt::format("{}{}", _parts.nameLabel, _detailViewIndex)), item.name);
    SetPicture(item);
    SetDetailScrollView(item.detail, item.isSet, _detailViewIndex);
    SetBuyButton(item);
    SetPreview(item, _detailViewIndex);
    DetailAnimation(before, _detailViewIndex, _nowSetFlg, item.isSet);
    if (_mode == Mode::kPreview) PreviewAnimation(before, _detailViewIndex);
    _nowSetFlg = item.isSet;
}

void CosmeticShopUI::SetPicture(const CosmeticItem& item) {
    const SceneObject picture = Picture(_detailViewIndex, item.isSet);
    // Read for sets too, so an item must hold at least one id whatever its form.
    const uint32_t id = item.ids.front();
    if (_category == kSleeve) {
        ReplaceTexture(picture, item.LargeTexture());
        picture.SetLocalPosition(item.isSet ? kSleeveSetPlace : kSleeveSinglePlace);
        picture.GetComponent<Widget>()->SetSize(item.isSet ? kSleeveSetSize : kSleeveSingleSize);
    } else if (_category == kMat) {
        ReplaceTexture(picture, item.LargeTexture());
        // A mat's set and single pictures sit under separate parts, and just one part is visible
        // at a time. DetailAnimation relies on this having been done.
        GetChildren(_parts.setForm).SetActive(item.isSet);
        GetChildren(_parts.singleForm).SetActive(!item.isSet);
    } else {
        GetChildren(_parts.singleForm).SetActive(!item.isSet);
        if (item.isSet) {
            ReplaceTexture(picture, item.LargeTexture());
            picture.SetLocalPosition(0, 0);
        } else {
            ShowCutOut(*this, picture, kSkin, id, "All");
            picture.SetLocalPosition(kSkinPlace);
            ReplaceTextString(_parts.actorLabel, ActorText(id));
        }
        // Skins leave here, so their picture gets no tap action, unlike those of sleeves and mats.
        return;
    }
    const Action openSet = [item] {
        if (item.category == kSleeve) return SleeveDetailPopup::Create(item.itemId)->Open();
        MatDetailPopup::Create(item.itemId)->Open();
    };
    // An empty button path in the parts table means that the picture itself takes the tap. A set
    // opens its detail popup, a single item its own view.
    SetButtonMotionAndCallback(*_parts.pictureButton == '\0' ? picture : GetChildren(_parts.pictureButton),
                               item.isSet ? openSet : ItemViewAction(_category, id));
}

// Fills one slot's description, a cell per line. Both forms of that slot are emptied first, as it
// may last have shown an item of the other form.
void CosmeticShopUI::SetDetailScrollView(const std::string& detail, bool setFlg, int index) {
    const char* form = setFlg ? "DetailUI/DetailFrame/SetDetail" : "DetailUI/DetailFrame/SingleDetail";
    for (const char* each : {"DetailUI/DetailFrame/SetDetail", "DetailUI/DetailFrame/SingleDetail"})
        DestroyChildren(SlotPart(each, index));
    // The two slots of a form share one scroll bar, so the leaving view must let go of it before
    // the new view takes it.
    if (_detailView) _detailView->SetScrollBar(nullptr);
    _detailView = nullptr;
    _scrollBar = nullptr;

    // Both "#n" and ":" end a line: "A#nB:C" becomes the three lines A, B and C.
    const std::vector<std::string> lines = Split(ReplaceAll(detail, "#n", ":"), ':');
    Part("DetailUI/DetailFrame/SetViewUI").SetActive(setFlg);
    Part("DetailUI/DetailFrame/SingleViewUI").SetActive(!setFlg);
    _detailView = SlotPart(form, index).GetComponent<ScrollView>();
    const bool hasBar = _category != kSkin;
    if (hasBar) {
        _scrollBar = Part(setFlg ? "DetailUI/DetailFrame/SetViewUI/SetScrollBar"
                                 : "DetailUI/DetailFrame/SingleViewUI/SingleScrollBar")
                         .GetComponent<ScrollBar>();
    }
    const SceneObject view = _detailView->GetObject();
    for (int i = 0; i < std::ssize(lines); ++i) {
        const Ref<WidgetBase> line = _category == kMat ? Ref<WidgetBase>(MatDetailLabelCell::Create(lines[i], view))
                                                       : Ref<WidgetBase>(SleeveDetailLabelCell::Create(lines[i], view));
        line->SetLocalPositionY(-kCellHeight * i);
    }
    _detailView->ResetPosition();
    if (!hasBar) return;
    // The line limits differ by form. With a limit of 6, six lines stay still and a seventh turns
    // on dragging and the bar.
    const bool scrolls = std::ssize(lines) > (setFlg ? _setLines : _singleLines);
    _detailView->SetDragEnabled(scrolls);
    _detailView->SetScrollBar(scrolls ? _scrollBar : nullptr);
    _scrollBar->SetValue(0, false);
    // The bar is hidden by its alpha while its object stays active.
    _scrollBar->SetAlpha(scrolls ? 1 : 0);
}

// Two slots: the credit one also serves as the gift button, with another picture and no price.
void CosmeticShopUI::SetBuyButton(const CosmeticItem& item) {
    const SceneObject credits = Part("DetailUI/GameMoneyBuyButton");
    const SceneObject diamonds = Part("DetailUI/RealMoneyBuyButton");
    // The same two buttons serve every item, so whatever the last one changed is undone first:
    // hidden buttons, the gift picture, the mask and the missing price.
    credits.SetActive(true);
    diamonds.SetActive(true);
    ReplaceSprite(credits, "Button4");
    credits.GetChildren("BlackMaskSprite").SetActive(false);
    credits.GetChildren("PriceLabel").SetActive(true);
    SetButtonEnabled(credits, true);
    const auto offerDiamonds = [&](float x) {
        const uint32_t price = item.Price(BuyKind::kReal);
        ReplaceTextString(diamonds.GetChildren("PriceLabel"), Grouped(price));
        // Greyed like the credit button, but still touchable: the tap says that the diamonds are short.
        diamonds.GetChildren("BlackMaskSprite").SetActive(std::cmp_less(Balance(BuyKind::kReal), price));
        SetButtonMotionAndCallback(diamonds, Bind(&CosmeticShopUI::BuyRealMoney, item));
        diamonds.SetLocalPositionX(x);
    };
    // The two prices pick the layout. Both set: two buttons side by side. One set: that button
    // alone in the middle. Both zero: the credit button becomes the gift button.
    if (item.gameMoney != 0) {
        const uint32_t price = item.Price(BuyKind::kGame);
        ReplaceTextString(credits.GetChildren("PriceLabel"), Grouped(price));
        // Greyed when the credits are short, but still touchable: the tap says so.
        credits.GetChildren("BlackMaskSprite").SetActive(std::cmp_less(Balance(BuyKind::kGame), price));
        SetButtonMotionAndCallback(credits, Bind(&CosmeticShopUI::BuyGameMoney, item));
        if (item.realMoney != 0) {
            offerDiamonds(-kBuyButtonX);
            credits.SetLocalPositionX(kBuyButtonX);
        } else {
            diamonds.SetActive(false);
            credits.SetLocalPositionX(0);
        }
    } else if (item.realMoney != 0) {
        offerDiamonds(0);
        credits.SetActive(false);
    } else {
        ReplaceSprite(credits, "Button5");
        credits.GetChildren("PriceLabel").SetActive(false);
        credits.SetLocalPositionX(0);
        SetButtonMotionAndCallback(credits, Bind(&CosmeticShopUI::GetFree, item));
        diamonds.SetActive(false);
    }
}

void CosmeticShopUI::BuyGameMoney(const CosmeticItem& item) { BuyIfAffordable(item, BuyKind::kGame); }

void CosmeticShopUI::BuyRealMoney(const CosmeticItem& item) { BuyIfAffordable(item, BuyKind::kReal); }

// The sale is checked before the balance, so a player who is short of money is not sent to get
// more for an item that is gone.
void CosmeticShopUI::BuyIfAffordable(const CosmeticItem& item, BuyKind kind) {
    if (!IsStillOnSale(item)) return;
    // A balance equal to the price is enough: 500 against 500 goes on to the buy popup, 499 does
    // not. The comparison is by value, even if the two types differ in sign.
    if (std::cmp_less(Balance(kind), item.Price(kind))) {
        NotEnoughMoneyPopup::Create(NotEnoughMoneyPopup::Kind::kDefault, kind == BuyKind::kReal
                                                                             ? NotEnoughMoneyPopup::Currency::kDiamond
                                                                             : NotEnoughMoneyPopup::Currency::kCredit);
        return;
    }
    OpenBuyPopup(item, kind);
}

// Skips the balance check; OpenBuyPopup still checks that the item is on sale.
void CosmeticShopUI::GetFree(const CosmeticItem& item) { OpenBuyPopup(item, BuyKind::kFree); }

// A page whose last item has just been bought stays up while it closes, and its buttons still name that item; and an
// item's sale can end while its page is shown, which then drops it from the list.
bool CosmeticShopUI::IsStillOnSale(const CosmeticItem& item) {
    // Asked anew at each tap, since the strip shows the list as it was at the last reload.
    const std::vector<uint32_t> onSale = CosmeticItem::OpenItemIds(_category);
    if (std::ranges::find(onSale, item.itemId) != onSale.end()) return true;
    // A page that is closing has already been emptied.
    if (!IsOpened()) return false;
    // The strip loses the ended item and its first remaining one is selected. The tap still counts
    // as failed, so the player is not led to buy an item other than the one tapped.
    Reload();
    // As after the last purchase, a page left with nothing to sell closes.
    if (_listMax == 0) PageClose(_backCallback);
    return false;
}

void CosmeticShopUI::OpenBuyPopup(const CosmeticItem& item, BuyKind kind) {
    if (!IsStillOnSale(item)) return;
    Ref<CosmeticBuyPopup> popup;
    if (_category == kSleeve) popup = SleeveBuyPopup::Create(item.itemId, kind);
    if (_category == kMat) popup = MatBuyPopup::Create(item.itemId, kind);
    if (_category == kSkin) popup = LeaderSkinBuyPopup::Create(item.itemId, kind);
    popup->SetConfRequestCallback(Bind(&CosmeticShopUI::Reload));
    popup->SetPageCloseCallback(Bind([this] { PageClose(_backCallback); }));
    popup->Open();
}

// Fades the new slot in and the old one out. The two may differ in form, so each side looks up its
// parts with its own set flag.
void CosmeticShopUI::DetailAnimation(int beforeIndex, int nextIndex, bool beforeSetFlg, bool nextSetFlg) {
    const auto name = [this](int slot) { return GetChildren(fmt::format("{}{}", _parts.nameLabel, slot)); };
    CrossFade(name(nextIndex), true);
    CrossFade(SlotPart(nextSetFlg ? "DetailUI/DetailFrame/SetDetail" : "DetailUI/DetailFrame/SingleDetail", nextIndex),
              true);
    CrossFade(name(beforeIndex), false);
    CrossFade(
        SlotPart(beforeSetFlg ? "DetailUI/DetailFrame/SetDetail" : "DetailUI/DetailFrame/SingleDetail", beforeIndex),
        false);
    if (_category != kMat) {
        CrossFade(Picture(nextIndex, nextSetFlg), true, PictureX(nextSetFlg));
        CrossFade(Picture(beforeIndex, beforeSetFlg), false, PictureX(beforeSetFlg));
        return;
    }
    // Within one form both mat pictures are under the visible part and can cross-fade. Their
    // alphas are set first, because a change of form may have left them at other values.
    if (nextSetFlg == beforeSetFlg) {
        Picture(nextIndex, nextSetFlg).GetComponent<Widget>()->SetAlpha(0);
        CrossFade(Picture(nextIndex, nextSetFlg), true);
        Picture(beforeIndex, beforeSetFlg).GetComponent<Widget>()->SetAlpha(1);
        CrossFade(Picture(beforeIndex, beforeSetFlg), false);
        return;
    }
    // The other form's part has just been shown; a picture that faded out there earlier must not stay unseen.
    Picture(nextIndex, nextSetFlg).GetComponent<Widget>()->SetAlpha(1);
    // The other slot's picture in this form may still be opaque from an earlier item and would
    // overlap the new one.
    Picture(beforeIndex, nextSetFlg).GetComponent<Widget>()->SetAlpha(0);
}

// Builds the item's preview pages, all hidden, in the given slot. The other slot keeps the
// previous item's pages, so that PreviewAnimation can slide them out.
void CosmeticShopUI::SetPreview(const CosmeticItem& item, int index) {
    const SceneObject container = SlotPart("PreviewUI", index);
    DestroyChildren(container);
    // PreviewAnimation switches a slot off once it has slid out, so it has to be switched on again
    // when reused.
    container.SetActive(true);
    _preview.clear();
    const int count = item.previewCount;
    for (int k = 0; k < count; ++k) {
        Ref<ShopPreview> preview;
        if (_category == kSleeve) preview = SleevePreview::Create(item.itemId, k, container);
        if (_category == kMat) preview = MatPreview::Create(item.itemId, k, container);
        if (_category == kSkin) preview = LeaderSkinPreview::Create(item.itemId, k, container);
        preview->SetActive(false);
        preview->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        _preview.push_back(preview->GetSceneObject());
        preview->SetBeforeButtonCallback([this](Action end) { SetBeforePreview(end); });
        if (count > 1) preview->SetNextButtonCallback([this](Action end) { SetNextPreview(end); });
    }
    // When the item changes during a preview, its first page must be ready in place, because
    // PreviewAnimation moves the whole slot and not the single page.
    if (_mode == Mode::kPreview && !_preview.empty()) {
        _index = 0;
        _preview.front().SetActive(true);
        _preview.front().SetLocalPositionX(0);
    }
    if (_category == kSkin && !item.isSet) SetVoiceButton(*this, _parts.voiceButton, item.ids.front());
}

// Goes from the detail to the first preview page. `callback` ends the click process, so it is
// called on both paths: after a wait if there is nothing to open, otherwise when the slide ends.
void CosmeticShopUI::SetPreviewButtonCallback(Action callback) {
    if (_mode == Mode::kPreview || _preview.empty()) {
        DelayMethod([callback] { Call(callback); }, MyClickProcess::kProcessWait);
        return;
    }
    // Set before the slide starts, so that a second call meets the guard above.
    _mode = Mode::kPreview;
    // Pages of the previously chosen item may remain in the other slot: with slot 1 on show, slot
    // 2 is emptied.
    DestroyChildren(SlotPart("PreviewUI", _detailViewIndex % 2 + 1));
    // The back key rests until the slide has ended, so the handler may stand from now on.
    HomeSceneManager::SetBackKeyCallback(Bind([this] { SetBeforePreview(nullptr); }));
    Exchange(Part("DetailUI"), _preview.at(_index), 1, std::move(callback));
}

// One step back, for the pages' back buttons and the back key alike: to the previous page, or from
// the first page to the detail.
void CosmeticShopUI::SetBeforePreview(Action callback) {
    if (_mode != Mode::kPreview) return Call(callback);
    _selectView->SetDragEnabled(false);
    const SceneObject shown = _preview.at(_index);
    // `shown` was taken before the index drops: from index 2, page 2 slides out and page 1 slides
    // in.
    if (_index > 0) return Exchange(shown, _preview.at(--_index), -1, std::move(callback));
    // Mode and index are reset before the slide ends; `shown` still holds the page that has to
    // leave.
    LeavePreviewMode();
    // The description comes back from its start.
    if (_detailView) _detailView->ResetPosition();
    Exchange(shown, Part("DetailUI"), -1, Bind([this, callback] {
                 Call(callback);
                 _selectView->SetDragEnabled(_listMax > kViewCell);
             }));
}

void CosmeticShopUI::SetNextPreview(Action callback) {
    // On the last page nothing moves and the click process ends at once: with three pages, index 2
    // gives 2 + 1 >= 3.
    if (_mode != Mode::kPreview || _index + 1 >= std::ssize(_preview)) return Call(callback);
    ++_index;
    Exchange(_preview[_index - 1], _preview[_index], 1, std::move(callback));
}

// Changes items within preview mode by sliding whole slots. The old slot is switched off and put
// back at its starting x, so its next use does not begin off to the side.
void CosmeticShopUI::PreviewAnimation(int beforeIndex, int nextIndex) {
    const SceneObject before = SlotPart("PreviewUI", beforeIndex);
    const float restingX = before.GetLocalPosition().x;
    SlideToX(before, restingX, kSlidePosX, kSlidePeriod, 0, [before, restingX] {
        before.SetActive(false);
        before.SetLocalPositionX(restingX);
    });
    SlideToX(SlotPart("PreviewUI", nextIndex), kFirstViewPosX, 0, kSlidePeriod, 0);
}

// Slides one view out and another in. Direction 1 goes forward: the new view comes from
// kFirstViewPosX while the old one leaves for -kFirstViewPosX; -1 mirrors this.
void CosmeticShopUI::Exchange(SceneObject shown, SceneObject next, float direction, Action callback) {
    // A back press during the slide could start a second exchange over the first, so the key rests
    // until the timer below runs out.
    HomeSceneManager::SetBackKeyEnable(false);
    next.SetActive(true);
    SlideToX(shown, 0, -direction * kFirstViewPosX, kSlidePeriod, kSlideDelay, [shown] { shown.SetActive(false); });
    SlideToX(next, direction * kFirstViewPosX, 0, kSlidePeriod, kSlideDelay);
    // Timed by the page, as a change of item may destroy the previews on their way.
    DelayMethod(
        [callback] {
            HomeSceneManager::SetBackKeyEnable(true);
            Call(callback);
        },
        kSlidePeriod + kSlideDelay);
}

// Resets the state without any animation, for both the way back to the detail and a page that
// closes in mid-preview.
void CosmeticShopUI::LeavePreviewMode() {
    _mode = Mode::kDetail;
    _index = 0;
    Part("DetailUI").SetActive(true);
    // Drops the handler set on entering the preview, which would otherwise keep stepping back
    // through this page's previews.
    HomeSceneManager::SetBackKeyCallback(nullptr);
}

VELTRUNE_COMPONENT(SleeveShopUI);
VELTRUNE_COMPONENT(MatShopUI);
VELTRUNE_COMPONENT(LeaderSkinShopUI);

}  // namespace veltrune
