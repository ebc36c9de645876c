#include "scenes/shop/cosmetic_popups.h"

#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "scenes/cards/detail/card_view_popup.h"
#include "scenes/cards/reward/reward_utils.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

namespace {

constexpr float kMatCellHeight = 460;

/// Up to three sleeves stand in one row, more in two.
Vec2 GetSleevePos(int index, int viewNum) {
    const int upperCount = viewNum <= 3 ? viewNum : (viewNum + 1) / 2;
    const bool isUpper = index < upperCount;
    const int rowCount = isUpper ? upperCount : viewNum - upperCount;
    const float pitch = rowCount == 2 ? 400 : std::min(306.f, 1200.f / rowCount);
    const float x = ((isUpper ? index : index - upperCount) - (rowCount - 1) / 2.f) * pitch;
    if (viewNum <= 3) return {x, 0};
    return {x, isUpper ? 279.f : -235.f};
}

}  // namespace

Ref<SleeveViewPopup> SleeveViewPopup::Create(uint32_t sleeveID) {
    const auto popup = CreateShopView<SleeveViewPopup>("SleeveViewPopup");
    popup->ReplaceTexture("Popup/SleeveTexture", SleeveMaster::GetUITextureName(sleeveID));
    popup->ReplaceTextString("Popup/Name/Label", SleeveMaster::Instance().GetValueFromPrimaryKey(sleeveID)->_name);
    popup->SetCloseButton();
    return popup;
}

Ref<MatViewPopup> MatViewPopup::Create(uint32_t matID) {
    const auto popup = CreateShopView<MatViewPopup>("MatViewPopup");
    popup->ReplaceTexture("Popup/MatTexture", MatMaster::GetBattleTexturePath(matID));
    popup->ReplaceTextString("Popup/Name/Label", MatMaster::Instance().GetValueFromPrimaryKey(matID)->_name);
    popup->SetCloseButton();
    return popup;
}

Ref<CosmeticDetailPopup> CosmeticDetailPopup::Create(const CosmeticItem& item) {
    const std::string word = CosmeticWord(item.category);
    const auto popup = CreateShopView<CosmeticDetailPopup>(word + "DetailPopup");
    const SceneObject view = popup->GetChildren("Popup/" + word + "View");
    const int count = static_cast<int>(item.ids.size());
    for (int i = 0; i < count; ++i) {
        const SceneObject cell = WidgetManager::CreateTemplate(kShopTemplates + word + "DetailCell", view);
        cell.SetLocalPosition(item.category == RewardCategory::kSleeve ? GetSleevePos(i, count)
                                                                       : Vec2(0, -kMatCellHeight * i));
        popup->ReplaceTexture(cell.GetChildren("Picture"), CosmeticTexture(item.category, item.ids[i]));
        popup->ReplaceTextString(cell.GetChildren("NameLabel"), RewardUtils::GetRewardName(item.category, item.ids[i]));
        popup->SetButtonMotionAndCallback(cell, ItemViewAction(item.category, item.ids[i]));
    }
    if (const auto scroll = view.GetComponent<ScrollView>()) scroll->ResetPosition();
    popup->SetCloseButton();
    return popup;
}

Ref<LeaderSkinSetPopup> LeaderSkinSetPopup::Create(uint32_t skinId) {
    const auto popup =
        WidgetManager::CreateTemplate<LeaderSkinSetPopup>("UI/Scenes/LeaderSkinSelectScene/LeaderSkinSetPopup");
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId);
    const auto leaderClass = ClassMaster::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(skin->_class));
    popup->ReplaceTextString("Popup/ClassName", leaderClass->_fullName + "の");
    popup->ReplaceTextString("Popup/SkinName", skin->_name);
    const Action consent = popup->Bind(&LeaderSkinSetPopup::CallbackConsent);
    popup->SetButtonMotionAndCallback("Popup/ConsentButton", consent);
    popup->SetBackKeyCallback(consent);
    popup->SetOnClickMaskCallback(consent);
    return popup;
}

void LeaderSkinSetPopup::CallbackConsent() {
    Call(std::exchange(_closeCallback, nullptr));
    Close();
}

Action ItemViewAction(RewardCategory category, uint32_t id) {
    switch (category) {
        case RewardCategory::kCard: return [id] { CardViewPopup::Create(id)->Open(); };
        case RewardCategory::kSleeve: return [id] { SleeveViewPopup::Create(id)->Open(); };
        case RewardCategory::kMat: return [id] { MatViewPopup::Create(id)->Open(); };
        default: return nullptr;
    }
}

VELTRUNE_COMPONENT(SleeveViewPopup);
VELTRUNE_COMPONENT(MatViewPopup);
VELTRUNE_COMPONENT(CosmeticDetailPopup);
VELTRUNE_COMPONENT(LeaderSkinSetPopup);

}  // namespace veltrune
