/*
 * Pages through a list of purchase bonuses in a popup of five cells. Create stores the list before
 * it runs Init, because Init already fills the first page from it. Each close arrives in
 * CallbackClose, which either ends the popup or opens it again with _benefitsOffset moved on by a
 * page. RefreshDisplay reads that offset, so it has to run after each change to it.
 */
#include "scenes/cards/pack/gacha_benefits_popup.h"

#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "framework/widget/common_table_view.h"
#include "scenes/cards/reward/reward_item_icon.h"

namespace veltrune {

namespace {

constexpr Vec3 kScrollBarPosition{465, 465, 0};
constexpr Vec3 kIconPosition{-317.9f, 0.5f, 0};
constexpr int kIconMaxHeight = 230;
/// The next page starts at the top once its cells have settled.
constexpr int kScrollResetFrames = 3;

}  // namespace

Ref<GachaBenefitsPopup> GachaBenefitsPopup::Create(const GachaBenefitsContainer& benefitsContainer) {
    const auto popup = WidgetManager::CreateTemplate<GachaBenefitsPopup>("UI/Scenes/HomeScene/GachaBenefitsPopup");
    popup->_benefitsContainer = benefitsContainer;
    popup->Init();
    return popup;
}

bool GachaBenefitsPopup::Init() {
    if (std::exchange(_isInit, true)) return false;
    _scrollViewTransform = GetChildren("Popup/Scroll View");
    SetButtonMotionAndCallback("Popup/CloseButton", Bind(&GachaBenefitsPopup::Close));
    RefreshDisplay();
    const Ref<CommonScrollBar> bar = _scrollViewTransform.AddComponent<CommonScrollBar>();
    bar->Init(CommonScrollBar::ScrollBarKind::kFirst);
    bar->SetLocalPosition(kScrollBarPosition.x, kScrollBarPosition.y, kScrollBarPosition.z);
    return true;
}

void GachaBenefitsPopup::RefreshDisplay() {
    const std::vector<std::string>& sources = _benefitsContainer.sources;
    for (size_t i = 1; i <= kDisplayMax; ++i) {
        const SceneObject cell = _scrollViewTransform.GetChildren(fmt::format("Cell{}", i));
        // Cells are numbered from 1 and the list from 0. With 12 sources the third page has offset
        // 10, so Cell1 and Cell2 show entries 10 and 11 and the other three are hidden.
        const size_t index = _benefitsOffset + i - 1;
        cell.SetActive(index < sources.size());
        if (index >= sources.size()) continue;
        const auto reward = RewardUtils::Format::ParseItemFormat(sources[index]);
        ReplaceTextString(cell.GetChildren("Name"), RewardUtils::GetRewardNameFromFormat(reward));
        ReplaceTextString(cell.GetChildren("Count"), "×" + Grouped(RewardUtils::GetNumberFromFormat(reward)));
        // The cells serve page after page, so the icon left by an earlier page is filled again
        // instead of a second one being laid over it.
        const Ref<RewardItemIcon> icon = RewardItemIcon::CreateIfExists(reward, cell);
        icon->SetLocalPosition(kIconPosition);
        // Filling the icon sets its default height, so the cell's own height has to come
        // afterwards.
        icon->SetMaxHeight(kIconMaxHeight);
    }
}

void GachaBenefitsPopup::Close() {
    SceneBase::GetInstance()->SetIsTouchActive(true, false);
    PopupBase::Close();
}

void GachaBenefitsPopup::CallbackOpen() {
    if (const auto scroll = _scrollViewTransform.GetComponent<ScrollView>()) scroll->UpdateScrollBar();
    SceneBase::GetInstance()->SetIsTouchActive(true);
    PopupBase::CallbackOpen();
}

void GachaBenefitsPopup::CallbackClose() {
    // With 10 entries, closing at offset 5 compares 10 with 10 and ends here, so no empty third
    // page appears. An empty list ends at its first close.
    if (_benefitsOffset + kDisplayMax >= _benefitsContainer.sources.size()) {
        // The back key was turned off by the close, and the home screen needs it again.
        SceneBase::GetInstance()->SetIsTouchActive(true);
        return PopupBase::CallbackClose();
    }
    Open();
    _benefitsOffset += kDisplayMax;
    RefreshDisplay();
    StartRoutine(ResetScrollPosition());
}

Routine GachaBenefitsPopup::ResetScrollPosition() {
    for (int frame = 0; frame < kScrollResetFrames; ++frame) co_await NextFrame();
    if (const auto scroll = _scrollViewTransform.GetComponent<ScrollView>()) scroll->ResetPosition();
}

VELTRUNE_COMPONENT(GachaBenefitsPopup);

}  // namespace veltrune
