/*
 * Builds the popups that show a sleeve or mat large, those that list the contents of a shop item,
 * and the notice of a new class leader. Each Create fills a template from master data and returns
 * the object unopened, so a caller can still set callbacks. The detail popups fill themselves with
 * cells, and a tap on a cell opens the matching large view. The ids passed in must exist in the
 * master tables, since the rows found there are dereferenced directly.
 */
#include "scenes/shop/cosmetic_popups.h"

#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/shop_masters.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"
#include "scenes/cards/detail/card_view_popup.h"
#include "scenes/cards/reward/reward_utils.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

namespace {

/// Opens on a tap, through the click lock.
void OpenOnClick(const WidgetBase& cell, Action open) {
    // Adds a new touch component at each call, so call it once per cell.
    cell.GetSceneObject().AddComponent<WidgetTouch>()->SetOnClickEvent(std::move(open));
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

// Up to three sleeves share one row at y 0; four to six split into rows at y 279 and -235. Three
// in a row stand 306 apart and two stand 400 apart, centred on x 0, so five sleeves give three
// above and two below. Any other count, zero included, gives an empty list.
std::vector<Vec2> SleeveDetailPopup::GetSleevePos(int viewNum) {
    switch (viewNum) {
        case 1: return {{0, 0}};
        case 2: return {{-200, 0}, {200, 0}};
        case 3: return {{-306, 0}, {0, 0}, {306, 0}};
        case 4: return {{-200, 279}, {200, 279}, {-200, -235}, {200, -235}};
        case 5: return {{-306, 279}, {0, 279}, {306, 279}, {-200, -235}, {200, -235}};
        case 6: return {{-306, 279}, {0, 279}, {306, 279}, {-306, -235}, {0, -235}, {306, -235}};
        default: return {};
    }
}

Ref<SleeveDetailPopup> SleeveDetailPopup::Create(uint32_t itemID) {
    const auto popup = CreateShopView<SleeveDetailPopup>("SleeveDetailPopup");
    const std::vector<uint32_t> sleeveIds = SleeveShopMaster::Instance().GetValueFromPrimaryKey(itemID)->GetSleeveIds();
    const std::vector<Vec2> places = GetSleevePos(static_cast<int>(sleeveIds.size()));
    // More sleeves than the layouts know are not shown.
    for (size_t i = 0; i < places.size(); ++i) {
        // Indexing stays in range because GetSleevePos returns either as many places as there are
        // sleeves or none.
        SleeveDetailCell::Create(sleeveIds[i], popup->GetChildren("Popup/SleeveView"))->SetLocalPosition(places[i]);
    }
    popup->SetCloseButton();
    return popup;
}

Ref<MatDetailPopup> MatDetailPopup::Create(uint32_t itemId) {
    const auto popup = CreateShopView<MatDetailPopup>("MatDetailPopup");
    const std::vector<uint32_t> matIds = MatShopMaster::Instance().GetValueFromPrimaryKey(itemId)->GetMatIds();
    // Both stay null for a single mat; code that uses them has to allow for that.
    popup->_scrollView = nullptr;
    popup->_scrollBar = nullptr;
    // The number of mats decides the layout: two or more take the Set child, fewer the Single one.
    const bool isSet = matIds.size() > 1;
    popup->GetChildren(isSet ? "Popup/Single" : "Popup/Set").SetActive(false);
    const SceneObject view = popup->GetChildren(isSet ? "Popup/Set/MatView" : "Popup/Single/MatView");
    for (size_t i = 0; i < matIds.size(); ++i) {
        // The cells stack downwards from y 0 in steps of 460, so the third mat stands at -920.
        MatDetailCell::Create(matIds[i], view)->SetLocalPositionY(-kCellHeight * static_cast<float>(i));
    }
    if (isSet) {
        popup->_scrollView = view.GetComponent<ScrollView>();
        popup->_scrollBar = popup->GetChildren<ScrollBar>("Popup/Set/ScrollBar");
        // The reset comes after the loop, when the cells already stand in the view.
        popup->_scrollView->ResetPosition();
    }
    popup->SetCloseButton();
    return popup;
}

Ref<SleeveDetailCell> SleeveDetailCell::Create(uint32_t sleeveID, Ref<Object> parent) {
    const auto cell = CreateShopView<SleeveDetailCell>("SleeveDetailCell", parent);
    cell->ReplaceTexture("SleeveIcon", SleeveMaster::GetUITextureName(sleeveID));
    cell->ReplaceTextString("NameLabel", SleeveMaster::Instance().GetValueFromPrimaryKey(sleeveID)->_name);
    OpenOnClick(*cell, [sleeveID] { SleeveViewPopup::Create(sleeveID)->Open(); });
    return cell;
}

Ref<MatDetailCell> MatDetailCell::Create(uint32_t matId, Ref<Object> parent) {
    const auto cell = CreateShopView<MatDetailCell>("MatDetailCell", parent);
    cell->ReplaceTexture("Mat", MatMaster::GetBattleTexturePath(matId));
    cell->ReplaceTextString("NameLabel", MatMaster::Instance().GetValueFromPrimaryKey(matId)->_name);
    OpenOnClick(*cell, [matId] { MatViewPopup::Create(matId)->Open(); });
    return cell;
}

Ref<LeaderSkinSetPopup> LeaderSkinSetPopup::Create(uint32_t skinId) {
    const auto popup =
        WidgetManager::CreateTemplate<LeaderSkinSetPopup>("UI/Scenes/LeaderSkinSelectScene/LeaderSkinSetPopup");
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId);
    const auto leaderClass = ClassMaster::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(skin->_class));
    // The suffix is the Japanese possessive particle, so that the class name leads on to the skin
    // name in the next label.
    popup->ReplaceTextString("Popup/ClassName", leaderClass->_fullName + "の");
    popup->ReplaceTextString("Popup/SkinName", skin->_name);
    // Button, back key and mask share one action, so whichever way the player leaves, the close
    // callback gets its turn.
    const Action consent = popup->Bind(&LeaderSkinSetPopup::CallbackConsent);
    popup->SetButtonMotionAndCallback("Popup/ConsentButton", consent);
    popup->SetBackKeyCallback(consent);
    popup->SetOnClickMaskCallback(consent);
    popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return popup;
}

void LeaderSkinSetPopup::CallbackConsent() {
    // The exchange empties the field before the callback runs, so a second consent during the
    // closing does not repeat it.
    Call(std::exchange(_closeCallback, nullptr));
    Close();
}

Action ItemViewAction(RewardCategory category, uint32_t id) {
    switch (category) {
        case RewardCategory::kCard: return [id] { CardViewPopup::Create(id)->Open(); };
        case RewardCategory::kSleeve: return [id] { SleeveViewPopup::Create(id)->Open(); };
        case RewardCategory::kMat: return [id] { MatViewPopup::Create(id)->Open(); };
        // Leader skins end here too, so a caller must be ready for a null action.
        default: return nullptr;
    }
}

VELTRUNE_COMPONENT(SleeveViewPopup);
VELTRUNE_COMPONENT(MatViewPopup);
VELTRUNE_COMPONENT(SleeveDetailPopup);
VELTRUNE_COMPONENT(MatDetailPopup);
VELTRUNE_COMPONENT(SleeveDetailCell);
VELTRUNE_COMPONENT(MatDetailCell);
VELTRUNE_COMPONENT(LeaderSkinSetPopup);

}  // namespace veltrune
