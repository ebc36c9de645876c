#include "scenes/shop/cosmetic_shop_ui.h"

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

constexpr float kCellWidth = 216;
constexpr float kFirstCellX = -433;
constexpr int kViewCell = 5;
constexpr float kSlidePeriod = 0.15f;
constexpr float kSlideDelay = 0.03f;
constexpr float kBuyButtonX = 240;

}  // namespace

void CosmeticShopUI::Setup() {
    _root = GetChildren(CosmeticWord(_category) + "UI");
    _selectView = Part("SelectUI/SelectScroll").GetComponent<ScrollView>();
    _selectedFrame = CreateClassSelectedFrame(GetObject());
    _selectedFrame.SetLocalScale(0.971f);
    Reload();
    SetButtonMotionAndCallback(Part("DetailUI/PreviewButton"),
                               MyClickProcess::Callback([this](Action end) { SetPreviewButtonCallback(end); }));
    SetOnPageOpen([this] {
        _selectView->ResetPosition();
        if (_category == kSkin)
            TutorialManager::Instance().OpenTutorialDescriptionFirstTime(TutorialDescription::kShopLeaderSkin);
    });
    SetOnPageClose([this] {
        if (_mode == Mode::kPreview) LeavePreviewMode();
        SlideToX(Part("DetailUI"), 0, 0, 0, 0);
        Reload();
    });
    Init(std::vector{_root}, 1);
    if (!_descriptionButton) return;
    SetButtonMotionAndCallback(
        _descriptionButton,
        Action([] { TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kShopLeaderSkin); }));
}

void CosmeticShopUI::SetBackButtonCallback(Action callback) {
    _backCallback = std::move(callback);
    SetButtonMotionAndCallback(_backButton, Bind([this] { PageClose(_backCallback); }),
                               SoundEffectDefine::kNegativeTouch);
}

void CosmeticShopUI::OnUpdate() {
    if (!IsOpened()) return;
    const bool scrolls = _listMax > kViewCell;
    Part("SelectUI/SelectArrow/LeftArrow").SetActive(scrolls && _selectView->ScrollAmount() > 0.01f);
    Part("SelectUI/SelectArrow/RightArrow").SetActive(scrolls && _selectView->ScrollAmount() < 0.99f);
}

SceneObject CosmeticShopUI::SlotPart(const char* path, int slot) const { return Part(fmt::format("{}{}", path, slot)); }

void CosmeticShopUI::Reload() {
    const SceneObject strip = _selectView->GetObject();
    _selectedFrame.SetParent(GetSceneObject());
    DestroyChildren(strip);
    for (const int slot : {1, 2}) DestroyChildren(SlotPart("PreviewUI", slot));
    _preview.clear();
    const std::vector<uint32_t> itemIds = CosmeticItem::OpenItemIds(_category);
    _listMax = static_cast<int>(itemIds.size());
    _selectedFrame.SetActive(_listMax > 0);
    for (int i = 0; i < _listMax; ++i) {
        const CosmeticItem item = CosmeticItem::Find(_category, itemIds[i]);
        const auto cell = CosmeticCell::Create(item, strip);
        cell->SetLocalPositionX(kFirstCellX + kCellWidth * i);
        const Action select = Bind([this, item, cell] {
            SetItemView(item);
            _selectedFrame.SetParent(cell->GetSceneObject());
        });
        cell->SetCellCallback(select);
        if (i == 0) select();
    }
    _selectView->ResetPosition();
    _selectView->SetDragEnabled(_listMax > kViewCell);
}

void CosmeticShopUI::SetItemView(const CosmeticItem& item) {
    const int before = std::exchange(_detailViewIndex, _detailViewIndex % 2 + 1);
    ReplaceTextString(SlotPart("DetailUI/DetailFrame/Name", _detailViewIndex), item.name);
    SetPicture(item);
    SetDetailScrollView(item);
    SetBuyButtons(item);
    SetPreview(item);
    DetailAnimation(before, std::exchange(_nowSetFlg, item.isSet), false);
    DetailAnimation(_detailViewIndex, item.isSet, true);
    const bool isPreview = _mode == Mode::kPreview;
    if (isPreview) SlideToX(SlotPart("PreviewUI", before), 0, -kOffScreenX, kSlidePeriod, 0);
    SlideToX(SlotPart("PreviewUI", _detailViewIndex), isPreview ? kOffScreenX : 0, 0, kSlidePeriod, 0);
}

void CosmeticShopUI::SetPicture(const CosmeticItem& item) {
    const SceneObject picture =
        SlotPart(item.isSet ? "DetailUI/Picture/Set" : "DetailUI/Picture/Single", _detailViewIndex);
    const uint32_t id = item.ids.front();
    if (_category == kSkin) {
        Part("DetailUI/Voice").SetActive(!item.isSet);
        if (item.isSet) return ReplaceTexture(picture, item.LargeTexture());
        ShowCutOut(*this, picture, kSkin, id, "All");
        ReplaceTextString(Part("DetailUI/Voice/ActorName/Label"), ActorText(id));
        return SetVoiceButton(*this, Part("DetailUI/Voice/PlayVoiceButton"), id);
    }
    ReplaceTexture(picture, item.LargeTexture());
    const Action openSet = [item] { CosmeticDetailPopup::Create(item)->Open(); };
    SetButtonMotionAndCallback(Part("DetailUI/Picture"), item.isSet ? openSet : ItemViewAction(_category, id));
}

void CosmeticShopUI::SetDetailScrollView(const CosmeticItem& item) {
    const SceneObject view = SlotPart("DetailUI/DetailFrame/Detail", _detailViewIndex);
    ReplaceTextString(view.GetChildren("Label"), ReplaceAll(ReplaceAll(item.detail, "#n", "\n"), ":", "\n"));
    view.GetComponent<ScrollView>()->ResetPosition();
}

