#include "scenes/cards/pack/gacha_benefits_popup.h"

#include "framework/framework.h"
#include "scenes/cards/reward/reward_item_icon.h"

namespace veltrune {

Ref<GachaBenefitsPopup> GachaBenefitsPopup::Create(const GachaBenefitsContainer& benefitsContainer) {
    const auto popup = WidgetManager::CreateTemplate<GachaBenefitsPopup>("UI/Scenes/HomeScene/GachaBenefitsPopup");
    popup->_sources = benefitsContainer.sources;
    popup->SetButtonMotionAndCallback("Popup/CloseButton", [popup] { popup->Close(); });
    popup->RefreshDisplay();
    return popup;
}

void GachaBenefitsPopup::RefreshDisplay() {
    for (size_t i = 0; i < kDisplayMax; ++i) {
        const SceneObject cell = GetChildren(fmt::format("Popup/Cell{}", i + 1));
        const size_t index = _benefitsOffset + i;
        cell.SetActive(index < _sources.size());
        if (index >= _sources.size()) continue;
        const auto reward = RewardUtils::Format::ParseItemFormat(_sources[index]);
        ReplaceTextString(cell.GetChildren("Name"), RewardUtils::GetRewardNameFromFormat(reward));
        ReplaceTextString(cell.GetChildren("Count"), "×" + Grouped(RewardUtils::GetNumberFromFormat(reward)));
        RewardItemIcon::CreateIfExists(reward, cell)->SetLocalPositionX(-460);
    }
}

void GachaBenefitsPopup::Close() {
    SceneBase::GetInstance()->SetIsTouchActive(true, false);
    PopupBase::Close();
}

void GachaBenefitsPopup::CallbackOpen() {
    SceneBase::GetInstance()->SetIsTouchActive(true);
    PopupBase::CallbackOpen();
}

void GachaBenefitsPopup::CallbackClose() {
    _benefitsOffset += kDisplayMax;
    if (_benefitsOffset < _sources.size()) {
        Open();
        return RefreshDisplay();
    }
    SceneBase::GetInstance()->SetIsTouchActive(true);
    PopupBase::CallbackClose();
}

VELTRUNE_COMPONENT(GachaBenefitsPopup);

}  // namespace veltrune
