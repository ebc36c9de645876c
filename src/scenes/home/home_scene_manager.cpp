/*
 * Opens the home scene on a requested tab or shop page. Both ReplaceScene overloads write the
 * request into Arrival, a singleton that outlasts the scene change, and then call Enter;
 * CreateSceneLayout reads it when the new scene is built. Calls about the balances and the profile
 * are passed on to the header, and do without it when there is none.
 */
#include "scenes/home/home_scene_manager.h"

#include "data/master/master_sets.h"
#include "framework/framework.h"
#include "framework/widget/header.h"
#include "scenes/cards/pack/gacha_benefits_popup.h"
#include "scenes/home/home_scene_main_ui_manager.h"
#include "scenes/startup/quit_confirm.h"

namespace veltrune {
namespace {

/// What the next visit opens on.
struct Arrival : Singleton<Arrival> {
    FooterKind _kind = FooterKind::kBattle;
    HomeSceneBattleUI::ViewKind _viewKind = HomeSceneBattleUI::ViewKind::kMain;
    /// Unless 0, this pack's shop page opens in place of the tab.
    uint32_t _boughtGachaId = 0;
    std::optional<GachaBenefitsContainer> _gachaBenefitsContainer;
};

}  // namespace

Ref<HomeSceneManager> HomeSceneManager::Current() { return dynamic_cast<HomeSceneManager*>(GetInstance().Get()); }

void HomeSceneManager::ReplaceScene(FooterKind kind, HomeSceneBattleUI::ViewKind viewKind) {
    StoreArrival(kind, viewKind);
    Enter();
}

void HomeSceneManager::StoreArrival(FooterKind kind, HomeSceneBattleUI::ViewKind viewKind) {
    Arrival& arrival = Arrival::Instance();
    // A pack id left here would win over the tab in CreateSceneLayout.
    arrival._boughtGachaId = 0;
    arrival._kind = kind;
    arrival._viewKind = viewKind;
}

// The stored tab and view stay as they were; with an id of 0 that tab opens instead of a pack's
// page.
void HomeSceneManager::ReplaceScene(uint32_t boughtGachaId,
                                    std::optional<GachaBenefitsContainer> gachaBenefitsContainer) {
    Arrival& arrival = Arrival::Instance();
    arrival._boughtGachaId = boughtGachaId;
    arrival._gachaBenefitsContainer = std::move(gachaBenefitsContainer);
    Enter();
}

void HomeSceneManager::UpdateMainUI() {
    if (_header) _header->SetUserDataNumber();
}

void HomeSceneManager::CloseProfilePopup(Action callback) {
    // The callback must run even without a header, since HomeSceneMovementBase::PageClose slides
    // out only from it.
    if (!_header) return Call(callback);
    _header->CloseProfilePopup(std::move(callback));
}

void HomeSceneManager::CanOpenProfile(bool available) {
    if (_header) _header->SetCanOpenProfile(available);
}

void HomeSceneManager::SceneInitRequest() { MasterSets::RequestHome(); }

void HomeSceneManager::CreateSceneLayout() {
    Arrival& arrival = Arrival::Instance();
    _uiManager = WidgetManager::CreateTemplate<HomeSceneMainUIManager>("UI/Scenes/HomeScene/MainUI");
    _uiManager->Init(arrival._viewKind);
    // Taken and reset to 0, so the pack's page opens for one visit only; _kind and _viewKind are
    // kept.
    if (const uint32_t gachaId = std::exchange(arrival._boughtGachaId, 0)) {
        _uiManager->DirectTransitionToCardShop(gachaId);
    } else {
        _uiManager->SetFooterKind(arrival._kind, false);
    }
    // Emptied as it is read, so the bonus popup shows once.
    if (const auto bonus = std::exchange(arrival._gachaBenefitsContainer, std::nullopt)) {
        GachaBenefitsPopup::Create(*bonus)->Open();
    }
    _header = Header::Create(2);
}

void HomeSceneManager::LeaveByBackKey() { QuitConfirmPopupBuilder::Build(nullptr)->Open(); }

VELTRUNE_COMPONENT(HomeSceneManager);

}  // namespace veltrune