void CosmeticShopUI::SetBuyButtons(const CosmeticItem& item) {
    const SceneObject credits = Part("DetailUI/GameMoneyBuyButton");
    const SceneObject diamonds = Part("DetailUI/RealMoneyBuyButton");
    const SceneObject gift = Part("DetailUI/FreeButton");
    const auto offer = [&](const SceneObject& button, BuyKind kind, bool isOffered) {
        button.SetActive(isOffered);
        SetButtonMotionAndCallback(button, Bind(&CosmeticShopUI::Buy, item, kind));
        if (kind != BuyKind::kFree) ReplaceTextString(button.GetChildren("PriceLabel"), Grouped(item.Price(kind)));
    };
    offer(credits, BuyKind::kGame, item.gameMoney != 0);
    offer(diamonds, BuyKind::kReal, item.realMoney != 0);
    offer(gift, BuyKind::kFree, item.gameMoney == 0 && item.realMoney == 0);
    credits.SetLocalPositionX(item.realMoney != 0 ? kBuyButtonX : 0);
    diamonds.SetLocalPositionX(item.gameMoney != 0 ? -kBuyButtonX : 0);
    const bool canAfford = std::cmp_greater_equal(Balance(BuyKind::kGame), item.Price(BuyKind::kGame));
    SetButtonEnabled(credits, canAfford);
    credits.GetChildren("BlackMaskSprite").SetActive(!canAfford);
}

void CosmeticShopUI::Buy(const CosmeticItem& item, BuyKind kind) {
    if (kind == BuyKind::kReal && std::cmp_less(Balance(kind), item.Price(kind))) {
        NotEnoughMoneyPopup::Create(NotEnoughMoneyPopup::Kind::kDefault);
        return;
    }
    CosmeticBuyPopup::Create(
        {item, kind, Bind(&CosmeticShopUI::Reload), Bind([this] { PageClose(_backCallback); }), {}})
        ->Open();
}

void CosmeticShopUI::DetailAnimation(int slot, bool isSet, bool appears) {
    CrossFade(SlotPart("DetailUI/DetailFrame/Name", slot), appears);
    CrossFade(SlotPart("DetailUI/DetailFrame/Detail", slot), appears);
    CrossFade(SlotPart(isSet ? "DetailUI/Picture/Set" : "DetailUI/Picture/Single", slot), appears,
              _category == kMat ? std::nullopt : std::optional(0.f));
}

void CosmeticShopUI::SetPreview(const CosmeticItem& item) {
    const SceneObject container = SlotPart("PreviewUI", _detailViewIndex);
    DestroyChildren(container);
    _preview.clear();
    _index = 0;
    for (int i = 0; i < std::ssize(item.ids); ++i) {
        const auto preview = ShopPreview::Create(item, i, container);
        preview->SetActive(_mode == Mode::kPreview && i == 0);
        preview->SetButtonMotionAndCallback("BeforeButton",
                                            MyClickProcess::Callback([this](Action end) { SetBeforePreview(end); }));
        preview->SetButtonMotionAndCallback("NextButton",
                                            MyClickProcess::Callback([this](Action end) { SetNextPreview(end); }));
        _preview.push_back(preview->GetSceneObject());
    }
}

void CosmeticShopUI::SetPreviewButtonCallback(Action callback) {
    if (_mode == Mode::kPreview || _preview.empty()) return Call(callback);
    _mode = Mode::kPreview;
    DestroyChildren(SlotPart("PreviewUI", _detailViewIndex % 2 + 1));
    HomeSceneManager::SetBackKeyCallback(Bind([this] { SetBeforePreview(nullptr); }));
    Exchange(Part("DetailUI"), _preview.front(), 1, std::move(callback));
}

void CosmeticShopUI::SetBeforePreview(Action callback) {
    if (_mode != Mode::kPreview) return Call(callback);
    const SceneObject shown = _preview.at(_index);
    if (_index > 0) return Exchange(shown, _preview.at(--_index), -1, std::move(callback));
    LeavePreviewMode();
    Exchange(shown, Part("DetailUI"), -1, std::move(callback));
}

void CosmeticShopUI::SetNextPreview(Action callback) {
    if (_mode != Mode::kPreview || _index + 1 >= std::ssize(_preview)) return Call(callback);
    ++_index;
    Exchange(_preview[_index - 1], _preview[_index], 1, std::move(callback));
}

void CosmeticShopUI::Exchange(SceneObject shown, SceneObject next, float direction, Action callback) {
    HomeSceneManager::SetBackKeyEnable(false);
    next.SetActive(true);
    SlideToX(shown, 0, -direction * kOffScreenX, kSlidePeriod, kSlideDelay, [shown] { shown.SetActive(false); });
    SlideToX(next, direction * kOffScreenX, 0, kSlidePeriod, kSlideDelay);
    // Timed by the page, as a change of item may destroy the previews on their way.
    DelayMethod(
        [callback] {
            HomeSceneManager::SetBackKeyEnable(true);
            Call(callback);
        },
        kSlidePeriod + kSlideDelay);
}

void CosmeticShopUI::LeavePreviewMode() {
    _mode = Mode::kDetail;
    _index = 0;
    Part("DetailUI").SetActive(true);
    HomeSceneManager::SetBackKeyCallback(nullptr);
}

VELTRUNE_COMPONENT(SleeveShopUI);
VELTRUNE_COMPONENT(MatShopUI);
VELTRUNE_COMPONENT(LeaderSkinShopUI);

}  // namespace veltrune
